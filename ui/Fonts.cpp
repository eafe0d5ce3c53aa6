#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QHash>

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

QString installedStandIn(const QString& face)
{
    for (const StandIns& row : standIns) {
        if (face.compare(QLatin1String(row.face), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* standIn : row.faces)
            if (QFontDatabase::hasFamily(QLatin1String(standIn)))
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
    const QString drawn = QFontDatabase::hasFamily(face) ? face : installedStandIn(face);
    chosen.insert(face, drawn);
    return drawn;
}

QFont designedFont(const QString& face, int points)
{
    return QFont(drawnFace(face), points);
}
