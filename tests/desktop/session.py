#!/usr/bin/python3
"""A log-out and a log-in under a real session manager.

Usage: session.py PROGRAM

xfce4-session on Xvfb, with its own window manager (xfwm4), starts the program from its autostart
entry, and the program registers with it (XSMP). For each answer to the question about the
editor's unsaved text (Yes, No, Cancel): the main window is moved, text is typed into the editor
and xfce4-session-logout --logout logs out. The program asks once, in a box that shows; Cancel
keeps the session, the program and its text, and a second log-out answered Yes ends them. Then
the program ends by itself before the session manager does (not by libICE's error handler), the
settings with the moved window are saved, the verse file holds the text only after Yes, and the
saved session does not name the program. Each log-in, from the session saved at the log-out
before and the autostart entry, finds exactly one copy; so does a log-in from a saved session
that restores the program (as a session saved before it asked not to be restarted), which starts
it with -session beside the autostart's start: one of the two hands over to the other.

Every program the test starts, and those the session and its bus start for it, are ended by their
own process ids at the end, also when a check fails. Exits 77 (skipped) when the packages it needs
are missing.
"""

import configparser
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from places import SKIPPED, X11_PACKAGES, Bounds, Desktop, Failure, SessionBus, X11Session, base_environment, \
    stop, wait_for  # noqa: E402

PACKAGES = {**X11_PACKAGES, "xfce4-session": "xfce4-session", "xfce4-session-logout": "xfce4-session",
            "xfwm4": "xfwm4", "dbus-daemon": "dbus-daemon"}
VERSE = b"[0101]\r\nIn the beginning\r\n[end]\r\n"
TYPED = "unsaved words "
MOVED = Bounds(150, 130, 640, 260)
ICE_EXIT = "ICE default IO error handler"

# The session manager's own settings: a session of the window manager alone, saved at each
# log-out, without the agents and desktops it would start besides.
SESSION_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="general" type="empty">
    <property name="FailsafeSessionName" type="string" value="Failsafe"/>
    <property name="SaveOnExit" type="bool" value="true"/>
    <property name="AutoSave" type="bool" value="false"/>
    <property name="PromptOnLogout" type="bool" value="false"/>
    <property name="LockCommand" type="string" value=""/>
  </property>
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
    <property name="gpg-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
  </property>
  <property name="compat" type="empty">
    <property name="LaunchGNOME" type="bool" value="false"/>
    <property name="LaunchKDE" type="bool" value="false"/>
  </property>
  <property name="sessions" type="empty">
    <property name="Failsafe" type="empty">
      <property name="IsFailsafe" type="bool" value="true"/>
      <property name="Count" type="int" value="1"/>
      <property name="Client0_Command" type="array"><value type="string" value="xfwm4"/></property>
      <property name="Client0_Priority" type="int" value="15"/>
      <property name="Client0_PerScreen" type="bool" value="false"/>
    </property>
  </property>
</channel>
"""


class Home:
    """The user's home with the program's autostart entry and the session manager's settings."""

    def __init__(self, root, program):
        self.top = os.path.join(root, "home")
        self.config = os.path.join(self.top, "config")
        self.cache = os.path.join(self.top, "cache")
        self.runtime = os.path.join(self.top, "runtime")
        self.system = os.path.join(self.top, "system")
        self.verses = os.path.join(self.top, "data", "Quillday97")
        channel = os.path.join(self.config, "xfce4", "xfconf", "xfce-perchannel-xml")
        for folder in (channel, os.path.join(self.config, "autostart"), self.cache, self.runtime, self.system,
                       self.verses):
            os.makedirs(folder, mode=0o700)
        with open(os.path.join(channel, "xfce4-session.xml"), "w") as f:
            f.write(SESSION_SETTINGS)
        with open(os.path.join(self.config, "autostart", "org.quillday.quillday97.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Quillday97\nExec={program}\n")
        self.profile = os.path.join(self.config, "Quillday97.ini")
        self.verse = os.path.join(self.verses, "Verse.txt")

    def env(self, **extra):
        return base_environment(HOME=self.top, LANG="C.UTF-8", XDG_CONFIG_HOME=self.config,
                                XDG_DATA_HOME=os.path.join(self.top, "data"), XDG_CACHE_HOME=self.cache,
                                XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_DIRS=self.system, **extra)

    def fresh(self, saved_session=False):
        """The verse file and the settings as each log-in finds them: the window at its first place,
        settings saved on exit; and the session saved at the last log-out, or none."""
        if not saved_session:
            shutil.rmtree(os.path.join(self.cache, "sessions"), ignore_errors=True)
        with open(self.profile, "w") as f:
            f.write("[Properties]\nSaveOnExit=1\nLeft=300\nTop=200\nWidth=640\nHeight=260\nMaximized=0\n")
        with open(self.verse, "wb") as f:
            f.write(VERSE)
        for old in glob.glob(os.path.join(self.verses, "Verse.*")):
            if old != self.verse:
                os.remove(old)

    def ours(self):
        """The processes that run with this home: the session, its bus and all they started."""
        marker = f"HOME={self.top}".encode()
        found = []
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(int(entry))
            except (OSError, ValueError):
                continue
        return [pid for pid in found if pid != os.getpid()]

    def end_all(self):
        for pid in self.ours():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 5
        while self.ours() and time.monotonic() < deadline:
            time.sleep(0.1)
        for pid in self.ours():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def saved_session(self):
        """The file of the session saved at the last log-out (not the backup of the one before)."""
        names = glob.glob(os.path.join(self.cache, "sessions", "xfce4-session-*"))
        names = [name for name in names if not name.endswith(".bak")]
        return names[0] if names else None

    def saved_sessions(self):
        name = self.saved_session()
        if not name:
            return ""
        with open(name) as f:
            return f.read()


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0] != "Z"
    except OSError:
        return False


