#include "ui/Program.h"

#include "core/BundledVerses.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/UserFolders.h"
#include "translations/Language.h"
#include "ui/FileNames.h"
#include "ui/Guards.h"
#include "ui/Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

namespace {
// A copy the user can write to, though the installed file is read-only.
void copyBundled(const VerseCopy& file)
{
    const QString copy = nameText(file.copy);
    if (QFile::copy(nameText(file.bundled), copy))
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
}
}

void useInterfaceLanguage()
{
    installTranslations(QString::fromStdString(EnvironmentLanguage()));
}

namespace {
QtMessageHandler qtMessageHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// Qt ends the program with abort() when no platform can open the display, after lines of its own
// about plugins and reinstalling.
void holdMessageOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs("quillday97: cannot open the display\n", stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "", text});
}
}

void holdPlatformMessages()
{
    qtMessageHandler = qInstallMessageHandler(holdMessageOrEnd);
}

void releasePlatformMessages()
{
    qInstallMessageHandler(qtMessageHandler);
    for (const HeldMessage& message : heldMessages)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()), message.text);
    heldMessages.clear();
}

// The verse file is the user's own copy in the data folder (FirstStartCopies), so nothing is
// written into a checkout either.
void enterDataFolder()
{
    const std::string folder = DataFolder();
    QDir().mkpath(nameText(folder));
    for (const VerseCopy& file : FirstStartCopies(folder, nameBytes(QCoreApplication::applicationDirPath()), EnvironmentLanguage()))
        copyBundled(file);
    QDir::setCurrent(nameText(folder));
}

void useConfigFolder()
{
    const std::string folder = ConfigHome();
    QDir().mkpath(nameText(folder));
    SetProfileFolder(folder);
}

void leaveStartsToAutostart()
{
    // Qt sends the hint after either request, whichever the session manager makes.
    const auto never = [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); };
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, never);
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp, never);
}

void createWindows()
{
    frmMain = new TfrmMain;
}

QString fatalErrorText(const std::exception& error)
{
    const char* kind = typeid(error) == typeid(EOutOfResources) ? "EOutOfResources" : "Exception";
    return QCoreApplication::translate("Program", "Exception %1 in module %2.\n%3.")
        .arg(QString::fromLatin1(kind), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
             messageText(error));
}

void showFatalError(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("Program", "Application Error"), fatalErrorText(error),
                    QMessageBox::Ok);
    box.exec();
}
