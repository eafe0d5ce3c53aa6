#pragma once

#include "core/Clock.h"
#include "core/Settings.h"
#include "core/VerseIndex.h"
#include "ui/TextArea.h"

#include <QStringList>

#include <string>

// The main display: read-only, it shows one day's verse at a time, looked up by its key in the
// verse file the settings name. The main window makes it and gives it to the windows that show a
// day in it or style it: the calendar and the options dialog.
class TMemo : public TextArea {
    Q_OBJECT
public:
    explicit TMemo(const TAppSettings& settings, QWidget* parent = nullptr);
    void clear();   // emits cleared(): each lookup starts with one
    void append(const QString& line);   // an empty text appends an empty line
    void appendLines(const QStringList& lines);   // as many appends, laid out once
    const QStringList& lines() const { return m_lines; }

    // Clears the display and fills it with the verse of key (such as "[0101]") from
    // the settings' VerseName; key is then VerseKey().
    void LoadVerse(const std::string& key);
    // Shows the verse of day's month and day.
    void ShowVerse(const TDateTime& day);
    // The key of the verse shown last; empty before the first.
    const std::string& VerseKey() const { return m_verseKey; }
    // Whether the verse shown is that of date's month and day.
    bool showsDay(const TDateTime& date) const;
    // The lines of the verse of day's month and day, as ShowVerse would show them, leaving the
    // display as it is.
    QStringList verseLinesOf(const TDateTime& day);

signals:
    void cleared();

private:
    const TAppSettings& m_settings;
    QStringList m_lines;
    std::string m_verseKey;
    // The calendar looks up day after day in the same file: its key offsets serve them all.
    VerseIndex m_index;
};