class LogIn:
    """One log-in: xfce4-session on the display, started as a display manager starts it."""

    def __init__(self, desktop, bus, home, program, number):
        self.desktop, self.home, self.program = desktop, home, os.path.realpath(program)
        self.env = home.env(DISPLAY=desktop.display, DBUS_SESSION_BUS_ADDRESS=bus.address)
        self.output = os.path.join(home.top, f"session-{number}.txt")
        with open(self.output, "wb") as output:
            self.process = subprocess.Popen(["xfce4-session"], env=self.env, stdout=output, stderr=subprocess.STDOUT,
                                            cwd=home.top)

    def copies(self):
        found = []
        for pid in self.home.ours():
            try:
                if os.path.realpath(f"/proc/{pid}/exe") == self.program and running(pid):
                    found.append(pid)
            except OSError:
                continue
        return found

    def one_copy(self):
        """The one copy of the program, once the log-in has started all it starts, and the command
        lines of every start seen on the way."""
        started = {}

        def seen():
            for pid in self.copies():
                started.setdefault(pid, self.command_lines([pid]))
            return started

        # Often enough to see a copy that hands over and ends at once; a second copy, from the
        # restored session or the autostart entry, would start within 5 seconds of the first.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not started:
            seen()
            time.sleep(0.01)
        if not started:
            raise Failure("the log-in did not start the program")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            seen()
            time.sleep(0.01)
        copies = self.copies()
        if len(copies) != 1:
            raise Failure(f"{len(copies)} copies run after the log-in: {self.command_lines(copies)}")
        return ProgramWindows(self.desktop, copies[0]), [line for lines in started.values() for line in lines]

    @staticmethod
    def command_lines(pids):
        lines = []
        for pid in pids:
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    lines.append(f.read().replace(b"\0", b" ").decode(errors="replace").strip())
            except OSError:
                continue
        return lines

    def log_out(self):
        subprocess.run(["xfce4-session-logout", "--logout"], env=self.env, check=True, timeout=30)

    def said(self):
        with open(self.output, errors="replace") as f:
            return f.read()

    def ended(self, pid):
        """The program ends, and then the session manager."""
        try:
            wait_for("the program to end at the log-out", lambda: not running(pid), timeout=30)
            self.process.wait(30)
        except (Failure, subprocess.TimeoutExpired):
            raise Failure(f"the log-out did not end the {'session' if not running(pid) else 'program'}")
        if ICE_EXIT in self.said():
            raise Failure(f"the program was ended by libICE's error handler: {self.said()}")

    def close(self):
        stop(self.process)


class ProgramWindows(X11Session):
    """The windows of a copy that the session started, not this script."""

    def __init__(self, desktop, pid):
        self.desktop = desktop
        self.program = types.SimpleNamespace(process=types.SimpleNamespace(pid=pid))
        self.shots = None
        self.checks = 0
        self.main = wait_for("the main window", lambda: self.window("Quillday97"), timeout=20)

    def boxes(self):
        """Every confirmation box the program made, shown or not."""
        return self.run("xdotool", "search", "--all", "--pid", self.program.process.pid, "--name", "^Confirm$").split()


ANSWERS = {"Yes": "Return", "No": "alt+n", "Cancel": "Escape"}


def answer_log_out(session, windows, answer):
    """Logs out, answers the one question, and checks that no other box is made."""
    session.log_out()
    box = wait_for("the question about the unsaved text", lambda: windows.window("Confirm"), timeout=20)
    windows.activate(box)
    windows.run("xdotool", "key", ANSWERS[answer])
    wait_for("the question to close", lambda: not windows.window("Confirm"))
    return box


