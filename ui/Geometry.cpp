#include "ui/Geometry.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int designPx(int px)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(px * dpi / 120.0);
}

QRect designRect(int left, int top, int width, int height)
{
    return QRect(designPx(left), designPx(top), designPx(width), designPx(height));
}

namespace {
// Outer bounds as the window system reports them.
TBounds outerBounds(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

QMargins frameMarginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

TFrame toFrame(const QMargins& margins)
{
    return {margins.left(), margins.top(), margins.right(), margins.bottom()};
}

// Wayland gives a program neither the place of its windows nor the means to set it.
bool platformTellsPositions()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The program's own hold on a window's normal bounds. The window is placed at them whenever it is
// shown or comes back to the normal state, and again while its frame is not the one its client
// size was worked out for. Once it has rested a moment in the normal state, where it stands is
// where its user has put it, whoever moved it: the window manager's frame, keys and tools, or Qt
// itself for the status bar's size grip. The moment is there because a window manager resizes a
// window it maximizes before it says that the window is maximized.
class NormalPlacement : public QObject {
public:
    explicit NormalPlacement(QWidget* window)
        : QObject(window)
        , m_window(window)
        , m_normal({}, platformTellsPositions())
    {
        m_settling.setSingleShot(true);
        m_settling.setInterval(250);
        connect(&m_settling, &QTimer::timeout, this, [this] { settle(); });
        window->installEventFilter(this);
    }

    TBounds bounds()
    {
        if (m_settling.isActive())
            settle();
        return m_normal.bounds();
    }

    void setBounds(const TBounds& bounds)
    {
        m_normal.setBounds(bounds);
        if (stateOf(m_window) == TWindowState::Normal)
            place(likelyFrame());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (stateOf(m_window) == TWindowState::Normal) {
                const QMargins frame = likelyFrame();
                place(frame);
                // Where the program draws the frame itself (Wayland), a window gets its first one
                // as it is shown; placed in it before the compositor sizes the window, its first
                // size is its last.
                if (frame.isNull())
                    QTimer::singleShot(0, this, [this] {
                        if (stateOf(m_window) == TWindowState::Normal && !frameMarginsOf(m_window).isNull())
                            place(frameMarginsOf(m_window));
                    });
            }
            break;
        case QEvent::WindowStateChange:
            if (stateOf(m_window) == TWindowState::Normal && m_window->isVisible())
                place(frameMarginsOf(m_window));
            else
                m_settling.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            m_settling.start();
            break;
        case QEvent::Close:
            // The last move before a close counts even if the window had no time to rest.
            if (m_settling.isActive())
                settle();
            break;
        case QEvent::Hide:
            m_settling.stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window that is not framed yet will most likely get the frame it last had.
    QMargins likelyFrame() const
    {
        const QMargins frame = frameMarginsOf(m_window);
        return frame.isNull() ? m_frame : frame;
    }

    // A window's position is that of its frame; its size is that of its client area.
    void place(const QMargins& frame)
    {
        const TBounds& bounds = m_normal.bounds();
        m_window->move(bounds.left, bounds.top);
        m_window->resize(bounds.width - frame.left() - frame.right(), bounds.height - frame.top() - frame.bottom());
        m_normal.placedIn(toFrame(frame));
        m_settling.start();
    }

    void settle()
    {
        m_settling.stop();
        if (!m_window->isVisible() || stateOf(m_window) != TWindowState::Normal)
            return;
        m_frame = frameMarginsOf(m_window);
        if (m_normal.settledAt(outerBounds(m_window), toFrame(m_frame)))
            place(m_frame);
    }

    QWidget* m_window;
    NormalBounds m_normal;
    QMargins m_frame;
    QTimer m_settling;
};

NormalPlacement* placementOf(const QWidget* window)
{
    for (QObject* child : window->children())
        if (auto* placement = dynamic_cast<NormalPlacement*>(child))
            return placement;
    return nullptr;
}
}

TBounds normalBounds(const QWidget* window)
{
    NormalPlacement* placement = placementOf(window);
    return placement ? placement->bounds() : outerBounds(window);
}

void setNormalBounds(QWidget* window, const TBounds& bounds)
{
    NormalPlacement* placement = placementOf(window);
    if (!placement)
        placement = new NormalPlacement(window);
    placement->setBounds(bounds);
}

void centreOnScreen(QWidget* window)
{
    const QScreen* onScreen = window->screen();
    if (!onScreen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(onScreen->geometry().center());
    window->move(frame.topLeft());
}

TWindowState stateOf(const QWidget* window)
{
    if (window->isMinimized())
        return TWindowState::Minimized;
    if (window->isMaximized())
        return TWindowState::Maximized;
    return TWindowState::Normal;
}

void setStateOf(QWidget* window, TWindowState state)
{
    Qt::WindowStates states = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::Maximized)
        states |= Qt::WindowMaximized;
    else if (state == TWindowState::Minimized)
        states |= Qt::WindowMinimized;
    window->setWindowState(states);
}

