#!/usr/bin/env python3
"""Start-up and idle cost of Quillday97 against a bare Qt main window, side by side in one run.

Usage: bench/startup.py BUILD_DIR [RUNS]
Start-up: wall time from exec to the first activation having shown today's verse, and peak RSS,
alternating the two programs RUNS times; medians and their ratios. Idle: CPU time over 30 s of
both programs running at once, the real program against the baseline with a one-second timer.
"""
import os, statistics, subprocess, sys, tempfile, time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
home = tempfile.mkdtemp(prefix="quillday-bench-")
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"),
           HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data")
programs = {
    "quillday97": [build + "/bench/startup_uibench"],
    "baseline": [build + "/bench/baseline_uibench"],
}

def one_run(argv):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    return elapsed, usage.ru_maxrss

results = {name: ([], []) for name in programs}
for name, argv in programs.items():
    one_run(argv)  # warm the file cache
for _ in range(runs):
    for name, argv in programs.items():
        elapsed, rss = one_run(argv)
        results[name][0].append(elapsed)
        results[name][1].append(rss)

print(f"start-up, {runs} runs each (median)")
med = {name: (statistics.median(t), statistics.median(r)) for name, (t, r) in results.items()}
for name, (t, r) in med.items():
    print(f"  {name:10s} {t * 1000:7.1f} ms  {r / 1024:6.1f} MiB peak RSS")
print(f"  ratio      {med['quillday97'][0] / med['baseline'][0]:7.3f} time  "
      f"{med['quillday97'][1] / med['baseline'][1]:6.3f} RSS")

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

idle = {"quillday97": [build + "/ui/quillday97"], "baseline": [build + "/bench/baseline_uibench", "--idle"]}
procs = {name: subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
         for name, argv in idle.items()}
time.sleep(3)
before = {name: cpu_seconds(p.pid) for name, p in procs.items()}
time.sleep(30)
after = {name: cpu_seconds(p.pid) for name, p in procs.items()}
for p in procs.values():
    p.terminate()
    p.wait()
print("idle, CPU time over 30 s")
for name in idle:
    print(f"  {name:10s} {(after[name] - before[name]) * 1000:7.0f} ms")
base = max(after["baseline"] - before["baseline"], 1 / os.sysconf("SC_CLK_TCK"))
print(f"  ratio      {(after['quillday97'] - before['quillday97']) / base:7.2f}")
