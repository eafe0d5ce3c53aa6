#pragma once

#include "core/Settings.h"

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

// Layout figures are design pixels at 120 pixels per inch; this turns them into the screen's
// logical pixels (0.8 of a design pixel at 96 dpi).
int designPx(int px);
QRect designRect(int left, int top, int width, int height);

// Message boxes and file and font choosers: the one seam tests replace.
enum class ConfirmAnswer { Yes, No, Cancel };

struct FontChoice {
    QFont font;
    TColor color = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The standard error box: the message and a full stop, caption "Quillday97", error icon, OK.
    virtual void showError(const QString& message);
    // "Confirm", question icon, "&Yes" (default), "&No", "Cancel" (Esc and the close button).
    virtual ConfirmAnswer confirm(const QString& message);
    // The chosen file's full path, or nothing on Cancel. filter is the filter in use and receives
    // the one chosen at OK.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& initialName, QString& filter);
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& initialName, QString& filter);
    // The font chooser: returns the font it holds afterwards, the one it received after a cancel.
    virtual FontChoice chooseFont(QWidget* parent, const FontChoice& initial);
};

Dialogs& dialogs();
// Tests install their own; nullptr brings back the real boxes.
void setDialogs(Dialogs* replacement);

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

// Runs body now with the same guard.
template <typename Body>
void runGuarded(Body body)
{
    guarded(body)();
}

// The 25 system colours, from the application palette.
QColor systemColor(int index);
// A colour value as Qt shows it; system colours are resolved against the current palette.
QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);
// The resolver that core's ResolveColor takes.
TColor systemColorRgb(int index);

QString fromBytes(std::string_view bytes);   // UTF-8 when valid, else Windows-1252

// Outer bounds (frame included) and state of a top-level window, read and set.
TBounds outerBounds(const QWidget* window);
void setOuterBounds(QWidget* window, const TBounds& bounds);
TWindowState stateOf(const QWidget* window);
// Puts a window's frame in the middle of its screen.
void centreOnScreen(QWidget* window);
void setStateOf(QWidget* window, TWindowState state);

// A top-level window whose geometry the settings store reads and sets.
template <typename Base>
class GeometryWindow : public Base, public WindowGeometry {
public:
    using Base::Base;
    TBounds bounds() const override { return outerBounds(this); }
    void setBounds(const TBounds& bounds) override { setOuterBounds(this, bounds); }
    TWindowState windowState() const override { return stateOf(this); }
    void setWindowState(TWindowState state) override { setStateOf(this, state); }
};

// A plain-text area whose background and text colours are colour values that follow the palette
// when they name system colours. Serves the main display and the editor.
class TextArea : public QPlainTextEdit {
public:
    explicit TextArea(QWidget* parent = nullptr);

    void setColor(TColor color);
    TColor color() const { return m_color; }
    void setFontColor(TColor color);
    TColor fontColor() const { return m_fontColor; }
    // An empty face leaves the face as it is; a longer one is cut to 31 characters.
    void setFontFace(const QString& face);
    void setFontSize(int points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors();
    TColor m_color = 0x00FFFFFF;
    TColor m_fontColor = 0;
};
