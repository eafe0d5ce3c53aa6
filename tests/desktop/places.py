#!/usr/bin/python3
"""Windows keep their place on real desktops.

Usage: places.py x11|x11-managers|wayland PROGRAM [--shots FOLDER]

x11: the program under a real window manager (openbox on Xvfb), driven by keys and clicks as a
user would: start/exit round trips of the main window and the calendar, normal, maximized, and
maximized then reopened then restored; moved and resized by the frame, the status bar's size grip,
the window manager's keys and wmctrl; each checking the windows' outer bounds (xwininfo plus
_NET_FRAME_EXTENTS) and the profile saved on exit.

x11-managers: a few of those rows (the size grip, wmctrl's place and maximize) under each of the
window managers of GNOME, KDE and Xfce that is installed: mutter --x11, kwin_x11 (with its Breeze
decoration, without which it frames nothing) and xfwm4 on Xvfb, each checked to draw a frame.

wayland: the program on a headless Wayland compositor (weston), which neither places a program's
windows nor tells it where they are. A screenshot shows the window and its size; the Exit
command, given through the accessibility bus since the compositor has no keyboard, saves the
profile, whose position must stay as it was. Then, where it is installed, on headless mutter
(GNOME's compositor), where the window must show without a warning from mutter about its first
frame, and keep its size.

Exits 77 (skipped) when the packages it needs are missing. --shots keeps the screenshots of each
check in FOLDER.
"""

import configparser
import glob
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

SKIPPED = 77


class Failure(Exception):
    pass


@dataclass(frozen=True)
class Bounds:
    left: int
    top: int
    width: int
    height: int

    def __str__(self):
        return f"({self.left},{self.top},{self.width},{self.height})"


def wait_for(what, probe, timeout=10.0):
    """Polls probe until it gives a true value, and returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def base_environment(**extra):
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **extra}


class Folders:
    """A private home for one run of the program: its profile, verse and runtime folders."""

    def __init__(self, root, name):
        self.top = os.path.join(root, re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-"))
        self.config = os.path.join(self.top, "config")
        self.data = os.path.join(self.top, "data")
        self.runtime = os.path.join(self.top, "runtime")
        for folder in (self.config, self.data, self.runtime):
            os.makedirs(folder, mode=0o700)
        self.profile = os.path.join(self.config, "Quillday97.ini")

    def environment(self, **extra):
        """The program's environment; a compositor's runtime folder takes the place of this one."""
        own = {"HOME": self.top, "LANG": "C.UTF-8", "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self.data,
               "XDG_RUNTIME_DIR": self.runtime}
        return base_environment(**{**own, **extra})


class Program:
    """One run of the program, ended by its own Exit command; what it prints goes to a file."""

    def __init__(self, program, folders, env):
        self.output = os.path.join(folders.top, "output.txt")
        with open(self.output, "wb") as output:
            self.process = subprocess.Popen([program], env=env, stdout=output, stderr=subprocess.STDOUT)

    def ended(self):
        try:
            code = self.process.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure("Exit did not end the program")
        if code != 0:
            with open(self.output, errors="replace") as output:
                raise Failure(f"the program ended with {code}: {output.read()}")

    def close(self):
        stop(self.process)


# The geometry keys of a profile section, in the order the rows give them.
GEOMETRY = ("Left", "Top", "Width", "Height", "Maximized")


def normal(left, top, width, height):
    return (left, top, width, height, 0)


def maximized(left, top, width, height):
    return (left, top, width, height, 1)


def profile_text(sections):
    return "".join(
        f"[{name}]\n" + "".join(f"{key}={value}\n" for key, value in keys.items()) for name, keys in sections.items()
    )


def saved_geometry(path, section):
    profile = configparser.ConfigParser(interpolation=None, strict=False)
    profile.read(path, encoding="latin-1")
    values = [profile.get(section, key, fallback=None) for key in GEOMETRY]
    return tuple(int(v) if v is not None else None for v in values)


@dataclass
class Row:
    name: str
    # Left, Top, Width, Height and Maximized of the main window and the calendar: the profile
    # the program starts with, and what it holds after the exit.
    main: tuple
    calendar: tuple
    steps: list
    saved_main: tuple
    saved_calendar: tuple
    frameless: bool = False
    main_color: int = 0xFFFFFF

    def profile(self):
        return profile_text(
            {
                "Properties": {**dict(zip(GEOMETRY, self.main)), "MainColor": self.main_color, "SaveOnExit": 1},
                "Calendar": dict(zip(GEOMETRY, self.calendar)),
            }
        )


def run_rows(rows, start, root):
    """Runs each row in a fresh program: its steps, the exit, and the check of what was saved."""
    failures = []
    for row in rows:
        folders = Folders(root, row.name)
        with open(folders.profile, "w") as f:
            f.write(row.profile())
        session = None
        try:
            session = start(row, folders)
            for step in row.steps:
                step(session)
            session.exit()
            for section, expected in (("Properties", row.saved_main), ("Calendar", row.saved_calendar)):
                got = saved_geometry(folders.profile, section)
                if got != expected:
                    raise Failure(f"[{section}] saved {dict(zip(GEOMETRY, got))}, expected {dict(zip(GEOMETRY, expected))}")
        except Failure as failure:
            print(f"FAIL {row.name}: {failure}")
            failures.append(row.name)
            continue
        finally:
            if session:
                session.close()
        print(f"ok   {row.name}")
    print(f"{len(rows) - len(failures)} passed, {len(failures)} failed")
    return failures


# X11 under openbox ---------------------------------------------------------------------------

X11_PACKAGES = {"Xvfb": "xvfb", "openbox": "openbox", "xwininfo": "x11-utils", "xprop": "x11-utils", "xdotool": "xdotool",
                "wmctrl": "wmctrl"}
SCREEN = (1280, 800)

# Openbox with every window undecorated and a theme without borders: frames of no size at all.
NO_FRAMES = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Frameless</name></theme>
  <applications><application class="*"><decor>no</decor></application></applications>
</openbox_config>
"""
THEME = "/usr/share/themes/Clearlooks/openbox-3/themerc"

