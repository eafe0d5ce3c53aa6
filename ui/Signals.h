#pragma once

#include <QObject>

// SIGTERM (what a session sends at log-out), SIGHUP and SIGINT end the program as closing it
// does, without questions: what listens to ending() (the main window: the editor's unsaved text
// kept beside its file, the settings saved when SaveOnExit is set) runs first, and the program then
// ends by the signal, so its parent sees why. A handler may do almost nothing, so it only hands the
// signal to the event loop, which does the rest on the window thread, modal windows open or not.
// One per program: the handlers reach it through the process's one pair of sockets.
class SignalEnd : public QObject {
    Q_OBJECT
public:
    explicit SignalEnd(QObject* parent = nullptr);

signals:
    void ending();
};
