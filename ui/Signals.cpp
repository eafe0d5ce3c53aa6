#include "ui/Signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The handlers write to the first; the event loop reads the second. A signal handler reaches only
// what the whole process shares, so these stay the one thing here without an owner.
int signalSockets[2] = {-1, -1};

void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    (void)!::write(signalSockets[0], &byte, 1);
    errno = saved;
}
}

SignalEnd::SignalEnd(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    // A handler must never wait, not even on a socket that nobody reads.
    ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        char byte = 0;
        if (::read(signalSockets[1], &byte, 1) != 1)
            return;
        notifier->setEnabled(false);
        emit ending();
        std::signal(byte, SIG_DFL);
        std::raise(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(number, &action, nullptr);
}
