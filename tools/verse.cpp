// quillday97-verse: prints a day's verse from a verse file, or checks the file.
#include "core/Verse.h"
#include "core/VerseCheck.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {
constexpr int UsageError = 2;

int usage()
{
    std::fputs("usage: quillday97-verse FILE [MMDD | KEYLINE]\n"
               "       quillday97-verse --check FILE\n",
               stderr);
    return UsageError;
}

void writeLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// Four digits name a day; anything else is the key line itself.
std::string keyLineOf(std::string_view argument)
{
    const bool day = argument.size() == 4 && argument.find_first_not_of("0123456789") == std::string_view::npos;
    return day ? "[" + std::string(argument) + "]" : std::string(argument);
}

int printVerse(const std::string& fileName, const std::string& key)
{
    for (const std::string& line : ReadVerseLines(fileName, FileKinds::RegularOrPipe, key))
        writeLine(line);
    return 0;
}

std::string counted(std::size_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

int check(const std::string& fileName)
{
    const auto summary = CheckVerseFile(fileName, FileKinds::RegularOrPipe, [&fileName](const VerseFinding& finding) {
        writeLine(fileName + ":" + std::to_string(finding.line) + ": " + finding.text);
    });
    if (!summary) {
        std::fprintf(stderr, "quillday97-verse: cannot read %s\n", fileName.c_str());
        return 2;
    }
    writeLine(counted(summary->dayCount(), "day") + ", " + counted(summary->problems, "problem"));
    return summary->problems == 0 ? 0 : 1;
}
}

int main(int argc, char** argv)
{
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--check")
        return argc == 3 ? check(argv[2]) : usage();
    if (argc == 3)
        return printVerse(argv[1], keyLineOf(argv[2]));
    if (argc == 2) {
        SetTodayKey();
        return printVerse(argv[1], VerseKey);
    }
    return usage();
}
