/*
 * Turns a caught exception into the error box's text and shows it through dialogs(), reading
 * what() as UTF-8 unless the exception carries a text of its own.
 */
#include "ui/Guards.h"

#include "core/Errors.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

QString errorBoxText(const QString& message)
{
    return message + QLatin1Char('.');
}

QString messageText(const std::exception& error)
{
    const auto* ours = dynamic_cast<const Exception*>(&error);
    if (!ours || !ours->text())
        return QString::fromUtf8(error.what());
    // Translated before the arguments go in, because the lookup needs the unfilled source text.
    const QString text = QCoreApplication::translate("Exception", ours->text());
    return QString::fromUtf8(FillIn(text.toUtf8().toStdString(), ours->arguments()));
}

void showException(const std::exception& error)
{
    dialogs().showError(QStringLiteral("Quillday97"), errorBoxText(messageText(error)));
}
