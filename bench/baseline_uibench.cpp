// The yardstick for start-up and idle cost: a bare main window with a plain text box.
// Without arguments it quits at its first activation; with --idle it keeps running with a
// one-second timer that rewrites a status bar label, as a clock would.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace {
class Window : public QMainWindow {
public:
    bool quitWhenShown = true;

protected:
    bool event(QEvent* event) override
    {
        if (quitWhenShown && event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QMainWindow::event(event);
    }
};
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.setCentralWidget(new QPlainTextEdit(QStringLiteral("text")));
    auto* clock = new QLabel;
    window.statusBar()->addWidget(clock);
    QTimer timer;
    if (argc > 1 && QByteArray(argv[1]) == "--idle") {
        window.quitWhenShown = false;
        QObject::connect(&timer, &QTimer::timeout, clock,
                         [clock] { clock->setText(QTime::currentTime().toString()); });
        timer.start(1000);
    }
    window.show();
    return app.exec();
}
