#include "ui/Fonts.h"
#include "ui/TextArea.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {
// The designed faces are drawn in an installed face, found without Qt's fallback search; a face
// that is installed is drawn as itself, and a missing face without stand-ins is left to Qt.
TEST(Fonts, AMissingDesignedFaceIsDrawnInAnInstalledStandIn)
{
    for (const char* designed : {"Courier New", "Arial", "MS Sans Serif", "courier new"}) {
        const QString drawn = drawnFace(QString::fromLatin1(designed));
        EXPECT_TRUE(QFontDatabase::hasFamily(drawn)) << designed << " drawn in " << drawn.toStdString();
        EXPECT_EQ(designedFont(QString::fromLatin1(designed), 9).family(), drawn) << designed;
        EXPECT_EQ(designedFont(QString::fromLatin1(designed), 9).pointSize(), 9) << designed;
    }
    EXPECT_EQ(QFontInfo(designedFont(QStringLiteral("Courier New"), 10)).fixedPitch(), true);
    EXPECT_EQ(drawnFace(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(drawnFace(QStringLiteral("No Such Face")), QStringLiteral("No Such Face"));
}

// The stand-in is the likest face that Qt itself says is installed, also one that several
// foundries make (URW's faces come as Type 1 and OpenType).
TEST(Fonts, TheStandInIsTheFirstInstalledInTheOrderOfLikeness)
{
    const struct {
        const char* designed;
        std::array<const char*, 3> likeness;
    } cases[] = {
        {"Courier New", {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}},
        {"Arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
        {"MS Sans Serif", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
    };
    for (const auto& c : cases) {
        const QString designed = QString::fromLatin1(c.designed);
        if (QFontDatabase::hasFamily(designed)) {
            EXPECT_EQ(drawnFace(designed), designed);
            continue;
        }
        const auto first = std::find_if(c.likeness.begin(), c.likeness.end(),
                                        [](const char* face) { return QFontDatabase::hasFamily(QString::fromLatin1(face)); });
        ASSERT_NE(first, c.likeness.end()) << c.designed;
        EXPECT_EQ(drawnFace(designed), QString::fromLatin1(*first)) << c.designed;
    }
}

// The settings and the font chooser see the face by the name it was given, whatever draws it.
TEST(Fonts, ATextAreaKeepsTheNameOfItsFace)
{
    TextArea area;
    area.setFontFace(QStringLiteral("Courier New"));
    area.setFontSize(14);
    EXPECT_EQ(area.face(), QStringLiteral("Courier New"));
    EXPECT_EQ(area.font().family(), drawnFace(QStringLiteral("Courier New")));
    EXPECT_EQ(area.designedFont().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(area.designedFont().pointSize(), 14);
    area.setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    EXPECT_EQ(area.face(), QStringLiteral("DejaVu Serif"));
}
}
