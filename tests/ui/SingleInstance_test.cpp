/*
 * Checks from three sides that a second start hands over to the running copy: the bus name built
 * from a display, the call that brings a window forward, and real program processes meeting on
 * private D-Bus daemons. The process tests share one path: make a bus, open the test's own
 * connection to it, start the program with that bus's address in its environment, and poll the bus
 * until the process holds the name. That wait has to come before the next start, or the two starts
 * would race for the name. The fixture keeps processes and connection names until its tear-down.
 */
#include "support/Program.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {
// An upper limit, not a delay: a wait ends as soon as its condition holds, so only a failing test
// spends the full time.
constexpr int patienceMs = 20000;

// Runs the event loop until done() holds or the patience runs out.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = patienceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is asked before the clock, so one that already holds succeeds at once, and
        // one that came true during the last wait still counts.
        if (clock.elapsed() > timeoutMs)
            return false;
        // Waiting with qWait keeps events running in this process; a plain sleep would hold back
        // the bus calls and process state changes that the conditions look for.
        QTest::qWait(20);
    }
    return true;
}

struct NameCase {
    const char* display;
    const char* name;
};

// Colons, dots and hyphens become underscores, and a leading colon adds no second one: ":1.0"
// gives "display_1_0". The screen number stays in the name here, so ":98" and ":98.0" meet on one
// name only if the display is shortened before it gets here.
const std::vector<NameCase> nameCases{
    {"", "org.quillday.quillday97"},
    {":0", "org.quillday.quillday97.display_0"},
    {":1.0", "org.quillday.quillday97.display_1_0"},
    {"localhost:10.0", "org.quillday.quillday97.display_localhost_10_0"},
    {"wayland-0", "org.quillday.quillday97.display_wayland_0"},
};

TEST(SingleInstanceName, IsTheApplicationIdWithTheDisplayAsABusNamePart)
{
    for (const NameCase& c : nameCases)
        EXPECT_EQ(SingleInstance::serviceName(QString::fromLatin1(c.display)), QString::fromLatin1(c.name)) << c.display;
}

struct FrontCase {
    const char* name;
    Qt::WindowStates before;
    bool shown;
    Qt::WindowStates after;
};

// Only the minimized flag may go: a window minimized from maximized has to come back maximized,
// which a plain reset to WindowNoState would lose.
const std::vector<FrontCase> frontCases{
    {"minimized", Qt::WindowMinimized, true, Qt::WindowNoState},
    {"minimized from maximized", Qt::WindowMinimized | Qt::WindowMaximized, true, Qt::WindowMaximized},
    {"covered", Qt::WindowNoState, true, Qt::WindowNoState},
    {"hidden", Qt::WindowNoState, false, Qt::WindowNoState},
};

TEST(BringToFront, ShowsRaisesAndActivatesTheWindowInWhateverStateItWas)
{
    for (const FrontCase& c : frontCases) {
        QWidget window;
        QWidget cover;
        window.setWindowState(c.before);
        if (c.shown)
            window.show();
        // The cover has to be active first; otherwise the window might be active already and the
        // check would pass without bringToFront doing anything.
        cover.show();
        cover.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&cover)) << c.name;

        bringToFront(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name;
        EXPECT_EQ(window.windowState(), c.after) << c.name;
    }
}

TEST(BringToFront, TheModalWindowOpenAboveItComesWithIt)
{
    QWidget window;
    window.show();
    QDialog modal(&window);
    modal.setModal(true);
    modal.show();
    window.setWindowState(Qt::WindowMinimized);
    QWidget cover;
    cover.show();
    cover.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cover));

    bringToFront(&window);
    // Focus is expected on the dialog, not on the window that was passed in, because an open modal
    // dialog blocks input to its parent.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&modal));
    EXPECT_FALSE(window.isMinimized());
}

// Each test has session buses of its own, as each desktop session has.
class SessionBus : public ::testing::Test {
protected:
    std::unique_ptr<PrivateBus> startBus()
    {
        auto bus = std::make_unique<PrivateBus>();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // method has to return the bus.
        EXPECT_FALSE(bus->address().isEmpty()) << "dbus-daemon did not start (Debian package dbus-daemon)";
        return bus;
    }

