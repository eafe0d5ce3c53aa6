/*
 * Runs the program's modal boxes and choosers and turns what the user did into plain values.
 * Callers reach them through dialogs(), which gives the installed replacement or else one shared
 * real object. The replacement is kept as a bare pointer, so whoever installs it must keep it
 * alive until it is replaced or reset.
 */
#include "ui/Dialogs.h"

#include "ui/FontChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// Returned by reference so that setDialogs can assign through it.
Dialogs*& installedDialogs()
{
    static Dialogs* replacement = nullptr;
    return replacement;
}

QWidget* dialogParent()
{
    // This is null when no window of the program is active, and the box then has no parent.
    return QApplication::activeWindow();
}
}

QStringList filterPatterns(const QString& filter)
{
    static const QRegularExpression brackets(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = brackets.match(filter);
    // "Text Files (*.txt)" gives "*.txt"; a filter without brackets is itself split at the blanks.
    QStringList patterns = (match.hasMatch() ? match.captured(1) : filter).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    return patterns;
}

void Dialogs::showError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

ConfirmAnswer Dialogs::confirm(const QString& message)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Dialogs", "Confirm"), message,
                    QMessageBox::NoButton, dialogParent());
    QPushButton* yes = box.addButton(QCoreApplication::translate("Dialogs", "&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("Dialogs", "&No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("Dialogs", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Esc and the close button count as a click on Cancel, so they reach the last return.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return ConfirmAnswer::Yes;
    if (box.clickedButton() == no)
        return ConfirmAnswer::No;
    return ConfirmAnswer::Cancel;
}

std::optional<FileChoice> Dialogs::chooseFile(QWidget* parent, FileDialogMode mode, const QString& initialName,
                                              const QStringList& filters, const QString& filter)
{
    QFileDialog dialog(parent);
    // The list model sought below exists only in Qt's own dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode == FileDialogMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);   // a typed name of a missing file is accepted; the load reports it
    dialog.setNameFilters(filters);
    const auto listFor = [&dialog](const QString& chosen) {
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            model->setNameFilters(filterPatterns(chosen));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, listFor);
    // An unknown filter falls back to the first, and an empty list to an empty string.
    dialog.selectNameFilter(filters.contains(filter) ? filter : filters.value(0));
    // filterSelected reports the user's choices, so the starting filter is applied by hand, after
    // selectNameFilter has set the model's patterns in its own way.
    listFor(dialog.selectedNameFilter());
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileChoice{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

FontChoice Dialogs::chooseFont(QWidget* parent, const FontChoice& initial)
{
    FontChooser chooser(parent, initial);
    // The result of exec() is not needed, as outcome() covers both OK and Cancel.
    chooser.exec();
    return chooser.outcome();
}

Dialogs& dialogs()
{
    static Dialogs real;
    return installedDialogs() ? *installedDialogs() : real;
}

void setDialogs(Dialogs* replacement)
{
    installedDialogs() = replacement;
}
