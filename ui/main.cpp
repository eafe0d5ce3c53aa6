#include "ui/CommandLine.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/Signals.h"
#include "ui/SingleInstance.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    holdPlatformMessages();
    QApplication app(argc, argv);
    releasePlatformMessages();
    // Names the window manager uses to match the windows to the launcher and its icon. No display
    // name is set: Qt would append it to every caption.
    QApplication::setApplicationName(QStringLiteral("quillday97"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillday.quillday97"));
    useInterfaceLanguage();
    // Before anything is seeded or loaded: a second copy would save its settings over the first's.
    SingleInstance instance(QDBusConnection::sessionBus(),
                            SingleInstance::serviceName(SingleInstance::sessionDisplay()));
    switch (instance.claim(commandLine.newInstance)) {
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::NoAnswer:
        std::fprintf(stderr, "quillday97: the running copy does not answer (%s); --new-instance starts another\n",
                     qPrintable(instance.lastError()));
        return 1;
    case SingleInstance::Start::First:
    case SingleInstance::Start::Alone:
        break;
    }
    enterDataFolder();
    useConfigFolder();
    SignalEnd signalEnd;
    leaveStartsToAutostart();
    try {
        createWindows();
    } catch (const std::exception& error) {
        showFatalError(error);
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::activated, frmMain, [] { bringToFront(frmMain); });
    QObject::connect(&signalEnd, &SignalEnd::ending, frmMain, [] { frmMain->closeForSignal(); });
    frmMain->show();
    return app.exec();
}
