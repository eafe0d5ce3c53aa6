// Opening and saving a 20 MB text file through the editor, beside a bare QPlainTextEdit::setPlainText
// of the same text and a plain write of the same bytes. Each measurement runs in a process of its
// own so that its peak memory is its own, and the rounds alternate them.
// Usage: QT_QPA_PLATFORM=offscreen edit_uibench [ROUNDS]; default 5 rounds.
#include "core/FileReplace.h"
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
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr qsizetype targetSize = 20 * 1024 * 1024;
constexpr int repeats = 3;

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

// The file's bytes under a second name as well: saves then go in place.
void writeWithSecondLink(const QString& name, const QByteArray& bytes)
{
    writeFile(name, bytes);
    const QString linked = name + ".link";
    QFile::remove(linked);
    if (::link(QFile::encodeName(name).constData(), QFile::encodeName(linked).constData()) != 0)
        qFatal("cannot link %s", qPrintable(name));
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

// One measurement over the rounds: each round runs every measurement once, in turn, so that a
// slow spell of the machine falls on all of them alike.
struct Series {
    const char* name;
    std::function<double()> measure;
    std::vector<Measurement> rounds;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const Series& s)
{
    std::vector<double> ms;
    long peakKb = 0;
    for (const Measurement& m : s.rounds) {
        ms.push_back(m.seconds * 1000);
        peakKb = std::max(peakKb, m.peakKb);
    }
    std::printf("  %-48s %8.1f ms (%.1f to %.1f)  peak %6.1f MB\n", s.name, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), peakKb / 1024.0);
}

