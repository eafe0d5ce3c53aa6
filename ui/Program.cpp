#include "ui/Program.h"

#include "core/Errors.h"
#include "core/Settings.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/Edit.h"
#include "ui/Main.h"
#include "ui/Options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <typeinfo>

// The verse file is the user's own copy in the data folder, seeded from the bundled sample, so the
// editor never works on the read-only installed file and nothing is written into a checkout.
void enterDataFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillday97");
    QDir().mkpath(folder);
    const QString copy = folder + QStringLiteral("/Verse.txt");
    if (!QFileInfo::exists(copy)) {
        const QStringList samples{
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillday97/Verse.txt"),
            QStringLiteral(QUILLDAY_SOURCE_DATA "/Verse.txt"),
        };
        for (const QString& sample : samples) {
            if (QFile::copy(sample, copy)) {
                QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
                break;
            }
        }
    }
    QDir::setCurrent(folder);
}

void useConfigFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    SetProfileFolder(QFile::encodeName(folder).toStdString());
}

void createWindows()
{
    frmMain = new TfrmMain;
    SetMainWindow(frmMain);
}


QString fatalErrorText(const std::exception& error)
{
    const char* kind = typeid(error) == typeid(EOutOfResources) ? "EOutOfResources" : "Exception";
    return QStringLiteral("Exception %1 in module %2.\n%3.")
        .arg(QString::fromLatin1(kind), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
             QString::fromUtf8(error.what()));
}

void showFatalError(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), fatalErrorText(error),
                    QMessageBox::Ok);
    box.exec();
}
