// quillday97-verse: prints a day's verse from a verse file, or checks the file.
#include "core/BundledVerses.h"
#include "core/DayKey.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/UserFolders.h"
#include "core/Verse.h"
#include "core/VerseCheck.h"
#include "core/Version.h"
#include "translations/Language.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int Failure = 1;
constexpr int UsageError = 2;

// The tool's texts, in the language the window would speak (Language.h).
struct VerseTool {
    Q_DECLARE_TR_FUNCTIONS(VerseTool)
};

// A text in the user's language as the terminal takes it, with the bytes of each argument, as they
// are, where "%1" and on stand.
std::string filledIn(const QString& text, const std::vector<std::string>& arguments = {})
{
    return FillIn(text.toStdString(), arguments);
}

void print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

const char* const usageText = QT_TRANSLATE_NOOP("VerseTool",
    "Usage: quillday97-verse [MMDD]\n"
    "  or:  quillday97-verse FILE [MMDD | KEYLINE]\n"
    "  or:  quillday97-verse --check [FILE]\n");

const char* const helpText = QT_TRANSLATE_NOOP("VerseTool",
    "Print the verse of a day from a Quillday97 verse file, or check the file.\n"
    "\n"
    "Without FILE the verse file is the one the Quillday97 window shows: the\n"
    "VerseName of Quillday97.ini in $XDG_CONFIG_HOME (~/.config), taken in\n"
    "$XDG_DATA_HOME/Quillday97 (~/.local/share/Quillday97) when it names no folder.\n"
    "Until the window's first start copies Verse.txt there, it is the bundled file\n"
    "the window would copy: the Reina-Valera 1909 in Spanish (LC_ALL, LC_MESSAGES,\n"
    "LANG, LANGUAGE), else the King James Version.\n"
    "Without a day it prints today's verse, so a shell's login file can show it.\n"
    "\n"
    "  MMDD       the day: month and day of the month, two digits each (0229)\n"
    "  KEYLINE    any other text: the line whose verse is printed, such as [0229]\n"
    "  --check    tell why days would show blank, one finding a line as\n"
    "             FILE:LINE: text, then a summary\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when the verse is printed (a day without one prints an empty\n"
    "line) or the check finds nothing; 1 when the check finds something, or when\n"
    "your own verse file cannot be read; 2 for wrong arguments, or when the file\n"
    "to check cannot be read.\n");

int usage()
{
    print(stderr, filledIn(VerseTool::tr(usageText)));
    return UsageError;
}

void writeLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

bool isDay(std::string_view argument)
{
    return argument.size() == 4 && argument.find_first_not_of("0123456789") == std::string_view::npos;
}

// Four digits name a day; anything else is the key line itself.
std::string keyLineOf(std::string_view argument)
{
    return isDay(argument) ? KeyLine(argument) : std::string(argument);
}

std::string todayKey()
{
    return KeyLineOf(Now());
}

std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? std::size_t(length) : 0);
    return path.substr(0, path.rfind('/'));
}

// Before the window's first start the user's file is not there yet; the window would copy it from
// the bundled file in the user's language, so that is the file the window would show.
std::string firstStartFile(const std::string& userFile)
{
    struct stat status {};
    if (::lstat(userFile.c_str(), &status) == 0 || errno != ENOENT)
        return userFile;
    const std::string path = UserVerseSeed(programFolder(), EnvironmentLanguage());
    return ::access(path.c_str(), R_OK) == 0 ? path : userFile;
}

// The window's verse file, found as the window finds it at start. Nothing is written or made.
std::optional<std::string> userVerseFile()
{
    SetProfileFolder(ConfigHome());
    TAppSettings settings;
    LoadSettings(settings);
    const std::string& name = settings.VerseName;
    if (name.empty()) {
        print(stderr, filledIn(VerseTool::tr("quillday97-verse: %1 names no verse file\n"), {ProfilePath()}));
        return std::nullopt;
    }
    const std::string file = NameIn(DataFolder(), name);
    return name == DefaultVerseName ? firstStartFile(file) : file;
}

void printLines(const VerseLines& lines)
{
    for (const std::string& line : lines)
        writeLine(line);
}

// A named file that cannot be read prints nothing, as the window shows nothing.
int printVerse(const std::string& fileName, const std::string& key)
{
    printLines(ReadVerseLines(fileName, FileKinds::RegularOrPipe, key));
    return 0;
}

// The user's own file is meant to be there: a shell's login file should not go quiet without a word.
int printUserVerse(const std::string& key)
{
    const std::optional<std::string> fileName = userVerseFile();
    if (!fileName)
        return Failure;
    const std::optional<VerseLines> lines = TryReadVerseLines(*fileName, FileKinds::RegularOrPipe, key);
    if (!lines) {
        print(stderr, filledIn(VerseTool::tr("quillday97-verse: cannot read %1: %2\n"), {*fileName, std::strerror(errno)}));
        return Failure;
    }
    printLines(*lines);
    return 0;
}

// Spanish takes the singular where English does: for 1 alone.
std::string counted(std::size_t count, const char* one, const char* many)
{
    return filledIn(VerseTool::tr(count == 1 ? one : many), {std::to_string(count)});
}

int check(const std::string& fileName)
{
    const auto summary = CheckVerseFile(fileName, FileKinds::RegularOrPipe, [&fileName](const VerseFinding& finding) {
        const QString text = QCoreApplication::translate("VerseCheck", finding.format);
        writeLine(fileName + ":" + std::to_string(finding.line) + ": " + filledIn(text, finding.arguments));
    });
    if (!summary) {
        print(stderr, filledIn(VerseTool::tr("quillday97-verse: cannot read %1\n"), {fileName}));
        return 2;
    }
    writeLine(filledIn(VerseTool::tr("%1, %2"), {counted(summary->dayCount(), QT_TRANSLATE_NOOP("VerseTool", "%1 day"),
                                                           QT_TRANSLATE_NOOP("VerseTool", "%1 days")),
                                                   counted(summary->problems, QT_TRANSLATE_NOOP("VerseTool", "%1 problem"),
                                                           QT_TRANSLATE_NOOP("VerseTool", "%1 problems"))}));
    return summary->problems == 0 ? 0 : 1;
}

int checkUserFile()
{
    const std::optional<std::string> fileName = userVerseFile();
    return fileName ? check(*fileName) : 2;
}
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installTranslations(QString::fromStdString(EnvironmentLanguage()));
    bool checking = false;
    std::vector<std::string> operands;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnd || argument == "-" || !argument.starts_with('-')) {
            operands.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--check") {
            checking = true;
        } else if (argument == "--help") {
            print(stdout, filledIn(VerseTool::tr(usageText)) + filledIn(VerseTool::tr(helpText)));
            return 0;
        } else if (argument == "--version") {
            std::printf("quillday97-verse (Quillday97) %s\n%s", ProgramVersion, VersionNotice);
            return 0;
        } else {
            print(stderr, filledIn(VerseTool::tr("quillday97-verse: unknown option '%1'; try 'quillday97-verse --help'\n"),
                                   {std::string(argument)}));
            return UsageError;
        }
    }

    if (checking) {
        if (operands.empty())
            return checkUserFile();
        return operands.size() == 1 ? check(operands[0]) : usage();
    }
    switch (operands.size()) {
    case 0:
        return printUserVerse(todayKey());
    case 1:
        return isDay(operands[0]) ? printUserVerse(keyLineOf(operands[0])) : printVerse(operands[0], todayKey());
    case 2:
        return printVerse(operands[0], keyLineOf(operands[1]));
    default:
        return usage();
    }
}
