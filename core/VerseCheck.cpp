/*
 * Checks a verse text in one pass for whatever keeps a day's verse from being found or from ending
 * where it was meant to. CheckVerseFile opens the file and gives a line-counting scanner to
 * CheckVerse, whose Checker reads line by line, classifies the lines that look like keys and
 * tracks the sections still open. Findings reach the caller's sink as they are met, while the
 * summary gathers the key line and end line of each day. What can be known only at the end, such
 * as the missing days, is reported after the last line.
 */
#include "core/VerseCheck.h"

#include "core/Ascii.h"
#include "core/DayKey.h"
#include "core/Errors.h"
#include "core/Verse.h"
#include "core/VerseScanner.h"

#include <algorithm>
#include <vector>

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool allBlanks(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return IsVerseBlank(c); });
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && IsVerseBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A line as a finding shows it: control bytes spelled out, so that a trailing blank can be seen.
std::string quoted(std::string_view text)
{
    constexpr std::size_t shown = 40;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result = "\"";
    for (const char c : text.substr(0, shown)) {
        // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and pass
        // for control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t')
            result += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            result += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        else
            result += c;
    }
    return result + (text.size() > shown ? "...\"" : "\"");
}

// Only Valid opens a section. None is ordinary text; the other shapes are near misses, which get a
// finding and open nothing.
enum class KeyShape { None, Valid, TrailingText, DigitCount, NoSuchDay };

// The date is set for four-digit keys only, day means something only with Valid, and
// trailingBlanksOnly only with TrailingText.
struct KeyLike {
    KeyShape shape = KeyShape::None;
    MonthDay date;
    std::size_t day = 0;
    bool trailingBlanksOnly = false;
};

// Lines that look like a key: "[", digits, "]". Only "[MMDD]" of a real day, alone on its line, is one.
KeyLike classifyKey(std::string_view text)
{
    if (text.empty() || text[0] != '[')
        return {};
    std::size_t close = 1;
    while (close < text.size() && text[close] >= '0' && text[close] <= '9')
        ++close;
    const std::size_t digits = close - 1;
    if (digits == 0 || close == text.size() || text[close] != ']')
        return {};
    const std::string_view rest = text.substr(close + 1);
    // With another count of digits the line must hold nothing else but blanks to pass for a
    // mistyped key: "[12]" is a DigitCount, "[12] men" is plain text.
    if (digits != 4)
        return allBlanks(rest) ? KeyLike{KeyShape::DigitCount, {}, 0, false} : KeyLike{};
    KeyLike key;
    key.date = KeyDate(text.substr(0, 6));
    // Tested before the date, so "[1301]x" is reported for what follows the bracket and not for
    // its month.
    if (!rest.empty()) {
        key.shape = KeyShape::TrailingText;
        key.trailingBlanksOnly = allBlanks(rest);
    } else if (const auto day = DayOfYear(key.date)) {
        key.shape = KeyShape::Valid;
        key.day = *day;
    } else {
        key.shape = KeyShape::NoSuchDay;
    }
    return key;
}

// "[END]" or "[end] ": meant as an end line, read as verse text.
bool looksLikeEnd(std::string_view text)
{
    // The exact end line is ruled out first, since the comparison without case would accept it
    // too.
    return text != EndLine && EqualsIgnoringAsciiCase(withoutTrailingBlanks(text), EndLine);
}

// The days without a verse as runs: "0101-0131, 0229".
std::string missingDays(const VerseCheckSummary& summary)
{
    std::string list;
    for (std::size_t day = 0; day < YearDays;) {
        if (summary.days[day].keyLine != 0) {
            ++day;
            continue;
        }
        std::size_t last = day;
        // The bound is tested before the next day is looked at, so days is never read past its
        // end. With days 3, 4 and 5 missing, last stops at 5 and the outer loop goes on at 6.
        while (last + 1 < YearDays && summary.days[last + 1].keyLine == 0)
            ++last;
        const std::string first = KeyDigits(MonthDayOf(day));
        list += (list.empty() ? "" : ", ") + first + (last > day ? "-" + KeyDigits(MonthDayOf(last)) : "");
        day = last + 1;
    }
    return list;
}

