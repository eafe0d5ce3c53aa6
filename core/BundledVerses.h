#pragma once

#include <string>
#include <string_view>
#include <vector>

// The verse files that come with the program. A start puts them in the user's data folder under
// these names, and the user's own verse file begins as a copy of the one in the user's language.
struct BundledVerseFile {
    std::string_view name;       // where it is installed and in the data folder
    std::string_view language;   // ISO 639-1 code
};

inline constexpr BundledVerseFile BundledVerseFiles[] = {
    {"King James Version.txt", "en"},
    {"World English Bible.txt", "en"},
    {"Reina-Valera 1909.txt", "es"},
};

// The bundled file a new user's verse file is copied from: the first in the given language (an
// ISO 639-1 code such as "es"), else the first of all, the King James Version.
const BundledVerseFile& UserVerseSource(std::string_view language);

// The language of the messages as Qt's QLocale::system() takes it from these variables: the first
// of LC_ALL, LC_MESSAGES and LANG that is set; none, "C" or "POSIX" is no language (""); else the
// first entry of LANGUAGE, when there is one, wins. The result is the name's language part in
// lower case ("es" of "es_ES.UTF-8").
std::string MessagesLanguage(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                             std::string_view language);
// The same, read from the environment: the terminal tool's view of what the window reads.
std::string EnvironmentLanguage();

// The folder of the bundled files, beside the program: programFolder/../share/quillday97/verses,
// where they are installed, and where the build folder has a copy for the programs built there.
std::string BundledVerseFolder(std::string_view programFolder);

// The folder of the interface's catalogues (quillday97_es.qm), beside the program in the same way:
// programFolder/../share/quillday97/translations.
std::string TranslationFolder(std::string_view programFolder);

// The bundled file the user's verse file starts as: the UserVerseSource of language in
// BundledVerseFolder(programFolder). The window copies it at its first start; until then the
// terminal tool reads it in place of the copy.
std::string UserVerseSeed(std::string_view programFolder, std::string_view language);

struct VerseCopy {
    std::string bundled;
    std::string copy;
};

// What a start copies into the data folder, so the editor never works on a read-only installed
// file: the user's verse file (DefaultVerseName) from UserVerseSeed, and every bundled file under
// its own name when the folder holds none of them (at the first start, and at the first start of
// a version that brings them; one the user deleted later stays deleted). Only names no file and no
// link takes: nothing the user has is ever replaced.
std::vector<VerseCopy> FirstStartCopies(const std::string& dataFolder, std::string_view programFolder,
                                        std::string_view language);
