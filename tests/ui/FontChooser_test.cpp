/*
 * Drives a FontChooser through the widgets inside it and checks what it hands back. The tests
 * build a chooser from a FontChoice, act on its embedded font dialog and colour box, end it with
 * accept, reject or a real key or click, and then read outcome(), which depends on how the chooser
 * ended. Colours are TColor numbers with red in the lowest byte, so 0x000000FF is Red and
 * 0x00FF0000 is Blue. The tests that send keys or read accessible names need a shown, active
 * window; the others work on a chooser that is never shown.
 */
#include "core/Colors.h"
#include "support/Support.h"
#include "ui/FontChooser.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The chooser's parts, found as a screen reader finds them.
QFontDialog* fontDialogOf(const FontChooser& chooser)
{
    return chooser.findChild<QFontDialog*>();
}

QComboBox* colorBoxOf(const FontChooser& chooser)
{
    // Found by object name because the font dialog inside the chooser has a combo box of its own,
    // Writing System, which a search by type alone could return.
    return chooser.findChild<QComboBox*>(QStringLiteral("colorBox"));
}

TEST(FontChooser, OffersTheSixteenColoursAndTheFontDialogsEffects)
{
    FontChooser chooser(nullptr, {QFont(QStringLiteral("DejaVu Sans"), 12), 0x000000FF});
    ASSERT_EQ(colorBoxOf(chooser)->count(), 16);
    EXPECT_EQ(colorBoxOf(chooser)->currentText(), QStringLiteral("Red"));
    // The font dialog must be a plain child widget without its own OK and Cancel, so that the
    // chooser's buttons are the only ones that end the choice.
    EXPECT_FALSE(fontDialogOf(chooser)->isWindow());
    EXPECT_TRUE(fontDialogOf(chooser)->testOption(QFontDialog::NoButtons));
    QStringList effects;
    // The labels carry a mnemonic mark, so "&Underline" is compared as "Underline"; text() returns
    // a copy, and the box keeps its mark.
    for (const QCheckBox* box : fontDialogOf(chooser)->findChildren<QCheckBox*>())
        effects << box->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(effects.contains(QStringLiteral("Underline"))) << effects.join(',').toStdString();
    EXPECT_TRUE(effects.contains(QStringLiteral("Strikeout"))) << effects.join(',').toStdString();
}

// The sample shows the chosen colour on its display's background, whatever the palette: the pair
// the display will show.
TEST(FontChooser, SampleShowsTheColourOnTheDisplaysBackground)
{
    // These greys differ from every colour expected below, so a sample that followed the
    // application palette would fail.
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xed, 0xed, 0xed));
    const QPalette was = QApplication::palette();
    QApplication::setPalette(dark);
    {
        // The third value is the display's background: 0x00800000 has 0x80 in the blue byte, hence
        // QColor(0, 0, 0x80). The block destroys the chooser before the old palette returns.
        FontChooser chooser(nullptr, {QFont(QStringLiteral("DejaVu Sans"), 12), 0, 0x00800000});
        // This object name is internal to Qt's font dialog, so the lookup is asserted before use.
        auto* sample = fontDialogOf(chooser)->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->palette().color(QPalette::Base), QColor(0, 0, 0x80));
        EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(Qt::black));
        colorBoxOf(chooser)->setCurrentIndex(colorBoxOf(chooser)->findText(QStringLiteral("White")));
        EXPECT_EQ(sample->palette().color(QPalette::Base), QColor(0, 0, 0x80));
        EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(Qt::white));
    }
    QApplication::setPalette(was);
}

TEST(FontChooser, KeepsAColourOutsideTheSixteen)
{
    const TColor custom = 0x00123456;
    FontChooser chooser(nullptr, {QFont(QStringLiteral("DejaVu Sans"), 12), custom});
    // The unlisted colour gets an entry of its own after the sixteen; accepting untouched must
    // then return exactly that number, not the nearest listed colour.
    EXPECT_EQ(colorBoxOf(chooser)->count(), 17);
    chooser.accept();
    EXPECT_EQ(chooser.outcome().color, custom);
}

// Both the font and the colour are changed before either ending, so a cancelled chooser that
// leaked one of them would be caught.
TEST(FontChooser, ReturnsThePickAfterOkAndTheGivenFontAfterCancel)
{
    const FontChoice given{QFont(QStringLiteral("DejaVu Sans"), 12), 0};
    QFont picked(QStringLiteral("DejaVu Serif"), 16);
    picked.setStrikeOut(true);
    for (const bool ok : {true, false}) {
        FontChooser chooser(nullptr, given);
        fontDialogOf(chooser)->setCurrentFont(picked);
        colorBoxOf(chooser)->setCurrentIndex(colorBoxOf(chooser)->findText(QStringLiteral("Blue")));
        ok ? chooser.accept() : chooser.reject();
        const FontChoice outcome = chooser.outcome();
        if (ok) {
            EXPECT_EQ(outcome.font.family(), QStringLiteral("DejaVu Serif"));
            EXPECT_EQ(outcome.font.pointSize(), 16);
            EXPECT_TRUE(outcome.font.strikeOut());
            EXPECT_EQ(outcome.color, 0x00FF0000);
        } else {
            EXPECT_EQ(outcome.font, given.font);
            EXPECT_EQ(outcome.color, given.color);
        }
    }
}

