#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class QWidget;

// One running copy per desktop session. The first copy owns the program's well-known name on the
// session bus and serves org.freedesktop.Application there; a later start asks it to come forward
// and ends. The bus gives the name back when its owner ends, even killed, so nothing stale stays.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static const QString ObjectPath;   // the application id as a path, as that interface asks

    // The application id, org.quillday.quillday97, and for a display a last part that names it
    // (":0" gives org.quillday.quillday97.display_0). systemd's user bus serves all of a user's
    // sessions at once, so the bus alone would not keep two logins apart; their displays do.
    static QString serviceName(const QString& display);
    // The display of this session: $WAYLAND_DISPLAY (the compositor's socket), else $DISPLAY as one
    // name per X server (":0.0" and "unix:0" are ":0"); none offscreen.
    static QString sessionDisplay();

    enum class Start {
        First,        // this copy owns the name and answers later starts
        HandedOver,   // a running copy came forward: this one ends
        Alone,        // no bus, or a copy was asked for regardless: start without the name
        NoAnswer,     // the running copy holds the name and does not answer
    };

    SingleInstance(QDBusConnection bus, QString serviceName);

    // Takes the name, or, unless newInstance, hands over to the copy that has it. With newInstance
    // the name is still taken when it is free, so later starts find this copy.
    Start claim(bool newInstance);
    QString lastError() const { return m_lastError; }

public slots:
    // Called over the bus by a later start.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

signals:
    void activated();

private:
    bool takeName();

    QDBusConnection m_bus;
    QString m_serviceName;
    QString m_lastError;
};

// Brings a window to the front: out of minimized (a maximized one stays maximized), shown, raised
// and active, and with it the modal window that is open above it.
void bringToFront(QWidget* window);
