#pragma once

#include "core/Color.h"
#include "core/TextStyle.h"
#include "ui/ColorPair.h"

#include <QPlainTextEdit>

// A plain-text area whose background and text colours are colour values that follow the palette
// when they name system colours. Serves the main display, the editor and the about box's guide.
// A face name as the displays and the settings keep it: its first 31 characters.
QString keptFace(const QString& face);

class TextArea : public QPlainTextEdit {
public:
    explicit TextArea(QWidget* parent = nullptr);

    void setColor(TColor color) { m_colors.setColor(color); }
    TColor color() const { return m_colors.color(); }
    void setFontColor(TColor color) { m_colors.setFontColor(color); }
    TColor fontColor() const { return m_colors.fontColor(); }
    // An empty face leaves the face as it is; a longer one is kept as keptFace cuts it. A missing
    // face is drawn in its stand-in, while face() and designedFont() keep its name.
    void setFontFace(const QString& face);
    QString face() const { return m_face.isEmpty() ? font().family() : m_face; }
    QFont designedFont() const;
    void setFontSize(int points);
    // The four at once, each as its setter takes it.
    void apply(const TextStyle& style);
    // The three of the font alone: face, size and colour.
    void applyFont(const TextStyle& style);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ColorPair m_colors{this, QPalette::Base, QPalette::Text, 0x00FFFFFF, 0};
    QString m_face;
};
