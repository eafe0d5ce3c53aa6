#include "ui/Fonts.h"
#include "ui/TextArea.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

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
