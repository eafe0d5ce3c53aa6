#include "core/NormalBounds.h"

NormalBounds::NormalBounds(const TBounds& bounds, bool positionsKnown)
    : m_bounds(bounds)
    , m_positionsKnown(positionsKnown)
{
}

bool NormalBounds::settledAt(const TBounds& reported, const TFrame& frame)
{
    if (frame != m_placedIn)
        return true;
    // Where the platform cannot tell a position, it reports one of its own making.
    if (m_positionsKnown) {
        m_bounds.left = reported.left;
        m_bounds.top = reported.top;
    }
    m_bounds.width = reported.width;
    m_bounds.height = reported.height;
    return false;
}