# The window managers of GNOME, KDE and Xfce as Debian ships them, which run on Xvfb too; mutter
# and kwin need a session bus.
MANAGERS = {
    "xfwm4": ["xfwm4", "--compositor=off"],
    "mutter": ["mutter", "--x11", "--replace"],
    "kwin_x11": ["kwin_x11", "--replace"],
}
MANAGER_PACKAGES = {"xfwm4": "xfwm4", "mutter": "mutter", "kwin_x11": "kwin-x11 kwin-style-breeze"}
# kwin draws its frames through a decoration plugin, Breeze by default; without it no frame at all.
KWIN_DECORATION = "/usr/lib/*/qt5/plugins/org.kde.kdecoration2/breezedecoration.so"


def manager_installed(manager):
    return shutil.which(manager) and (manager != "kwin_x11" or glob.glob(KWIN_DECORATION))


class Desktop:
    """Xvfb with a window manager (openbox unless another is named; None for none, where a session
    manager starts its own), on a display number of the server's own choosing."""

    def __init__(self, root, frameless=False, manager="openbox"):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,),
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            number = answer.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        self.bus = None
        if manager is None:
            return
        command, env = ["openbox"], self.env()
        if manager != "openbox":
            home = os.path.join(root, f"{manager}-{number}")
            os.makedirs(home, mode=0o700)
            try:
                self.bus = SessionBus(base_environment(HOME=home))
            except Failure:
                self.close()
                raise
            command = MANAGERS[manager]
            env.update(HOME=home, XDG_RUNTIME_DIR=home, DBUS_SESSION_BUS_ADDRESS=self.bus.address)
        if frameless:
            themes = os.path.join(root, f"openbox-{number}")
            os.makedirs(os.path.join(themes, "themes/Frameless/openbox-3"))
            with open(THEME) as theme, open(os.path.join(themes, "themes/Frameless/openbox-3/themerc"), "w") as f:
                f.write(theme.read() + "\nborder.width: 0\n")
            with open(os.path.join(themes, "rc.xml"), "w") as f:
                f.write(NO_FRAMES)
            command += ["--config-file", os.path.join(themes, "rc.xml")]
            env["XDG_DATA_HOME"] = themes
        self.manager = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(f"{manager} to manage the screen",
                     lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), timeout=30)
        except Failure:
            self.close()
            raise

    def env(self, **extra):
        return base_environment(DISPLAY=self.display, **extra)

    def run(self, *command):
        return subprocess.run(command, env=self.env(), capture_output=True, text=True).stdout

    def close(self):
        if hasattr(self, "manager"):
            stop(self.manager)
        if self.bus:
            self.bus.close()
        stop(self.xvfb)


