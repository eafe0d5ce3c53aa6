#pragma once

#include "ui/Dialogs.h"

#include <QAccessibleInterface>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;
struct TAppSettings;

#include <deque>
#include <optional>
#include <ostream>

// Readable failure messages for Qt's strings.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);
QT_END_NAMESPACE

// Stands in for every box and chooser; records what was asked and answers from queues.
class FakeDialogs : public Dialogs {
public:
    FakeDialogs();
    ~FakeDialogs() override;

    void showError(const QString& caption, const QString& text) override;
    ConfirmAnswer confirm(const QString& message) override;
    std::optional<FileChoice> chooseFile(QWidget* parent, FileDialogMode mode, const QString& initialName,
                                         const QStringList& filters, const QString& filter) override;
    FontChoice chooseFont(QWidget* parent, const FontChoice& initial) override;

    QStringList errors;              // texts of the error boxes
    QStringList errorCaptions;
    QStringList confirmations;       // messages of the confirmation box
    QStringList initialFileNames;    // file names the file dialogs were given
    std::deque<ConfirmAnswer> confirmAnswers;
    std::deque<std::optional<QString>> fileAnswers;   // nullopt answers Cancel; OK keeps the filter given
    std::deque<std::optional<FontChoice>> fontAnswers; // nullopt: cancelled, the chooser keeps its font
    QList<FontChoice> fontsGiven;
};

// A fresh folder for the test's files, made the current folder while it lives; the previous
// current folder comes back afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// What a screen reader says a control is for: its name, or where that is only its text (on this
// desktop a combo box is named by its text), the label tied to it.
QString purposeOf(QAccessibleInterface* control);

// Shows the window and waits until it is active, as the user meets it; false when it never is.
bool showActive(QWidget* window);

// Deletes the main window, and with it every window it made, and forgets it.
void destroyWindows();

// The settings of the main window, which must be made.
TAppSettings& settings();

// The folder XDG_CONFIG_HOME points at for this test run; the profile file lives there.
QString testConfigFolder();
QString testProfilePath();
// Removes the profile file so the next load sees defaults.
void removeProfile();
