#!/usr/bin/python3
"""A log-out keeps the settings and the editor's unsaved text.

Usage: signals.py PROGRAM

The program runs under openbox on Xvfb, its settings set to be saved on exit. For each of
SIGTERM (what a session sends at log-out), SIGHUP and SIGINT: the editor is opened and text typed
into it, the signal is sent, and then
- the program has ended by that signal;
- the settings were saved, the verse file and its snapshot are as they were, the unsaved text lies
  in a new file beside the verse file with the verse file's permissions, and nothing else in the
  program's home changed;
- at the next start, the editor's first showing offers the kept text back; Yes and Ctrl+S save it
  into the verse file and the kept file is gone;
- a signal with nothing unsaved keeps nothing.

Exits 77 (skipped) when the packages it needs are missing.
"""

import os
import shutil
import signal
import stat
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from places import SKIPPED, X11_PACKAGES, Desktop, Failure, Folders, X11Session, wait_for  # noqa: E402

VERSE = b"[0101]\r\nIn the beginning\r\n[end]\r\n"
TYPED = "unsaved words "


def state(top):
    """Every file in the home but the runtime folder and the program's output: its bytes, owner,
    mode, links and extended attributes."""
    files = {}
    for folder, folders, names in os.walk(top):
        folders[:] = [f for f in folders if os.path.join(folder, f) != os.path.join(top, "runtime")]
        for name in names + folders:
            path = os.path.join(folder, name)
            if path == os.path.join(top, "output.txt"):
                continue
            info = os.lstat(path)
            contents = open(path, "rb").read() if stat.S_ISREG(info.st_mode) else None
            attributes = {a: os.getxattr(path, a, follow_symlinks=False) for a in os.listxattr(path, follow_symlinks=False)}
            files[os.path.relpath(path, top)] = (stat.filemode(info.st_mode), info.st_uid, info.st_gid, info.st_nlink,
                                                 contents, attributes)
    return files


def expect_only(folders, before, when, new_files):
    """Nothing in the home changed since before but the saved settings and the new files."""
    after = state(folders.top)
    expected = {**before, "config/Quillday97.ini": after.get("config/Quillday97.ini"), **new_files}
    if after != expected:
        lines = [f"  {name}: expected {expected.get(name)!r:.200}, got {after.get(name)!r:.200}"
                 for name in sorted(set(expected) | set(after)) if expected.get(name) != after.get(name)]
        raise Failure(f"{when}:\n" + "\n".join(lines))


class Run(X11Session):
    def open_editor(self):
        self.choose("v", "e")
        return wait_for("the editor to open", lambda: self.window("Text Editor - Verse.txt"))

    def end_by(self, number):
        self.program.process.send_signal(number)
        try:
            code = self.program.process.wait(15)
        except Exception:
            raise Failure(f"{signal.Signals(number).name} did not end the program")
        if code != -number:
            raise Failure(f"the program ended with {code}, not by {signal.Signals(number).name}")


def check_signal(desktop, program, root, number):
    name = signal.Signals(number).name
    folders = Folders(root, name)
    with open(folders.profile, "w") as f:
        f.write("[Properties]\nSaveOnExit=1\n")
    data = os.path.join(folders.data, "Quillday97")
    os.makedirs(data)
    verse = os.path.join(data, "Verse.txt")
    with open(verse, "wb") as f:
        f.write(VERSE)
    os.chmod(verse, 0o640)
    kept = os.path.join(data, "Verse.unsaved.txt")

    run = Run(desktop, program, folders, None)
    try:
        editor = run.open_editor()
        wait_for("the snapshot", lambda: os.path.exists(os.path.join(data, "Verse.tmp")))
        run.activate(editor)
        run.run("xdotool", "type", "--delay", 30, TYPED)
        time.sleep(0.5)
        before = state(folders.top)
        run.end_by(number)
    finally:
        run.close()
    expect_only(folders, before, f"after {name}", {
        "data/Quillday97/Verse.unsaved.txt": ("-rw-r-----", os.getuid(), os.getgid(), 1, TYPED.encode() + VERSE, {})})
    with open(folders.profile) as f:
        profile = f.read()
    for key in ("[Editor]", "EditorFontSize=", "[Calendar]", "SaveOnExit=1"):
        if key not in profile:
            raise Failure(f"after {name} the settings were not saved: {profile!r}")
    with open(os.path.join(folders.top, "output.txt")) as f:
        said = f.read()
    if f"unsaved text kept in {kept}" not in said:
        raise Failure(f"after {name} the program did not say where the text went: {said!r}")

    # The next start: the editor's showing offers the text back; Yes, then Ctrl+S.
    run = Run(desktop, program, folders, None)
    try:
        run.choose("v", "e")
        question = wait_for("the question whether to restore the kept text", lambda: run.window("Confirm"))
        run.activate(question)
        run.run("xdotool", "key", "Return")
        editor = wait_for("the editor", lambda: run.window("Text Editor - Verse.txt"))
        wait_for("the question to close", lambda: not run.window("Confirm"))
        run.activate(editor)
        run.run("xdotool", "key", "ctrl+s")
        wait_for("the save of the kept text", lambda: not os.path.exists(kept))
        with open(verse, "rb") as f:
            saved = f.read()
        if saved != TYPED.encode() + VERSE:
            raise Failure(f"the restored text saved as {saved!r}")
        if stat.S_IMODE(os.stat(verse).st_mode) != 0o640:
            raise Failure("the save changed the verse file's mode")
        # Nothing unsaved: the signal keeps nothing.
        before = state(folders.top)
        run.end_by(number)
    finally:
        run.close()
    expect_only(folders, before, f"after {name} with nothing unsaved", {})


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(argv[1])
    absent = [package for command, package in X11_PACKAGES.items() if not shutil.which(command)]
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(sorted(set(absent)))}")
        return SKIPPED
    failures = 0
    with tempfile.TemporaryDirectory(prefix="quillday-signals-") as root:
        desktop = Desktop(root)
        try:
            for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                try:
                    check_signal(desktop, program, root, number)
                    print(f"ok   {signal.Signals(number).name}")
                except Failure as failure:
                    print(f"FAIL {signal.Signals(number).name}: {failure}")
                    failures += 1
        finally:
            desktop.close()
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