class X11Session:
    """The program on the desktop, and what a user does to its windows there."""

    def __init__(self, desktop, program, folders, shots, **env):
        self.desktop = desktop
        self.program = Program(program, folders, folders.environment(**desktop.env(QT_QPA_PLATFORM="xcb", **env)))
        self.shots = shots and os.path.join(shots, os.path.basename(folders.top))
        self.checks = 0
        try:
            self.main = wait_for("the main window", lambda: self.window("Quillday97"))
        except Failure:
            self.close()
            raise

    def run(self, *command):
        return self.desktop.run(*(str(part) for part in command))

    def window(self, title):
        pid = self.program.process.pid
        found = self.run("xdotool", "search", "--onlyvisible", "--all", "--pid", pid, "--name", f"^{title}$").split()
        return found[0] if found else None

    def calendar(self):
        return self.window("Calendar")

    def visible_windows(self):
        return set(self.run("xdotool", "search", "--onlyvisible", "--pid", self.program.process.pid).split())

    def client(self, window):
        """The place and size of the window's client area on the screen."""
        info = self.run("xwininfo", "-id", window)
        number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return Bounds(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                      number("Height"))

    def extents(self, window):
        """How far the window manager's frame reaches out on the left, right, top and bottom."""
        extents = re.findall(r"\d+", self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")[2])
        return tuple(int(e) for e in extents) if len(extents) == 4 else (0, 0, 0, 0)

    def outer(self, window):
        """The outer bounds the window manager gives the window, its client's place and size plus its
        frame, and the height of the frame's top."""
        client = self.client(window)
        left, right, top, bottom = self.extents(window)
        bounds = Bounds(client.left - left, client.top - top, client.width + left + right,
                        client.height + top + bottom)
        return bounds, top

    def maximized(self, window):
        state = self.run("xprop", "-id", window, "_NET_WM_STATE")
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def resting(self, window):
        """The window's outer bounds once they have not changed for a second."""
        last, since = None, time.monotonic()
        deadline = since + 15
        while time.monotonic() < deadline:
            now = self.outer(window)[0]
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= 1.0:
                return now
            time.sleep(0.05)
        raise Failure(f"the window kept moving, last at {last}")

    def snap(self):
        self.checks += 1
        if self.shots and shutil.which("import"):
            self.run("import", "-window", "root", f"{self.shots}-{self.checks}.png")

    def expect_at(self, window, name, bounds):
        got = self.resting(window)
        self.snap()
        if self.maximized(window):
            raise Failure(f"{name} is maximized, expected normal at {bounds}")
        if got != bounds:
            raise Failure(f"{name} is at {got}, expected {bounds}")

    def expect_maximized(self, window, name):
        got = self.resting(window)
        self.snap()
        if not self.maximized(window) or got != Bounds(0, 0, *SCREEN):
            raise Failure(f"{name} is at {got}, maximized {self.maximized(window)}; expected maximized over the screen")

    def activate(self, window):
        self.run("xdotool", "windowactivate", "--sync", window)
        wait_for("the window to take the focus", lambda: self.run("xdotool", "getactivewindow").strip() == window)

    def choose(self, menu_key, item_key):
        """Opens a menu of the main window with Alt and its letter, then picks an item by its letter."""
        self.activate(self.main)
        before = self.visible_windows()
        for attempt in range(3):
            # A key pressed while the window manager hands the focus over may go nowhere.
            self.run("xdotool", "key", "alt+" + menu_key)
            try:
                wait_for("the menu to open", lambda: self.visible_windows() - before, timeout=3)
                break
            except Failure:
                if attempt == 2:
                    raise
        self.run("xdotool", "key", item_key)

    def open_calendar(self):
        self.choose("v", "c")
        return wait_for("the calendar to open", self.calendar)

    def close_calendar(self):
        # Alt+F4 closes the window that has the focus: the main window's close would end the program.
        self.activate(self.calendar())
        self.run("xdotool", "key", "alt+F4")
        wait_for("the calendar to close", lambda: not self.calendar())

    def toggle_maximized(self, window):
        """A double click on the title bar, which openbox takes for maximize or restore."""
        was = self.maximized(window)
        bounds, title = self.outer(window)
        self.run("xdotool", "mousemove", bounds.left + bounds.width // 2, bounds.top + title // 2,
                 "click", "--repeat", 2, "--delay", 120, 1)
        wait_for("the window manager to maximize or restore", lambda: self.maximized(window) != was)

    def minimize_and_restore(self, window):
        """Minimized as the window manager's iconify does it, then brought back by activating it."""
        hidden = lambda: "_NET_WM_STATE_HIDDEN" in self.run("xprop", "-id", window, "_NET_WM_STATE")
        self.run("xdotool", "windowminimize", "--sync", window)
        wait_for("the window manager to minimize the window", hidden)
        self.run("xdotool", "windowactivate", "--sync", window)
        wait_for("the window manager to restore the window", lambda: not hidden())

    def drag(self, start, dx, dy, button, modifier=None):
        x, y = start
        if modifier:
            self.run("xdotool", "keydown", modifier)
        self.run("xdotool", "mousemove", x, y, "mousedown", button)
        for i in range(1, 5):
            time.sleep(0.05)
            self.run("xdotool", "mousemove", x + dx * i // 4, y + dy * i // 4)
        self.run("xdotool", "mouseup", button)
        if modifier:
            self.run("xdotool", "keyup", modifier)

    def move_by_title(self, window, dx, dy):
        bounds, title = self.outer(window)
        self.drag((bounds.left + bounds.width // 3, bounds.top + title // 2), dx, dy, 1)
        self.resting(window)

    def resize_by_corner(self, window, dx, dy):
        """Openbox's Alt and right button drag near the bottom right corner, which that corner follows."""
        bounds, _ = self.outer(window)
        self.drag((bounds.left + bounds.width - 12, bounds.top + bounds.height - 12), dx, dy, 3, "alt")
        self.resting(window)

    def resize_by_grip(self, window, dx, dy):
        """A drag of the size grip at the bottom right corner of the status bar: Qt, not the window
        manager, resizes the window."""
        client = self.client(window)
        self.drag((client.left + client.width - 3, client.top + client.height - 3), dx, dy, 1)
        self.resting(window)

    def by_keys(self, window, item, keys):
        """Openbox's window menu (Alt+Space), its Move or Resize item by its letter, then the arrow
        keys and Return. Each arrow moves 8 pixels; the first arrow of a resize only picks the edge
        that the others move."""
        on_screen = lambda: set(self.run("xdotool", "search", "--onlyvisible", "--maxdepth", 1, "--name", "").split())
        self.activate(window)
        before = on_screen()
        self.run("xdotool", "key", "alt+space")
        wait_for("the window menu", lambda: on_screen() - before, timeout=3)
        self.run("xdotool", "key", {"move": "m", "resize": "z"}[item])
        time.sleep(0.3)
        self.run("xdotool", "key", "--delay", 100, *keys, "Return")
        self.resting(window)

    def close_by_wmctrl(self, window):
        """The close a pager asks of the window manager (kwin_x11 alone on a screen has no Alt+F4)."""
        self.run("wmctrl", "-i", "-c", window)
        wait_for("the window to close", lambda: window not in self.visible_windows())

    def toggle_by_wmctrl(self, window):
        """Maximize or restore as a pager or a script asks the window manager for it."""
        was = self.maximized(window)
        self.run("wmctrl", "-i", "-r", window, "-b", "toggle,maximized_vert,maximized_horz")
        wait_for("the window manager to maximize or restore", lambda: self.maximized(window) != was)

    def place_by_wmctrl(self, window, bounds):
        """What a pager or a user's script does: wmctrl asks the window manager for outer bounds (the
        frame's top left corner, gravity 1, and the client's size)."""
        left, right, top, bottom = self.extents(window)
        self.run("wmctrl", "-i", "-r", window, "-e",
                 f"1,{bounds.left},{bounds.top},{bounds.width - left - right},{bounds.height - top - bottom}")
        self.resting(window)

    def exit(self):
        self.choose("f", "x")
        self.program.ended()

    def close(self):
        self.program.close()


# What a user does in a row and what it sees, one step at a time.
def main_at(*bounds):
    return lambda s: s.expect_at(s.main, "the main window", Bounds(*bounds))


def main_without_frame(s):
    extents = s.run("xprop", "-id", s.main, "_NET_FRAME_EXTENTS").partition("=")[2]
    if re.findall(r"\d+", extents) != ["0"] * 4:
        raise Failure(f"the main window has the frame extents {extents.strip()}, expected none")


def main_framed(s):
    """The window manager really frames the window: a title bar at least (kwin without its
    decoration plugin frames nothing)."""
    left, right, top, bottom = s.extents(s.main)
    if top <= 0:
        raise Failure(f"the main window has the frame extents {(left, right, top, bottom)}, expected a title bar")


def main_maximized(s):
    s.expect_maximized(s.main, "the main window")


def calendar_opens_at(*bounds):
    return lambda s: s.expect_at(s.open_calendar(), "the calendar", Bounds(*bounds))


def calendar_opens_maximized(s):
    s.expect_maximized(s.open_calendar(), "the calendar")


def calendar_at(*bounds):
    return lambda s: s.expect_at(s.calendar(), "the calendar", Bounds(*bounds))


def close_calendar(s):
    s.close_calendar()


def toggle_calendar(s):
    s.toggle_maximized(s.calendar())


def toggle_main(s):
    s.toggle_maximized(s.main)


def minimize_and_restore_main(s):
    s.minimize_and_restore(s.main)


def move_calendar(dx, dy):
    return lambda s: s.move_by_title(s.calendar(), dx, dy)


def resize_calendar(dx, dy):
    return lambda s: s.resize_by_corner(s.calendar(), dx, dy)


def resize_main_by_grip(dx, dy):
    return lambda s: s.resize_by_grip(s.main, dx, dy)


def by_keys(item, *keys):
    return lambda s: s.by_keys(s.main, item, keys)


def main_by_wmctrl(*bounds):
    return lambda s: s.place_by_wmctrl(s.main, Bounds(*bounds))


def calendar_by_wmctrl(*bounds):
    return lambda s: s.place_by_wmctrl(s.calendar(), Bounds(*bounds))


def move_main(dx, dy):
    return lambda s: s.move_by_title(s.main, dx, dy)


def resize_main(dx, dy):
    return lambda s: s.resize_by_corner(s.main, dx, dy)


MAIN = (300, 200, 640, 260)
CALENDAR = (300, 200, 450, 300)

X11_ROWS = [
    Row("main window normal", normal(*MAIN), normal(*CALENDAR), [main_at(*MAIN)], normal(*MAIN), normal(*CALENDAR)),
    Row("main window maximized", maximized(*MAIN), normal(*CALENDAR), [main_maximized], maximized(*MAIN),
        normal(*CALENDAR)),
    Row("main window maximized, then restored", maximized(*MAIN), normal(*CALENDAR),
        [main_maximized, toggle_main, main_at(*MAIN)], normal(*MAIN), normal(*CALENDAR)),
    Row("main window moved and resized by its user", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), move_main(50, 40), resize_main(40, 30), main_at(350, 240, 680, 290)],
        normal(350, 240, 680, 290), normal(*CALENDAR)),
    Row("main window resized by its size grip", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), resize_main_by_grip(40, 30), main_at(300, 200, 680, 290)], normal(300, 200, 680, 290),
        normal(*CALENDAR)),
    Row("main window moved and resized by the window manager's keys", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), by_keys("move", *["Right"] * 5, *["Down"] * 3), main_at(340, 224, 640, 260),
         by_keys("resize", *["Right"] * 5, *["Down"] * 3), main_at(340, 224, 672, 276)],
        normal(340, 224, 672, 276), normal(*CALENDAR)),
    Row("main window and calendar placed by wmctrl", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), main_by_wmctrl(100, 120, 700, 320), main_at(100, 120, 700, 320),
         calendar_opens_at(*CALENDAR), calendar_by_wmctrl(420, 300, 500, 340), calendar_at(420, 300, 500, 340),
         close_calendar, calendar_opens_at(420, 300, 500, 340), close_calendar],
        normal(100, 120, 700, 320), normal(420, 300, 500, 340)),
    Row("main window minimized, then restored", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), minimize_and_restore_main, main_at(*MAIN)], normal(*MAIN), normal(*CALENDAR)),
    Row("calendar normal, closed and reopened", normal(*MAIN), normal(*CALENDAR),
        [calendar_opens_at(*CALENDAR), close_calendar, calendar_opens_at(*CALENDAR), close_calendar],
        normal(*MAIN), normal(*CALENDAR)),
    Row("calendar maximized", normal(*MAIN), maximized(*CALENDAR), [calendar_opens_maximized, close_calendar],
        normal(*MAIN), maximized(*CALENDAR)),
    Row("calendar maximized, restored at its first opening", normal(*MAIN), maximized(*CALENDAR),
        [calendar_opens_maximized, toggle_calendar, calendar_at(*CALENDAR), close_calendar],
        normal(*MAIN), normal(*CALENDAR)),
    Row("calendar maximized, reopened, then restored", normal(*MAIN), maximized(*CALENDAR),
        [calendar_opens_maximized, close_calendar, calendar_opens_maximized, toggle_calendar, calendar_at(*CALENDAR),
         close_calendar, calendar_opens_at(*CALENDAR), close_calendar],
        normal(*MAIN), normal(*CALENDAR)),
    Row("calendar maximized and restored with the main window maximized", maximized(*MAIN), maximized(*CALENDAR),
        [main_maximized, calendar_opens_maximized, toggle_calendar, calendar_at(*CALENDAR), close_calendar,
         calendar_opens_at(*CALENDAR), close_calendar],
        maximized(*MAIN), normal(*CALENDAR)),
    Row("calendar moved and resized, maximized, reopened, then restored", normal(*MAIN), normal(*CALENDAR),
        [calendar_opens_at(*CALENDAR), move_calendar(50, 40), resize_calendar(40, 30), calendar_at(350, 240, 490, 330),
         toggle_calendar, close_calendar, calendar_opens_maximized, toggle_calendar, calendar_at(350, 240, 490, 330),
         close_calendar],
        normal(*MAIN), normal(350, 240, 490, 330)),
    Row("without frames: the main window and the calendar, reopened", normal(*MAIN), normal(*CALENDAR),
        [main_without_frame, main_at(*MAIN), calendar_opens_at(*CALENDAR), close_calendar, calendar_opens_at(*CALENDAR),
         close_calendar],
        normal(*MAIN), normal(*CALENDAR), frameless=True),
]


