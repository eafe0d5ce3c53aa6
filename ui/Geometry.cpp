#include "ui/Geometry.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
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

TBounds outerBounds(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

namespace {
QMargins frameMarginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// A window's position is that of its frame; its size is that of its client area.
void placeOuter(QWidget* window, const TBounds& bounds, const QMargins& frame)
{
    window->move(bounds.left, bounds.top);
    window->resize(bounds.width - frame.left() - frame.right(), bounds.height - frame.top() - frame.bottom());
}

// The frame of a window is known only once the window system has put one around it, after the
// window is first shown: until then, each change of the frame places the window again, so its
// bounds stay outer bounds. A window shown maximized is placed when it is first restored.
class PlaceWhenFramed : public QObject {
public:
    PlaceWhenFramed(QWidget* window, const TBounds& bounds) : QObject(window), m_bounds(bounds)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QMargins frame = frameMarginsOf(window);
        if (frame != m_frame && stateOf(window) == TWindowState::Normal) {
            m_frame = frame;
            placeOuter(window, m_bounds, frame);
        }
        if (!frame.isNull() && stateOf(window) == TWindowState::Normal) {
            window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    TBounds m_bounds;
    QMargins m_frame;
};
}

void setOuterBounds(QWidget* window, const TBounds& bounds)
{
    const QMargins frame = frameMarginsOf(window);
    placeOuter(window, bounds, frame);
    const QObjectList children = window->children();
    for (QObject* child : children)
        if (auto* pending = dynamic_cast<PlaceWhenFramed*>(child))
            delete pending;
    if (frame.isNull())
        new PlaceWhenFramed(window, bounds);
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

