/*
 * Opens the program's windows under a given palette, grabs each text as an image and measures its
 * contrast from the pixels. paintAll() sets the palette, creates the windows and returns named
 * images; measure() reduces an image to a background and an ink colour, and contrast() turns the
 * two into a ratio. One test does this with a dark palette and asks for a readable ratio
 * throughout, the other with the palette the application started with and also checks fixed
 * colours. The palette, the clock, the windows and the profile are shared by the whole process, so
 * TearDown() puts them back.
 */
#include "core/Clock.h"
#include "core/Settings.h"
#include "support/Support.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/CalGrid.h"
#include "ui/Edit.h"
#include "ui/FontChooser.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/Panels.h"
#include "ui/Program.h"
#include "ui/SpinEdit.h"
#include "ui/TabControl.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace {
// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& color)
{
    // Undoes the sRGB encoding of a channel before the weighting. A value of 10 gives 0.0392 and
    // takes the linear branch, 11 takes the power; 128 comes out at about 0.216, not one half, so
    // averaging raw channel values would misjudge mid greys.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    // The lighter colour goes on top whichever argument it is, so the ratio is the same in both
    // directions and at least 1. White and black give (1 + 0.05) / (0 + 0.05) = 21, two equal
    // colours give 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A painted text: its background, the colour most of its pixels have, and its ink, the pixel
// farthest from it in contrast (the core of a stroke, where the glyph is drawn in full).
struct Painted {
    QColor background;
    QColor ink;
    double ratio() const { return contrast(background, ink); }
};

Painted measure(const QImage& image)
{
    // Colours are counted exactly, so antialiased edge pixels spread over many small entries while
    // the flat background gathers in one. That holds only while the background covers more pixels
    // than the strokes, so the part measured should not be cropped too tightly around the glyphs.
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    // Starting below zero lets the first colour win at once. On a tie the lower colour value
    // stays, as the map is sorted and the comparison is strict. An image without pixels leaves
    // black as background and ink, a ratio of 1.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    // Ink starts as the background itself, so an image of a single colour gives a ratio of 1 and
    // fails the contrast check instead of passing unnoticed.
    QColor ink(background);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (contrast(QColor(background), QColor(it.key())) > contrast(QColor(background), ink))
            ink = QColor(it.key());
    return {QColor(background), ink};
}

// A part of a widget as it paints itself now; empty when the widget has no size.
QImage painted(QWidget* widget, const QRect& part = {})
{
    // A default rectangle is null and stands for the whole widget. The RGB32 format gives every
    // pixel full alpha; without it, equal colours of different alpha would be counted apart and
    // would not compare equal to the opaque palette colours.
    return widget->grab(part.isNull() ? widget->rect() : part).toImage().convertToFormat(QImage::Format_RGB32);
}

// A dark scheme as dark desktop themes give it: light text on dark window, base and buttons, and
// Adwaita-dark's selection.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xed, 0xed, 0xed);
    // Active and inactive get the same colours, so a window that loses the focus between opening
    // and painting measures the same. For the disabled group only the three text roles are set
    // below.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::red);
        p.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        p.setColor(group, QPalette::Mid, QColor(0x28, 0x28, 0x28));
        p.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(group, QPalette::Shadow, QColor(0x10, 0x10, 0x10));
        p.setColor(group, QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// The header 1220 agrees with the month and day of the fixture's clock, 20 December, so the main
// display has a verse to paint.
const QByteArray verses = "[1220]\r\nA verse for the twentieth\r\n[end]\r\n";

// Every text of every window, one painted part each, as the user meets the windows.
struct Text {
    QString what;
    QImage image;
};

class Contrast : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The font chooser is built on the options dialog, so it has to go before the windows do.
        // The clock is reset because the function installed by paintAll() holds this fixture's
        // address and would outlive it.
        chooser.reset();
        destroyWindows();
        QApplication::setPalette(lightPalette);
        SetClock({});
        removeProfile();
    }

    // The windows made and opened under palette, each text of each painted.
    QList<Text> paintAll(const QPalette& palette)
    {
        // The order matters: palette, clean profile, verse file and clock are in place before
        // createWindows(), so the windows are built from them and not from what an earlier test
        // left.
        QApplication::setPalette(palette);
        removeProfile();
        folder.write(QStringLiteral("Verse.txt"), verses);
        SetClock([this] { return now; });
        createWindows();
        QList<Text> texts;
        // A failed wait in open() returns from open() alone, as its assertion is inside that
        // function. The failure is recorded and the painting here goes on.
        open(frmMain);
        texts.push_back({QStringLiteral("main display"), painted(frmMain->Memo1->viewport())});
        for (QLabel* panel : frmMain->StatusPanels)
            texts.push_back({QStringLiteral("status panel ") + panel->text(), painted(panel)});

        TfrmCal* cal = &frmMain->calendarWindow();
        open(cal);
        TCalendar* grid = cal->Calendar1;
        // Cells without text are passed over, since a blank cell would measure as a ratio of 1.
        // Two pixels come off each side so that the cell's border does not take part in the count;
        // the tabs and buttons below are trimmed for the same reason.
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column)
                if (!grid->cellText(column, row).isEmpty())
                    texts.push_back({QStringLiteral("calendar cell ") + grid->cellText(column, row),
                                     painted(grid, grid->cellRect(column, row).adjusted(2, 2, -2, -2))});
        QTabBar* tabs = cal->TabControl1->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            texts.push_back({QStringLiteral("month tab ") + tabs->tabText(i),
                             painted(tabs, tabs->tabRect(i).adjusted(3, 3, -3, -1))});
        texts.push_back({QStringLiteral("year field"), painted(cal->SpinEdit2->findChild<QLineEdit*>())});
        texts.push_back({QStringLiteral("Today button"), painted(cal->Button6, cal->Button6->rect().adjusted(4, 4, -4, -4))});
        cal->hide();

        TfrmOptions* options = &frmMain->optionsDialog();
        open(options);
        for (TPanel* panel : {options->Panel1, options->Panel2, options->Panel3, options->Panel4})
            texts.push_back({QStringLiteral("options ") + panel->objectName(), painted(panel, panel->contentsRect())});
        for (QComboBox* box : {options->ComboBox1, options->ComboBox2})
            texts.push_back({QStringLiteral("options ") + box->objectName(), painted(box->lineEdit())});
        for (QPushButton* button : {options->Button1, options->Button2, options->Button3, options->Button4})
            texts.push_back({QStringLiteral("options ") + button->text(),
                             painted(button, button->rect().adjusted(4, 4, -4, -4))});
        chooser = std::make_unique<FontChooser>(options, FontChoice{frmMain->Memo1->font(), 0, 0x00FFFFFF});
        open(chooser.get());
        // The sample field is found by the object name Qt gives it inside its own font dialog, so
        // this line depends on that name.
        auto* sample = chooser->findChild<QFontDialog*>()->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        texts.push_back({QStringLiteral("font chooser sample"), painted(sample, sample->rect().adjusted(3, 3, -3, -3))});
        chooser->hide();
        options->hide();

        TfrmAbout* about = &frmMain->aboutBox();
        open(about);
        for (TPanel* panel : {about->Panel1, about->Panel2})
            texts.push_back({QStringLiteral("about ") + panel->text(), painted(panel, panel->contentsRect())});
        texts.push_back({QStringLiteral("about guide"), painted(about->Memo2->viewport())});
        about->hide();

        TfrmEdit* editor = &frmMain->textEditor();
        open(editor);
        texts.push_back({QStringLiteral("editor text"), painted(editor->RichEdit1->viewport())});
        editor->hide();
        return texts;
    }

    static void open(QWidget* window)
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
    }

    // Copied while the fixture is constructed, before paintAll() replaces the application's
    // palette. It serves both as the palette under test and as the one TearDown() restores.
    const QPalette lightPalette = QApplication::palette();
    TDateTime now{2026, 12, 20, 23, 15, 4};
    FakeDialogs fake;
    ScratchFolder folder;
    std::unique_ptr<FontChooser> chooser;
};

