/*
 * Runs the built program as a process of its own with chosen arguments and environment, then
 * compares exit status, standard output and standard error with what the user should see. The
 * cases sit in tables, and a loop gives each one a fresh scratch home, so no run sees files left
 * by another. The environment is the scratch home's, with the platform and display variables set
 * on top before the program starts. The case's name goes with each check, because the loop itself
 * says nothing about which row failed.
 */
#include "support/Program.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct OptionCase {
    const char* name;
    QStringList arguments;
    int status;
    const char* outStart;   // what standard output begins with
    // Compared whole, unlike outStart: a second line of warnings from Qt would fail the case. The
    // usage errors pair such a line with status 2.
    const char* err;
};

const std::vector<OptionCase> optionCases{
    {"--help", {"--help"}, 0, "Usage: quillday97 [options]\n", ""},
    {"-h", {"-h"}, 0, "Usage: quillday97 [options]\n", ""},
    {"--help-all names Qt's options too", {"--help-all"}, 0, "Usage: quillday97 [options]\n", ""},
    {"--version", {"--version"}, 0, "quillday97 " EXPECTED_VERSION "\nCopyright (C) ", ""},
    {"--help after Qt's own options", {"-platform", "xcb", "-style=Fusion", "--help"}, 0, "Usage: quillday97", ""},
    {"an unknown long option", {"--frobnicate"}, 2, "",
     "quillday97: unknown option '--frobnicate'; try 'quillday97 --help'\n"},
    {"an unknown short option", {"-x"}, 2, "", "quillday97: unknown option '-x'; try 'quillday97 --help'\n"},
    {"an argument it does not take", {"Verse.txt"}, 2, "",
     "quillday97: unexpected argument 'Verse.txt'; try 'quillday97 --help'\n"},
    {"a Qt option without its value", {"-platform"}, 2, "",
     "quillday97: missing value after '-platform'; try 'quillday97 --help'\n"},
};

// No display, no session bus and an X11 platform that cannot start: the answers come before the
// window program would need any of them, and leave the home as it was.
TEST(CommandLine, AnswersWithoutADisplayAndMakesNothing)
{
    for (const OptionCase& c : optionCases) {
        ScratchHome home;
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Taken before the run, so that a settings file or folder the program made, even one left
        // empty, shows as a difference afterwards.
        const QStringList before = home.tree();
        const ProgramRun run = runProgram(c.arguments, environment, 20000);
        EXPECT_TRUE(run.ended) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
        // The usage error cases have an empty outStart, which matches whatever was printed, so for
        // them standard output goes unchecked.
        EXPECT_TRUE(run.out.startsWith(c.outStart)) << c.name << ": " << run.out.constData();
        EXPECT_EQ(run.err, QByteArray(c.err)) << c.name;
        EXPECT_EQ(home.tree(), before) << c.name;
    }
}

// Where the platform cannot reach a display, the window program says so in one line and exits 1,
// instead of Qt's abort with its advice to reinstall.
TEST(CommandLine, WithoutADisplaySaysSoInOneLineAndExitsOne)
{
    struct DisplayCase {
        const char* name;
        const char* platform;
        const char* variable;   // the display it is given, when any
        const char* display;
    };
    const DisplayCase cases[] = {
        {"X11 without DISPLAY", "xcb", nullptr, nullptr},
        {"X11 with a display nobody serves", "xcb", "DISPLAY", ":97"},
        {"Wayland without WAYLAND_DISPLAY", "wayland", nullptr, nullptr},
        {"Wayland with a display nobody serves", "wayland", "WAYLAND_DISPLAY", "quillday97-none"},
    };
    for (const DisplayCase& c : cases) {
        ScratchHome home;
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        // The first and third rows set no display, so what the scratch home's environment holds
        // decides that there is none.
        if (c.variable)
            environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.display));
        const ProgramRun run = runProgram({}, environment, 20000);
        EXPECT_TRUE(run.ended) << c.name;
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err, QByteArray("quillday97: cannot open the display\n")) << c.name;
        EXPECT_EQ(run.out, QByteArray()) << c.name;
    }
}

TEST(CommandLine, HelpAllNamesQtsOptionsThatHelpHides)
{
    // One home serves both runs, since neither answer depends on files. The pair is checked in
    // both directions: --platform has to be absent from the short help and present in the long
    // one, so printing the same text for both would fail.
    ScratchHome home;
    const ProgramRun help = runProgram({"--help"}, home.environment(), 20000);
    const ProgramRun all = runProgram({"--help-all"}, home.environment(), 20000);
    EXPECT_TRUE(help.out.contains("--new-instance"));
    EXPECT_FALSE(help.out.contains("--platform"));
    EXPECT_TRUE(all.out.contains("--platform <name[:options]>"));
    EXPECT_TRUE(all.out.contains("--session <id>"));
}
}
