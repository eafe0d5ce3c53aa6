#!/usr/bin/python3
"""Every text of every window readable under the desktop's own dark themes.

Usage: themes.py PROGRAM [--shots FOLDER]

Runs the program under openbox on Xvfb with each theme a user would choose: Debian's qt6ct with
its "darker" colour scheme and the Fusion style, Qt's GTK platform theme with Adwaita-dark, and
no theme at all (Qt's light Fusion look, the designed one). It opens each window by keys (the main
window, the calendar, the options dialog with its font chooser, the about box and the editor),
takes a screenshot of the screen, and finds every text there through the accessibility bus: each
object that shows a name or a text is cut out of the screenshot at its place, and its ink, the
pixel farthest from the colour most of its pixels have, is measured against that colour by WCAG's
contrast ratio. Under the dark themes every text has 4.5:1 at the least, but for the chosen day,
drawn in the theme's selection colours; without a theme the colours the program fixes are the
designed ones, black on white. Every figure is printed; --shots
keeps the screenshots.

Exits 77 (skipped) when the packages it needs are missing.
"""

import datetime
import os
import shutil
import signal
import sys
import time
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from places import SKIPPED, Failure, Folders, X11Session, wait_for  # noqa: E402
from reader import missing, on_reader_desktop, write_verses  # noqa: E402

THEME_PACKAGES = {"/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqt6ct.so": "qt6ct",
                  "/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so": "qt6-gtk-platformtheme",
                  "/usr/share/themes/Adwaita-dark/gtk-3.0/gtk.css": "gnome-themes-extra",
                  "/usr/bin/import": "imagemagick"}

QT6CT_CONF = """[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
"""

# The roles whose objects show a text of their own; a combo box shows its text in its edit.
TEXT_ROLES = {"label", "table cell", "table column header", "page tab", "text", "spin button", "push button",
              "menu item", "status bar", "check box"}


def luminance(rgb):
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def measure(image, box):
    """The background of a part of the screen, its ink and their contrast."""
    counts = Counter(image.crop(box).getdata())
    background = counts.most_common(1)[0][0]
    ink = max(counts, key=lambda colour: contrast(colour, background))
    return background, ink, contrast(background, ink)


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(rgb[:3])


class Theme:
    def __init__(self, name, dark, env, qt6ct=False):
        self.name, self.dark, self.env, self.qt6ct = name, dark, env, qt6ct


THEMES = [
    Theme("qt6ct darker, Fusion", True, {"QT_QPA_PLATFORMTHEME": "qt6ct"}, qt6ct=True),
    Theme("gtk3, Adwaita-dark", True, {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}),
    Theme("no theme (light Fusion)", False, {"QT_QPA_PLATFORMTHEME": "", "QT_STYLE_OVERRIDE": "Fusion"}),
]