def log_out_with(desktop, bus, home, program, answer, number):
    home.fresh()
    session = LogIn(desktop, bus, home, program, number)
    try:
        windows, _ = session.one_copy()
        pid = windows.program.process.pid
        windows.place_by_wmctrl(windows.main, MOVED)
        moved = windows.resting(windows.main)
        windows.choose("v", "e")
        editor = wait_for("the editor", lambda: windows.window("Text Editor - Verse.txt"))
        windows.activate(editor)
        windows.run("xdotool", "type", "--delay", 30, TYPED)
        time.sleep(0.5)
        asked = {answer_log_out(session, windows, answer)}
        if answer == "Cancel":
            time.sleep(2)
            if session.process.poll() is not None or not running(pid):
                raise Failure("Cancel did not keep the session and the program")
            if not windows.window("Text Editor - Verse.txt"):
                raise Failure("Cancel closed the editor")
            asked.add(answer_log_out(session, windows, "Yes"))
        deadline = time.monotonic() + 30
        while running(pid) and time.monotonic() < deadline:
            asked.update(windows.boxes())
            time.sleep(0.05)
        session.ended(pid)
        if len(asked) != (2 if answer == "Cancel" else 1):
            raise Failure(f"the program made {len(asked)} boxes at the log-out")
    finally:
        session.close()
    profile = configparser.ConfigParser(interpolation=None, strict=False)
    profile.read(home.profile, encoding="latin-1")
    saved = Bounds(*(profile.getint("Properties", key, fallback=-1) for key in ("Left", "Top", "Width", "Height")))
    if saved != moved or not profile.has_section("Editor"):
        raise Failure(f"the settings saved the main window at {saved}, expected where it was moved to, {moved}")
    with open(home.verse, "rb") as f:
        verse = f.read()
    expected = TYPED.encode() + VERSE if answer in ("Yes", "Cancel") else VERSE
    if verse != expected:
        raise Failure(f"the verse file holds {verse!r}, expected {expected!r}")
    kept = sorted(os.path.basename(n) for n in glob.glob(os.path.join(home.verses, "Verse.unsaved*")))
    if kept:
        raise Failure(f"the answered text was kept besides: {kept}")
    if program in home.saved_sessions() or os.path.realpath(program) in home.saved_sessions():
        raise Failure("the saved session restarts the program")


def restoring(home, program):
    """The saved session with the program in it, as a session manager saved it for a copy that
    gave no restart hint: the next log-in starts it with -session."""
    name = home.saved_session()
    if not name:
        raise Failure("the log-out saved no session")
    session = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    session.optionxform = str
    session.read(name)
    group = session["Session: Default"]
    number = int(group["Count"])
    client = {"ClientId": "2quillday-restored", "Hostname": group.get("Client0_Hostname", "local/unix"),
              "CloneCommand": program, "RestartCommand": f"{program},-session,2quillday-restored_1",
              "CurrentDirectory": home.top, "Program": program, "UserId": group.get("Client0_UserId", "root"),
              "Priority": "50", "RestartStyleHint": "0"}
    for key, value in client.items():
        group[f"Client{number}_{key}"] = value
    group["Count"] = str(number + 1)
    with open(name, "w") as f:
        session.write(f, space_around_delimiters=False)


def log_in_twice_started(desktop, bus, home, program, number, restored):
    home.fresh(saved_session=True)
    session = LogIn(desktop, bus, home, program, number)
    try:
        windows, started = session.one_copy()
        if restored and not any(" -session " in line for line in started):
            raise Failure(f"the session restored no copy; the starts were {started}")
        pid = windows.program.process.pid
        session.log_out()
        session.ended(pid)
    finally:
        session.close()
    if program in home.saved_sessions():
        raise Failure("the restored copy left itself in the saved session")


def run(program, root):
    desktop = Desktop(root, manager=None)
    home = Home(root, program)
    bus = None
    failures = 0
    try:
        bus = SessionBus(home.env())
        for number, answer in enumerate(ANSWERS, 1):
            try:
                log_out_with(desktop, bus, home, program, answer, number)
                print(f"ok   log-out answered {answer}")
            except Failure as failure:
                print(f"FAIL log-out answered {answer}: {failure}")
                failures += 1
        try:
            log_in_twice_started(desktop, bus, home, program, len(ANSWERS) + 1, restored=False)
            print("ok   a log-in from the saved session and the autostart entry finds one copy")
            restoring(home, program)
            log_in_twice_started(desktop, bus, home, program, len(ANSWERS) + 2, restored=True)
            print("ok   a log-in that restores the program with -session beside its autostart finds one copy")
        except Failure as failure:
            print(f"FAIL log-in: {failure}")
            failures += 1
    finally:
        home.end_all()
        if bus:
            bus.close()
        desktop.close()
    return failures


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(argv[1])
    absent = sorted({package for command, package in PACKAGES.items() if not shutil.which(command)})
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(absent)}")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="quillday-session-") as root:
        return 1 if run(program, root) else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
