#pragma once

#include <QLocale>
#include <QString>

// The interface's language, one rule for the window and the terminal tool: the language of the
// messages as the locale names it (EnvironmentLanguage, the same reading that picks the bundled
// verse file), when the program has a catalogue for it; else English, whole, Qt's own texts
// included.

// Installs the program's catalogue for language (an ISO 639-1 code such as "es") and, with it, Qt's
// own catalogue of the same language into the running application. Returns the language now in
// use: language, or "en" when there is no catalogue of ours for it.
QString installTranslations(const QString& language);

// The language installTranslations put in use; "en" before it runs.
QString interfaceLanguage();

// The locale whose names (of weekdays) go with the interface: the system's where it speaks the
// interface's language, else the language's own.
QLocale interfaceLocale();