// The reader's search meets the same lines whatever key it looks for: ReadLine, then SkipBlanks
// after every line. So one pass of those steps finds every key at once. The copy of a section
// takes the line after its key as stored and from there meets the search's own lines, so one
// exact "[end]" ends every open section, except the one whose first verse line is an indented
// "[end]": that line is verse text to its copy.
class Checker {
public:
    // Scanner and sink are kept by reference and must outlive the run. Nothing resets the summary
    // or the open sections, so one Checker serves one run.
    Checker(VerseScanner& scanner, const VerseFindingSink& sink) : m_scanner(scanner), m_sink(sink) {}

    VerseCheckSummary run()
    {
        for (bool firstLine = true;; firstLine = false) {
            // These tell of the skip that closed the previous round: if it moved without crossing
            // a line end, the blanks it passed stand in front of this very line. No skip comes
            // before the first line.
            const bool indented = !firstLine && m_scanner.lastSkipMoved() && !m_scanner.lastSkipCrossedLineEnd();
            // Asked before the read moves the scanner on, so that it names the line where the text
            // begins.
            const std::size_t line = m_scanner.lineNumber();
            const std::string_view text = m_scanner.ReadLine();
            checkLine(text, line, m_scanner.lineFeedsInLastLine(), firstLine, indented);
            if (m_scanner.SkipBlanks())
                break;
        }
        finish();
        return m_summary;
    }

private:
    struct Section {
        std::size_t day = 0;
        std::size_t keyLine = 0;
        bool reported = false;  // already named as running into a key line
    };

    // Checks the line against the sections opened before it, then moves the fresh section to
    // m_open, and only then lets the line open a section of its own. With a key as one line, its
    // section is in m_fresh while the next line is checked and in m_open from the line after that.
    void checkLine(std::string_view text, std::size_t line, std::size_t lineFeeds, bool firstLine, bool indented)
    {
        m_lastLine = line;
        KeyLike key;
        // Such a line leaves key at None, so it neither opens nor ends a section.
        if (lineFeeds != 0)
            reportLineFeeds(line, lineFeeds);
        else if (firstLine || text.starts_with('['))  // no other line can be a key or an end line
            key = checkBracketLine(text, line, firstLine, indented);
        if (m_fresh) {
            m_open.push_back(*m_fresh);
            m_fresh.reset();
        }
        if (key.shape == KeyShape::Valid)
            openSection(key.day, line);
    }

    void reportLineFeeds(std::size_t line, std::size_t lineFeeds)
    {
        report(line, VerseProblem::LfLineEnds,
               UserText("VerseCheck", "LF without CR: lines %1-%2 read as one line, since only CR ends a line"),
               {std::to_string(line), std::to_string(line + lineFeeds)});
    }

    KeyLike checkBracketLine(std::string_view text, std::size_t line, bool firstLine, bool indented)
    {
        if (firstLine)
            checkFirstLine(text, line);
        // An indent matters only on the first line after a key, which the copy takes as stored;
        // later lines reach the copy with their blanks already skipped.
        checkEnd(text, line, m_fresh && indented);
        const KeyLike key = classifyKey(text);
        if (key.shape != KeyShape::None) {
            // Near misses count here as well as valid keys. This has to come before openSection,
            // which would make this key's own section the newest.
            checkRunInto(text, line);
            checkKeyShape(key, text, line);
        }
        return key;
    }

