#pragma once

#include "core/Errors.h"

// The version is the project's, set once in the top CMakeLists.txt.
inline constexpr const char* ProgramVersion = QUILLDAY_VERSION;
// The date of the version's release, as the about box shows it (in the interface's language) and the
// profile records it (as it is).
inline constexpr const char* ProgramReleaseDate = UserText("TfrmAbout", "26 April 1997");

// What both programs print after the first line of --version, as GNU programs do.
inline constexpr const char* VersionNotice =
    "Copyright (C) 2026 The Quillday97 developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
