#include "ui/SpinEdit.h"

#include "ui/Geometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {
// The field for screen readers: a spin box whose value is the number, with its two buttons. The
// text box inside shows the number and is no object of its own, as in Qt's own spin boxes.
class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinEditAccessible(TSpinEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? field()->text() : QAccessibleWidget::text(t);
    }

    int childCount() const override { return 2; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::queryAccessibleInterface(index == 0 ? field()->upButton() : field()->downButton());
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == field()->upButton())
            return 0;
        return child->object() == field()->downButton() ? 1 : -1;
    }

    QVariant currentValue() const override { return field()->Value(); }
    // A reader that sets the value steps the field as its buttons do.
    void setCurrentValue(const QVariant& value) override { field()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return field()->maxValue(); }
    QVariant minimumValue() const override { return field()->minValue(); }
    QVariant minimumStepSize() const override { return TSpinEdit::Increment; }

private:
    TSpinEdit* field() const { return static_cast<TSpinEdit*>(widget()); }
};

QAccessibleInterface* spinEditAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TSpinEdit::staticMetaObject.className()) && object && object->isWidgetType())
        return new SpinEditAccessible(static_cast<TSpinEdit*>(object));
    return nullptr;
}
}

TSpinEdit::TSpinEdit(int minValue, int maxValue, QWidget* parent)
    : QWidget(parent), m_minValue(minValue), m_maxValue(maxValue), m_edit(new QLineEdit(this))
{
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(spinEditAccessibleFactory), true);
    // Read-only keeps paste, cut and delete away from the text; typed keys are refused below. The
    // field takes the focus for its text box and hands it the keys it does not use itself.
    m_edit->setReadOnly(true);
    m_edit->setText(QString::number(minValue));
    setFocusPolicy(m_edit->focusPolicy());
    m_edit->setFocusProxy(this);
    setAccessibleDescription(tr("Up and Down step it"));
    m_up = createArrowButton(Qt::UpArrow, Increment, QStringLiteral("up"), tr("Up"));
    m_down = createArrowButton(Qt::DownArrow, -Increment, QStringLiteral("down"), tr("Down"));
}

QToolButton* TSpinEdit::createArrowButton(Qt::ArrowType arrow, int steps, const QString& name, const QString& caption)
{
    // The buttons sit over the text box, inside its frame. A button steps when released over it,
    // and while held once more at each repeat: QAbstractButton's auto-repeat emits clicked() for both.
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(ButtonRepeatDelay);
    button->setAutoRepeatInterval(ButtonRepeatInterval);
    button->setCursor(Qt::ArrowCursor);
    connect(button, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(button, &QToolButton::clicked, this, [this, steps] { step(steps); });
    return button;
}

int TSpinEdit::Value() const
{
    return m_edit->text().toInt();
}

void TSpinEdit::setValue(int value)
{
    const QString text = QString::number(std::clamp(value, m_minValue, m_maxValue));
    if (text == m_edit->text())
        return;
    m_edit->setText(text);
    QAccessibleValueChangeEvent announcement(this, Value());
    QAccessible::updateAccessibility(&announcement);
    emit changed();
}

QString TSpinEdit::text() const
{
    return m_edit->text();
}

void TSpinEdit::step(int steps)
{
    setValue(Value() + steps);
}

// The text box's shortcuts (copying, moving the caret) go before the window's, as if it had the focus.
bool TSpinEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        m_edit->event(event);
        if (event->isAccepted())
            return true;
    }
    return QWidget::event(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (filterKey(event))
        return;
    // Sent straight to the text box: a key it ignores comes back here once, and goes on to the window.
    m_edit->event(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

// Up and Down step; a key that would type, Enter and Backspace beep; the rest (moving the caret,
// selecting, copying, Tab) go to the read-only text. Returns whether the key was used up here.
bool TSpinEdit::filterKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(Increment);
        return true;
    case Qt::Key_Down:
        step(-Increment);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        QApplication::beep();
        return true;
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front() >= QLatin1Char(' ') && !(event->modifiers() & Qt::ControlModifier)) {
        QApplication::beep();
        return true;
    }
    return false;
}

// The text box shows the caret and selection of the focus the field holds for it.
void TSpinEdit::focusInEvent(QFocusEvent* event)
{
    m_edit->event(event);
    QWidget::focusInEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    m_edit->event(event);
    QWidget::focusOutEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_edit->setGeometry(rect());
    // The two buttons share the height inside the frame, at its right.
    const int frame = 2;
    const int buttonWidth = designPx(19);
    const int inner = height() - 2 * frame;
    const int upHeight = inner / 2;
    m_up->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, upHeight);
    m_down->setGeometry(width() - frame - buttonWidth, frame + upHeight, buttonWidth, inner - upHeight);
    m_edit->setTextMargins(0, 0, buttonWidth, 0);
}
