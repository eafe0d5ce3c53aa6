#include "ui/CommandLine.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    QApplication app(argc, argv);
    // Names the window manager uses to match the windows to the launcher and its icon. No display
    // name is set: Qt would append it to every caption.
    QApplication::setApplicationName(QStringLiteral("quillday97"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillday.quillday97"));
    enterDataFolder();
    useConfigFolder();
    useFontSubstitutes();
    try {
        createWindows();
    } catch (const std::exception& error) {
        showFatalError(error);
        return 1;
    }
    frmMain->show();
    return app.exec();
}