def toggle_main_by_wmctrl(s):
    s.toggle_by_wmctrl(s.main)


def close_calendar_by_wmctrl(s):
    s.close_by_wmctrl(s.calendar())


# What every window manager must keep: the user's sizes and places, by the size grip and by the
# window manager itself, and the normal bounds across a maximize.
MANAGER_ROWS = [
    Row("main window normal, calendar opened", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), main_framed, calendar_opens_at(*CALENDAR), close_calendar_by_wmctrl], normal(*MAIN),
        normal(*CALENDAR)),
    Row("main window resized by its size grip", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), resize_main_by_grip(40, 30), main_at(300, 200, 680, 290)], normal(300, 200, 680, 290),
        normal(*CALENDAR)),
    Row("main window placed by wmctrl", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), main_by_wmctrl(100, 120, 700, 320), main_at(100, 120, 700, 320)],
        normal(100, 120, 700, 320), normal(*CALENDAR)),
    Row("main window maximized and restored by wmctrl", normal(*MAIN), normal(*CALENDAR),
        [main_at(*MAIN), toggle_main_by_wmctrl, main_maximized, toggle_main_by_wmctrl, main_at(*MAIN)],
        normal(*MAIN), normal(*CALENDAR)),
]


def run_x11(program, root, shots):
    desktops = {}

    def start(row, folders):
        if row.frameless not in desktops:
            desktops[row.frameless] = Desktop(root, frameless=row.frameless)
        return X11Session(desktops[row.frameless], program, folders, shots)

    try:
        return run_rows(X11_ROWS, start, root)
    finally:
        for desktop in desktops.values():
            desktop.close()


