/*
 * Checks the verse files installed with the program and the rules that fill a new user's folder
 * from them. The first test reads the real files under QUILLDAY_BUNDLED_VERSES, so a change to
 * their text can fail it as well as a change to the code. The remaining tests follow one chain,
 * each link on its own: environment values give a language, the language picks a bundled file, and
 * that file becomes the source of the user's Verse.txt. Tables hold the cases, and their names
 * appear in the failure messages.
 */
#include "core/BundledVerses.h"
#include "core/DayKey.h"
#include "core/Encoding.h"
#include "core/FileRead.h"
#include "core/Verse.h"
#include "core/VerseCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {
// Binary mode keeps the CR LF pairs that the title check searches for. A file that can't be opened
// gives an empty string, which the caller must test for.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The test compares for equality, so Utf8 demands at least one byte from 0x80 up; a pure ASCII
// file marked Utf8 fails.
enum class Bytes { Ascii, Utf8 };

// What each bundled file must be: its language's reference of January 1st and the words of its
// title line.
struct BundledCase {
    std::string_view name;
    Bytes bytes;
    const char* title;
    const char* newYear;   // the last line of [0101]
};

// Entries are matched by index with BundledVerseFiles, so both must keep the same order. The
// Spanish title is split after \xAD because the next letter, c, is a hex digit and would be read
// as part of the escape.
const BundledCase bundledCases[] = {
    {"King James Version.txt", Bytes::Ascii, "Quillday97 verses, King James Version", "Lamentations 3:22-23"},
    {"World English Bible.txt", Bytes::Utf8, "Quillday97 verses, World English Bible", "Lamentations 3:22-23"},
    {"Reina-Valera 1909.txt", Bytes::Utf8, "Vers\xC3\xAD" "culos de Quillday97, Reina-Valera 1909",
     "Lamentaciones 3:22-23"},
};

// Every day's verse is text and then its reference, "Book Chapter:Verse[-Verse]"; nothing of the
// modules' markup (Strong's numbers <G0025>, notes [1:1 ...], braces, added-word marks) is left.
void expectWholeDays(const std::string& path)
{
    // Takes "Lamentations 3:22-23" but not a range over two chapters, such as "3:22-4:1". The
    // patterns are static, so they are compiled once and not for each file.
    static const std::regex reference(R"(^([1-3] )?\S+( \S+)* \d+:\d+(-\d+)?$)");
    // Three digits in a row count as markup too, so a number like 0025 is caught even when its
    // angle brackets are gone.
    static const std::regex markup(R"([<>{}\[\]|\\*]|\d{3})");
    for (std::size_t day = 0; day < YearDays; ++day) {
        const std::string key = DayKey(day);
        const VerseLines lines = ReadVerseLines(path, FileKinds::Regular, key);
        // The assertion leaves only this function, so the caller goes on to the next file. It must
        // come before lines.back(), which needs a line to exist.
        ASSERT_GE(lines.size(), 2u) << path << " " << key;
        EXPECT_TRUE(std::regex_match(lines.back(), reference)) << path << " " << key << ": " << lines.back();
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].empty()) << path << " " << key;
            EXPECT_FALSE(std::regex_search(lines[i], markup)) << path << " " << key << ": " << lines[i];
            // UTF-8 text comes back unchanged, while each Windows-1252 byte from 0x80 up grows to
            // two or three bytes. A longer result therefore means that this line, taken alone,
            // isn't UTF-8.
            EXPECT_LE(DecodeToUtf8(lines[i]).size(), lines[i].size()) << path << " " << key;
        }
    }
}

TEST(BundledVerses, EachFileIsAWholeYearInItsLanguageAndEncoding)
{
    // Must be an assertion: with lists of unequal length the loop could index past the end of
    // BundledVerseFiles.
    ASSERT_EQ(std::size(bundledCases), std::size(BundledVerseFiles));
    for (std::size_t i = 0; i < std::size(bundledCases); ++i) {
        const BundledCase& c = bundledCases[i];
        EXPECT_EQ(BundledVerseFiles[i].name, c.name);
        // The macro has to expand to a string literal, since it is joined to "/" at compile time.
        const std::string path = QUILLDAY_BUNDLED_VERSES "/" + std::string(c.name);
        const std::string bytes = readAll(path);
        ASSERT_FALSE(bytes.empty()) << path;

        std::vector<VerseFinding> findings;
        const auto summary = CheckVerseFile(path, FileKinds::Regular, [&findings](const VerseFinding& f) { findings.push_back(f); });
        ASSERT_TRUE(summary.has_value()) << path;
        // Findings are gathered first and reported one by one, so a single run names each bad line
        // in the file.
        for (const VerseFinding& finding : findings)
            ADD_FAILURE() << path << ":" << finding.line << ": " << finding.text;
        EXPECT_EQ(summary->dayCount(), YearDays) << path;

        // Without a CR LF, find gives npos and substr returns the whole file, so wrong line ends
        // fail here too.
        EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), c.title) << path;
        EXPECT_EQ(ReadVerseLines(path, FileKinds::Regular, "[0101]").back(), c.newYear) << path;
        // Where char is signed, a byte such as 0xC3 is negative and would pass as below 0x80
        // without the cast.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
        EXPECT_EQ(ascii, c.bytes == Bytes::Ascii) << path;
        EXPECT_EQ(DetectEncoding(bytes), TextEncoding::Utf8) << path;
        expectWholeDays(path);
    }
}

