#!/usr/bin/python3
"""What a screen reader hears from the program on a real desktop.

Usage: reader.py events|orca PROGRAM

Both run the program under openbox on Xvfb with the accessibility bus of a session bus of their
own, and drive it by keys alone (xdotool), as a blind user does.

events: listens to the accessibility events (pyatspi) that a screen reader speaks from, and checks
after each key what the last focus event says and what each value change says: the calendar's
year field is a spin button announcing each step, the day grid ends on the chosen day's full date
when it takes the focus, the options dialog's font buttons say their fonts and say the new one
once it is chosen, the font chooser's boxes say their entries, and the about box's guide is
reached by Tab and read line by line.

orca: runs Orca itself, with its debug log and speech-dispatcher on a null sound device, and
checks the lines it speaks for the year at each step and for the date when the grid takes the
focus.

Exits 77 (skipped) when the packages it needs are missing.
"""

import calendar
import datetime
import importlib.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from places import SKIPPED, Desktop, Failure, Folders, SessionBus, X11Session, base_environment, stop, wait_for  # noqa: E402

PACKAGES = {"Xvfb": "xvfb", "openbox": "openbox", "xprop": "x11-utils", "xdotool": "xdotool",
            "dbus-daemon": "dbus-daemon"}
ORCA_PACKAGES = {"orca": "orca", "speech-dispatcher": "speech-dispatcher"}


def missing(mode):
    commands = {**PACKAGES, **(ORCA_PACKAGES if mode == "orca" else {})}
    absent = [package for command, package in commands.items() if not shutil.which(command)]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        absent.append("at-spi2-core")
    if not importlib.util.find_spec("pyatspi"):
        absent.append("python3-pyatspi")
    if mode == "orca" and not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
        absent.append("speech-dispatcher-espeak-ng")
    return sorted(set(absent))


class ReaderDesktop(Desktop):
    """Xvfb with openbox, and a session bus whose accessibility bus the program and this script share."""

    def __init__(self, root):
        super().__init__(root)
        try:
            self.reader_bus = SessionBus(base_environment(HOME=root, DISPLAY=self.display))
        except Failure:
            self.close()
            raise

    def env(self, **extra):
        bus = getattr(self, "reader_bus", None)
        address = {"DBUS_SESSION_BUS_ADDRESS": bus.address} if bus else {}
        return super().env(**address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **extra)

    def close(self):
        if getattr(self, "reader_bus", None):
            self.reader_bus.close()
        super().close()


@dataclass(frozen=True)
class Heard:
    """One event as a reader receives it: what it is about and what that object says then."""
    kind: str
    on: bool
    role: str
    name: str
    description: str
    value: object = None   # a value's number, or the caret's offset
    text: str = None

    def __str__(self):
        said = f"{self.role} {self.name!r}"
        if self.description:
            said += f" ({self.description})"
        if self.value is not None:
            said += f" = {self.value:g}"
        return said


class Listener:
    """The accessibility events a screen reader speaks from, as they arrive."""

    KINDS = ("object:state-changed:focused", "object:property-change:accessible-value", "object:value-changed",
             "object:text-caret-moved")

    def __init__(self):
        import pyatspi
        from gi.repository import GLib

        self.context = GLib.MainContext.default()
        self.heard = []
        pyatspi.Registry.registerEventListener(self.hear, *self.KINDS)

    def hear(self, event):
        try:
            source = event.source
            value = text = None
            if event.type.startswith("object:text-caret-moved"):
                value = event.detail1
            elif event.type != "object:state-changed:focused" or event.detail1:
                try:
                    value = source.queryValue().currentValue
                except NotImplementedError:
                    pass
            if event.type == "object:state-changed:focused" and event.detail1:
                try:
                    content = source.queryText()
                    text = content.getText(0, content.characterCount)
                except NotImplementedError:
                    pass
            self.heard.append(Heard(event.type, bool(event.detail1), source.getRoleName(), source.name or "",
                                    source.description or "", value, text))
        except Exception:
            pass   # an object gone before its event is read says nothing

    def pump(self, quiet=0.6, longest=6.0):
        """Takes in events until none has come for a while."""
        start = last = time.monotonic()
        count = len(self.heard)
        while time.monotonic() - start < longest:
            while self.context.iteration(False):
                pass
            if len(self.heard) != count:
                count, last = len(self.heard), time.monotonic()
            elif time.monotonic() - last >= quiet:
                return
            time.sleep(0.02)

    def after(self, action):
        """The events that follow an action."""
        self.pump(quiet=0.3)
        self.heard.clear()
        action()
        self.pump()
        return list(self.heard)


