#!/usr/bin/env python3
"""Builds the bundled verse files in verses/ from verses.list.

Each line "MMDD Book Chapter:Verse[-Verse]" of the list becomes one section in
every file: the key line "[MMDD]", the verse text wrapped at 60 columns, the
reference in the file's own language, and the end line "[end]". Lines end
with CR LF. The texts come from Debian's packages:

  King James Version.txt   bible-kjv (the `bible` command), plain ASCII
  World English Bible.txt  sword-text-web, read with diatheke, UTF-8
  Reina-Valera 1909.txt    sword-text-sparv, read with diatheke, UTF-8

diatheke gives each verse in the module's own markup (-f internal, which keeps
the word boundaries that -f plain loses); only its words are kept: Strong's
numbers, notes, headings and psalm titles are dropped, and the words a
translation added (transChange) stay as words. The Spanish module also keeps a
psalm's title in its first verse and sets the first word of a chapter in
capitals; those become running text. Every text is checked: no markup left,
whole sentences, the file's encoding, at most seven lines.

Usage: data/make-verse.py [NAME...]   (default: every file)
"""

import datetime
import html
import pathlib
import re
import subprocess
import sys
import textwrap

HERE = pathlib.Path(__file__).resolve().parent
WIDTH = 60
MAX_LINES = 7

ENTRY = re.compile(r"^(\d{4}) (.+) (\d+):(\d+)(?:-(\d+))?$")


class Entry:
    def __init__(self, line):
        match = ENTRY.match(line)
        if not match:
            raise ValueError(f"not 'MMDD Book Chapter:Verse[-Verse]': {line!r}")
        self.key, self.book = match.group(1), match.group(2)
        self.chapter = int(match.group(3))
        self.first = int(match.group(4))
        self.last = int(match.group(5) or match.group(4))
        if self.last < self.first:
            raise ValueError(f"verse range runs backwards: {line!r}")

    def query(self):
        return f"{self.book} {self.chapter}:{self.first}-{self.last}"

    def verses(self):
        return {(self.book, self.chapter, v) for v in range(self.first, self.last + 1)}

    def reference(self, book):
        verses = str(self.first) if self.first == self.last else f"{self.first}-{self.last}"
        return f"{book} {self.chapter}:{verses}"


def read_list(path):
    entries = []
    for line in path.read_text(encoding="ascii").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            entries.append(Entry(line))
    return entries


def every_day():
    # A leap year, so February 29th is among the keys.
    day = datetime.date(2024, 1, 1)
    while day.year == 2024:
        yield day.strftime("%m%d")
        day += datetime.timedelta(days=1)


def check_days(entries):
    keys = [e.key for e in entries]
    if keys != list(every_day()):
        missing = sorted(set(every_day()) - set(keys))
        raise ValueError(f"the list must hold each day once, in order; missing: {missing}")
    seen = set()
    for entry in entries:
        if entry.verses() & seen:
            raise ValueError(f"{entry.key}: {entry.query()} is already used")
        seen |= entry.verses()


def kjv_text(entry):
    """The verse text and the book's name from the `bible` command."""
    # The bible command reads "1 John" as two words, so the book goes in without blanks.
    # It quietly clamps a chapter or verse that does not exist, so the answer is checked.
    query = f"{entry.book.replace(' ', '')} {entry.chapter}:{entry.first}-{entry.last}"
    output = subprocess.run(["bible", "-l10000", query], check=True,
                            capture_output=True, text=True).stdout
    lines = [line for line in output.splitlines() if line.strip()]
    # A chapter's heading is printed only when it differs from the last one, and each run
    # starts at Genesis 1.
    if (entry.book, entry.chapter) == ("Genesis", 1):
        lines.insert(0, "Genesis 1")
    if not lines or lines[0] != f"{entry.book} {entry.chapter}":
        raise ValueError(f"{entry.key}: asked for {query}, got {lines[:1]}")
    texts = []
    for number, line in zip(range(entry.first, entry.last + 1), lines[1:]):
        verse = re.match(r"^\s*(\d+) (.*)$", line)
        if not verse or int(verse.group(1)) != number:
            raise ValueError(f"{entry.key}: {entry.query()} has no verse {number}")
        texts.append(verse.group(2).strip())
    if len(texts) != entry.last - entry.first + 1 or len(lines) != len(texts) + 1:
        raise ValueError(f"{entry.key}: {entry.query()} does not exist as asked")
    return " ".join(texts), entry.book


# Elements whose whole content is not verse text.
DROPPED = re.compile(r"<(note|title)\b[^>]*?(?<!/)>.*?</\1>|<(note|title)\b[^>]*/>", re.S)


def enclitic(text, tags, part):
    """Whether an added word is a pronoun that the verb before it takes: "invocaré" + "le"."""
    return (tags.endswith('<transChange type="added">') and text[-1] in "áéíó"
            and part in {"le", "les", "lo", "los", "la", "las", "me", "te", "se", "nos", "os"})


def words_of(markup):
    """The words of one verse in OSIS markup, as a reader sees them."""
    markup = DROPPED.sub("<dropped/>", markup)
    # Markup between two letters stands for a blank where it closes or opens a word (<w>) or held
    # something dropped: the module joins words so, as in "socorro</w><transChange>viene". An
    # added word's mark alone may sit inside a word: "haber<transChange>lo".
    text, tags = "", ""
    for part in re.split(r"(<[^>]*>)", markup):
        if part.startswith("<"):
            tags += part
        if not part or part.startswith("<"):
            continue
        part = html.unescape(part)
        if (text and text[-1].isalnum() and part[0].isalnum()
                and re.search(r"</?w\b|<dropped/>", tags) and not enclitic(text, tags, part)):
            text += " "
        text, tags = text + part, ""
    return " ".join(text.split())