// The ratio in each round, and their median and spread.
void ratio(const char* what, const Series& s, const Series& base)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < s.rounds.size(); ++i)
        ratios.push_back(s.rounds[i].seconds / base.rounds[i].seconds);
    std::printf("  ratio %-42s %6.2f (%.2f to %.2f)\n", what, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

void runFor(TAppSettings& settings, const char* title, const QString& folder, const QByteArray& bytes,
            bool windows1252, int roundCount)
{
    const QString source = folder + "/source.txt";
    const QString target = folder + "/target.txt";
    const QString linked = folder + "/linked.txt";   // with a second name: saved in place
    writeFile(source, bytes);
    std::printf("%s: %.1f MB\n", title, bytes.size() / 1048576.0);

    enum { Idle, BareSet, EditorOpen, PlainWrite, SyncedWrite, Replaced, InPlace, BareSave, UnchangedSave, EditedSave,
           EditedInPlace };
    std::vector<Series> series{
        {"idle editor (memory baseline)", [&] {
             TfrmEdit editor(settings);
             showSized(editor);
             return 0.0;
         }, {}},
        {"bare QPlainTextEdit::setPlainText", [&] {
             const QString text = widgetText(readFile(source), windows1252);
             QPlainTextEdit bare;
             showSized(bare);
             return timed([&] { bare.setPlainText(text); });
         }, {}},
        {"editor open (read, decode, setPlainText)", [&] {
             TfrmEdit editor(settings);
             showSized(editor);
             return timed([&] { editor.loadFromFile(source); });
         }, {}},
        {"plain write of the bytes", [&] {
             const QByteArray same = readFile(source);
             return timed([&] { writeFile(target, same); });
         }, {}},
        // What a save that must reach the disk cannot do without: the write and its sync.
        {"plain write of the bytes and fsync", [&] {
             const QByteArray same = readFile(source);
             return timed([&] {
                 QFile file(target);
                 if (!file.open(QIODevice::WriteOnly) || file.write(same) != same.size() || !file.flush()
                     || fsync(file.handle()) != 0)
                     qFatal("cannot write %s", qPrintable(target));
             });
         }, {}},
        // The program's own way to put bytes in a file's place: a new file, its sync, the rename and
        // the folder's sync. An unchanged save should cost no more.
        {"the bytes replaced whole (ReplaceFile)", [&] {
             const QByteArray same = readFile(source);
             return timed([&] {
                 if (!ReplaceFile(target.toStdString(), std::string_view(same.constData(), std::size_t(same.size()))))
                     qFatal("cannot replace %s", qPrintable(target));
             });
         }, {}},
        // A file with a second name is written in place.
        {"the bytes put in place (ReplaceFile, second hard link)", [&] {
             const QByteArray same = readFile(source);
             writeWithSecondLink(linked, same);
             return timed([&] {
                 if (ReplaceFile(linked.toStdString(), std::string_view(same.constData(), std::size_t(same.size()))).way
                     != SaveWay::InPlace)
                     qFatal("cannot write %s in place", qPrintable(linked));
             });
         }, {}},
        {"bare toPlainText, toUtf8, plain write", [&] {
             QPlainTextEdit bare;
             showSized(bare);
             bare.setPlainText(widgetText(readFile(source), windows1252));
             return timed([&] { writeFile(target, bare.toPlainText().toUtf8()); });
         }, {}},
        {"editor save unchanged (the loaded bytes, syncs)", [&] {
             TfrmEdit editor(settings);
             showSized(editor);
             editor.loadFromFile(source);
             const double seconds = timed([&] { editor.saveToFile(target); });
             if (readFile(target) != readFile(source))
                 qFatal("the save did not give back the file's bytes");
             return seconds;
         }, {}},
        // An edit at the start: the save then encodes the document's text.
        {"editor save edited (encode, CR LF, syncs)", [&] {
             TfrmEdit editor(settings);
             showSized(editor);
             editor.loadFromFile(source);
             QTextCursor(editor.RichEdit1->document()).insertText(QStringLiteral("x"));
             const double seconds = timed([&] { editor.saveToFile(target); });
             if (readFile(target) != "x" + readFile(source))
                 qFatal("the save did not write the edited text");
             return seconds;
         }, {}},
        {"editor save edited in place (second hard link)", [&] {
             TfrmEdit editor(settings);
             showSized(editor);
             editor.loadFromFile(source);
             writeWithSecondLink(linked, readFile(source));
             QTextCursor(editor.RichEdit1->document()).insertText(QStringLiteral("x"));
             const double seconds = timed([&] { editor.saveToFile(linked); });
             if (readFile(linked + ".link") != "x" + readFile(source))
                 qFatal("the save in place did not write the edited text");
             return seconds;
         }, {}},
    };
    for (int round = 0; round < roundCount; ++round)
        for (Series& s : series)
            s.rounds.push_back(inChild(s.measure));

    for (const Series& s : series)
        report(s);
    ratio("open / bare setPlainText", series[EditorOpen], series[BareSet]);
    ratio("unchanged save / plain write", series[UnchangedSave], series[PlainWrite]);
    ratio("unchanged save / plain write and fsync", series[UnchangedSave], series[SyncedWrite]);
    ratio("unchanged save / the bytes replaced whole", series[UnchangedSave], series[Replaced]);
    ratio("edited save / plain write", series[EditedSave], series[PlainWrite]);
    ratio("edited save / plain write and fsync", series[EditedSave], series[SyncedWrite]);
    ratio("edited save / bare toPlainText and write", series[EditedSave], series[BareSave]);
    ratio("bytes put in place / replaced whole", series[InPlace], series[Replaced]);
    ratio("edited save in place / edited save", series[EditedInPlace], series[EditedSave]);
}
}

int main(int argc, char** argv)
{
    const int roundCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    std::printf("%d rounds, each measurement the best of %d runs in a process of its own: median (lowest "
                "to highest); files in %s\n", roundCount, repeats, qPrintable(folder.path()));
    // Each showing loads the verse file; a small one keeps the showings out of the figures.
    const QString small = folder.path() + "/small.txt";
    writeFile(small, "small\r\n");
    TAppSettings settings;
    settings.VerseName = small.toStdString();
    runFor(settings, "UTF-8 text", folder.path(), makeText("caf\xc3\xa9 "), false, roundCount);
    runFor(settings, "Windows-1252 text", folder.path(), makeText("caf\xe9 "), true, roundCount);
    return 0;
}
