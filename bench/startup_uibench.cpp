// Starts the program exactly as its entry does and quits once the first activation has shown
// today's verse. Timed from outside by bench/startup.py.
#include "ui/Main.h"
#include "ui/Program.h"

#include <QApplication>
#include <QTimer>

namespace {
class QuitWhenShown : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frmMain && event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillday97"));
    useInterfaceLanguage();
    enterDataFolder();
    useConfigFolder();
    createWindows();
    QuitWhenShown quitter;
    frmMain->installEventFilter(&quitter);
    frmMain->show();
    const int status = app.exec();
    return status == 0 && frmMain->StartedOnce ? 0 : 1;
}
