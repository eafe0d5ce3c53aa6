#pragma once

#include <optional>

// The window program's options. They are read before the application object exists: --help and
// --version then need no display, and no answer seeds a folder or writes a file.
struct CommandLine {
    std::optional<int> exitStatus;   // set when the command line was answered: help, version, an error
    bool newInstance = false;        // start a copy even when one runs in this session
};

// Prints the answer to --help, --help-all and --version on standard output (status 0), and a wrong
// argument in one line on standard error (status 2). Qt's own options (-platform, -style, -session
// that the session manager passes...) are taken and left in argv for the application object.
CommandLine readCommandLine(int argc, char** argv);