TEST(FontChooser, StartsAMissingFaceAtItsStandInAndGivesPlainFamilyNames)
{
    const FontChoice given{QFont(QStringLiteral("No Such Face Anywhere"), 10), 0};
    FontChooser chooser(nullptr, given);
    chooser.accept();
    const QString face = chooser.outcome().font.family();
    EXPECT_TRUE(QFontDatabase::hasFamily(face)) << face.toStdString();
    // Qt writes a family offered by several foundries as "Name [Foundry]"; the outcome must hold
    // the name alone.
    EXPECT_FALSE(face.contains(QLatin1Char('['))) << face.toStdString();
    chooser.reject();
    EXPECT_EQ(chooser.outcome().font.family(), QStringLiteral("No Such Face Anywhere"));
}

// A part of the chooser by what a screen reader calls it.
template <typename Part>
Part* chooserPart(const FontChooser& chooser, const QString& name)
{
    // Hidden parts are passed over, so the chooser must be on screen before this is called.
    for (Part* part : chooser.findChildren<Part*>())
        if (part->isVisible() && QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name) == name)
            return part;
    ADD_FAILURE() << "no part " << name.toStdString();
    return nullptr;
}

TEST(FontChooser, EscEnterCancelAndOkEachCloseTheWholeChooser)
{
    const FontChoice given{QFont(QStringLiteral("DejaVu Sans"), 12), 0};
    const auto key = [](Qt::Key k) {
        // The key goes to whatever has focus, which is the size field, because the size was typed
        // there just before.
        return [k](FontChooser&) { QTest::keyClick(QApplication::focusWidget(), k); };
    };
    const auto inList = [](const char* list, Qt::Key k) {
        return [list, k](FontChooser& chooser) {
            QWidget* part = chooserPart<QAbstractItemView>(chooser, QLatin1String(list));
            part->setFocus();
            QTest::keyClick(part, k);
        };
    };
    const auto click = [](const char* button) {
        return [button](FontChooser& chooser) { QTest::mouseClick(chooserPart<QPushButton>(chooser, QLatin1String(button)), Qt::LeftButton); };
    };
    struct Case {
        const char* what;
        std::function<void(FontChooser&)> close;   // after a size of 20 is typed
        int result;
        int size;   // of the font handed back
    };
    const Case cases[] = {
        {"Esc in the size field", key(Qt::Key_Escape), QDialog::Rejected, 12},
        {"Enter in the size field", key(Qt::Key_Return), QDialog::Accepted, 20},
        {"keypad Enter in the size field", key(Qt::Key_Enter), QDialog::Accepted, 20},
        {"Esc in the style list", inList("Font style", Qt::Key_Escape), QDialog::Rejected, 12},
        {"Enter in the font list", inList("Font", Qt::Key_Return), QDialog::Accepted, 20},
        {"Cancel", click("Cancel"), QDialog::Rejected, 12},
        {"OK", click("OK"), QDialog::Accepted, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontChooser chooser(nullptr, given);
        // Queued before exec(), which blocks; the timer fires once the chooser's own event loop
        // runs.
        QTimer::singleShot(0, &chooser, [&chooser, &c] {
            if (!QTest::qWaitForWindowActive(&chooser)) {
                ADD_FAILURE() << "the chooser never became active";
                // Ends exec() so the run cannot hang; -1 is neither Accepted nor Rejected, so the
                // result check fails as well.
                chooser.done(-1);
                return;
            }
            auto* size = chooserPart<QLineEdit>(chooser, QStringLiteral("Size"));
            size->setFocus();
            size->selectAll();
            QTest::keyClicks(size, QStringLiteral("20"));
            c.close(chooser);
            if (chooser.isVisible()) {
                ADD_FAILURE() << "the chooser stayed open";
                chooser.done(-1);
            }
        });
        EXPECT_EQ(chooser.exec(), c.result);
        // isHidden() is used because isVisible() is false for any child of a closed window. It is
        // true only if the font dialog itself was hidden, as happens when a key closes that inner
        // dialog.
        EXPECT_FALSE(fontDialogOf(chooser)->isHidden()) << "the lists were hidden inside the chooser";
        EXPECT_EQ(chooser.outcome().font.pointSize(), c.size);
    }
}

// The chooser's boxes that cannot be typed in give a reader their entry as their text, which is
// where a reader takes their value from, and keep their label's name.
TEST(FontChooser, BoxesThatCannotBeTypedInSayTheirEntryToAScreenReader)
{
    FontChooser chooser(nullptr, {QFont(QStringLiteral("DejaVu Sans"), 12), 0x000000FF});
    chooser.show();
    chooser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    QStringList names;
    for (QComboBox* box : chooser.findChildren<QComboBox*>()) {
        if (box->isEditable())
            continue;
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(box);
        names << object->text(QAccessible::Name);
        SCOPED_TRACE(names.last().toStdString());
        ASSERT_EQ(object->role(), QAccessible::ComboBox);
        QAccessibleTextInterface* text = object->textInterface();
        ASSERT_NE(text, nullptr);
        // The text interface was fetched once, so reading it again after a change of entry shows
        // that it follows the box instead of keeping its first text.
        for (int index : {box->currentIndex(), box->count() - 1}) {
            box->setCurrentIndex(index);
            EXPECT_EQ(text->text(0, text->characterCount()), box->itemText(index));
            EXPECT_EQ(object->text(QAccessible::Value), box->itemText(index));
        }
        ASSERT_EQ(object->childCount(), 1);
        EXPECT_EQ(object->child(0)->object(), box->view());
    }
    names.sort();
    // The exact list also proves that the loop met both boxes, the chooser's and the font
    // dialog's. The extra parentheses keep the macro from splitting at the comma.
    EXPECT_EQ(names, (QStringList{"Color", "Writing System"}));
}
}
