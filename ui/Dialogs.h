#pragma once

#include "ui/FontChoice.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

enum class ConfirmAnswer { Yes, No, Cancel };

enum class FileDialogMode { Open, Save };

// A file chosen in a file dialog: its full path and the filter in use at OK.
struct FileChoice {
    QString path;
    QString filter;
};

// Message boxes and file and font choosers: the one seam tests replace. Each only runs its box
// and hands back the answer; what the program makes of it is decided by the callers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An error icon, the text and one OK button.
    virtual void showError(const QString& caption, const QString& text);
    // "Confirm", question icon, "&Yes" (default), "&No", "Cancel" (Esc and the close button).
    virtual ConfirmAnswer confirm(const QString& message);
    // The file chosen, or nothing on Cancel. The dialog starts at initialName with filter
    // selected (the first of filters when it is none of them).
    virtual std::optional<FileChoice> chooseFile(QWidget* parent, FileDialogMode mode, const QString& initialName,
                                                 const QStringList& filters, const QString& filter);
    // The font chooser: the font it holds afterwards, the one it received after a cancel.
    virtual FontChoice chooseFont(QWidget* parent, const FontChoice& initial);
};

Dialogs& dialogs();
// Tests install their own; nullptr brings back the real boxes.
void setDialogs(Dialogs* replacement);

// The names a file dialog lists for one of its filters: the patterns in its brackets, except that
// "*.*" means every file, names without a dot included, where Qt would read it literally.
QStringList filterPatterns(const QString& filter);
