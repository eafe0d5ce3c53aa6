/*
 * Queues the exceptions that text handlers raise and shows them from a zero-interval timer, once
 * control is back in the event loop. run() fills the queue, showPending() empties it, and a
 * KeyHolder living exactly as long as that loop collects keys for deliverKeys to replay.
 */
#include "ui/TypingErrors.h"

#include "ui/Guards.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <vector>

namespace {
struct HeldKey {
    int code;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Holds back the letters typed while it lives, and Backspace.
class KeyHolder : public QObject {
public:
    // A filter on the application sees a key press before the widget it is meant for, whichever
    // window has the focus.
    KeyHolder() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeyHolder() override { QCoreApplication::instance()->removeEventFilter(this); }
    const std::vector<HeldKey>& keys() const { return m_keys; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Backspace is matched by key code because its text is not printable. Enter and Esc fail
        // the isPrint test, and Ctrl or Alt combinations pass through as commands.
        const bool typed = key->key() == Qt::Key_Backspace
                           || (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (typed)
            m_keys.push_back({key->key(), key->modifiers(), text});
        return typed;
    }

private:
    std::vector<HeldKey> m_keys;
};

void deliverKeys(QWidget* target, const std::vector<HeldKey>& keys)
{
    for (const HeldKey& key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.code, key.modifiers, key.text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key.code, key.modifiers, key.text);
        QCoreApplication::sendEvent(target, &release);
    }
}
}

// A timer, not a posted call, so that keys already posted are handled before the error box.
TypingErrors::TypingErrors(QWidget* owner) : QObject(owner), m_owner(owner), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] { showPending(); });
}

void TypingErrors::run(QComboBox* box, const std::function<void()>& change)
{
    try {
        change();
    } catch (const std::exception&) {
        // The exception_ptr keeps the exception alive after this handler ends. Exceptions not
        // derived from std::exception are not caught here and reach the caller.
        m_pending.push_back(std::current_exception());
        m_box = box;
        // During a round the loop in showPending() picks the new error up itself, so no second
        // round may start.
        if (!m_showing)
            m_timer->start();
    }
}

void TypingErrors::showPending()
{
    m_showing = true;
    // Keys typed ahead reach the combo box before the modal error box would swallow them; their
    // errors join this round.
    QCoreApplication::processEvents();
    // Copied only now, since the keys just processed may have set m_box; as a QPointer it turns
    // null if the box is destroyed while an error is up.
    const QPointer<QComboBox> box = m_box;
    const QLineEdit* edit = box ? box->lineEdit() : nullptr;
    // selectionStart() is -1 when nothing is selected, and then the cursor position is restored
    // instead.
    const int selectionStart = edit ? edit->selectionStart() : -1;
    const int selectionLength = edit ? edit->selectionLength() : 0;
    const int cursor = edit ? edit->cursorPosition() : 0;
    std::vector<HeldKey> typedMeanwhile;
    {
        const KeyHolder holder;
        while (!m_pending.empty()) {
            const std::exception_ptr error = m_pending.front();
            m_pending.pop_front();
            runGuarded([error] { std::rethrow_exception(error); });
        }
        typedMeanwhile = holder.keys();
    }
    // Cleared before the held keys are replayed, so that an error one of them raises starts the
    // timer for a new round.
    m_showing = false;
    if (!box || !m_owner->isVisible())
        return;
    // The user goes on typing where they were.
    box->setFocus(Qt::OtherFocusReason);
    if (selectionStart >= 0)
        box->lineEdit()->setSelection(selectionStart, selectionLength);
    else
        box->lineEdit()->setCursorPosition(cursor);
    deliverKeys(box->lineEdit(), typedMeanwhile);
}
