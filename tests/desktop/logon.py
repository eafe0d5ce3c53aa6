#!/usr/bin/python3
"""Start at log-on, switched on and off in the options dialog of the real program.

Usage: logon.py PROGRAM [--shots FOLDER]

Under openbox on Xvfb, as a user would: the keys open and close the options dialog, and the
accessibility tree, as a screen reader sees it, shows the Start At Log-On box's state and presses
it. On, it writes the user's autostart entry, which desktop-file-validate must pass and whose Exec
must start this program file; at the next opening the box shows it, and off removes it; with a
system-wide entry (XDG_CONFIG_DIRS) the box shows that one, and off hides it with an entry of the
user's. Exits 77 (skipped) when the packages it needs are missing.
"""

import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from places import SKIPPED, X11_PACKAGES, Desktop, Failure, Folders, SessionBus, X11Session, accessible, \
    base_environment, program_on_bus, wait_for

ENTRY = "org.quillday.quillday97.desktop"
SYSTEM_ENTRY = "[Desktop Entry]\nType=Application\nName=Quillday97\nExec=quillday97\n"


class LogOnSession(X11Session):
    def press_log_on_box(self):
        """Opens the options dialog by its menu keys, reads the box's state where a screen reader
        reads it and presses the box there, then closes the dialog with Esc. Returns the state
        the box showed at the opening."""
        self.choose("f", "p")
        dialog = wait_for("the options dialog", lambda: self.window("Options"))
        box = wait_for("the log-on box on the accessibility bus",
                       lambda: accessible(program_on_bus(), "check box", "Start At Log-On"))
        from gi.repository import Atspi

        box.clear_cache()
        shown = box.get_state_set().contains(Atspi.StateType.CHECKED)
        box.do_action(0)
        wait_for("the box to change", lambda: box.clear_cache() or box.get_state_set().contains(
            Atspi.StateType.CHECKED) != shown)
        self.snap()
        self.activate(dialog)
        self.run("xdotool", "key", "Escape")
        wait_for("the options dialog to close", lambda: not self.window("Options"))
        return shown


def validated(path):
    hints = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    if hints.returncode != 0 or hints.stdout or hints.stderr:
        raise Failure(f"desktop-file-validate objects to {path}: {hints.stdout}{hints.stderr}")
    with open(path) as f:
        return f.read()


def keys_of(text):
    return dict(line.split("=", 1) for line in text.splitlines() if "=" in line and not line.startswith("#"))


def run(program, root, shots):
    desktop = Desktop(root)
    bus = None
    session = None
    try:
        bus = SessionBus(base_environment(HOME=root))
        folders = Folders(root, "log-on")
        system = os.path.join(root, "system")
        os.makedirs(os.path.join(system, "autostart"))
        user_entry = os.path.join(folders.config, "autostart", ENTRY)
        session = LogOnSession(desktop, program, folders, shots, XDG_CONFIG_DIRS=system,
                               DBUS_SESSION_BUS_ADDRESS=bus.address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        entry_written = lambda: os.path.exists(user_entry) and user_entry

        if session.press_log_on_box():
            raise Failure("the box shows on with no entry")
        keys = keys_of(validated(wait_for("the user's entry", entry_written)))
        if keys.get("Exec") != program or keys.get("TryExec") != program or "Hidden" in keys:
            raise Failure(f"the entry starts {keys.get('Exec')}, hidden {keys.get('Hidden')}; expected {program}")
        print("ok   on: the user's entry starts this program")

        if not session.press_log_on_box():
            raise Failure("the box shows off at the next opening")
        if os.path.exists(user_entry):
            raise Failure("off left the user's entry")
        print("ok   shown on at the next opening, and off: the entry is removed")

        with open(os.path.join(system, "autostart", ENTRY), "w") as f:
            f.write(SYSTEM_ENTRY)
        if not session.press_log_on_box():
            raise Failure("the box shows off with a system-wide entry")
        keys = keys_of(validated(wait_for("the user's entry", entry_written)))
        if keys.get("Hidden") != "true":
            raise Failure(f"with a system-wide entry, off wrote Hidden={keys.get('Hidden')}")
        if session.press_log_on_box():
            raise Failure("the box shows on with the system-wide entry hidden")
        keys = keys_of(validated(user_entry))
        if keys.get("Exec") != program or "Hidden" in keys:
            raise Failure(f"on again wrote Exec={keys.get('Exec')}, Hidden={keys.get('Hidden')}")
        print("ok   a system-wide entry shown on, off hides it, and on starts the program again")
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
    shots = os.path.abspath(argv[argv.index("--shots") + 1]) if "--shots" in argv else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    needed = {**X11_PACKAGES, "desktop-file-validate": "desktop-file-utils", "dbus-daemon": "dbus-daemon"}
    absent = {package for command, package in needed.items() if not shutil.which(command)}
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        absent.add("at-spi2-core")
    if not importlib.util.find_spec("gi"):
        absent.add("python3-gi gir1.2-atspi-2.0")
    absent = sorted(absent)
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(absent)}")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="quillday-logon-") as root:
        try:
            run(program, root, shots)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