def run_x11_managers(program, root, shots):
    """The manager rows under each of GNOME's, KDE's and Xfce's window managers that is installed."""
    failures = []
    absent = [package for manager, package in MANAGER_PACKAGES.items() if not manager_installed(manager)]
    if absent:
        print(f"skipped: the window managers of the Debian packages {' '.join(absent)}, not installed")
    for manager in (m for m in MANAGERS if manager_installed(m)):
        print(f"under {manager}:")
        desktop = Desktop(root, manager=manager)
        try:
            failures += run_rows(MANAGER_ROWS, lambda row, folders: X11Session(desktop, program, folders, shots),
                                 os.path.join(root, manager))
        finally:
            desktop.close()
    return failures


# Wayland on headless weston ------------------------------------------------------------------

WAYLAND_PACKAGES = {"weston": "weston", "weston-screenshooter": "weston", "dbus-daemon": "dbus-daemon"}
WAYLAND_SCREEN = (1024, 768)
BACKGROUND = (0x20, 0x30, 0x40)
# The display's colour in these rows, 0x00FF00FF as the profile holds it, tells the program's
# window in a screenshot.
MAGENTA = (255, 0, 255)


def wayland_missing():
    absent = [package for command, package in WAYLAND_PACKAGES.items() if not shutil.which(command)]
    libraries = [os.path.join("/usr/lib", d) for d in os.listdir("/usr/lib") if d.endswith("-linux-gnu")]
    if not any(os.path.exists(os.path.join(d, "qt6/plugins/platforms/libqwayland-generic.so")) for d in libraries):
        absent.append("qt6-wayland")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        absent.append("at-spi2-core")
    if not importlib.util.find_spec("gi"):
        absent.append("python3-gi")
    elif not any(os.path.exists(os.path.join(d, "girepository-1.0/Atspi-2.0.typelib")) for d in libraries):
        absent.append("gir1.2-atspi-2.0")
    if not importlib.util.find_spec("PIL"):
        absent.append("python3-pil")
    return absent