// A language with no file of its own gets the King James Version. "e" and "spa" show that neither
// a part of the code "es" nor the three-letter code for Spanish is taken for it.
TEST(BundledVerses, ANewUsersFileIsTheOneInTheirLanguage)
{
    EXPECT_EQ(UserVerseSource("es").name, "Reina-Valera 1909.txt");
    for (const char* other : {"en", "", "de", "C", "e", "spa"})
        EXPECT_EQ(UserVerseSource(other).name, "King James Version.txt") << other;
}

struct LanguageCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    const char* expected;
};

// The first non-empty value of LC_ALL, LC_MESSAGES and LANG is the locale, and "es_MX.UTF-8" is
// cut to "es". LANGUAGE then overrides it, unless the locale is C, POSIX or unset, where the
// result is empty.
const LanguageCase languageCases[] = {
    {"LANG alone", "", "", "es_ES.UTF-8", "", "es"},
    {"a modifier and no territory", "", "", "es.UTF-8@euro", "", "es"},
    {"upper case", "", "", "ES_es", "", "es"},
    {"LC_MESSAGES before LANG", "", "es_MX.UTF-8", "en_US.UTF-8", "", "es"},
    {"LC_ALL before both", "en_GB.UTF-8", "es_ES.UTF-8", "es_ES.UTF-8", "", "en"},
    {"LANGUAGE's first entry wins", "", "", "en_US.UTF-8", "es:en", "es"},
    {"only LANGUAGE's first entry counts", "", "", "es_ES.UTF-8", "de:es", "de"},
    {"an empty first entry leaves LANG", "", "", "es_ES.UTF-8", ":de", "es"},
    {"C ignores LANGUAGE", "", "", "C", "es", ""},
    {"POSIX ignores LANGUAGE", "POSIX", "", "es_ES.UTF-8", "es", ""},
    {"nothing set ignores LANGUAGE", "", "", "", "es", ""},
    {"C.UTF-8 is not C", "", "", "C.UTF-8", "es", "es"},
};

TEST(BundledVerses, TheLanguageIsReadAsQtReadsIt)
{
    for (const LanguageCase& c : languageCases)
        EXPECT_EQ(MessagesLanguage(c.lcAll, c.lcMessages, c.lang, c.language), c.expected) << c.name;
}

// What a start copies, case by case: the folder's names before, the copies made, as
// "bundled -> copy" without the folders.
struct CopiesCase {
    const char* name;
    // A name that starts with "@" is created as a symbolic link to a missing target, without the
    // "@".
    std::vector<std::string> present;
    std::string language;
    std::vector<std::string> copies;
};

TEST(BundledVerses, AStartCopiesOnlyIntoFreeNames)
{
    const std::vector<std::string> all{"King James Version.txt -> Verse.txt",
                                       "King James Version.txt -> King James Version.txt",
                                       "World English Bible.txt -> World English Bible.txt",
                                       "Reina-Valera 1909.txt -> Reina-Valera 1909.txt"};
    // Verse.txt and the translations are judged apart. Verse.txt is seeded whenever its name is
    // free, but a single translation already present holds back the others, so those a user
    // deleted don't return. A dangling link counts as present in both checks.
    const std::vector<CopiesCase> cases = {
        {"an empty folder takes everything", {}, "en", all},
        {"Spanish seeds the Reina-Valera", {},
         "es", {"Reina-Valera 1909.txt -> Verse.txt", all[1], all[2], all[3]}},
        {"a language without a file seeds the first", {}, "", all},
        {"the user's file stays", {"Verse.txt"}, "es", {all[1], all[2], all[3]}},
        {"one translation there, none is brought back", {"World English Bible.txt"}, "en", {all[0]}},
        {"a link that leads nowhere takes its name", {"@Verse.txt", "@Reina-Valera 1909.txt"}, "en", {}},
    };
    for (const CopiesCase& c : cases) {
        TempFolder data;
        for (const std::string& name : c.present) {
            if (name.front() == '@')
                ASSERT_EQ(::symlink("/nowhere", data.file(name.substr(1)).c_str()), 0);
            else
                data.write(name, "mine");
        }
        std::vector<std::string> copies;
        // "/p/bin" is an invented folder, so the list has to be worked out without the bundled
        // files being there.
        for (const VerseCopy& copy : FirstStartCopies(data.path(), "/p/bin", c.language)) {
            const std::string folder = "/p/bin/../share/quillday97/verses/";
            EXPECT_EQ(copy.bundled.substr(0, folder.size()), folder) << c.name;
            EXPECT_EQ(copy.copy.substr(0, data.path().size() + 1), data.path() + "/") << c.name;
            copies.push_back(copy.bundled.substr(folder.size()) + " -> " + copy.copy.substr(data.path().size() + 1));
        }
        // Vectors compare in order, so Verse.txt must come first and the translations in their
        // listed order.
        EXPECT_EQ(copies, c.copies) << c.name;
    }
}

TEST(BundledVerses, TheUserFileIsSeededFromTheFileInTheLanguage)
{
    // The ".." stays in the path as written; it is not resolved.
    EXPECT_EQ(UserVerseSeed("/usr/bin", "es"), "/usr/bin/../share/quillday97/verses/Reina-Valera 1909.txt");
    EXPECT_EQ(UserVerseSeed("/usr/bin", "de"), "/usr/bin/../share/quillday97/verses/King James Version.txt");
}
}
