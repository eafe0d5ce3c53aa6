#!/usr/bin/env python3
"""Builds Verse.txt, the bundled verse file, from verses.list.

Each line "MMDD Book Chapter:Verse[-Verse]" of the list becomes one section:
the key line "[MMDD]", the verse text wrapped at 60 columns, the reference,
and the end line "[end]". The text comes from the King James Version of
Debian's bible-kjv package (the `bible` command). Lines end with CR LF.

Usage: data/make-verse.py [OUTPUT]   (default: Verse.txt beside this script)
"""

import datetime
import pathlib
import re
import subprocess
import sys
import textwrap

HERE = pathlib.Path(__file__).resolve().parent
TITLE = "Quillday97 verses, King James Version"
COMMENT = "Each day: a line [MMDD], the verse, its reference, a line [end]."
WIDTH = 60
MAX_LINES = 6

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

    def reference(self):
        # One psalm is "Psalm", the book is "Psalms".
        book = "Psalm" if self.book == "Psalms" else self.book
        verses = str(self.first) if self.first == self.last else f"{self.first}-{self.last}"
        return f"{book} {self.chapter}:{verses}"

    def verses(self):
        return {(self.book, self.chapter, v) for v in range(self.first, self.last + 1)}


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
            raise ValueError(f"{entry.key}: {entry.reference()} is already used")
        seen |= entry.verses()


def kjv_text(entry):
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
            raise ValueError(f"{entry.key}: {entry.reference()} has no verse {number}")
        texts.append(verse.group(2).strip())
    if len(texts) != entry.last - entry.first + 1 or len(lines) != len(texts) + 1:
        raise ValueError(f"{entry.key}: {entry.reference()} does not exist as asked")
    return " ".join(texts)


def section(entry):
    text = kjv_text(entry)
    if not text.isascii():
        raise ValueError(f"{entry.key}: text is not plain ASCII")
    if text[-1] not in ".!?":
        raise ValueError(f"{entry.key}: {entry.reference()} stops mid-sentence: {text[-20:]!r}")
    lines = textwrap.wrap(text, WIDTH, break_long_words=False, break_on_hyphens=False)
    if len(lines) > MAX_LINES:
        raise ValueError(f"{entry.key}: {entry.reference()} is longer than {MAX_LINES} lines")
    return [f"[{entry.key}]", *lines, entry.reference(), "[end]"]


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE / "Verse.txt"
    entries = read_list(HERE / "verses.list")
    check_days(entries)
    lines, problems = [TITLE, COMMENT], []
    for entry in entries:
        try:
            lines += ["", *section(entry)]
        except ValueError as error:
            problems.append(str(error))
    if problems:
        raise ValueError("\n  " + "\n  ".join(problems))
    output.write_bytes(("\r\n".join(lines) + "\r\n").encode("ascii"))
    print(f"{output}: {len(entries)} verses")


if __name__ == "__main__":
    try:
        main()
    except (ValueError, subprocess.CalledProcessError) as error:
        sys.exit(f"make-verse.py: {error}")