    // Nothing skips blanks in front of the first line, so a key there is compared together with
    // whatever precedes it. Two blanks before "[0101]" put the bracket at 2, the number of bytes
    // the finding gives.
    void checkFirstLine(std::string_view text, std::size_t line)
    {
        const std::size_t bracket = text.find('[');
        if (bracket == 0 || bracket == std::string_view::npos)
            return;
        if (classifyKey(text.substr(bracket)).shape == KeyShape::None)
            return;
        const std::string_view before = text.substr(0, bracket);
        const bool mark = before.starts_with(ByteOrderMark);
        // Anything but blanks in front makes this ordinary text with a bracket in it. A byte-order
        // mark is left out of that test but not out of the count: a mark directly before the key
        // gives 3.
        if (!allBlanks(mark ? before.substr(ByteOrderMark.size()) : before))
            return;
        const char* format
            = bracket == 1 ? UserText("VerseCheck", "%1 is never found: on the first line a key must begin at the first "
                                                    "byte, and %2 byte stands in front of it")
            : mark ? UserText("VerseCheck", "%1 is never found: on the first line a key must begin at the first byte, "
                                            "and %2 bytes stand in front of it (a byte-order mark)")
                   : UserText("VerseCheck", "%1 is never found: on the first line a key must begin at the first byte, "
                                            "and %2 bytes stand in front of it");
        report(line, VerseProblem::KeyLeadingBytes, format, {quoted(text.substr(bracket)), std::to_string(bracket)});
    }

    void checkEnd(std::string_view text, std::size_t line, bool firstVerseLineIndented)
    {
        if (text == EndLine) {
            for (const Section& section : m_open)
                m_summary.days[section.day].endLine = line;
            m_open.clear();
            if (!m_fresh)
                return;
            // The older sections are closed by now, but the fresh one stays set, so checkLine
            // moves it to m_open and its verse goes on.
            if (firstVerseLineIndented) {
                report(line, VerseProblem::BadEnd,
                       UserText("VerseCheck", "the indented [end] right after the key line of %1 is verse text: the "
                                              "first verse line is taken as stored, so the verse runs on"),
                       {DayKey(m_fresh->day)});
            } else {
                m_summary.days[m_fresh->day].endLine = line;
                // Emptied here so that checkLine does not carry the ended section over to m_open.
                m_fresh.reset();
            }
        } else if (const Section* section = newestSection(); section && looksLikeEnd(text)) {
            report(line, VerseProblem::BadEnd,
                   UserText("VerseCheck", "%1 does not end the verse of %2: the end line is exactly \"[end]\", in "
                                          "lower case with nothing after it"),
                   {quoted(text), DayKey(section->day)});
        }
    }

    void checkRunInto(std::string_view text, std::size_t line)
    {
        Section* section = newestSection();
        if (!section || section->reported)
            return;
        // One finding per section, however many keys follow. The flag is set in the section
        // itself, so it goes along when checkLine copies a fresh one to m_open, and it also keeps
        // finish from reporting a missing end.
        section->reported = true;
        report(line, VerseProblem::RunsIntoKey,
               UserText("VerseCheck", "%1 lies inside the verse of %2 (line %3), which has no [end] before it: that "
                                      "verse shows this line and those after it"),
               {quoted(text), DayKey(section->day), std::to_string(section->keyLine)});
    }

    void checkKeyShape(const KeyLike& key, std::string_view text, std::size_t line)
    {
        const std::string shown = quoted(text);
        switch (key.shape) {
        case KeyShape::TrailingText:
            report(line, VerseProblem::KeyTrailingText,
                   key.trailingBlanksOnly
                       ? UserText("VerseCheck", "%1 never matches: nothing may follow the \"]\" of a key, not even a blank")
                       : UserText("VerseCheck", "%1 never matches: nothing may follow the \"]\" of a key"),
                   {shown});
            break;
        case KeyShape::DigitCount:
            report(line, VerseProblem::KeyDigitCount,
                   UserText("VerseCheck", "%1 never matches: a key has four digits, the month and the day (MMDD)"), {shown});
            break;
        case KeyShape::NoSuchDay:
            // The first of the month tests the month alone: "[1301]" fails here and the month is
            // named, while "[0230]" passes and the day is named.
            if (!DayOfYear({key.date.month, 1}))
                report(line, VerseProblem::KeyNoSuchDay, UserText("VerseCheck", "%1 never matches: there is no month %2"),
                       {shown, TwoDigits(std::to_string(key.date.month))});
            else
                report(line, VerseProblem::KeyNoSuchDay,
                       UserText("VerseCheck", "%1 never matches: month %2 has no day %3"),
                       {shown, TwoDigits(std::to_string(key.date.month)), TwoDigits(std::to_string(key.date.day))});
            break;
        case KeyShape::None:
        case KeyShape::Valid:
            break;
        }
    }

