#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <exception>
#include <functional>

class QComboBox;
class QTimer;
class QWidget;

// Errors raised by what the user types into a combo box's text, shown in the standard error box
// once the keystroke that raised them has been handled: keys already typed ahead reach the box
// first and their errors join the same round. Letters typed on while an error box is up were
// meant for the combo box: they are held back from the error box and given to the combo box once
// it is answered, so no keystroke is lost. Enter, Esc and Space still answer the error box.
class TypingErrors : public QObject {
public:
    // owner: the window the combo boxes are in; nothing is given back once it is hidden.
    explicit TypingErrors(QWidget* owner);

    // Runs change, which handles the text of box; an exception it raises waits to be shown.
    void run(QComboBox* box, const std::function<void()>& change);

private:
    void showPending();

    QWidget* m_owner;
    std::deque<std::exception_ptr> m_pending;
    QPointer<QComboBox> m_box;
    QTimer* m_timer;
    bool m_showing = false;
};
