#include "ui/Program.h"

#include "core/BundledVerses.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/UserFolders.h"
#include "translations/Language.h"
#include "ui/Guards.h"
#include "ui/Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace {
QString fromName(std::string_view name)
{
    return QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
}

// Copies a bundled file into the data folder under the given name; a file of that name that is
// there already is left as it is.
void copyBundled(std::string_view bundled, const QString& copy)
{
    if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        return;
    const std::string folder = BundledVerseFolder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    if (QFile::copy(QFile::decodeName(folder.c_str()) + QLatin1Char('/') + fromName(bundled), copy))
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
}
}

void useInterfaceLanguage()
{
    installTranslations(localeLanguage());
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

// The verse file is the user's own copy in the data folder, seeded from the bundled file in the
// user's language, so the editor never works on a read-only installed file and nothing is written
// into a checkout. The bundled translations go beside it when the folder holds none of them: at
// the first start, and at the first start of a version that brings them. A translation the user
// deleted later stays deleted; nothing the user has is ever replaced.
void enterDataFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillday97");
    QDir().mkpath(folder);
    const std::string dataFolder = QFile::encodeName(folder).toStdString();
    const auto copyIn = [&dataFolder](std::string_view name) { return fromName(NameIn(dataFolder, std::string(name))); };
    copyBundled(UserVerseSource(localeLanguage().toStdString()).name, copyIn(DefaultVerseName));
    const auto inFolder = [&copyIn](const BundledVerseFile& file) {
        const QFileInfo copy(copyIn(file.name));
        return copy.exists() || copy.isSymLink();
    };
    if (std::none_of(std::begin(BundledVerseFiles), std::end(BundledVerseFiles), inFolder)) {
        for (const BundledVerseFile& file : BundledVerseFiles)
            copyBundled(file.name, copyIn(file.name));
    }
    QDir::setCurrent(folder);
}

void useConfigFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    SetProfileFolder(QFile::encodeName(folder).toStdString());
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
