#include "ui/Signals.h"

#include "ui/Edit.h"
#include "ui/Main.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextDocument>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalSockets[2] = {-1, -1};   // the handlers write to the first; the event loop reads the second

void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    (void)!::write(signalSockets[0], &byte, 1);
    errno = saved;
}

void report(const char* what, const QString& detail)
{
    std::fprintf(stderr, "quillday97: %s%s\n", what, qPrintable(detail));
}

void endAsClosing(int number)
{
    if (TfrmEdit* editor = frmMain ? frmMain->frmEdit() : nullptr) {
        const bool unsaved = editor->RichEdit1->document()->isModified();
        if (const std::optional<QString> kept = editor->keepUnsavedText())
            report("unsaved text kept in ", *kept);
        else if (unsaved)
            report("could not keep the unsaved text of ", editor->CurFile);
    }
    if (frmMain) {
        try {
            frmMain->FormClose();
        } catch (const std::exception& error) {
            report(error.what(), QStringLiteral("."));
        }
    }
    std::signal(number, SIG_DFL);
    std::raise(number);
}
}

void endOnSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    // A handler must never wait, not even on a socket that nobody reads.
    ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte = 0;
        if (::read(signalSockets[1], &byte, 1) != 1)
            return;
        notifier->setEnabled(false);
        endAsClosing(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(number, &action, nullptr);
}