def last_focus(heard):
    focused = [h for h in heard if h.kind == "object:state-changed:focused" and h.on]
    return focused[-1] if focused else None


def values(heard):
    """The values announced, once each: Qt tells some changes in both of the events for them."""
    kinds = ("object:property-change:accessible-value", "object:value-changed")
    announced = [h.value for h in heard if h.kind in kinds]
    return [v for i, v in enumerate(announced) if i == 0 or v != announced[i - 1]]


def long_date(date):
    return f"{date:%A}, {date.day} {date:%B} {date.year}"


def verse_of(date):
    return f"Verse of {date.month}/{date.day}"


def day_said(date):
    """What the chosen day's cell says after its number: its date, then its verse."""
    return f"{long_date(date)}. {verse_of(date)}"


def write_verses(folders):
    """A verse file of the user's own, one short verse for every day of a leap year."""
    folder = os.path.join(folders.data, "Quillday97")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Verse.txt"), "wb") as f:
        for day in range(366):
            date = datetime.date(2024, 1, 1) + datetime.timedelta(days=day)
            f.write(f"[{date:%m%d}]\r\n{verse_of(date)}\r\n[end]\r\n".encode())


def shown_date(year, month, day):
    """The calendar's date after a step to another year: a 29 February becomes the 28th."""
    return datetime.date(year, month, min(day, calendar.monthrange(year, month)[1]))


class ReaderSession(X11Session):
    """The program on the desktop, driven by keys, with what a reader hears after each."""

    def __init__(self, desktop, listener, program, folders):
        super().__init__(desktop, program, folders, None)
        self.listener = listener
        self.listener.pump()

    def keys(self, *keys):
        return self.listener.after(lambda: self.run("xdotool", "key", "--delay", 80, *keys))

    def opened(self, open_window, title):
        heard = self.listener.after(open_window)
        wait_for(f"the {title} window", lambda: self.window(title))
        return heard + self.listener.after(lambda: None)

    def close_options(self):
        self.run("xdotool", "key", "Escape")
        wait_for("the options dialog to close", lambda: not self.window("Options"))

    def expect_focus(self, heard, what, role, name, description=None):
        focus = last_focus(heard)
        if not focus or focus.role != role or focus.name != name or (
                description is not None and focus.description != description):
            said = f"{role} {name!r}" + (f" ({description})" if description is not None else "")
            raise Failure(f"{what}: the reader ends on {focus}, expected {said}; heard {[str(h) for h in heard]}")
        return focus


# The rows: what a blind user does, and what the reader must have heard after each step.

def year_field_announces_each_step(s):
    today = datetime.date.today()
    s.opened(lambda: s.choose("v", "c"), "Calendar")
    year = min(max(today.year, 1800), 3000)
    focus = s.expect_focus(s.keys("Tab"), "Tab onto the year field", "spin button", "Year")
    if focus.value != year:
        raise Failure(f"the year field's value is {focus.value}, expected {year}")
    for key, expected in (("Up", year + 1), ("Up", year + 2), ("Down", year + 1)):
        heard = s.keys(key)
        if values(heard) != [expected]:
            raise Failure(f"{key}: the reader heard the values {values(heard)}, expected [{expected}]")
        if last_focus(heard):
            raise Failure(f"{key}: the focus moved to {last_focus(heard)}")
    s.close_calendar()


def grid_ends_on_the_chosen_day(s):
    today = datetime.date.today()
    s.opened(lambda: s.choose("v", "c"), "Calendar")
    s.keys("Tab")
    s.keys("Up")
    date = shown_date(min(max(today.year, 1800), 3000) + 1, today.month, today.day)
    s.expect_focus(s.keys("Tab"), "Tab into the grid", "table cell", str(date.day), day_said(date))
    other = date + datetime.timedelta(days=-1 if date.day > 1 else 1)
    s.expect_focus(s.keys("Left" if date.day > 1 else "Right"), "an arrow in the grid", "table cell", str(other.day),
                   day_said(other))
    s.close_calendar()
    heard = s.opened(lambda: s.choose("v", "c"), "Calendar")
    s.expect_focus(heard, "the calendar reopened on the grid", "table cell", str(other.day), day_said(other))
    s.close_calendar()


