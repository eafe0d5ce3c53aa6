#pragma once

enum class TWindowState { Normal, Minimized, Maximized };

// Outer bounds of a window in screen pixels: frame, caption and menu included.
struct TBounds {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// How far a window's frame reaches beyond its client area on each side; all 0 without a frame.
struct TFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TFrame&, const TFrame&) = default;
};

// A window's bounds in the normal state, kept by the program rather than by the window manager:
// a window manager forgets them when a maximized window is hidden and shown again, gives a
// maximized window another frame, and on some platforms can neither place a window nor tell
// where it is.
class NormalBounds {
public:
    NormalBounds(const TBounds& bounds, bool positionsKnown);

    const TBounds& bounds() const { return m_bounds; }
    void setBounds(const TBounds& bounds) { m_bounds = bounds; }

    // The window was just placed at bounds(), its client size worked out for this frame.
    void placedIn(const TFrame& frame) { m_placedIn = frame; }

    // The window has come to rest in the normal state at `reported`, in `frame`. In another frame
    // than it was placed in, its size is not the one asked for, and it must be placed again: the
    // answer is true. Otherwise it stands where its user has put it, and those are its bounds now.
    bool settledAt(const TBounds& reported, const TFrame& frame);

private:
    TBounds m_bounds;
    TFrame m_placedIn;
    bool m_positionsKnown;
};
