#pragma once

#include <QString>

#include <exception>

// What reaches the user of an exception raised under Qt: the error box through the dialogs seam.

// The standard error box's text: the message and a full stop.
QString errorBoxText(const QString& message);
// What an exception says, in the interface's language where it is one of the program's messages.
QString messageText(const std::exception& error);
// Shows what an exception that reached a handler says, in the standard error box.
void showException(const std::exception& error);

// Wraps a handler so that an exception it raises ends only that handler and is shown to the user.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            showException(error);
        }
    };
}

// Runs body now with the same guard; true when it ran to its end.
template <typename Body>
bool runGuarded(Body body)
{
    bool completed = false;
    guarded([&body, &completed] {
        body();
        completed = true;
    })();
    return completed;
}
