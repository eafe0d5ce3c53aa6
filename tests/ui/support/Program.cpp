/*
 * Runs the real program as a child process inside a throwaway home, with a private session bus if
 * a test wants one. ScratchHome builds the environment, PrivateBus supplies an address for it, and
 * runProgram starts the program with it and collects the result. The environment holds only paths
 * and an address, so the home and the bus must outlive the run.
 */
#include "Program.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

ScratchHome::ScratchHome()
{
    // XDG_RUNTIME_DIR must be the user's alone, or Qt warns and looks elsewhere.
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment ScratchHome::environment(const QString& busAddress) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first, so that an empty busAddress leaves no session bus at all, and config and data
    // folders fall back to places under the new HOME.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "SESSION_MANAGER", "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!busAddress.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    return environment;
}

QStringList ScratchHome::tree() const
{
    QStringList names;
    // Hidden is needed to see folders such as .config.
    QDirIterator it(path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

PrivateBus::PrivateBus()
{
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the direct child that the destructor kills; its address
    // comes on descriptor 1, the standard output.
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000))
        return;
    // Data may arrive in pieces, so this waits for a whole line; ten seconds without data ends the
    // wait.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.kill();
    m_daemon.waitForFinished(10000);
}

QString programPath()
{
    return QStringLiteral(QUILLDAY_PROGRAM);
}

ProgramRun runProgram(const QStringList& arguments, const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(programPath(), arguments);
    ProgramRun run;
    run.ended = program.waitForFinished(timeoutMs);
    run.milliseconds = clock.elapsed();
    if (!run.ended) {
        program.kill();
        program.waitForFinished();
    }
    // A program that was killed or crashed has no exit code of its own and gives -1.
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}
