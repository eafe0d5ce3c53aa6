#pragma once

#include <exception>

// The steps of the program entry, shared with the start-up benchmark.

// Makes the user's data folder current, seeding its Verse.txt from the bundled sample.
void enterDataFolder();
// Makes sure the configuration folder exists and points the profile file there.
void useConfigFolder();
// The designed faces come from another desktop; each is shown in the nearest face installed here.
void useFontSubstitutes();
// Creates every window, hidden, in the program's order; throws when one cannot be made.
void createWindows();
// The fatal box for an error that leaves the program entry.
void showFatalError(const std::exception& error);