    QDBusConnection connect(const PrivateBus& bus)
    {
        // Qt keeps connections in a process-wide table by name and hands back the existing one for
        // a name in use, so each connection gets a fresh name, "test-1", then "test-2".
        const QString name = QStringLiteral("test-%1").arg(++m_connections);
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), name);
        m_names << name;
        return connection;
    }

    void TearDown() override
    {
        // The test body's locals, buses and homes included, are already destroyed here, so only
        // what the fixture holds is used. Disconnecting matters because the counter starts again
        // with each test: a leftover "test-1" would give the next test a connection to the old
        // bus.
        for (auto& program : m_programs) {
            program->kill();
            program->waitForFinished();
        }
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
    }

    // The program started and left running, its end not awaited.
    QProcess* start(const QStringList& arguments, const QProcessEnvironment& environment)
    {
        // The fixture owns the process. Holding it through a pointer keeps the returned address
        // valid when the vector grows with later starts.
        m_programs.push_back(std::make_unique<QProcess>());
        QProcess* program = m_programs.back().get();
        program->setProcessEnvironment(environment);
        program->start(programPath(), arguments);
        program->waitForStarted();
        return program;
    }

    // The process that owns the program's name for a display on a bus; 0 for none.
    static uint owner(QDBusConnection& connection, const QString& display = {})
    {
        // A name without an owner makes the reply an error, which is turned into 0.
        const QDBusReply<uint> pid = connection.interface()->servicePid(SingleInstance::serviceName(display));
        return pid.isValid() ? pid.value() : 0;
    }

    static bool owns(QDBusConnection& connection, const QProcess* program, const QString& display = {})
    {
        return waitUntil([&] { return owner(connection, display) == uint(program->processId()); });
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QStringList m_names;
    int m_connections = 0;
};

// The first copy is this test, with the same claim as the program's; the second is the program.
TEST_F(SessionBus, ASecondStartBringsTheFirstCopysWindowForwardAndEnds)
{
    const auto bus = startBus();
    QDBusConnection connection = connect(*bus);
    SingleInstance first(connection, SingleInstance::serviceName({}));
    // The claim has to succeed before the program starts, or the program would become the first
    // copy and never end by itself.
    ASSERT_EQ(first.claim(false), SingleInstance::Start::First);
    QWidget window;
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    QObject::connect(&first, &SingleInstance::activated, &window, [&window] { bringToFront(&window); });
    QSignalSpy calls(&first, &SingleInstance::activated);

    ScratchHome home;
    // Taken before the start, so that the comparison at the end catches any entry the second copy
    // adds to its home.
    const QStringList before = home.tree();
    QProcess* second = start({}, home.environment(bus->address()));
    // The first copy lives in this process and needs its event loop to answer the second;
    // waitForFinished would block that loop.
    ASSERT_TRUE(waitUntil([second] { return second->state() == QProcess::NotRunning; }));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardError(), QByteArray());
    EXPECT_EQ(calls.count(), 1);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(home.tree(), before) << "the second start seeded its data folder or saved settings";
}

TEST_F(SessionBus, TheProgramHandsOverToItsFirstCopyWhichRunsOn)
{
    const auto bus = startBus();
    QDBusConnection connection = connect(*bus);
    ScratchHome home;
    QProcess* first = start({}, home.environment(bus->address()));
    ASSERT_TRUE(owns(connection, first));

    const ProgramRun second = runProgram({}, home.environment(bus->address()), patienceMs);
    EXPECT_TRUE(second.ended);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.err, QByteArray());
    // The time is only recorded in the test report; no limit is checked.
    RecordProperty("handOverMilliseconds", int(second.milliseconds));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(owner(connection), uint(first->processId()));
}

TEST_F(SessionBus, AKilledFirstCopyNeverBlocksANewStart)
{
    const auto bus = startBus();
    QDBusConnection connection = connect(*bus);
    ScratchHome home;
    QProcess* first = start({}, home.environment(bus->address()));
    ASSERT_TRUE(owns(connection, first));
    first->kill();   // SIGKILL: no clean-up of any kind
    first->waitForFinished();

    QProcess* next = start({}, home.environment(bus->address()));
    // The bus frees a name when its owner's connection closes, even after a kill. The home is the
    // same one, so whatever the killed copy left there must not stop the new start either.
    EXPECT_TRUE(owns(connection, next));
    EXPECT_EQ(next->state(), QProcess::Running);
}

