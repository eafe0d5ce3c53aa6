// Opening and saving a 20 MB text file through the editor, beside a bare QPlainTextEdit::setPlainText
// of the same text and a plain write of the same bytes. Each measurement runs in a process of its
// own so that its peak memory is its own. Run offscreen: QT_QPA_PLATFORM=offscreen ./edit_uibench
#include "core/Settings.h"
#include "ui/Edit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr qsizetype targetSize = 20 * 1024 * 1024;
constexpr int repeats = 5;

struct Measurement {
    double seconds = 0;   // the best of the repeats
    long peakKb = 0;      // the process's peak resident size
};

// Verse-like lines of 20 to 90 characters with CR LF; accent carries one non-ASCII letter per line.
QByteArray makeText(const QByteArray& accent)
{
    static const QByteArray words[] = {"grace ", "light ", "morning ", "the ", "and ", "mercy ", "shall ", "follow "};
    QByteArray text;
    text.reserve(targetSize + 200);
    unsigned seed = 7;
    while (text.size() < targetSize) {
        const int length = 20 + int(seed % 71);
        const qsizetype start = text.size();
        text += accent;
        while (text.size() - start < length) {
            seed = seed * 1103515245u + 12345u;
            text += words[(seed >> 16) % 8];
        }
        text += "\r\n";
    }
    return text;
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

QByteArray readFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    return file.readAll();
}

// The text as the widget receives it: LF line ends, decoded.
QString widgetText(const QByteArray& bytes, bool windows1252)
{
    QByteArray lf = bytes;
    lf.replace("\r\n", "\n");
    QStringDecoder decoder(windows1252 ? QStringConverter::Latin1 : QStringConverter::Utf8);
    return decoder(lf);
}

double timed(const std::function<void()>& body)
{
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        QCoreApplication::processEvents();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// Runs the measurement in a child process with its own QApplication.
Measurement inChild(const std::function<double()>& measure)
{
    int channel[2];
    if (pipe(channel) != 0)
        qFatal("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        int argc = 1;
        char name[] = "edit_uibench";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        Measurement result;
        result.seconds = measure();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        result.peakKb = usage.ru_maxrss;
        const bool sent = write(channel[1], &result, sizeof result) == sizeof result;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Measurement result;
    const bool received = read(channel[0], &result, sizeof result) == sizeof result;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!received || status != 0)
        qFatal("measurement failed");
    return result;
}

void showSized(QWidget& widget)
{
    widget.resize(600, 400);
    widget.show();
    QCoreApplication::processEvents();
}

void report(const char* what, const Measurement& m)
{
    std::printf("  %-46s %8.1f ms  peak %7.1f MB\n", what, m.seconds * 1000, m.peakKb / 1024.0);
}

void ratio(const char* what, const Measurement& m, const Measurement& base)
{
    std::printf("  ratio %-40s %8.2f\n", what, m.seconds / base.seconds);
}

void runFor(const char* title, const QString& folder, const QByteArray& bytes, bool windows1252)
{
    const QString source = folder + "/source.txt";
    const QString target = folder + "/target.txt";
    writeFile(source, bytes);
    std::printf("%s: %.1f MB\n", title, bytes.size() / 1048576.0);

    const Measurement idle = inChild([] {
        TfrmEdit editor;
        showSized(editor);
        return 0.0;
    });
    const Measurement bareSet = inChild([&] {
        const QString text = widgetText(readFile(source), windows1252);
        QPlainTextEdit bare;
        showSized(bare);
        return timed([&] { bare.setPlainText(text); });
    });
    const Measurement editorOpen = inChild([&] {
        TfrmEdit editor;
        showSized(editor);
        return timed([&] { editor.loadFromFile(source); });
    });
    const Measurement plainWrite = inChild([&] {
        const QByteArray same = readFile(source);
        return timed([&] { writeFile(target, same); });
    });
    // What a save that must reach the disk cannot do without: the write and its sync.
    const Measurement syncedWrite = inChild([&] {
        const QByteArray same = readFile(source);
        return timed([&] {
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(same) != same.size() || !file.flush()
                || fsync(file.handle()) != 0)
                qFatal("cannot write %s", qPrintable(target));
        });
    });
    const Measurement bareSave = inChild([&] {
        QPlainTextEdit bare;
        showSized(bare);
        bare.setPlainText(widgetText(readFile(source), windows1252));
        return timed([&] { writeFile(target, bare.toPlainText().toUtf8()); });
    });
    const Measurement editorSave = inChild([&] {
        TfrmEdit editor;
        showSized(editor);
        editor.loadFromFile(source);
        const double seconds = timed([&] { editor.saveToFile(target); });
        if (readFile(target) != readFile(source))
            qFatal("the save did not give back the file's bytes");
        return seconds;
    });

    // An edit at the start: the save then encodes the document's text.
    const Measurement editedSave = inChild([&] {
        TfrmEdit editor;
        showSized(editor);
        editor.loadFromFile(source);
        QTextCursor(editor.RichEdit1->document()).insertText(QStringLiteral("x"));
        const double seconds = timed([&] { editor.saveToFile(target); });
        if (readFile(target) != "x" + readFile(source))
            qFatal("the save did not write the edited text");
        return seconds;
    });

    report("idle editor (memory baseline)", idle);
    report("bare QPlainTextEdit::setPlainText", bareSet);
    report("editor open (read, decode, setPlainText)", editorOpen);
    report("plain write of the bytes", plainWrite);
    report("plain write of the bytes and fsync", syncedWrite);
    report("bare toPlainText, toUtf8, plain write", bareSave);
    report("editor save unchanged (the loaded bytes, syncs)", editorSave);
    report("editor save edited (encode, CR LF, syncs)", editedSave);
    ratio("open / bare setPlainText", editorOpen, bareSet);
    ratio("unchanged save / plain write", editorSave, plainWrite);
    ratio("unchanged save / plain write and fsync", editorSave, syncedWrite);
    ratio("edited save / plain write", editedSave, plainWrite);
    ratio("edited save / plain write and fsync", editedSave, syncedWrite);
    ratio("edited save / bare toPlainText and write", editedSave, bareSave);
}
}

int main()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    std::printf("best of %d runs; files in %s\n", repeats, qPrintable(folder.path()));
    // Each showing loads the verse file; a small one keeps the showings out of the figures.
    const QString small = folder.path() + "/small.txt";
    writeFile(small, "small\r\n");
    AppSettings.VerseName = small.toStdString();
    runFor("UTF-8 text", folder.path(), makeText("caf\xc3\xa9 "), false);
    runFor("Windows-1252 text", folder.path(), makeText("caf\xe9 "), true);
    return 0;
}
