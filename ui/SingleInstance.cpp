#include "ui/SingleInstance.h"

#include "core/XDisplay.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QWidget>

const QString SingleInstance::ObjectPath = QStringLiteral("/org/quillday/quillday97");

namespace {
// A copy busy in a long save still answers in time; a hung one does not hold the start for ever.
constexpr int answerTimeoutMs = 10000;
}

QString SingleInstance::serviceName(const QString& display)
{
    QString name = QStringLiteral("org.quillday.quillday97");
    if (display.isEmpty())
        return name;
    // A bus name's parts take letters, digits and underscores only.
    QString part = display.startsWith(u':') ? display.mid(1) : display;
    for (QChar& c : part) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            c = u'_';
    }
    return name + QStringLiteral(".display_") + part;
}

QString SingleInstance::sessionDisplay()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty())
        return wayland;
    return QString::fromLocal8Bit(CanonicalXDisplay(qgetenv("DISPLAY").toStdString()));
}

SingleInstance::SingleInstance(QDBusConnection bus, QString serviceName)
    : m_bus(std::move(bus))
    , m_serviceName(std::move(serviceName))
{
}

bool SingleInstance::takeName()
{
    // The object is there before the name, so a start that finds the name always finds Activate.
    if (!m_bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        m_serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    m_bus.unregisterObject(ObjectPath);
    return false;
}

SingleInstance::Start SingleInstance::claim(bool newInstance)
{
    if (!m_bus.isConnected())
        return Start::Alone;
    // Twice: the copy that has the name may end between our try for it and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (takeName())
            return Start::First;
        if (newInstance)
            return Start::Alone;
        QDBusMessage call = QDBusMessage::createMethodCall(m_serviceName, ObjectPath,
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("Activate"));
        call << QVariantMap();
        const QDBusMessage answer = m_bus.call(call, QDBus::Block, answerTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return Start::HandedOver;
        m_lastError = answer.errorMessage();
        if (answer.errorName() != QDBusError::errorString(QDBusError::ServiceUnknown) &&
            answer.errorName() != QDBusError::errorString(QDBusError::UnknownObject))
            return Start::NoAnswer;
    }
    return Start::NoAnswer;
}

void SingleInstance::Activate(const QVariantMap&)
{
    emit activated();
}

void bringToFront(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}
