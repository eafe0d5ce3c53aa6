#!/usr/bin/python3
"""The window keeps going while the calendar looks days up in a big verse file.

Usage: bigfile.py PROGRAM

Under openbox on Xvfb: the verse file holds 1 GB of notes before its days, so a lookup that
reads the file to each day's key takes a while. The calendar is opened and its day moved 29 times by
the arrow keys, quicker than a user clicks. Meanwhile the clock, read as a screen reader reads it, must
answer again within 1.5 s each time (the accessibility bus is answered by the window's own event
loop, so a stall of the loop is a stall of the answers) and go on ticking, and the main display
must show the last day's verse within 1.5 s of the last key. Exits 77 (skipped) when the packages
it needs are missing.
"""

import calendar
import datetime
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

from places import SKIPPED, X11_PACKAGES, Desktop, Failure, Folders, SessionBus, X11Session, accessible, \
    base_environment, program_on_bus, wait_for

NOTES_MB = 1024
KEYS = 30
LONGEST_STALL = 1.5


def verse_of(key):
    return f"The verse of {key}"


def write_verse_file(path):
    """Notes that no key line matches, then a verse for every day of a leap year."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    notes = ("A note of the verse file, no key line at all" + " " * 16 + "\r\n").encode() * 16384
    days = [datetime.date(2024, 1, 1) + datetime.timedelta(days=n) for n in range(366)]
    with open(path, "wb") as f:
        for _ in range(NOTES_MB * 1024 * 1024 // len(notes)):
            f.write(notes)
        for day in days:
            key = f"{day:%m%d}"
            f.write(f"[{key}]\r\n{verse_of(key)}\r\n[end]\r\n".encode())


def find(node, test):
    if test(node):
        return node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        found = child and find(child, test)
        if found:
            return found
    return None


def text_of(node):
    from gi.repository import Atspi

    node.clear_cache()
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def run(program, root):
    desktop = Desktop(root)
    bus = session = None
    try:
        bus = SessionBus(base_environment(HOME=root))
        folders = Folders(root, "big file")
        write_verse_file(os.path.join(folders.data, "Quillday97", "Verse.txt"))
        session = X11Session(desktop, program, folders, None, DBUS_SESSION_BUS_ADDRESS=bus.address,
                             QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        app = program_on_bus()
        clock = wait_for("the clock on the accessibility bus",
                         lambda: find(app, lambda n: n.get_role_name() == "label" and n.get_description() == "Time"))
        display = wait_for("the display on the accessibility bus", lambda: accessible(app, "text", "Verse"))
        today = datetime.date.today()
        wait_for("today's verse", lambda: verse_of(f"{today:%m%d}") in text_of(display), timeout=30)

        window = session.open_calendar()
        session.activate(window)
        session.run("xdotool", "key", "Tab", "Tab")   # from the month tabs past the year to the days
        time.sleep(0.5)
        # The grid's arrows stay inside the month and inside a week's row: a week on and back again,
        # then one day to a day not shown before.
        days = calendar.monthrange(today.year, today.month)[1]
        on, back = ("Down", "Up") if today.day + 7 <= days else ("Up", "Down")
        last, step = ("Left", -1) if today.weekday() != 6 and today.day > 1 else ("Right", 1)
        presses = [on, back] * ((KEYS - 1) // 2) + [last]
        last_day = today + datetime.timedelta(days=step)
        expected = verse_of(f"{last_day:%m%d}")
        keys = subprocess.Popen(["xdotool", "key", "--delay", "30"] + presses, env=desktop.env())
        began = time.monotonic()
        answers, ticks = [began], set()
        keys_done = shown_at = None
        while time.monotonic() - began < 30 and (shown_at is None or time.monotonic() - began < 4):
            clock.clear_cache()
            ticks.add(clock.get_name())
            answers.append(time.monotonic())
            if keys_done is None and keys.poll() is not None:
                keys_done = time.monotonic()
            if keys_done is not None and shown_at is None:
                shown = expected in text_of(display)
                answers.append(time.monotonic())
                if shown:
                    shown_at = answers[-1]
            time.sleep(0.05)
        keys.wait()
        stall = max(b - a for a, b in zip(answers, answers[1:]))
        if stall > LONGEST_STALL:
            raise Failure(f"the window stood still for {stall:.2f} s while the days were looked up")
        if len(ticks) < 3:
            raise Failure(f"the clock showed only {sorted(ticks)} in {answers[-1] - began:.1f} s")
        if shown_at is None or shown_at - keys_done > LONGEST_STALL:
            late = "never" if shown_at is None else f"{shown_at - keys_done:.2f} s after the last key"
            raise Failure(f"the verse of {last_day:%d %B} came {late}; the display shows {text_of(display)!r}")
        print(f"ok   {len(presses)} days through {NOTES_MB} MB of notes: the longest stall {stall:.2f} s, the clock "
              f"showed {len(ticks)} times, the last day's verse {shown_at - keys_done:.2f} s after the last key")
        session.close_calendar()
        session.exit()
    finally:
        if session:
            session.close()
        if bus:
            bus.close()
        desktop.close()


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(argv[1])
    needed = {**X11_PACKAGES, "dbus-daemon": "dbus-daemon"}
    absent = {package for command, package in needed.items() if not shutil.which(command)}
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        absent.add("at-spi2-core")
    if not importlib.util.find_spec("gi"):
        absent.add("python3-gi gir1.2-atspi-2.0")
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(sorted(absent))}")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="quillday-bigfile-") as root:
        try:
            run(program, root)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