class SessionBus:
    """A session bus of its own, and on it the accessibility bus that the programs and this script
    share."""

    def __init__(self, env):
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.close()
            raise Failure("the session bus did not start")
        # The accessibility library reads the bus's address from the environment when it loads.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address

    def close(self):
        stop(self.process)


def program_on_bus(name="quillday97"):
    """The program's root in the accessibility tree, once it is there."""
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    desktop = Atspi.get_desktop(0)
    apps = lambda: (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
    return wait_for("the program on the accessibility bus",
                    lambda: next((a for a in apps() if a and a.get_name() == name), None))


class Compositor:
    """Headless weston on a plain background without a panel, on the session bus whose
    accessibility bus the programs and this script share."""

    def __init__(self, root, bus):
        self.runtime = os.path.join(root, "weston-runtime")
        os.makedirs(self.runtime, mode=0o700)
        config = os.path.join(root, "weston.ini")
        with open(config, "w") as f:
            f.write("[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=none\n" % BACKGROUND)
        self.socket = "quillday-places"
        env = base_environment(XDG_RUNTIME_DIR=self.runtime, HOME=root)
        # --debug lets the screenshot client in.
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug", "--idle-time=0",
             f"--width={WAYLAND_SCREEN[0]}", f"--height={WAYLAND_SCREEN[1]}", f"--socket={self.socket}",
             f"--config={config}"],
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.bus_address = bus.address
        try:
            wait_for("weston to listen", lambda: os.path.exists(os.path.join(self.runtime, self.socket)))
        except Failure:
            self.close()
            raise

    def env(self, **extra):
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket, **extra}

    def screenshot(self, folder):
        for old in os.listdir(folder):
            if old.startswith("wayland-screenshot"):
                os.remove(os.path.join(folder, old))
        subprocess.run(["weston-screenshooter"], env=base_environment(**self.env()), cwd=folder, check=True,
                       capture_output=True)
        return next(os.path.join(folder, n) for n in os.listdir(folder) if n.startswith("wayland-screenshot"))

    def close(self):
        stop(self.weston)


