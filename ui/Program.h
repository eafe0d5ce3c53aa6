#pragma once

#include <QString>

#include <exception>

// The steps of the program entry, shared with the start-up benchmark.

// Puts the interface in the language of the locale, where the program has it, else in English.
void useInterfaceLanguage();

// Around the making of the application: Qt's messages wait until its platform is up, and when no
// display can be opened the program says so in one line and exits with status 1.
void holdPlatformMessages();
void releasePlatformMessages();

// Makes the user's data folder current, seeding its Verse.txt and the translations from the
// bundled files.
void enterDataFolder();
// Makes sure the configuration folder exists and points the profile file there.
void useConfigFolder();
// Asks the desktop's session manager never to start the program again with a saved session: the
// autostart entry, which the user switches in the options, is what starts it at log-on.
void leaveStartsToAutostart();
// Creates the main window, hidden; throws when it cannot be made. The other windows are its own,
// made when first needed (TfrmMain::aboutBox(), calendarWindow(), optionsDialog(), textEditor()).
void createWindows();
// The fatal box for an error that leaves the program entry: the kind of error and the program
// file, then the message on a line of its own.
QString fatalErrorText(const std::exception& error);
void showFatalError(const std::exception& error);
