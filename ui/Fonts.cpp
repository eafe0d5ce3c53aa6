#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <array>

namespace {
struct StandIns {
    const char* face;
    std::array<const char*, 3> faces;   // in the order of likeness
};

constexpr std::array<StandIns, 3> standIns{{
    {"Courier New", {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}},
    {"Arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
    {"MS Sans Serif", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
}};

// QFontDatabase::hasFamily runs the name through fontconfig's substitution rules first, a pass that
// costs more than the rest of start-up's font work; those rules prefer faces only for generic
// names, never for the faces' own names asked for here. A face that several foundries make is
// listed once for each, as "Face [Foundry]".
bool installed(const QStringList& families, const char* face)
{
    const QLatin1String name(face);
    return std::any_of(families.begin(), families.end(), [name](const QString& family) {
        return family.startsWith(name, Qt::CaseInsensitive)
               && (family.size() == name.size() || family.mid(name.size()).startsWith(QLatin1String(" [")));
    });
}

// The face itself when it is installed, else its first installed stand-in.
QString installedStandIn(const QString& face)
{
    for (const StandIns& row : standIns) {
        if (face.compare(QLatin1String(row.face), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList families = QFontDatabase::families();
        if (installed(families, row.face))
            return face;
        for (const char* standIn : row.faces)
            if (installed(families, standIn))
                return QLatin1String(standIn);
    }
    return face;
}
}

QString drawnFace(const QString& face)
{
    static QHash<QString, QString> chosen;
    const auto known = chosen.constFind(face);
    if (known != chosen.constEnd())
        return *known;
    const QString drawn = installedStandIn(face);
    chosen.insert(face, drawn);
    return drawn;
}

QFont designedFont(const QString& face, int points)
{
    return QFont(drawnFace(face), points);
}