def window_in(shot):
    """The box of all that differs from the background, and whether the display's colour is in it."""
    from PIL import Image, ImageChops

    image = Image.open(shot).convert("RGB")
    box = ImageChops.difference(image, Image.new("RGB", image.size, BACKGROUND)).getbbox()
    if not box:
        return None, False
    return Bounds(box[0], box[1], box[2] - box[0], box[3] - box[1]), MAGENTA in image.crop(box).getdata()


def accessible(node, role, name):
    if node.get_role_name() == role and node.get_name() == name:
        return node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        found = child and accessible(child, role, name)
        if found:
            return found
    return None


class WaylandSession:
    def __init__(self, compositor, program, folders, shots):
        self.compositor = compositor
        self.folders = folders
        self.shots = shots
        self.program = Program(program, folders, folders.environment(
            **compositor.env(QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                             DBUS_SESSION_BUS_ADDRESS=compositor.bus_address)))

    def expect_shown(self, size):
        """The window on screen at this outer size; None for maximized over the whole screen."""
        seen = [None]

        def shown():
            seen[0], coloured = window_in(self.compositor.screenshot(self.folders.top))
            if not coloured:
                return False
            if size is None:
                return seen[0] == Bounds(0, 0, *WAYLAND_SCREEN)
            return (seen[0].width, seen[0].height) == size

        try:
            wait_for("the window", shown, timeout=15)
        except Failure:
            raise Failure(f"the screen shows {seen[0]}, expected a window of {size or 'the whole screen'}")
        if self.shots:
            shutil.copy(self.compositor.screenshot(self.folders.top),
                        os.path.join(self.shots, os.path.basename(self.folders.top) + ".png"))

    def exit(self):
        item = accessible(program_on_bus(), "menu item", "Exit")
        if not item:
            raise Failure("the accessibility bus shows no Exit item")
        item.do_action(0)
        self.program.ended()

    def close(self):
        self.program.close()


def shown_at_size(width, height):
    return lambda s: s.expect_shown((width, height))


def shown_maximized(s):
    s.expect_shown(None)


WAYLAND_ROWS = [
    Row("normal on Wayland", normal(*MAIN), normal(*CALENDAR), [shown_at_size(*MAIN[2:])], normal(*MAIN),
        normal(*CALENDAR), main_color=0xFF00FF),
    Row("maximized on Wayland", maximized(*MAIN), normal(*CALENDAR), [shown_maximized], maximized(*MAIN),
        normal(*CALENDAR), main_color=0xFF00FF),
]


