#!/usr/bin/env python3
"""Start-up and idle instructions of Quillday97 against a bare Qt main window, counted by callgrind.

Usage: bench/callgrind.py BUILD_DIR [RUNS]
Instruction counts hold steady from run to run where wall time does not, so this is the measure to
follow a change by.
Start-up: the instructions from exec to the quit that follows the first activation, the verse on
screen: bench/startup_uibench against bench/picture_uibench (bare Qt drawing the same picture) and
bench/baseline_uibench (a bare window), RUNS runs each (default 3), in turn, on two font sets, each
chosen by a FONTCONFIG_FILE of the bench's own that lists only its font folders: a small desktop's
(DejaVu, Liberation, URW) and every Noto face.
Idle: instructions per second of wall time, as the slope between a run of 8 s and one of 16 s, of
the real program ui/quillday97 against baseline_uibench --idle (a one-second timer that rewrites a
label); RUNS such pairs, all four runs of a pair side by side.
Everything runs offscreen with HOME and the XDG folders in a temporary folder of its own.
"""
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

if not shutil.which("valgrind"):
    sys.exit("callgrind.py needs valgrind (apt-get install valgrind)")
build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
scratch = tempfile.mkdtemp(prefix="quillday-callgrind-")
home = os.path.join(scratch, "home")
for folder in ("config", "data", "runtime"):
    os.makedirs(os.path.join(home, folder), mode=0o700)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home, XDG_CONFIG_HOME=home + "/config",
           XDG_DATA_HOME=home + "/data", XDG_RUNTIME_DIR=home + "/runtime")
startup = {"quillday97": [build + "/bench/startup_uibench"], "picture": [build + "/bench/picture_uibench"],
           "bare": [build + "/bench/baseline_uibench"]}
# Each set with the faces the program draws in there (its stand-ins for "Courier New" and "Arial",
# or those names themselves where none is installed), which the same-picture baseline names outright.
font_sets = {
    "small desktop (DejaVu, Liberation, URW)": (["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
                                                 "/usr/share/fonts/opentype/urw-base35", "/usr/share/fonts/type1/urw-base35"],
                                                ["Liberation Mono", "Liberation Sans"]),
    "every Noto face": (["/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"],
                        ["Courier New", "Arial"]),
}


def font_config(name, folders):
    """A fontconfig file that lists only these font folders, with the system's rules and a cache of its own."""
    path = os.path.join(scratch, name + ".conf")
    dirs = "".join(f"  <dir>{folder}</dir>\n" for folder in folders if os.path.isdir(folder))
    if not dirs:
        sys.exit(f"no font folder of the set {name!r} is installed")
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                f'{dirs}  <cachedir>{scratch}/fontconfig-{name}</cachedir>\n'
                '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n</fontconfig>\n')
    return path
idle = {"quillday97": [build + "/ui/quillday97"], "baseline": [build + "/bench/baseline_uibench", "--idle"]}


def start(argv, name, *options, environment=None):
    out = os.path.join(scratch, name + ".out")
    command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, *options, *argv]
    return subprocess.Popen(command, env=environment or env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL), out


def totals(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    sys.exit(f"no totals in {path}")


def spread(values, scale=1.0):
    return (f"{statistics.median(values) / scale:8.2f} ({min(values) / scale:.2f} to "
            f"{max(values) / scale:.2f})")


print(f"start-up to the verse on screen, instructions, {runs} runs each: median (lowest to highest)")
for number, (set_name, (folders, faces)) in enumerate(font_sets.items()):
    set_env = dict(env, FONTCONFIG_FILE=font_config(f"set{number}", folders))
    programs = dict(startup, picture=startup["picture"] + faces)
    # The first start of each program fills the font cache and the data folder; none is counted.
    for argv in programs.values():
        subprocess.run(argv, env=set_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    # The dump made as quit is entered holds what came before it, the start-up alone.
    counts = {name: [] for name in programs}
    for run in range(runs):
        for name, argv in programs.items():
            proc, out = start(argv, f"startup-{number}-{name}-{run}", "--dump-before=QCoreApplication::quit*",
                              environment=set_env)
            if proc.wait() != 0:
                sys.exit(f"{argv[0]} failed under callgrind")
            counts[name].append(totals(out + ".1"))
    print(f" fonts: {set_name}")
    for name, values in counts.items():
        print(f"  {name:16s} {spread(values, 1e6)} M")
    for base in ("picture", "bare"):
        ratios = [ours / other for ours, other in zip(counts["quillday97"], counts[base])]
        print(f"  ratio to {base:7s} {spread(ratios)}")


def idle_pair(pair):
    """The four runs of a pair side by side: each program's instructions per second between them."""
    procs = {(name, length): start(argv, f"idle-{name}-{length}-{pair}") for name, argv in idle.items()
             for length in (8, 16)}
    began = time.monotonic()
    ran = {}
    for length in (8, 16):
        time.sleep(max(0.0, began + length - time.monotonic()))
        for name in idle:
            procs[name, length][0].send_signal(signal.SIGTERM)
            ran[name, length] = time.monotonic() - began
    for proc, _ in procs.values():
        proc.wait()
    return {name: (totals(procs[name, 16][1]) - totals(procs[name, 8][1])) / (ran[name, 16] - ran[name, 8])
            for name in idle}


slopes = {name: [] for name in idle}
for pair in range(runs):
    for name, slope in idle_pair(pair).items():
        slopes[name].append(slope)
print(f"idle, instructions per second (the slope from 8 s to 16 s), {runs} pairs: median (lowest to highest)")
for name, values in slopes.items():
    print(f"  {name:10s} {spread(values, 1e6)} M/s")
ratios = [ours / base for ours, base in zip(slopes["quillday97"], slopes["baseline"])]
print(f"  ratio      {spread(ratios)}")
shutil.rmtree(scratch)