TEST_F(SessionBus, TwoSessionsNeverHandOverToEachOther)
{
    const auto busA = startBus();
    const auto busB = startBus();
    QDBusConnection connectionA = connect(*busA);
    QDBusConnection connectionB = connect(*busB);
    ScratchHome homeA;
    ScratchHome homeB;
    QProcess* inA = start({}, homeA.environment(busA->address()));
    ASSERT_TRUE(owns(connectionA, inA));

    QProcess* inB = start({}, homeB.environment(busB->address()));
    EXPECT_TRUE(owns(connectionB, inB));
    // Both copies claim the same name, as neither has a display part; only the separate buses keep
    // them apart.
    EXPECT_EQ(owner(connectionA), uint(inA->processId()));
    EXPECT_EQ(inB->state(), QProcess::Running);
}

// One user bus may serve several sessions, each on a display of its own: an X server, however the
// session manager, the autostart and the user write its name.
TEST_F(SessionBus, TwoDisplaysOnOneBusStayApart)
{
    const auto bus = startBus();
    QDBusConnection connection = connect(*bus);
    ScratchHome home;
    QProcessEnvironment on98 = home.environment(bus->address());
    on98.insert(QStringLiteral("DISPLAY"), QStringLiteral(":98"));
    QProcessEnvironment on99 = on98;
    on99.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    QProcess* first = start({}, on98);
    ASSERT_TRUE(owns(connection, first, QStringLiteral(":98")));

    QProcess* other = start({}, on99);
    EXPECT_TRUE(owns(connection, other, QStringLiteral(":99")));
    // A saved session is restored with -session: one more start like any other.
    const QStringList restored{QStringLiteral("-session"), QStringLiteral("1quillday_1")};
    // Each spelling has to reduce to ":98": "unix:98.1" loses its local prefix and its screen
    // number. The first element spells out the pair type so that the braced ones after it can
    // convert to it.
    for (const auto& [written, arguments] : {std::pair{":98", QStringList()}, {":98.0", QStringList()},
                                             {"unix:98", QStringList()}, {"unix:98.1", QStringList()},
                                             {"unix/:98", QStringList()}, {":98", restored}}) {
        QProcessEnvironment again98 = on98;
        again98.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(written));
        const ProgramRun again = runProgram(arguments, again98, patienceMs);
        EXPECT_TRUE(again.ended) << written;
        EXPECT_EQ(again.status, 0) << "a second start on " << written << " hands over to the first: "
                                   << again.err.toStdString();
    }
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(other->state(), QProcess::Running);
    // Over TCP the name may lead to another machine's server: a session of its own.
    QProcessEnvironment overTcp = on98;
    overTcp.insert(QStringLiteral("DISPLAY"), QStringLiteral("localhost:98.0"));
    // The screen number is dropped here too, but the host stays, so the name is the one for
    // "localhost:98" and not for ":98".
    EXPECT_TRUE(owns(connection, start({}, overTcp), QStringLiteral("localhost:98")));
    EXPECT_EQ(owner(connection, QStringLiteral(":98")), uint(first->processId()));
}

// A copy that starts shows it by seeding its data folder.
bool seeded(const ScratchHome& home)
{
    // Serves the tests where the bus name can't show a start, because another copy holds it or
    // there is no bus.
    return waitUntil([&home] { return QFile::exists(home.path() + QStringLiteral("/.local/share/Quillday97/Verse.txt")); });
}

TEST_F(SessionBus, NewInstanceStartsACopyBesideTheRunningOne)
{
    const auto bus = startBus();
    QDBusConnection connection = connect(*bus);
    ScratchHome home;
    QProcess* first = start({}, home.environment(bus->address()));
    ASSERT_TRUE(owns(connection, first));

    // A home of its own, because the first copy may already have seeded the other one and the file
    // would then prove nothing.
    ScratchHome other;
    QProcess* beside = start({"--new-instance"}, other.environment(bus->address()));
    EXPECT_TRUE(seeded(other));
    EXPECT_EQ(beside->state(), QProcess::Running);
    EXPECT_EQ(owner(connection), uint(first->processId()));
}

TEST_F(SessionBus, WithoutASessionBusTheProgramJustStarts)
{
    ScratchHome home;
    QProcess* alone = start({}, home.environment());
    EXPECT_TRUE(seeded(home));
    EXPECT_EQ(alone->state(), QProcess::Running);
}
}
