/*
 * Runs the built verse tool as a child process and compares its exit status, output and error text
 * with tables of cases. Every run goes through the fixture's run(), which forks, enters a scratch
 * folder, applies m_environment, sends both outputs to files and reads them back once the tool has
 * ended. m_environment stays as last set for the later runs of the same test, so the table tests
 * set it anew for each case. Several tests also compare the folders before and after, to show that
 * the tool only reads.
 */
#include "core/DayKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The status stays -1 when there is no exit code to report: the tool was ended by a signal, or the
// input pipe could not be made.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
    std::size_t peakMemory = 0;  // bytes
};

// One write may take only part of the bytes, so the rest is offered again until none is left.
// False tells a feeding loop to stop.
bool writeAllTo(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put <= 0)
            return false;
        bytes.remove_prefix(std::size_t(put));
    }
    return true;
}

// Binary mode keeps CR and \xE9 as they are. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a following run reads it.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// tm_mon counts from 0, so 25 December is month 11 in the struct and becomes "1225" through the
// added 1.
std::string todayText(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    return KeyDigits({local.tm_mon + 1, local.tm_mday});
}

// A section for every day of every month, leap day included; its verse names the day.
std::string wholeYear()
{
    std::string file = "Verses\r\n";
    for (std::size_t day = 0; day < YearDays; ++day)
        file += DayKey(day) + "\r\nverse " + KeyDigits(MonthDayOf(day)) + "\r\n[end]\r\n";
    return file;
}

// Runs the tool inside a scratch folder, so file arguments are plain names.
class VerseTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "verse-tool-XXXXXX").string();
        // mkdtemp writes the real name over the six X's, so it needs a buffer it may change, and
        // the path is taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // \xE9 alone is not valid UTF-8, so the cases show that verse bytes pass through
        // unconverted. The blanks before "second" are there to be dropped in the output.
        writeFile(m_folder / "Verse.txt",
                  "Title\r\n[0101]\r\nFirst \xE9 line\r\n   second\r\n[end]\r\n[0102]\r\nTwo\r\n[end]\r\n");
        // The blank after the "]" is the point of this file: it stops the line from being a key.
        writeFile(m_folder / "Bad.txt", "[0101] \r\nverse\r\n[end]\r\n");
        // Only home is made. The config and data folders are named below but left missing, so a
        // folder the tool made would show.
        fs::create_directories(m_folder / "home");
        m_environment = {{"XDG_CONFIG_HOME", (m_folder / "config").string()},
                         {"XDG_DATA_HOME", (m_folder / "data").string()}};
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A tool that waits or reads for ever is ended by the alarm after 20 s; its status is then -1.
    // feed, when given, writes the tool's standard input through a pipe.
    ToolRun run(const std::vector<std::string>& arguments, const std::function<void(int)>& feed = {})
    {
        // Files rather than pipes take the output, so the tool cannot block on a full pipe while
        // the test is still feeding its input.
        const fs::path out = m_folder / ".out", err = m_folder / ".err";
        int input[2] = {-1, -1};
        if (feed && ::pipe(input) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            // _exit skips the exit handlers and buffers copied from the test program, which would
            // otherwise run or print twice. No case expects 127, so a failed start shows up as a
            // wrong status.
            if (::chdir(m_folder.c_str()) != 0)
                ::_exit(127);
            // The user's own folders are always the scratch ones, never the real ~/.config.
            ::setenv("HOME", (m_folder / "home").c_str(), 1);
            // Entries are applied in order and overwrite, so a later one for the same name wins.
            // Variables not listed come from the test's own environment.
            for (const auto& [name, value] : m_environment)
                value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
            // The child must close its own copy of the writing end; while that stayed open, the
            // tool would never see the end of its input.
            if (feed) {
                ::dup2(input[0], STDIN_FILENO);
                ::close(input[0]);
                ::close(input[1]);
            }
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            // The first entry is the program's own name and a null pointer ends the list, as execv
            // requires. The strings belong to arguments, which lives on until the exec.
            std::vector<char*> argv{const_cast<char*>(VERSE_TOOL)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::alarm(20);
            ::execv(VERSE_TOOL, argv.data());
            ::_exit(127);
        }
        // The tool is already running here, so feed may write far more than a pipe holds. Closing
        // the writing end afterwards is what gives the tool its end of input.
        if (feed) {
            ::close(input[0]);
            feed(input[1]);
            ::close(input[1]);
        }
        // wait4 reports the resources of this one child, so earlier runs do not count. Linux gives
        // ru_maxrss in KiB, hence the factor 1024.
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out), readAll(err),
                std::size_t(usage.ru_maxrss) * 1024};
    }

    fs::path m_folder;
    // Set in the tool's environment; an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> m_environment;
};

