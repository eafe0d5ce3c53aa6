#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A home for the real program, started as its own process: HOME, the XDG folders and
// XDG_RUNTIME_DIR all lie inside one scratch folder, never the user's own.
class ScratchHome {
public:
    ScratchHome();
    QString path() const { return m_dir.path(); }
    // Offscreen, with no display and the given session bus (none when the address is empty).
    QProcessEnvironment environment(const QString& busAddress = {}) const;
    // Every file and folder in the home, so a test sees what a run made.
    QStringList tree() const;

private:
    QTemporaryDir m_dir;
};

// A session bus of the test's own, as dbus-run-session makes one; it ends with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    QString address() const { return m_address; }   // empty when the bus did not start

private:
    QProcess m_daemon;
    QString m_address;
};

QString programPath();   // the quillday97 built with the tests

// Starts the program in home and waits up to timeoutMs for it to end by itself.
struct ProgramRun {
    bool ended = false;   // false: it was still running and was killed
    int status = -1;
    QByteArray out;
    QByteArray err;
    qint64 milliseconds = 0;
};
ProgramRun runProgram(const QStringList& arguments, const QProcessEnvironment& environment, int timeoutMs);
