/*
 * Keeps the displayed text twice, as m_lines and as the widget's document, so both have to change
 * together. A day becomes a key, ReadVerse fetches the lines for it through the shared index, and
 * decoded() turns them into Qt strings before they are appended.
 */
#include "ui/VerseDisplay.h"

#include "core/Settings.h"
#include "core/Verse.h"
#include "ui/Values.h"

#include <QScrollBar>

TMemo::TMemo(const TAppSettings& settings, QWidget* parent) : TextArea(parent), m_settings(settings)
{
    setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    // A bar that is always there keeps the wrapping width the same for short and long verses.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TMemo::clear()
{
    m_lines.clear();
    QPlainTextEdit::clear();
    emit cleared();
}

void TMemo::append(const QString& line)
{
    m_lines << line;
    if (m_lines.size() == 1)
        setPlainText(line);
    else
        appendPlainText(line);
}

void TMemo::appendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (m_lines.isEmpty()) {
        m_lines = lines;
        setPlainText(lines.join(QLatin1Char('\n')));
        // Line by line, the appends would leave a shown display at its last line; so does this.
        if (verticalScrollBar()->isVisible())
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    }
    for (const QString& line : lines)
        append(line);
}

namespace {
QStringList decoded(const VerseLines& verse)
{
    QStringList lines;
    // Each line is decoded separately, so one that is not valid UTF-8 does not change how the
    // others are read.
    for (const std::string& line : verse)
        lines << fromBytes(line);
    return lines;
}
}

void TMemo::LoadVerse(const std::string& key)
{
    // Set before clear(), whose cleared() signal may lead a listener to ask for the key. It stays
    // set even if the lookup yields no lines.
    m_verseKey = key;
    clear();
    appendLines(decoded(ReadVerse(m_index, m_settings.VerseName, key)));
}

void TMemo::ShowVerse(const TDateTime& day)
{
    LoadVerse(KeyLineOf(day));
}

bool TMemo::showsDay(const TDateTime& date) const
{
    return m_verseKey == KeyLineOf(date);
}

QStringList TMemo::verseLinesOf(const TDateTime& day)
{
    return decoded(ReadVerse(m_index, m_settings.VerseName, KeyLineOf(day)));
}