struct LookupCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* out;
};

// A lookup prints what follows the key line up to [end]. After "Title" that includes the line
// "[0101]", which is then plain text. "101" is not four digits, so it is sought as a whole line
// and not found: one empty line, where a missing file prints nothing at all.
const std::array lookupCases{
    LookupCase{"four digits name the day", {"Verse.txt", "0101"}, "First \xE9 line\nsecond\n"},
    LookupCase{"other text is the key line itself", {"Verse.txt", "[0102]"}, "Two\n"},
    LookupCase{"verbatim key of any line", {"Verse.txt", "Title"}, "[0101]\nFirst \xE9 line\nsecond\n"},
    LookupCase{"three digits are a key line, not a day", {"Verse.txt", "101"}, "\n"},
    LookupCase{"missing key gives one empty line", {"Verse.txt", "0229"}, "\n"},
    LookupCase{"missing file gives nothing", {"Absent.txt", "0101"}, ""},
    LookupCase{"folder gives nothing", {".", "0101"}, ""},
};

TEST_F(VerseTool, PrintsTheLinesOfTheLookup)
{
    for (const LookupCase& c : lookupCases) {
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.out, c.out) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
    }
}

TEST_F(VerseTool, WithoutKeyPrintsToday)
{
    writeFile(m_folder / "Year.txt", wholeYear());
    // The day is taken on both sides of the run, since midnight may pass in between; either day is
    // right.
    const std::string before = todayText(std::time(nullptr));
    const ToolRun result = run({"Year.txt"});
    const std::string after = todayText(std::time(nullptr));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out == "verse " + before + "\n" || result.out == "verse " + after + "\n") << result.out;
}

TEST_F(VerseTool, WrongArgumentsExitTwoWithUsage)
{
    // A lookup takes at most two operands, a check at most one, so two names after --check are
    // already too many.
    const std::array<std::vector<std::string>, 3> wrong{
        {{"Verse.txt", "0101", "extra"}, {"--check", "Verse.txt", "extra"}, {"--check", "a", "b", "c"}}};
    for (const auto& arguments : wrong) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.size();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: quillday97-verse"), std::string::npos);
    }
}