def program_window(pid, title):
    """The window of that title on the accessibility bus. Under the GTK theme the program is there
    twice, once as GTK, which holds no windows."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app and app.get_process_id() == pid:
                for window in app:
                    if window and window.name == title:
                        return window
        except Exception:
            pass
    return None


def texts_of(window):
    """Every showing object of a window with a text, its words and its place on the screen."""
    import pyatspi
    found = []

    def walk(node, depth=0):
        if depth > 30:
            return
        try:
            states = node.getState()
            if not states.contains(pyatspi.STATE_SHOWING):
                return
            role = node.getRoleName()
            words = node.name or ""
            if role == "text":
                try:
                    content = node.queryText()
                    words = content.getText(0, min(content.characterCount, 40)) or words
                except NotImplementedError:
                    pass
            if role in TEXT_ROLES and words.strip():
                x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if w > 6 and h > 6:
                    found.append((role, words.strip().splitlines()[0][:30], (x, y, w, h)))
            for child in node:
                if child:
                    walk(child, depth + 1)
        except Exception:
            pass   # an object gone while it is read shows nothing

    walk(window)
    return found


# The texts whose colours the program itself fixes: black on white as designed.
def fixed_by_program(window, role, words):
    return ((window == "Calendar" and role == "table cell")
            or (window == "Options" and (role == "text" or (role == "label" and words == "Sample")))
            or (window == "Font" and words.startswith("AaBb")))


class ThemeSession(X11Session):
    def __init__(self, desktop, program, folders, shots, theme):
        self.theme = theme
        self.day = datetime.date.today().day
        self.shots_folder = shots
        super().__init__(desktop, program, folders, None, **theme.env)

    def screen(self, label):
        from PIL import Image
        path = os.path.join(self.shots_folder, f"{self.theme.name.split()[0]}-{label}.png")
        self.run("import", "-window", "root", path)
        return Image.open(path).convert("RGB")

    def check(self, title, label, failures):
        """Every text of the window named title, measured on a screenshot."""
        time.sleep(1.0)   # painted
        window = wait_for(f"the {title} window on the accessibility bus",
                          lambda: program_window(self.program.process.pid, title))
        image = self.screen(label)
        texts = texts_of(window)
        if not texts:
            raise Failure(f"the {title} window shows no text to a reader")
        for role, words, (x, y, w, h) in texts:
            inset = 2 if role in ("table cell", "text", "label") else 4
            box = (max(x + inset, 0), max(y + inset, 0), min(x + w - inset, image.width),
                   min(y + h - inset, image.height))
            if box[2] - box[0] < 8 or box[3] - box[1] < 8:
                continue   # a spin box's arrow, no text
            background, ink, ratio = measure(image, box)
            print(f"{self.theme.name}: {title}: {role} {words!r}: {hex_colour(ink)} on {hex_colour(background)}, "
                  f"{ratio:.1f}:1")
            # The chosen day is drawn in the theme's own selection colours, as every selection is;
            # Fusion's pair, light or dark, has less than 4.5:1.
            chosen = role == "table cell" and words == str(self.day)
            if self.theme.dark and not chosen:
                if ratio < 4.5:
                    failures.append(f"{title}: {role} {words!r} {hex_colour(ink)} on {hex_colour(background)}, "
                                    f"{ratio:.1f}:1")
            elif not self.theme.dark and fixed_by_program(title, role, words) and not chosen:
                if background != (255, 255, 255) or max(ink) > 0x20 or len(set(ink)) != 1:
                    failures.append(f"{title}: {role} {words!r} is {hex_colour(ink)} on {hex_colour(background)}, "
                                    f"designed black on white")


def run_theme(theme, desktop, program, root, shots):
    folders = Folders(root, theme.name)
    write_verses(folders)
    if theme.qt6ct:
        os.makedirs(os.path.join(folders.config, "qt6ct"))
        with open(os.path.join(folders.config, "qt6ct", "qt6ct.conf"), "w") as f:
            f.write(QT6CT_CONF)
    failures = []
    s = ThemeSession(desktop, program, folders, shots, theme)
    try:
        s.check("Quillday97", "main", failures)
        s.choose("v", "c")
        wait_for("the calendar", s.calendar)
        s.check("Calendar", "calendar", failures)
        s.close_calendar()
        s.choose("f", "p")
        wait_for("the options dialog", lambda: s.window("Options"))
        s.check("Options", "options", failures)
        s.run("xdotool", "key", "--delay", 80, "shift+Tab", "shift+Tab", "space")
        wait_for("the font chooser", lambda: s.window("Font"))
        s.check("Font", "font", failures)
        s.run("xdotool", "key", "Escape")
        wait_for("the font chooser to close", lambda: not s.window("Font"))
        s.run("xdotool", "key", "Escape")
        wait_for("the options dialog to close", lambda: not s.window("Options"))
        s.choose("a", "a")
        wait_for("the about box", lambda: s.window("About"))
        s.check("About", "about", failures)
        s.run("xdotool", "key", "Escape")
        wait_for("the about box to close", lambda: not s.window("About"))
        s.choose("v", "e")
        editor = wait_for("the editor", lambda: s.window("Text Editor - Verse.txt") or s.window(
            "Text Editor - " + os.path.join(folders.data, "Quillday97", "Verse.txt")))
        title = s.run("xdotool", "getwindowname", editor).strip()
        s.check(title, "editor", failures)
        s.run("xdotool", "key", "alt+F4")
        wait_for("the editor to close", lambda: not s.window(title))
        s.exit()
    finally:
        s.close()
    return failures


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(argv[1])
    absent = missing("events") + [package for path, package in THEME_PACKAGES.items() if not os.path.exists(path)]
    try:
        import PIL  # noqa: F401
    except ImportError:
        absent.append("python3-pil")
    if absent:
        print(f"SKIPPED: needs the Debian packages {' '.join(sorted(set(absent)))}")
        return SKIPPED
    kept = argv[3] if len(argv) > 3 and argv[2] == "--shots" else None

    def run_themes(desktop, root):
        shots = kept or os.path.join(root, "shots")
        os.makedirs(shots, exist_ok=True)
        failed = []
        for theme in THEMES:
            try:
                failures = run_theme(theme, desktop, program, root, shots)
            except Failure as failure:
                failures = [str(failure)]
            for failure in failures:
                print(f"FAIL {theme.name}: {failure}")
            print(f"{'FAIL' if failures else 'ok  '} {theme.name}")
            failed += failures
        return failed

    return on_reader_desktop("themes", run_themes)


if __name__ == "__main__":
    # A test runner's stop ends the servers and programs this script started, too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
