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
Then SIGKILL, at several moments of a save in place (a verse file of 17 MB with a second hard
link, saved once, cut shorter and saved again, so that a kill between the write and the cut leaves
the old text's tail behind the new): the file holds the text of the first save or of the second whole, or the copy of its old bytes beside it holds the first save's text whole; the
backup holds the text as loaded, and nothing else in the program's home changed.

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


BIG = b"".join(b"[%04d]\r\n" % (day % 10000) + b"A verse of the day, long enough to fill a line.\r\n[end]\r\n"
               for day in range((17 << 20) // 64))[:17 << 20]
FIRST = "first "
# When the kill comes: seconds after Ctrl+S, or after the copy of the old bytes first shows.
KILL_AFTER = (("key", 0.0), ("copy", 0.0), ("copy", 0.01), ("copy", 0.03), ("copy", 0.06), ("copy", 0.1),
              ("copy", 0.15), ("copy", 0.25), ("key", 1.0))


def copy_shown(data):
    return any(name.startswith("Verse.txt.old-") for name in os.listdir(data))


def check_kill_mid_save(desktop, program, root, after):
    folders = Folders(root, f"KILL-{after[0]}-{after[1]}")
    data = os.path.join(folders.data, "Quillday97")
    os.makedirs(data)
    verse = os.path.join(data, "Verse.txt")
    with open(verse, "wb") as f:
        f.write(BIG)
    os.link(verse, os.path.join(data, "Linked.txt"))
    first = FIRST.encode() + BIG
    second = BIG   # the first save's words taken out again
    run = Run(desktop, program, folders, None)
    try:
        editor = wait_for("the editor to open", run.open_editor, 30)
        wait_for("the snapshot", lambda: os.path.exists(os.path.join(data, "Verse.tmp")), 30)
        run.activate(editor)
        run.run("xdotool", "type", "--delay", 30, FIRST)
        run.run("xdotool", "key", "ctrl+s")
        wait_for("the first save", lambda: os.path.exists(os.path.join(data, "Verse.bak"))
                 and open(verse, "rb").read() == first, 30)
        run.run("xdotool", "key", "--delay", 30, *["BackSpace"] * len(FIRST))
        time.sleep(0.5)
        before = state(folders.top)
        run.run("xdotool", "key", "ctrl+s")
        since, delay = after
        if since == "copy":
            deadline = time.monotonic() + 10
            while not copy_shown(data) and time.monotonic() < deadline:
                time.sleep(0.001)
        time.sleep(delay)
        run.end_by(signal.SIGKILL)
    finally:
        run.close()
    now = state(folders.top)
    saved = now["data/Quillday97/Verse.txt"][4]
    copies = {name: entry for name, entry in now.items() if name.startswith("data/Quillday97/Verse.txt.old-")}
    if len(copies) > 1:
        raise Failure(f"{len(copies)} copies of the old text")
    copy = next(iter(copies.values()), None)
    if saved not in (first, second):
        if copy is None or copy[4] != first:
            raise Failure(f"a mixed file of {len(saved)} bytes, and no whole copy of the first save's text")
        outcome = "the first save's text whole in its copy"
    else:
        if copy is not None and not first.startswith(copy[4]):
            raise Failure("a copy that is not the first save's text")
        outcome = "the second save's text" if saved == second else "the first save's text"
    if copy is not None and copy[0] != "-rw-------":
        raise Failure(f"the copy is {copy[0]}")
    expected = {**before, **copies, "data/Quillday97/Verse.txt": now["data/Quillday97/Verse.txt"],
                "data/Quillday97/Linked.txt": now["data/Quillday97/Verse.txt"]}
    if before["data/Quillday97/Verse.bak"][4] != BIG:
        raise Failure("the backup is not the text as loaded")
    if now != expected:
        changed = sorted(name for name in set(now) | set(expected) if now.get(name) != expected.get(name))
        raise Failure(f"other files changed: {changed}")
    return outcome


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
            for after in KILL_AFTER:
                try:
                    outcome = check_kill_mid_save(desktop, program, root, after)
                    print(f"ok   SIGKILL {after[1]} s after the {after[0]}, in a save in place: {outcome}")
                except Failure as failure:
                    print(f"FAIL SIGKILL {after[1]} s after the {after[0]}, in a save in place: {failure}")
                    failures += 1
        finally:
            desktop.close()
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