def today_from_the_month_tabs_ends_on_todays_cell(s):
    today = datetime.date.today()
    heard = s.opened(lambda: s.choose("v", "c"), "Calendar")
    s.expect_focus(heard, "the calendar opened", "page tab", f"{today:%b}")
    other = today.replace(day=1) + datetime.timedelta(days=-1 if today.month > 1 else 31)
    s.expect_focus(s.keys("Left" if today.month > 1 else "Right"), "another month", "page tab", f"{other:%b}")
    s.expect_focus(s.keys("alt+t"), "Alt+T on the month tabs", "table cell", str(today.day), day_said(today))
    s.close_calendar()


FONT_WORDS = re.compile(r"^(?P<face>[^,]+), (?P<size>\d+) pt, (?P<color>\w+)$")


def font_buttons_say_their_fonts(s):
    s.opened(lambda: s.choose("f", "p"), "Options")
    for keys, name in ((("shift+Tab",), "Editor Font"), (("shift+Tab",), "Main Font")):
        focus = s.expect_focus(s.keys(*keys), f"Shift+Tab to {name}", "push button", name)
        words = FONT_WORDS.match(focus.description)
        if not words:
            raise Failure(f"{name} says {focus.description!r}, expected its face, size and colour")
    # The real chooser, by keys: Tab to the size, type it, Enter for OK.
    s.opened(lambda: s.run("xdotool", "key", "space"), "Font")
    new_size = 17 if words["size"] != "17" else 19
    s.keys("Tab", "Tab", "ctrl+a")
    s.run("xdotool", "type", str(new_size))
    s.expect_focus(s.keys("Return"), "the font chosen", "push button", "Main Font",
                   f"{words['face']}, {new_size} pt, {words['color']}")
    s.close_options()


def chooser_boxes_say_their_entries(s):
    s.opened(lambda: s.choose("f", "p"), "Options")
    s.keys("shift+Tab", "shift+Tab")
    s.opened(lambda: s.run("xdotool", "key", "space"), "Font")
    # Font, Font style, Size, Strikeout, Underline, Sample, then the two boxes.
    s.keys(*["Tab"] * 5)
    for name, entry in (("Writing System", "Any"), ("Color", "Black")):
        focus = s.expect_focus(s.keys("Tab"), f"Tab to the {name} box", "combo box", name)
        if focus.text != entry:
            raise Failure(f"the {name} box says {focus.text!r}, expected {entry!r}")
    s.expect_focus(s.keys("Escape"), "the chooser cancelled", "push button", "Main Font")
    s.close_options()


def guide_is_reached_by_tab(s):
    heard = s.opened(lambda: s.choose("a", "a"), "About")
    s.expect_focus(heard, "the about box opened", "push button", "OK")
    guide = s.expect_focus(s.keys("Tab"), "Tab to the guide", "text", "User guide")
    if not guide.text or not guide.text.startswith("Introduction\n") or "The Verse File" not in guide.text:
        raise Failure(f"the guide's text for the reader is {guide.text and guide.text[:60]!r}...")
    carets = [h.value for h in s.keys("Down") if h.kind == "object:text-caret-moved"]
    second_line = guide.text.index("\n") + 1
    if carets[-1:] != [second_line]:
        raise Failure(f"Down in the guide moved the caret to {carets}, expected the second line at {second_line}")
    s.expect_focus(s.keys("shift+Tab"), "Shift+Tab back", "push button", "OK")
    s.keys("Tab")
    s.run("xdotool", "key", "Escape")
    wait_for("Esc in the guide to close the box", lambda: not s.window("About"))
    heard = s.opened(lambda: s.choose("a", "a"), "About")
    s.expect_focus(heard, "the about box reopened", "push button", "OK")
    s.run("xdotool", "key", "Return")
    wait_for("Enter on OK to close the box", lambda: not s.window("About"))


EVENT_ROWS = [
    ("the year field announces each step", year_field_announces_each_step),
    ("the day grid ends on the chosen day's date and verse", grid_ends_on_the_chosen_day),
    ("Alt+T on the month tabs ends on today's cell", today_from_the_month_tabs_ends_on_todays_cell),
    ("the font buttons say their fonts, and the new one", font_buttons_say_their_fonts),
    ("the font chooser's boxes say their entries", chooser_boxes_say_their_entries),
    ("Tab reaches the user guide, read line by line", guide_is_reached_by_tab),
]


