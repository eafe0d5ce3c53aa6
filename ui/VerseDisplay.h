#pragma once

#include "core/Clock.h"
#include "ui/TextArea.h"

#include <QStringList>

// The main display: read-only, filled line by line by LoadVerse.
class TMemo : public TextArea {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    void clear();   // emits cleared(): each lookup starts with one
    void append(const QString& line);   // an empty text appends an empty line
    void appendLines(const QStringList& lines);   // as many appends, laid out once
    const QStringList& lines() const { return m_lines; }

signals:
    void cleared();

private:
    QStringList m_lines;
};

// The display that LoadVerse fills: the main window's Memo1, which announces itself here. The
// calendar and the options dialog reach it without the main window.
TMemo* verseDisplay();
void setVerseDisplay(TMemo* display);

// Clears the verse display and fills it with the verse of VerseKey from AppSettings.VerseName.
void LoadVerse();
// Shows the verse of day's month and day: SetVerseDay, then LoadVerse.
void ShowVerse(const TDateTime& day);
// The lines of the verse of day's month and day, as LoadVerse would show them, leaving the display
// and VerseKey as they are.
QStringList verseLinesOf(const TDateTime& day);