TEST_F(VerseTool, CheckPrintsFindingsLikeACompiler)
{
    const ToolRun result = run({"--check", "Bad.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "Bad.txt:1: \"[0101] \" never matches: nothing may follow the \"]\" of a key, not even a blank\n"
              "Bad.txt:3: no verse for: 0101-1231\n"
              "0 days, 2 problems\n");
}

TEST_F(VerseTool, CheckOfACompleteFileReportsNothing)
{
    // The title line before the first key is no finding, and 29 February counts, hence 366.
    writeFile(m_folder / "Year.txt", wholeYear());
    const ToolRun result = run({"--check", "Year.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "366 days, 0 problems\n");
}

TEST_F(VerseTool, CheckOfAnUnreadableFileExitsTwo)
{
    // The same missing file gives status 0 in a lookup; only the check treats it as an error.
    const ToolRun result = run({"--check", "Absent.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Absent.txt"), std::string::npos);
}

// A terminal user may give a pipe, `<(zcat verses.gz)` or a FIFO, and interrupt a wait; a device
// is refused like a file that cannot be opened.
TEST_F(VerseTool, AnswersFromAPipeOrAFifoAndRefusesADevice)
{
    const std::string verses = "[0101]\r\nFirst \xE9 line\r\n[end]\r\n";
    // /dev/stdin leads to the pipe that run() put on descriptor 0, so the tool opens a pipe by
    // name.
    const ToolRun piped = run({"/dev/stdin", "0101"}, [&verses](int fd) { writeAllTo(fd, verses); });
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "First \xE9 line\n");

    ASSERT_EQ(::mkfifo((m_folder / "fifo").c_str(), 0600), 0);
    // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own while the tool runs.
    std::thread writer([this, &verses] { writeFile(m_folder / "fifo", verses); });
    const ToolRun fromFifo = run({"--check", "fifo"});
    writer.join();
    EXPECT_EQ(fromFifo.status, 1);
    // Cuts out the last line. The search starts before the final newline and finds the one ending
    // the line before: in "a\nb\n" it starts at 2, finds 1 and leaves "b\n". The days 0102 to 1231
    // are the one problem.
    EXPECT_EQ(fromFifo.out.substr(fromFifo.out.rfind('\n', fromFifo.out.size() - 2) + 1), "1 day, 1 problem\n");

    // /dev/zero never ends, so an answer within the alarm shows that it was refused and not read.
    // The lookup stays quiet with 0, the check reports it with 2.
    const ToolRun zero = run({"/dev/zero", "0101"});
    EXPECT_EQ(zero.status, 0);
    EXPECT_EQ(zero.out, "");
    const ToolRun zeroCheck = run({"--check", "/dev/zero"});
    EXPECT_EQ(zeroCheck.status, 2);
    EXPECT_EQ(zeroCheck.err, "quillday97-verse: cannot read /dev/zero\n");
}

// 256 MiB without a CR is one line to the reader; it shows its first mebibyte and no more is kept.
TEST_F(VerseTool, AnEndlessLineFromAPipeTakesNoMoreMemoryThanItsBound)
{
    // 256 MiB, sent as 4096 blocks of 64 KiB.
    const std::size_t streamed = 256u << 20;
    const ToolRun result = run({"/dev/stdin", "0101"}, [streamed](int fd) {
        const std::string block(1 << 16, 'x');
        writeAllTo(fd, "[0101]\r\n");
        // The writing is in the condition, so the loop needs no body and stops at the first write
        // that fails.
        for (std::size_t sent = 0; sent < streamed && writeAllTo(fd, block); sent += block.size()) {
        }
        // The first CR LF ends the long line. "second" in the output then shows that reading went
        // on correctly after the part that was dropped.
        writeAllTo(fd, "\r\nsecond\r\n[end]\r\n");
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string(1 << 20, 'x') + "\nsecond\n");
    // 32 MiB is an eighth of the stream: room for the program and the mebibyte it shows, but not
    // for the whole line.
    EXPECT_LT(result.peakMemory, 32u << 20) << "the tool kept what it read";
}

// The forms without a file read the user's own, as the window finds it: the profile's VerseName,
// taken in the data folder when it names no folder. In a case's texts "@" stands for the scratch
// folder and "TODAY" for today's MMDD; a file name ending in "/" is a folder.
struct UserFileCase {
    const char* name;
    // Names relative to the scratch folder, with their bytes; "@" is replaced in the bytes too, so
    // a profile can hold a full path.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;
    int status;
    const char* out;
    const char* err;
    // Gives both XDG variables an empty value, which run() turns into unset, so the tool has to
    // fall back on HOME.
    bool withoutXdgVariables = false;
};

const std::string oneDay = "[0101]\r\nmine\r\n[end]\r\n";
const std::string userFile = "data/Quillday97/Verse.txt";
const std::string otherFile = "[Properties]\nVerseName=Mine.txt\n";
// The table below keeps pointers into this string, so it must be defined before the table and live
// as long.
const std::string missingOtherFile = "quillday97-verse: cannot read @/data/Quillday97/Mine.txt: No such file or directory\n";

// A user's file that cannot be read gives 1 with a message, where a file named on the command line
// gives 0 and silence; under --check it gives 2.
const std::vector<UserFileCase> userFileCases{
    {"alone, today's verse", {{userFile, wholeYear()}}, {}, 0, "verse TODAY\n", ""},
    {"four digits, that day", {{userFile, wholeYear()}}, {"0229"}, 0, "verse 0229\n", ""},
    {"a day without a verse, one empty line", {{userFile, oneDay}}, {"0102"}, 0, "\n", ""},
    {"the profile's name, in the data folder",
     {{"config/Quillday97.ini", "[Properties]\nVerseName=Mine.txt\n"}, {"data/Quillday97/Mine.txt", oneDay}},
     {"0101"}, 0, "mine\n", ""},
    {"the profile's name with a folder, as it is",
     {{"config/Quillday97.ini", "[Properties]\nVerseName=@/Elsewhere.txt\n"}, {"Elsewhere.txt", oneDay}},
     {"0101"}, 0, "mine\n", ""},
    {"without the XDG variables, under HOME",
     {{"home/.local/share/Quillday97/Verse.txt", oneDay}}, {"0101"}, 0, "mine\n", "", true},
    {"without the XDG variables, the profile under HOME",
     {{"home/.config/Quillday97.ini", "[Properties]\nVerseName=Mine.txt\n"},
      {"home/.local/share/Quillday97/Mine.txt", oneDay}},
     {"0101"}, 0, "mine\n", "", true},
    {"alone, another file that is missing", {{"config/Quillday97.ini", otherFile}}, {}, 1, "", missingOtherFile.c_str()},
    {"four digits, another file that is missing", {{"config/Quillday97.ini", otherFile}}, {"0101"}, 1, "",
     missingOtherFile.c_str()},
    {"a folder in place of the file", {{userFile + "/", ""}}, {}, 1, "",
     "quillday97-verse: cannot read @/data/Quillday97/Verse.txt: Is a directory\n"},
    {"a profile that names no file", {{"config/Quillday97.ini", "[Properties]\nVerseName=\n"}, {userFile, oneDay}},
     {"0101"}, 1, "", "quillday97-verse: @/config/Quillday97.ini names no verse file\n"},
    {"--check alone checks the user's file", {{userFile, "[0101] \r\n[end]\r\n"}}, {"--check"}, 1,
     "@/data/Quillday97/Verse.txt:1: \"[0101] \" never matches: nothing may follow the \"]\" of a key, "
     "not even a blank\n@/data/Quillday97/Verse.txt:2: no verse for: 0101-1231\n0 days, 2 problems\n",
     ""},
    {"--check alone, another file that is missing", {{"config/Quillday97.ini", otherFile}}, {"--check"}, 2, "",
     "quillday97-verse: cannot read @/data/Quillday97/Mine.txt\n"},
    {"a named file never reads the user's", {{userFile, wholeYear()}}, {"Verse.txt", "0101"}, 0,
     "First \xE9 line\nsecond\n", ""},
};

// The search goes on after the inserted text, so a replacement that contains the sought text is
// not replaced again: "@" to "a@b" ends after one step. The sought text must not be empty, or the
// loop would not end.
std::string replaced(std::string text, std::string_view from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every file and folder below root, so a test sees what a run made.
std::vector<std::string> treeOf(const fs::path& root)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(entry.path().string());
    // The iterator promises no order, so the names are sorted to make two lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(VerseTool, WithoutAFileReadsTheUsersOwnAndMakesNothing)
{
    const auto scratch = [this](const std::string& text) { return replaced(text, "@", m_folder.string()); };
    for (const UserFileCase& c : userFileCases) {
        // Clears what the case before left behind. home is made again at once, because treeOf
        // needs an existing folder.
        for (const char* folder : {"home", "config", "data"})
            fs::remove_all(m_folder / folder);
        fs::create_directories(m_folder / "home");
        for (const auto& [name, bytes] : c.files) {
            // For a name ending in "/" the parent path is the name without the slash, so this
            // already makes the folder, and the create_directory below finds it there without an
            // error.
            fs::create_directories((m_folder / name).parent_path());
            if (name.ends_with('/'))
                fs::create_directory(m_folder / name);
            else
                writeFile(m_folder / name, scratch(bytes));
        }
        m_environment = {{"XDG_CONFIG_HOME", c.withoutXdgVariables ? "" : (m_folder / "config").string()},
                         {"XDG_DATA_HOME", c.withoutXdgVariables ? "" : (m_folder / "data").string()}};
        const std::vector<std::string> before = treeOf(m_folder / "home");
        const std::string dayBefore = todayText(std::time(nullptr));
        const ToolRun result = run(c.arguments);
        const std::string dayAfter = todayText(std::time(nullptr));

        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_TRUE(result.out == replaced(scratch(c.out), "TODAY", dayBefore) ||
                    result.out == replaced(scratch(c.out), "TODAY", dayAfter))
            << c.name << ": " << result.out;
        EXPECT_EQ(result.err, scratch(c.err)) << c.name;
        EXPECT_EQ(treeOf(m_folder / "home"), before) << c.name;
        // The data folder may exist only if the case itself put a file there, so the two sides are
        // compared as truth values.
        EXPECT_EQ(fs::exists(m_folder / "data"), c.files.end() != std::find_if(c.files.begin(), c.files.end(),
            [](const auto& file) { return file.first.starts_with("data/"); })) << c.name << ": the tool made a folder";
    }
}

// Before the window's first start the user's Verse.txt is not there yet: the tool shows the bundled
// file the window would copy, in the language the window reads, and still makes nothing.
struct NewUserCase {
    const char* name;
    std::vector<std::string> folders;   // made before the run
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> language;
    // File name in the bundled verse folder whose text the tool must show.
    const char* bundled;
};

// In each case the user's Verse.txt is missing, even where its folder exists. es_ES and es_MX both
// lead to the Spanish file, so the region does not matter.
const std::vector<NewUserCase> newUserCases{
    {"no profile and no data folder, Spanish", {}, {}, {{"LANG", "es_ES.UTF-8"}}, "Reina-Valera 1909.txt"},
    {"no profile and no data folder, English", {}, {}, {{"LANG", "en_US.UTF-8"}}, "King James Version.txt"},
    {"a data folder without Verse.txt, with MMDD", {"data/Quillday97"}, {"1225"}, {{"LANG", "es_MX.UTF-8"}},
     "Reina-Valera 1909.txt"},
    {"LC_MESSAGES before LANG", {"config"}, {"0229"}, {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}},
     "Reina-Valera 1909.txt"},
    {"LANGUAGE's first entry", {}, {"0101"}, {{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "es:en"}}, "Reina-Valera 1909.txt"},
    {"C ignores LANGUAGE", {}, {"0101"}, {{"LANG", "C"}, {"LANGUAGE", "es"}}, "King James Version.txt"},
    {"--check alone", {}, {"--check"}, {{"LANG", "es_ES.UTF-8"}}, "Reina-Valera 1909.txt"},
};

TEST_F(VerseTool, ForANewUserShowsTheFileTheWindowWouldCopyAndMakesNothing)
{
    for (const NewUserCase& c : newUserCases) {
        for (const char* folder : {"home", "config", "data"})
            fs::remove_all(m_folder / folder);
        fs::create_directories(m_folder / "home");
        for (const std::string& folder : c.folders)
            fs::create_directories(m_folder / folder);
        const std::string bundled = QUILLDAY_BUNDLED_VERSES "/" + std::string(c.bundled);
        m_environment = {{"XDG_CONFIG_HOME", (m_folder / "config").string()},
                         {"XDG_DATA_HOME", (m_folder / "data").string()},
                         {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}, {"LANGUAGE", ""}};
        // Added after the empty values, so a case's LANG overrides the blank one, while variables
        // it does not name stay unset, whatever the tester's own locale is.
        m_environment.insert(m_environment.end(), c.language.begin(), c.language.end());
        const auto made = [this] {
            // run() leaves its .out and .err in the scratch folder, and they are not the tool's
            // doing. "|" binds tighter than "&&", so both endings count only for names directly in
            // that folder.
            std::vector<std::string> names = treeOf(m_folder);
            std::erase_if(names, [this](const std::string& name) { return fs::path(name).parent_path() == m_folder
                                                                        && name.ends_with(".out") | name.ends_with(".err"); });
            return names;
        };
        const std::vector<std::string> before = made();

        const ToolRun result = run(c.arguments);
        std::vector<std::string> direct = c.arguments;
        // Builds the same call with the bundled file named: {"1225"} becomes {file, "1225"}, while
        // {"--check"} becomes {"--check", file}, as the file follows the option there.
        direct.insert(direct.begin() + (c.arguments == std::vector<std::string>{"--check"} ? 1 : 0), bundled);
        const ToolRun expected = run(direct);

        EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
        EXPECT_EQ(result.err, "") << c.name;
        EXPECT_EQ(result.out, expected.out) << c.name;
        // Two empty outputs would also be equal, so the text must have some length to prove that a
        // verse or summary was printed.
        EXPECT_GT(result.out.size(), 20u) << c.name;
        EXPECT_EQ(made(), before) << c.name << ": the tool made a file or folder";
    }
}

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // An empty text here matches whatever is printed, so such cases check only the status and the
    // error text.
    const char* outStart;   // what standard output begins with
    const char* err;
};

// --help wins before the missing file is opened, and options are recognised after a file name too.
// After "--" even "-v.txt" is taken as a file.
const std::vector<OptionCase> optionCases{
    {"--help", {"--help"}, 0, "Usage: quillday97-verse [MMDD]\n", ""},
    {"--help among other arguments", {"Absent.txt", "--help", "0101"}, 0, "Usage: quillday97-verse", ""},
    {"--version", {"--version"}, 0, "quillday97-verse (Quillday97) " EXPECTED_VERSION "\nCopyright", ""},
    {"an unknown long option", {"--frobnicate"}, 2, "",
     "quillday97-verse: unknown option '--frobnicate'; try 'quillday97-verse --help'\n"},
    {"an unknown short option after a file", {"Verse.txt", "-x"}, 2, "",
     "quillday97-verse: unknown option '-x'; try 'quillday97-verse --help'\n"},
    {"-- ends the options", {"--", "-v.txt", "0101"}, 0, "dashed\n", ""},
};

TEST_F(VerseTool, AnswersItsOptionsTheGnuWay)
{
    writeFile(m_folder / "-v.txt", "[0101]\r\ndashed\r\n[end]\r\n");
    for (const OptionCase& c : optionCases) {
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_TRUE(result.out.starts_with(c.outStart)) << c.name << ": " << result.out;
        EXPECT_EQ(result.err, c.err) << c.name;
    }
    // None of these runs may leave a config or data folder behind.
    EXPECT_FALSE(fs::exists(m_folder / "config") || fs::exists(m_folder / "data"));
}
}

// The tool speaks the language the window would speak, by the same reading of the locale; a
// language without a catalogue is English, whole. Arguments go into a message as the bytes they are.
struct LanguageCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> language;
    std::vector<std::string> arguments;
    int status;
    const char* out;   // standard output begins with this
    // Null where only the start is compared, which must then be the Spanish usage text.
    const char* err;
};