# Orca itself -------------------------------------------------------------------------------------

SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogLevel 2
"""
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")


def other_orcas():
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                          text=True).stdout.split()


class Orca:
    """Orca reading the desktop, with its debug log; speech-dispatcher speaks through espeak-ng to
    ALSA's null device. Both keep their files in a home of their own."""

    def __init__(self, desktop, root):
        # Short names: the socket's path must fit a socket address (107 bytes), and the test run's
        # own temporary folder already takes a part of it.
        home = os.path.join(root, "h")
        config, runtime = os.path.join(home, "c"), os.path.join(home, "r")
        os.makedirs(os.path.join(config, "speech-dispatcher"), mode=0o700)
        os.makedirs(os.path.join(runtime, "speech-dispatcher"), mode=0o700)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        self.log = os.path.join(root, "orca.log")
        env = desktop.env(HOME=home, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
                          XDG_DATA_HOME=os.path.join(home, "data"), GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
        socket = os.path.join(runtime, "speech-dispatcher", "speechd.sock")
        if len(os.fsencode(socket)) > 107:
            raise Failure(f"the folder {root} is too deep for speech-dispatcher's socket")
        # In the foreground, so that it ends with this script; Orca finds it at its usual socket.
        self.speech = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method", "unix_socket",
             "--socket-path", socket, "--config-dir", os.path.join(config, "speech-dispatcher")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.orca = None
        try:
            wait_for("speech-dispatcher to listen", lambda: os.path.exists(socket), timeout=20)
            import pyatspi
            from gi.repository import GLib

            desktop_node = pyatspi.Registry.getDesktop(0)
            context = GLib.MainContext.default()

            def listed():
                # The desktop's list of programs follows the registry's events, which come in here.
                while context.iteration(False):
                    pass
                return any(app and app.name == "orca" for app in desktop_node)

            # Orca runs once a user on the whole machine: one of another test run of this user ends
            # a new one at once, which then starts again once that one has ended.
            for attempt in range(5):
                self.orca = subprocess.Popen(["orca", "--debug-file", self.log], env=env,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_for("Orca on the accessibility bus", lambda: self.orca.poll() is not None or listed(),
                         timeout=60)
                if self.orca.poll() is None:
                    break
                wait_for("the user's other Orca to end", lambda: not other_orcas(), timeout=300)
            else:
                raise Failure("Orca kept ending at its start")
            time.sleep(2)   # its listeners registered
        except Failure:
            self.close()
            raise

    def finish(self):
        """Ends Orca and gives the lines it spoke, its own farewell left out: its log is written
        through a buffer that only its end empties for certain."""
        stop(self.orca)
        self.orca = None
        with open(self.log, errors="replace") as log:
            spoken = SPOKEN.findall(log.read())
        return spoken[:-1] if spoken and spoken[-1] == "Screen reader off." else spoken

    def close(self):
        if self.orca:
            stop(self.orca)
        stop(self.speech)


class OrcaSession(ReaderSession):
    def __init__(self, desktop, listener, program, folders, orca):
        self.orca = orca
        super().__init__(desktop, listener, program, folders)

    def run(self, *command):
        """As X11Session's, but a chord of Alt and one key goes with Alt held a moment: Orca takes in
        each key before the program gets it, and a chord pressed at once reaches the program as Alt
        alone."""
        words = [str(word) for word in command]
        if len(words) == 3 and words[:2] == ["xdotool", "key"] and words[2].startswith("alt+"):
            super().run("xdotool", "keydown", "alt")
            time.sleep(0.3)
            super().run("xdotool", "key", words[2][len("alt+"):])
            time.sleep(0.3)
            return super().run("xdotool", "keyup", "alt")
        return super().run(*command)

    def press(self, key):
        """A key, and time for Orca to speak what follows it."""
        self.keys(key)
        time.sleep(1.5)


def in_order(spoken, expected):
    """Whether the expected lines were spoken in this order, others between them allowed."""
    rest = iter(spoken)
    return all(line in rest for line in expected)


def open_calendar_with_orca(s):
    try:
        s.opened(lambda: s.choose("v", "c"), "Calendar")
    except Failure as failure:
        raise Failure(f"{failure}; Orca said {s.orca.finish()}")
    time.sleep(1.5)


def expect_spoken(s, expected):
    spoken = s.orca.finish()
    if not in_order(spoken, expected) or spoken[-1] != expected[-1]:
        raise Failure(f"Orca said {spoken}, expected {expected} in this order, the last last")


def orca_says_the_year_and_the_date(s):
    today = datetime.date.today()
    open_calendar_with_orca(s)
    year = min(max(today.year, 1800), 3000)
    for key in ("Tab", "Up", "Up", "Tab"):
        s.press(key)
    date = shown_date(year + 2, today.month, today.day)
    expect_spoken(s, [f"Year {year} spin button.", str(year + 1), str(year + 2), day_said(date) + "."])
    s.close_calendar()


def orca_says_the_chosen_days_verse(s):
    today = datetime.date.today()
    open_calendar_with_orca(s)
    for key in ("Tab", "Tab"):
        s.press(key)
    other = today + datetime.timedelta(days=-1 if today.day > 1 else 1)
    s.press("Left" if today.day > 1 else "Right")
    expect_spoken(s, [day_said(today) + ".", str(other.day) + ".", day_said(other) + "."])
    s.close_calendar()


def orca_hears_of_today_and_its_date_from_the_month_tabs(s):
    today = datetime.date.today()
    open_calendar_with_orca(s)
    # Another month, from the tabs, which keep the focus.
    s.press("Left" if today.month > 1 else "Right")
    s.listener.after(lambda: s.run("xdotool", "key", "alt+t"))
    time.sleep(1.5)
    other = today.replace(day=1) + datetime.timedelta(days=-1 if today.month > 1 else 31)
    expect_spoken(s, ["Calendar dialog Alt+T shows today's date and verse.", f"{today:%b} page tab.",
                      f"{other:%b} page tab.", day_said(today) + "."])
    s.close_calendar()


ORCA_ROWS = [
    ("Orca says the year at each step and the date when the grid takes the focus", orca_says_the_year_and_the_date),
    ("Orca says the chosen day's verse inside the calendar", orca_says_the_chosen_days_verse),
    ("Orca hears of Today when the calendar opens, and its date after Alt+T on the month tabs",
     orca_hears_of_today_and_its_date_from_the_month_tabs),
]


def run_rows(rows, desktop, program, root, orca=False):
    """Each row on a program of its own and, for Orca, an Orca of its own: Orca's words are read
    from its log, which only its end writes out."""
    listener = Listener()
    failures = []
    for name, row in rows:
        folders = Folders(root, name)
        write_verses(folders)
        session = reader = None
        try:
            if orca:
                # A short folder: speech-dispatcher's socket path has a length limit.
                reader = Orca(desktop, tempfile.mkdtemp(prefix="orca-", dir=root))
                session = OrcaSession(desktop, listener, program, folders, reader)
            else:
                session = ReaderSession(desktop, listener, program, folders)
            row(session)
            session.exit()
        except Failure as failure:
            print(f"FAIL {name}: {failure}")
            failures.append(name)
            continue
        finally:
            if session:
                session.close()
            if reader:
                reader.close()
        print(f"ok   {name}")
    print(f"{len(rows) - len(failures)} passed, {len(failures)} failed")
    return failures


def on_reader_desktop(name, work):
    """work(desktop, root) on a reader desktop, in a temporary folder for its files: the exit
    status of the failures it gives."""
    with tempfile.TemporaryDirectory(prefix=f"quillday-{name}-") as root:
        desktop = None
        try:
            desktop = ReaderDesktop(root)
            failures = work(desktop, root)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
        finally:
            if desktop:
                desktop.close()
    return 1 if failures else 0


def main(argv):
    if len(argv) < 3 or argv[1] not in ("events", "orca"):
        print(__doc__)
        return 2
    mode, program = argv[1], os.path.abspath(argv[2])
    absent = missing(mode)
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(absent)}")
        return SKIPPED
    if mode == "events":
        return on_reader_desktop("reader", lambda desktop, root: run_rows(EVENT_ROWS, desktop, program, root))
    return on_reader_desktop("reader", lambda desktop, root: run_rows(ORCA_ROWS, desktop, program, root, orca=True))



if __name__ == "__main__":
    # A test runner's stop ends the servers and programs this script started, too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
