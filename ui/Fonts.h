#pragma once

#include <QFont>
#include <QString>

// The faces the windows are designed in ("Courier New", "Arial", "MS Sans Serif") are seldom
// installed on Linux. Qt searches for a fallback each time it loads a font of a missing face;
// instead, the face drawn in its place is chosen once per name, from stand-ins that look alike.
// A missing face without stand-ins is left to Qt.
QString drawnFace(const QString& face);

// A font of the face at the size in points, drawn in the face's stand-in when it is missing.
QFont designedFont(const QString& face, int points);