// Some texts are split after \xAD because a hex escape takes in every hex digit that follows:
// "\xADas" would swallow the "a", and "\xADculo" the "c". After \xB3 the "n" is no hex digit, so
// no split is needed.
const std::vector<LanguageCase> languageCases{
    {"Spanish help", {{"LANG", "es_ES.UTF-8"}}, {"--help"}, 0, "Uso: quillday97-verse [MMDD]\n  o:  quillday97-verse ARCHIVO", ""},
    {"Spanish unknown option, its bytes as given", {{"LANG", "es_ES.UTF-8"}}, {"--\xE9t\xE9"}, 2, "",
     "quillday97-verse: opci\xC3\xB3n desconocida \xC2\xAB--\xE9t\xE9\xC2\xBB; pruebe \xC2\xABquillday97-verse --help\xC2\xBB\n"},
    {"Spanish wrong arguments", {{"LC_ALL", "es_MX.UTF-8"}}, {"Verse.txt", "0101", "extra"}, 2, "", nullptr},
    {"Spanish summary", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "es:en"}}, {"--check", "Year.txt"}, 0,
     "366 d\xC3\xAD" "as, 0 problemas\n", ""},
    {"Spanish singular", {{"LC_MESSAGES", "es_ES.UTF-8"}}, {"--check", "One.txt"}, 1, "", ""},
    {"Spanish findings", {{"LANG", "es_ES.UTF-8"}}, {"--check", "Bad.txt"}, 1,
     "Bad.txt:1: \"[0101] \" no coincide nunca: nada puede seguir al \xC2\xAB]\xC2\xBB de una clave, ni siquiera un "
     "espacio\nBad.txt:3: sin vers\xC3\xAD" "culo: 0101-1231\n0 d\xC3\xAD" "as, 2 problemas\n", ""},
    {"Spanish unreadable file", {{"LANG", "es_ES.UTF-8"}}, {"--check", "Absent.txt"}, 2, "",
     "quillday97-verse: no se puede leer Absent.txt\n"},
    {"English summary", {{"LANG", "en_GB.UTF-8"}}, {"--check", "Year.txt"}, 0, "366 days, 0 problems\n", ""},
    {"English singular", {{"LANG", "C"}}, {"--check", "One.txt"}, 1, "", ""},
    {"French, which has no catalogue, is English", {{"LANG", "fr_FR.UTF-8"}}, {"--frobnicate"}, 2, "",
     "quillday97-verse: unknown option '--frobnicate'; try 'quillday97-verse --help'\n"},
    {"the C locale, whatever LANGUAGE says", {{"LANG", "C"}, {"LANGUAGE", "es"}}, {"--help"}, 0,
     "Usage: quillday97-verse [MMDD]\n", ""},
};

