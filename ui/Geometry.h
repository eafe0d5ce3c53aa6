#pragma once

#include "core/Settings.h"

#include <QRect>

class QWidget;

// Layout figures are design pixels at 120 pixels per inch; this turns them into the screen's
// logical pixels (0.8 of a design pixel at 96 dpi).
int designPx(int px);
QRect designRect(int left, int top, int width, int height);

// A top-level window's outer bounds (frame included) in the normal state, which the program keeps
// from the first set on and applies again whenever the window is shown or restored.
TBounds normalBounds(const QWidget* window);
void setNormalBounds(QWidget* window, const TBounds& bounds);
// The state of a top-level window, read and set.
TWindowState stateOf(const QWidget* window);
void setStateOf(QWidget* window, TWindowState state);
// Puts a window's frame in the middle of its screen.
void centreOnScreen(QWidget* window);

// A top-level window whose geometry the settings store reads and sets (SaveSettings).
template <typename Base>
class GeometryWindow : public Base, public WindowGeometry {
public:
    using Base::Base;
    TBounds bounds() const override { return normalBounds(this); }
    void setBounds(const TBounds& bounds) override { setNormalBounds(this, bounds); }
    TWindowState shownState() const override { return stateOf(this); }
    void setShownState(TWindowState state) override { setStateOf(this, state); }
    // Sets the bounds, then maximizes over them when the place says so.
    void setPlace(const WindowPlace& place)
    {
        setBounds(place.bounds);
        if (place.maximized)
            setShownState(TWindowState::Maximized);
    }
};
