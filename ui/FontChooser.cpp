#include "ui/FontChooser.h"

#include "core/Colors.h"
#include "ui/Values.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A face with no font of its own is shown in the font that stands in for it, so the list starts
// at the font the display really uses.
QFont shownFont(const QFont& font)
{
    if (QFontDatabase::hasFamily(font.family()))
        return font;
    QFont standIn = font;
    standIn.setFamily(QFontInfo(font).family());
    return standIn;
}

QIcon swatch(TColor color)
{
    QPixmap square(12, 12);
    square.fill(toQColor(color));
    return QIcon(square);
}

// Qt's font dialog as a part of the chooser. The chooser is the one dialog: Esc and Enter reach its
// buttons, and what would close the part alone (Enter in a list) closes the chooser instead, so the
// part is never hidden inside a window that stays open.
class FontDialogPart : public QFontDialog {
public:
    explicit FontDialogPart(QDialog* chooser) : QFontDialog(chooser), m_chooser(chooser) {}

    void done(int result) override { m_chooser->done(result); }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

private:
    QDialog* m_chooser;
};

// A box of the chooser that shows one entry of its list and cannot be typed in (the colour, the
// writing system), for screen readers. Qt's own gives it no text, and a reader that takes the value
// of such a box from its text says nothing. Here its text is the entry it shows; its name stays
// the label's, and its one child is the list, as in Qt's.
class ChoiceBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // The text: the entry shown, read only, with no caret or selection of its own.
    QString text(int startOffset, int endOffset) const override
    {
        return box()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

bool inChooser(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (dynamic_cast<const FontChooser*>(o))
            return true;
    return false;
}

QAccessibleInterface* choiceBoxAccessibleFactory(const QString& className, QObject* object)
{
    auto* box = className == QLatin1String("QComboBox") ? qobject_cast<QComboBox*>(object) : nullptr;
    if (box && !box->isEditable() && inChooser(box))
        return new ChoiceBoxAccessible(box);
    return nullptr;
}

// Each column of the dialog's grid is a label above an edit and a list; a screen reader hears the
// label's words on both. The size is typed in its edit, which Tab reaches in place of the list:
// Up and Down there walk the list.
void nameAndOrderColumns(QFontDialog* dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (!grid)
        return;
    const auto widgetAt = [grid](int row, int column) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    QWidget* previousList = nullptr;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const auto* label = qobject_cast<QLabel*>(widgetAt(0, column));
        auto* edit = qobject_cast<QLineEdit*>(widgetAt(1, column));
        QWidget* list = widgetAt(2, column);
        if (!label || !edit || !list)
            continue;
        const QString words = label->text().remove(QLatin1Char('&'));
        edit->setAccessibleName(words);
        list->setAccessibleName(words);
        if (!edit->isReadOnly()) {
            edit->setFocusPolicy(Qt::StrongFocus);
            list->setFocusPolicy(Qt::ClickFocus);
            if (previousList)
                QWidget::setTabOrder(previousList, edit);
        }
        previousList = list;
    }
}
}

FontChooser::FontChooser(QWidget* parent, const FontChoice& initial) : QDialog(parent), m_initial(initial)
{
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(choiceBoxAccessibleFactory), true);
    setWindowTitle(tr("Font"));
    setObjectName(QStringLiteral("FontDialog1"));

    // Embedded as a plain widget, it lists only the fonts that exist and keeps its effects box.
    m_fontDialog = new FontDialogPart(this);
    m_fontDialog->setWindowFlags(Qt::Widget);
    m_fontDialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fontDialog->setCurrentFont(shownFont(initial.font));
    m_fontDialog->setAccessibleName(tr("Font"));
    nameAndOrderColumns(m_fontDialog);

    createColorBox(initial.color);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The font dialog's own OK, hidden, would otherwise stay the default and Enter would press nothing.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colorRow = new QFormLayout;
    colorRow->addRow(tr("&Color:"), m_colorBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fontDialog);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    connect(m_colorBox, &QComboBox::currentIndexChanged, this, &FontChooser::showColorInSample);
    connect(m_fontDialog, &QFontDialog::currentFontChanged, this, &FontChooser::showColorInSample);
    showColorInSample();
}

void FontChooser::createColorBox(TColor initial)
{
    m_colorBox = new QComboBox(this);
    m_colorBox->setObjectName(QStringLiteral("colorBox"));
    m_colorBox->setAccessibleName(tr("Color"));
    for (std::size_t row = 0; row < 16; ++row) {
        const TIdentMapEntry& ident = ColorIdents[row];
        m_colorBox->addItem(swatch(ident.value), colorBoxText(ident.value), ident.value);
    }
    // A colour outside the 16 stays selectable under its own name, so OK keeps it.
    int index = m_colorBox->findData(initial);
    if (index < 0) {
        m_colorBox->insertItem(0, swatch(initial), QCoreApplication::translate("Color", ColorToText(initial).c_str()), initial);
        index = 0;
    }
    m_colorBox->setCurrentIndex(index);
}

void FontChooser::showColorInSample()
{
    auto* sample = m_fontDialog->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    if (!sample)
        return;
    QPalette p = sample->palette();
    p.setColor(QPalette::Base, toQColor(m_initial.background));
    p.setColor(QPalette::Text, toQColor(m_colorBox->currentData().toInt()));
    sample->setPalette(p);
}

FontChoice FontChooser::outcome() const
{
    if (result() != QDialog::Accepted)
        return m_initial;
    // The list names a family with its foundry ("Nimbus Sans [urw]"); the face name is the family's.
    QFont picked = m_fontDialog->currentFont();
    const QString family = picked.family();
    const qsizetype foundry = family.lastIndexOf(QLatin1String(" ["));
    if (foundry > 0 && family.endsWith(QLatin1Char(']')))
        picked.setFamily(family.left(foundry));
    return {picked, TColor(m_colorBox->currentData().toInt())};
}