TEST_F(VerseTool, SpeaksTheLanguageOfTheLocale)
{
    writeFile(m_folder / "Year.txt", wholeYear());
    // One day has a verse and the other 365 form a single range, so both counts are 1 and the
    // status is 1.
    writeFile(m_folder / "One.txt", "[0101]\r\nverse\r\n[end]\r\n");
    for (const LanguageCase& c : languageCases) {
        m_environment = {{"XDG_CONFIG_HOME", (m_folder / "config").string()},
                         {"XDG_DATA_HOME", (m_folder / "data").string()},
                         {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}, {"LANGUAGE", ""}};
        m_environment.insert(m_environment.end(), c.language.begin(), c.language.end());
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_TRUE(result.out.starts_with(c.out)) << c.name << ": " << result.out;
        if (c.err)
            EXPECT_EQ(result.err, c.err) << c.name;
        else
            EXPECT_TRUE(result.err.starts_with("Uso: quillday97-verse [MMDD]\n")) << c.name << ": " << result.err;
    }
    // The two singular cases in the table leave the output open, so the summary line is compared
    // here. With a file named the tool reads no profile, so the XDG entries can be left out.
    const auto summaryOf = [this](const char* lang) {
        m_environment = {{"LANG", lang}, {"LC_ALL", ""}, {"LANGUAGE", ""}};
        const std::string out = run({"--check", "One.txt"}).out;
        return out.substr(out.rfind('\n', out.size() - 2) + 1);
    };
    EXPECT_EQ(summaryOf("es_ES.UTF-8"), "1 d\xC3\xAD" "a, 1 problema\n");
    EXPECT_EQ(summaryOf("C"), "1 day, 1 problem\n");
}
