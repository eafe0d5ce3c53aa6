#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string mmdd(int month, int day)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", month, day);
    return text;
}

std::string todayText(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    return mmdd(local.tm_mon + 1, local.tm_mday);
}

// A section for every day of every month, leap day included; its verse names the day.
std::string wholeYear()
{
    const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string file = "Verses\r\n";
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= days[month - 1]; ++day)
            file += "[" + mmdd(month, day) + "]\r\nverse " + mmdd(month, day) + "\r\n[end]\r\n";
    return file;
}

// Runs the tool inside a scratch folder, so file arguments are plain names.
class VerseTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "verse-tool-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        writeFile(m_folder / "Verse.txt",
                  "Title\r\n[0101]\r\nFirst \xE9 line\r\n   second\r\n[end]\r\n[0102]\r\nTwo\r\n[end]\r\n");
        writeFile(m_folder / "Bad.txt", "[0101] \r\nverse\r\n[end]\r\n");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    ToolRun run(const std::vector<std::string>& arguments)
    {
        const fs::path out = m_folder / ".out", err = m_folder / ".err";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(m_folder.c_str()) != 0)
                ::_exit(127);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(VERSE_TOOL)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(VERSE_TOOL, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out), readAll(err)};
    }

    fs::path m_folder;
};

struct LookupCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* out;
};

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
    const std::string before = todayText(std::time(nullptr));
    const ToolRun result = run({"Year.txt"});
    const std::string after = todayText(std::time(nullptr));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out == "verse " + before + "\n" || result.out == "verse " + after + "\n") << result.out;
}

TEST_F(VerseTool, WrongArgumentsExitTwoWithUsage)
{
    const std::array<std::vector<std::string>, 4> wrong{
        {{}, {"Verse.txt", "0101", "extra"}, {"--check"}, {"--check", "Verse.txt", "extra"}}};
    for (const auto& arguments : wrong) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.size();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: quillday97-verse"), std::string::npos);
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
    writeFile(m_folder / "Year.txt", wholeYear());
    const ToolRun result = run({"--check", "Year.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "366 days, 0 problems\n");
}

TEST_F(VerseTool, CheckOfAnUnreadableFileExitsTwo)
{
    const ToolRun result = run({"--check", "Absent.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Absent.txt"), std::string::npos);
}
}