class MutterCompositor:
    """GNOME's compositor, headless on a virtual monitor. What it says goes to a file, where a
    warning about the program's surfaces shows."""

    WARNING = "Invalid window geometry"

    def __init__(self, root, bus):
        self.runtime = os.path.join(root, "mutter-runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.socket = "quillday-mutter"
        self.output = os.path.join(root, "mutter.txt")
        self.bus_address = bus.address
        with open(self.output, "wb") as output:
            self.mutter = subprocess.Popen(
                ["mutter", "--wayland", "--headless", "--no-x11", f"--wayland-display={self.socket}",
                 f"--virtual-monitor={WAYLAND_SCREEN[0]}x{WAYLAND_SCREEN[1]}"],
                env=base_environment(XDG_RUNTIME_DIR=self.runtime, HOME=root, DBUS_SESSION_BUS_ADDRESS=bus.address),
                stdout=output, stderr=subprocess.STDOUT)
        try:
            wait_for("mutter to listen", lambda: os.path.exists(os.path.join(self.runtime, self.socket)), timeout=30)
        except Failure:
            self.close()
            raise

    def env(self, **extra):
        # The program's side of the protocol, in its output: the sizes it gives its window.
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket, "WAYLAND_DEBUG": "client", **extra}

    def warnings(self):
        with open(self.output, errors="replace") as f:
            return [line for line in f if self.WARNING in line]

    def close(self):
        stop(self.mutter)


def shown_without_warning(s):
    """The window is up in one size from its first frame on, and mutter took that frame as it came:
    a surface whose size does not fit its window geometry draws a warning."""
    from gi.repository import Atspi

    frame = wait_for("the main window on the accessibility bus",
                     lambda: accessible(program_on_bus(), "frame", "Quillday97"))
    wait_for("the main window to show", lambda: frame.clear_cache() or frame.get_state_set().contains(
        Atspi.StateType.SHOWING))
    time.sleep(1)
    if s.compositor.warnings():
        raise Failure(f"mutter says: {''.join(s.compositor.warnings()).strip()}")
    with open(s.program.output, errors="replace") as f:
        sizes = list(dict.fromkeys(re.findall(r"set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", f.read())))
    if len(sizes) != 1:
        raise Failure(f"the window came in the sizes {sizes}, expected its first to be its last")


MUTTER_ROWS = [
    Row("normal on mutter", normal(*MAIN), normal(*CALENDAR), [shown_without_warning], normal(*MAIN),
        normal(*CALENDAR)),
    Row("maximized on mutter", maximized(*MAIN), normal(*CALENDAR), [shown_without_warning], maximized(*MAIN),
        normal(*CALENDAR)),
]


def run_wayland(program, root, shots):
    """The rows on weston, then on mutter when it is installed, with one session bus: the
    accessibility library of this script reads the bus's address once."""
    runtime = os.path.join(root, "bus-runtime")
    os.makedirs(runtime, mode=0o700)
    bus = SessionBus(base_environment(XDG_RUNTIME_DIR=runtime, HOME=root))
    failures = []
    try:
        for make, rows in ((Compositor, WAYLAND_ROWS), (MutterCompositor, MUTTER_ROWS)):
            if make is MutterCompositor and not shutil.which("mutter"):
                print("skipped: mutter on Wayland, the Debian package mutter is not installed")
                continue
            compositor = make(root, bus)
            try:
                failures += run_rows(rows, lambda row, folders: WaylandSession(compositor, program, folders, shots),
                                     root)
            finally:
                compositor.close()
    finally:
        bus.close()
    return failures


def main(argv):
    runs = {"x11": run_x11, "x11-managers": run_x11_managers, "wayland": run_wayland}
    if len(argv) < 3 or argv[1] not in runs:
        print(__doc__)
        return 2
    mode, program = argv[1], os.path.abspath(argv[2])
    shots = os.path.abspath(argv[argv.index("--shots") + 1]) if "--shots" in argv else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    if mode == "wayland":
        absent = wayland_missing()
    else:
        absent = [package for command, package in X11_PACKAGES.items() if not shutil.which(command)]
    if mode == "x11-managers" and not any(manager_installed(manager) for manager in MANAGERS):
        absent += MANAGER_PACKAGES.values()
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(sorted(set(absent)))}")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="quillday-places-") as root:
        try:
            failures = runs[mode](program, root, shots)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 1 if failures else 0


if __name__ == "__main__":
    # A test runner's stop ends the servers and programs this script started, too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
