// The yardstick for start-up: a bare Qt program that draws what the main window draws at its first
// activation. The same menus and items, today's verse from the same file in the same faces and
// sizes, the four status panels, a one-second timer, 600 × 200; none of the program's own code. Its
// captions are the program's in the language of the locale, from the program's catalogue through a
// plain QTranslator, so that a Spanish start is measured against the same picture in Spanish.
// It quits at its first activation, the verse on screen.
// Usage: picture_uibench [MONO_FACE SANS_FACE]: the faces the program draws in, which depend on the
// fonts installed (default "Liberation Mono" and "Liberation Sans", a small desktop's); named
// outright, as a program written for the one desktop would.
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QTranslator>

namespace {
class Window : public QMainWindow {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QMainWindow::event(event);
    }
};

// Today's lines between "[MMDD]" and "[end]", as a plain reader takes them.
QString todaysVerse(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = QDate::currentDate().toString(QStringLiteral("[MMdd]")).toLatin1();
    const QList<QByteArray> lines = file.readAll().split('\n');
    QStringList verse;
    bool inVerse = false;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (inVerse && line == "[end]")
            break;
        if (inVerse)
            verse << QString::fromUtf8(line);
        inVerse = inVerse || line == key;
    }
    return verse.join(QLatin1Char('\n'));
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTranslator captions;
    if (captions.load(QLocale(), QStringLiteral("quillday97"), QStringLiteral("_"),
                      QStringLiteral(QUILLDAY_TRANSLATIONS)))
        QCoreApplication::installTranslator(&captions);
    const auto tr = [](const char* text) { return QCoreApplication::translate("TfrmMain", text); };
    Window window;
    window.setWindowTitle(QStringLiteral("Quillday97"));
    const QString mono = argc > 2 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Liberation Mono");
    const QString sans = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Liberation Sans");
    window.setFont(QFont(sans, 8));
    window.resize(600, 200);

    auto* display = new QPlainTextEdit;
    display->setReadOnly(true);
    display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    display->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    display->setFont(QFont(mono, 10));
    display->setPlainText(todaysVerse(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                      + QStringLiteral("/Quillday97/Verse.txt")));
    window.setCentralWidget(display);

    const auto designPx = [&window](int px) { return qRound(px * window.screen()->logicalDotsPerInch() / 120.0); };
    window.statusBar()->setFixedHeight(designPx(20));
    const QDate today = QDate::currentDate();
    const QString texts[4] = {QLocale().monthName(today.month()), QString::number(today.day()),
                              QString::number(today.year()), QTime::currentTime().toString()};
    QLabel* clock = nullptr;
    for (int i = 0; i < 4; ++i) {
        clock = new QLabel(texts[i]);
        clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 3)
            clock->setFixedWidth(designPx(100));
        window.statusBar()->addWidget(clock, i < 3 ? 0 : 1);
    }
    QMenu* file = window.menuBar()->addMenu(tr("&File"));
    file->addAction(tr("O&ptions..."));
    file->addSeparator();
    file->addAction(tr("E&xit"));
    QMenu* verse = window.menuBar()->addMenu(tr("&Verse"));
    verse->addAction(tr("&Today"));
    verse->addSeparator();
    verse->addAction(tr("&Calendar"));
    verse->addSeparator();
    verse->addAction(tr("&Edit Verses..."));
    window.menuBar()->addMenu(tr("&About"))->addAction(tr("&About..."));

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock, [clock] { clock->setText(QTime::currentTime().toString()); });
    timer.start(1000);
    window.show();
    return app.exec();
}
