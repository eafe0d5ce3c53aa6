#pragma once

#include "ui/FontChoice.h"

#include <QString>
#include <QStringList>

#include <exception>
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

// The standard error box's text: the message and a full stop.
QString errorBoxText(const QString& message);
// What an exception says, in the interface's language where it is one of the program's messages.
QString messageText(const std::exception& error);
// Shows what an exception that reached a handler says, in the standard error box.
void showException(const std::exception& error);

// Wraps a handler so that an exception it raises ends only that handler and is shown to the user.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            showException(error);
        }
    };
}

// Runs body now with the same guard; true when it ran to its end.
template <typename Body>
bool runGuarded(Body body)
{
    bool completed = false;
    guarded([&body, &completed] {
        body();
        completed = true;
    })();
    return completed;
}