void report(const char* palette, const Text& text, const Painted& found)
{
    // The printed ratio is rounded to one decimal: 4.46 becomes 44.6, then 45, and prints as
    // 4.5:1. The tests compare the unrounded value, so a failing text can print the limit itself.
    std::cout << palette << ": " << text.what.toStdString() << ": " << found.ink.name().toStdString() << " on "
              << found.background.name().toStdString() << ", " << std::round(found.ratio() * 10) / 10 << ":1\n";
}

TEST_F(Contrast, EveryTextReadsUnderADarkPalette)
{
    const QList<Text> texts = paintAll(darkPalette());
    // Guards against a loop that passes because little was painted, for example when the calendar
    // cells come back empty.
    EXPECT_GT(texts.size(), 60);
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what.toStdString());
        ASSERT_FALSE(text.image.isNull());
        const Painted found = measure(text.image);
        report("dark", text, found);
        // 4.5 is the ratio WCAG asks of normal-sized text at level AA.
        EXPECT_GE(found.ratio(), 4.5) << found.ink.name().toStdString() << " on " << found.background.name().toStdString();
    }
}

// On the light palette the fixed colours are the designed ones: black day numbers, colour box
// texts and sample on white, drawn smoothed, so the darkest pixel is a grey close to black. The
// selected day is in the palette's own highlight pair, as designed.
TEST_F(Contrast, TheLightPaletteShowsTheDesignedColours)
{
    const QList<Text> texts = paintAll(lightPalette);
    // These names are put together in paintAll() from the widgets' object names. Renaming a widget
    // drops it out of the list without an error, and its white background is then no longer
    // checked.
    const QStringList onWhite{QStringLiteral("options ComboBox1"), QStringLiteral("options ComboBox2"),
                              QStringLiteral("font chooser sample"), QStringLiteral("options Panel1"),
                              QStringLiteral("options Panel2")};
    int designed = 0;
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what.toStdString());
        const Painted found = measure(text.image);
        report("light", text, found);
        // Calendar cells painted in the button colour are not held to black on white, though they
        // still have to meet the contrast limit.
        const bool dayCell = text.what.startsWith(QStringLiteral("calendar cell "))
                             && found.background != lightPalette.color(QPalette::Button);
        // Skipped before the contrast check as well: this pair comes from the desktop's palette,
        // so its ratio is not the program's to choose.
        if (found.background == lightPalette.color(QPalette::Highlight))
            continue;
        EXPECT_GE(found.ratio(), 4.5);
        if (dayCell || onWhite.contains(text.what)) {
            ++designed;
            EXPECT_EQ(found.background, QColor(Qt::white));
            // Equal channels make it a grey and the limit keeps it dark: #1f1f1f passes, #202020
            // does not.
            EXPECT_TRUE(found.ink.red() == found.ink.green() && found.ink.green() == found.ink.blue()
                        && found.ink.red() < 0x20)
                << found.ink.name().toStdString();
        }
    }
    // The list of names above can supply five at most, so calendar cells must have been counted
    // too.
    EXPECT_GT(designed, 30);
}
}
