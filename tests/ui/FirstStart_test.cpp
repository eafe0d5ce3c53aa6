#include "core/Clock.h"
#include "support/Program.h"
#include "support/Support.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/VerseDisplay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

// A start as the program entry makes it, in a scratch home: what it puts in the data folder and
// what the main display shows. Qt reads the language once in a process, so each start is a child
// process of this test run with the case's environment; the child runs FirstStartChild alone.
namespace {
constexpr const char* displayVariable = "QUILLDAY_TEST_DISPLAY_FILE";

// The child: the program entry's steps, then the first activation on Christmas Day. The display's
// text goes to the file the parent named.
TEST(FirstStartChild, StartsAndWritesTheDisplay)
{
    const QString displayFile = qEnvironmentVariable(displayVariable);
    if (displayFile.isEmpty())
        GTEST_SKIP() << "started by the FirstStart tests in a scratch home";
    SetClock([] { return TDateTime{2024, 12, 25, 9, 0, 0}; });
    enterDataFolder();
    useConfigFolder();
    createWindows();
    frmMain->show();
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(frmMain, &activation);
    QFile out(displayFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(frmMain->Memo1->toPlainText().toUtf8());
    destroyWindows();
    SetClock({});
}

const QString bundledFolder = QStringLiteral(QUILLDAY_BUNDLED_VERSES);
const QStringList translations{QStringLiteral("King James Version.txt"), QStringLiteral("Reina-Valera 1909.txt"),
                               QStringLiteral("World English Bible.txt")};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Variables = std::vector<std::pair<const char*, const char*>>;

QProcessEnvironment environmentOf(const ScratchHome& home, const Variables& language)
{
    QProcessEnvironment environment = home.environment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : language)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

QString dataFolder(const ScratchHome& home)
{
    return home.path() + QStringLiteral("/.local/share/Quillday97");
}

// Starts the child in home and gives the text of its main display.
QString startIn(const ScratchHome& home, const QProcessEnvironment& base)
{
    QProcessEnvironment environment = base;
    const QString displayFile = home.path() + QStringLiteral("/runtime/display.txt");
    environment.insert(QString::fromLatin1(displayVariable), displayFile);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FirstStartChild.*")});
    const bool ended = child.waitForFinished(30000);
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << child.readAll().toStdString();
    const QString display = QString::fromUtf8(readFile(displayFile));
    QFile::remove(displayFile);
    return display;
}

// What the terminal tool prints of 25 December in the same environment.
QString toolVerse(const QProcessEnvironment& environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(QUILLDAY_VERSE_TOOL), {QStringLiteral("1225")});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).chopped(1);
}

struct LanguageCase {
    const char* name;
    Variables language;
    const char* userFile;    // the bundled file Verse.txt starts as
    const char* reference;   // the last line of the verse on 25 December
};

const LanguageCase languageCases[] = {
    {"a Spanish LANG", {{"LANG", "es_ES.UTF-8"}}, "Reina-Valera 1909.txt", "Lucas 2:10-11"},
    {"an English LANG", {{"LANG", "en_US.UTF-8"}}, "King James Version.txt", "Luke 2:10-11"},
    {"LC_ALL over an English LANG", {{"LANG", "en_GB.UTF-8"}, {"LC_ALL", "es_AR.UTF-8"}}, "Reina-Valera 1909.txt",
     "Lucas 2:10-11"},
    {"LANGUAGE's first entry over LANG", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "es:en"}}, "Reina-Valera 1909.txt",
     "Lucas 2:10-11"},
    {"the C locale, whatever LANGUAGE says", {{"LANG", "C"}, {"LANGUAGE", "es"}}, "King James Version.txt",
     "Luke 2:10-11"},
    {"C.UTF-8, which is not the C locale to LANGUAGE", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "es"}},
     "Reina-Valera 1909.txt", "Lucas 2:10-11"},
};

// The first start fills the data folder and shows today's verse in the user's language; the
// terminal tool, run before it, reads the language the same way and shows the same verse.
TEST(FirstStart, GivesTheTranslationsAndTheUsersLanguage)
{
    for (const LanguageCase& c : languageCases) {
        SCOPED_TRACE(c.name);
        ScratchHome home;
        const QProcessEnvironment environment = environmentOf(home, c.language);
        const QString tool = toolVerse(environment);
        ASSERT_EQ(home.tree(), QStringList{home.path() + QStringLiteral("/runtime")}) << "the tool made files";

        const QString display = startIn(home, environment);

        const QDir data(dataFolder(home));
        QStringList expected = QStringList(translations) << QStringLiteral("Verse.txt");
        expected.sort();
        EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        for (const QString& name : translations)
            EXPECT_EQ(readFile(data.filePath(name)), readFile(bundledFolder + QLatin1Char('/') + name)) << name.toStdString();
        EXPECT_EQ(readFile(data.filePath(QStringLiteral("Verse.txt"))),
                  readFile(bundledFolder + QLatin1Char('/') + QString::fromLatin1(c.userFile)));
        EXPECT_TRUE(display.endsWith(QLatin1Char('\n') + QString::fromLatin1(c.reference))) << display.toStdString();
        EXPECT_EQ(display, tool);
        EXPECT_TRUE(QFileInfo(data.filePath(QStringLiteral("Verse.txt"))).isWritable());
    }
}

struct ExistingCase {
    const char* name;
    std::map<QString, QByteArray> files;   // the data folder before the start
    QStringList added;                     // the files the start adds
};

const QByteArray ownVerse = "Mine\r\n[1225]\r\nMy own Christmas verse\r\n[end]\r\n";
const QByteArray ownTranslation = "edited by me\r\n";

const ExistingCase existingCases[] = {
    {"a user with the translations", {{"Verse.txt", ownVerse}, {"Reina-Valera 1909.txt", ownTranslation},
      {"Verse.bak", "backup\r\n"}, {"notes.txt", "\xE9t\xE9\r\n"}}, {}},
    {"a user from before the translations", {{"Verse.txt", ownVerse}}, translations},
};

// A start over an existing data folder never replaces or removes a file the user has; a folder
// that holds none of the translations (a user of a version before them) gets them once.
TEST(FirstStart, LeavesTheUsersFilesAsTheyAre)
{
    for (const ExistingCase& c : existingCases) {
        SCOPED_TRACE(c.name);
        ScratchHome home;
        QDir().mkpath(dataFolder(home));
        for (const auto& [name, bytes] : c.files) {
            QFile f(dataFolder(home) + QLatin1Char('/') + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const QString display = startIn(home, environmentOf(home, {{"LANG", "es_ES.UTF-8"}}));

        const QDir data(dataFolder(home));
        QStringList expected = c.added;
        for (const auto& [name, bytes] : c.files) {
            EXPECT_EQ(readFile(data.filePath(name)), bytes) << name.toStdString();
            expected << name;
        }
        expected.sort();
        EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        EXPECT_EQ(display, QStringLiteral("My own Christmas verse"));
    }
}

// A Verse.txt that is a link the user made, even one to nothing, stays a link: nothing is copied
// through it or over it.
TEST(FirstStart, LeavesALinkInPlaceOfTheVerseFile)
{
    ScratchHome home;
    QDir().mkpath(dataFolder(home));
    const QString link = dataFolder(home) + QStringLiteral("/Verse.txt");
    const QString target = home.path() + QStringLiteral("/elsewhere/Verse.txt");
    ASSERT_TRUE(QFile::link(target, link));
    startIn(home, environmentOf(home, {{"LANG", "es_ES.UTF-8"}}));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(target));
}
}
