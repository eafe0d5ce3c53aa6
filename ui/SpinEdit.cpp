#include "ui/SpinEdit.h"

#include "ui/Geometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

TSpinEdit::TSpinEdit(int minValue, int maxValue, QWidget* parent)
    : QWidget(parent), m_minValue(minValue), m_maxValue(maxValue), m_edit(new QLineEdit(this))
{
    // Read-only keeps paste, cut and delete away from the text; typed keys are refused below.
    m_edit->setReadOnly(true);
    m_edit->setText(QString::number(minValue));
    m_edit->installEventFilter(this);
    m_edit->setAccessibleDescription(QStringLiteral("Up and Down step it"));
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    m_up = createButton(Qt::UpArrow, Increment, QStringLiteral("up"), QStringLiteral("Up"));
    m_down = createButton(Qt::DownArrow, -Increment, QStringLiteral("down"), QStringLiteral("Down"));
}

QToolButton* TSpinEdit::createButton(Qt::ArrowType arrow, int steps, const QString& name, const QString& caption)
{
    // The buttons sit inside the field's frame. A button steps when released over it, and while held
    // once more at each repeat: QAbstractButton's auto-repeat emits clicked() for both.
    auto* button = new QToolButton(m_edit);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(ButtonRepeatDelay);
    button->setAutoRepeatInterval(ButtonRepeatInterval);
    button->setCursor(Qt::ArrowCursor);
    connect(button, &QToolButton::pressed, m_edit, [this] { m_edit->setFocus(Qt::MouseFocusReason); });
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

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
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