    void openSection(std::size_t day, std::size_t line)
    {
        DayVerse& verse = m_summary.days[day];
        // The search stops at the first match, so a later key changes neither the summary nor
        // m_fresh, and its lines still belong to whatever section is open. A line number of 0
        // means that no key was found yet.
        if (verse.keyLine != 0) {
            report(line, VerseProblem::DuplicateKey,
                   UserText("VerseCheck", "duplicate key %1: this section is never shown; the one at line %2 wins"),
                   {DayKey(day), std::to_string(verse.keyLine)});
            return;
        }
        verse.keyLine = line;
        m_fresh = Section{day, line};
    }

    void finish()
    {
        // Without a Ctrl-Z the last line read is used, as the skip after it may have passed
        // further line ends.
        const std::size_t endLine = m_scanner.endedAtCtrlZ() ? m_scanner.lineNumber() : m_lastLine;
        if (const Section* section = newestSection(); section && !section->reported) {
            report(endLine, VerseProblem::NoEnd,
                   UserText("VerseCheck", "the verse of %1 (line %2) has no [end]: it runs to the end of the text"),
                   {DayKey(section->day), std::to_string(section->keyLine)});
        }
        // A Ctrl-Z with nothing behind it cuts nothing off and gives no finding.
        if (m_scanner.bytesAfterCtrlZ())
            report(endLine, VerseProblem::CtrlZ,
                   UserText("VerseCheck", "a Ctrl-Z byte (0x1A) ends the text here: nothing after it is read"), {});
        if (std::string missing = missingDays(m_summary); !missing.empty())
            report(endLine, VerseProblem::MissingDays, UserText("VerseCheck", "no verse for: %1"), {std::move(missing)});
    }

    // Older open sections have all been reported already: the key line that opened the newer
    // one ran into them.
    Section* newestSection()
    {
        // A fresh section was opened after all those in m_open, so it comes first. The pointer
        // holds only until m_fresh or m_open changes.
        if (m_fresh)
            return &*m_fresh;
        return m_open.empty() ? nullptr : &m_open.back();
    }

    void report(std::size_t line, VerseProblem problem, const char* format, std::vector<std::string> arguments)
    {
        ++m_summary.problems;
        // Braces evaluate their items from left to right, so FillIn has read the arguments before
        // they are moved into the finding.
        m_sink(VerseFinding{line, problem, FillIn(format, arguments), format, std::move(arguments)});
    }

    VerseScanner& m_scanner;
    const VerseFindingSink& m_sink;
    VerseCheckSummary m_summary;
    std::vector<Section> m_open;     // sections whose copy goes on; at most one per day
    std::optional<Section> m_fresh;  // the section whose key line is the line just before
    std::size_t m_lastLine = 1;
};
}

std::size_t VerseCheckSummary::dayCount() const
{
    // A day counts once its key is found, even if its verse has no end line.
    const auto found = [](const DayVerse& day) { return day.keyLine != 0; };
    return static_cast<std::size_t>(std::count_if(days.begin(), days.end(), found));
}

// The scanner must stand at the start of the text and count lines: with line numbers of 0, the
// days found would look the same as missing ones.
VerseCheckSummary CheckVerse(VerseScanner& scanner, const VerseFindingSink& sink)
{
    return Checker(scanner, sink).run();
}

std::optional<VerseCheckSummary> CheckVerseFile(const std::string& fileName, FileKinds kinds,
                                                const VerseFindingSink& sink)
{
    FileSource file(fileName, kinds);
    // An empty result means that nothing was checked, which differs from a summary with no
    // problems.
    if (!file.isOpen())
        return std::nullopt;
    VerseScanner scanner(file, VerseScanner::Lines::Counted);
    return CheckVerse(scanner, sink);
}