def diatheke_text(module, locale, entry, verse_text=lambda number, text: text):
    """The verse text and the book's name, in the module's language, from diatheke."""
    output = subprocess.run(["diatheke", "-b", module, "-f", "internal", "-l", locale,
                             "-k", entry.query()], check=True, capture_output=True, text=True).stdout
    lines = [line for line in output.splitlines() if line.strip()]
    if not lines or lines[-1] != f"({module})":
        raise ValueError(f"{entry.key}: diatheke gave no {module} text for {entry.query()}")
    texts, book = [], None
    for number, line in zip(range(entry.first, entry.last + 1), lines[:-1]):
        # Each verse is one line: markup of what stands before it (a heading, a psalm's title),
        # then its key "Book Chapter:Verse: ", then its own markup.
        before, found, markup = line.partition(f" {entry.chapter}:{number}: ")
        book = before.rpartition(">")[2].strip()
        if not found or not book:
            raise ValueError(f"{entry.key}: {entry.query()} has no verse {number}: {line[:60]!r}")
        texts.append(verse_text(number, words_of(markup)))
    if len(texts) != entry.last - entry.first + 1 or len(lines) != len(texts) + 1:
        raise ValueError(f"{entry.key}: {entry.query()} does not exist as asked")
    return " ".join(texts), book


def english_text(entry):
    # The list's own names: diatheke's English ones differ ("III John").
    return diatheke_text("engWEB2015eb", "en", entry)[0], entry.book


def capitals(word):
    return len(word) > 1 and word.isalpha() and word.isupper()


def spanish_verse(number, text):
    """One verse of the Reina-Valera module as its words read in a line of running text."""
    words = text.split(" ")
    # The module keeps a psalm's title in its first verse, and the letter of a stanza of Psalm 119
    # before the stanza's first verse; the text proper starts at the first word in capitals.
    starts = [i for i, word in enumerate(words) if capitals(word.rstrip(".,;:"))]
    if starts and starts[0] > 0 and words[starts[0] - 1][-1] in ".:" and number == 1:
        words = words[starts[0]:]
    if len(words) > 1 and capitals(words[0].rstrip(".")) and words[0].endswith("."):
        words = words[1:]
    # The page sets the first word of a psalm or chapter in capitals: "JEHOVÁ es mi pastor",
    # "Y AHORA, así dice Jehová".
    for i in range(min(2, len(words))):
        bare = words[i].rstrip(".,;:")
        if capitals(bare):
            words[i] = (bare.capitalize() if i == 0 else bare.lower()) + words[i][len(bare):]
            break
    return " ".join(words)


def spanish_text(entry):
    return diatheke_text("spaRV1909eb", "es", entry, spanish_verse)


class Translation:
    def __init__(self, name, title, comment, encoding, text, psalm):
        self.name, self.title, self.comment = name, title, comment
        self.encoding, self.text, self.psalm = encoding, text, psalm

    def section(self, entry):
        text, book = self.text(entry)
        # One psalm is "Psalm" (Spanish "Salmo"), the book is "Psalms" ("Salmos").
        if book == self.psalm + "s":
            book = self.psalm
        if re.search(r"[<>&\[\]{}|\\]", text):
            raise ValueError(f"{entry.key}: markup left in the text: {text!r}")
        try:
            text.encode(self.encoding)
        except UnicodeEncodeError:
            raise ValueError(f"{entry.key}: the text is not {self.encoding}: {text!r}")
        if text.rstrip("”’»\"')")[-1:] not in list(".!?"):
            raise ValueError(f"{entry.key}: {entry.query()} stops mid-sentence: {text[-20:]!r}")
        lines = textwrap.wrap(text, WIDTH, break_long_words=False, break_on_hyphens=False)
        if len(lines) > MAX_LINES:
            raise ValueError(f"{entry.key}: {entry.query()} is longer than {MAX_LINES} lines")
        return [f"[{entry.key}]", *lines, entry.reference(book), "[end]"]

    def write(self, entries):
        lines, problems = [self.title, self.comment], []
        for entry in entries:
            try:
                lines += ["", *self.section(entry)]
            except ValueError as error:
                problems.append(str(error))
        if problems:
            raise ValueError(f"{self.name}:\n  " + "\n  ".join(problems))
        output = HERE / "verses" / self.name
        output.write_bytes(("\r\n".join(lines) + "\r\n").encode(self.encoding))
        print(f"{output}: {len(entries)} verses")


ENGLISH = "Each day: a line [MMDD], the verse, its reference, a line [end]."
TRANSLATIONS = [
    Translation("King James Version.txt", "Quillday97 verses, King James Version", ENGLISH,
                "ascii", kjv_text, "Psalm"),
    Translation("World English Bible.txt", "Quillday97 verses, World English Bible", ENGLISH,
                "utf-8", english_text, "Psalm"),
    Translation("Reina-Valera 1909.txt", "Versículos de Quillday97, Reina-Valera 1909",
                "Cada día: una línea [MMDD], el versículo, su referencia, una línea [end].",
                "utf-8", spanish_text, "Salmo"),
]


def main():
    names = sys.argv[1:]
    unknown = set(names) - {t.name for t in TRANSLATIONS}
    if unknown:
        raise ValueError(f"no such file to make: {sorted(unknown)}")
    entries = read_list(HERE / "verses.list")
    check_days(entries)
    for translation in TRANSLATIONS:
        if not names or translation.name in names:
            translation.write(entries)


if __name__ == "__main__":
    try:
        main()
    except (ValueError, subprocess.CalledProcessError) as error:
        sys.exit(f"make-verse.py: {error}")
