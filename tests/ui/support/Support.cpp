/*
 * Gives the widget tests dialogs that answer from queues, a scratch current folder, readable Qt
 * strings and access to the main window and its profile. A FakeDialogs puts itself in place when
 * made and leaves null when destroyed, not the one before it, so use one at a time. settings()
 * needs a living main window, and its reference ends with destroyWindows().
 */
#include "Support.h"

#include "ui/Main.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

// GoogleTest finds PrintTo through the namespace of the argument's type, so these stand in Qt's
// own, should Qt be built with one.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}
QT_END_NAMESPACE

FakeDialogs::FakeDialogs()
{
    setDialogs(this);
}

FakeDialogs::~FakeDialogs()
{
    setDialogs(nullptr);
}

void FakeDialogs::showError(const QString& caption, const QString& text)
{
    errorCaptions << caption;
    errors << text;
}

ConfirmAnswer FakeDialogs::confirm(const QString& message)
{
    confirmations << message;
    // With no answer queued the box is cancelled, so a test that forgot one does not go on as if
    // confirmed.
    if (confirmAnswers.empty())
        return ConfirmAnswer::Cancel;
    ConfirmAnswer answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::optional<FileChoice> FakeDialogs::chooseFile(QWidget*, FileDialogMode, const QString& initialName,
                                                  const QStringList&, const QString& filter)
{
    initialFileNames << initialName;
    if (fileAnswers.empty())
        return std::nullopt;
    // A queued nullopt cancels one dialog and is used up: {nullopt, "a.txt"} cancels the first and
    // picks a.txt in the second.
    const std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (!answer)
        return std::nullopt;
    return FileChoice{*answer, filter};
}

FontChoice FakeDialogs::chooseFont(QWidget*, const FontChoice& initial)
{
    fontsGiven << initial;
    if (fontAnswers.empty())
        return initial;
    std::optional<FontChoice> answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer ? *answer : initial;
}

ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

ScratchFolder::~ScratchFolder()
{
    // This runs before m_dir is destroyed, so the process has left the folder when it is deleted.
    QDir::setCurrent(m_previous);
}

void ScratchFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    // A short write counts as failure too, and qFatal ends the whole test program rather than let
    // a test go on with half a file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(name));
}

QByteArray ScratchFolder::read(const QString& name) const
{
    QFile f(file(name));
    // A file that cannot be opened reads like an empty one; exists() tells a missing one apart.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool ScratchFolder::exists(const QString& name) const
{
    return QFileInfo::exists(file(name));
}

QString purposeOf(QAccessibleInterface* control)
{
    const QString name = control->text(QAccessible::Name);
    const auto labels = control->relations(QAccessible::Label);
    // A combo box showing "red" may have "red" as name and value alike; its label, say "Colour",
    // then tells the purpose. Without a label the name is kept.
    if ((name.isEmpty() || name == control->text(QAccessible::Value)) && !labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return name;
}

bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void destroyWindows()
{
    // Deleting null does nothing, so a second call is harmless.
    delete frmMain;
    frmMain = nullptr;
}

TAppSettings& settings()
{
    return frmMain->AppSettings;
}

QString testConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString testProfilePath()
{
    return testConfigFolder() + QStringLiteral("/Quillday97.ini");
}

void removeProfile()
{
    QFile::remove(testProfilePath());
}
