#!/usr/bin/env python3
"""The tool's batch against the floor of any tool that reads a folder.

    python3 bench/batch_floor.py [--tool build/tools/cli/avimemo] [--files 50000]
                                 [--rounds 7] [--work /tmp/avimemo-floor]

1. Makes --files hard links of one ffmpeg movie with an artist and a
   comment (tests/fixtures/ffmpeg/artist_even_size.avi) in one folder, kept
   under --work for the next run, and compiles bench/floor_read.c there.
2. The floor: floor_read opens each file of the folder, fstats it, reads its
   first 64 KiB and 16 KiB where what follows "movi" lies, and closes it,
   on as many threads as the tool's jobs.
3. Runs `avimemo -q -j N -r --jsonl FOLDER > /dev/null` and the floor on N
   threads in turn, round after round (A B A B ...), for -j 1, -j 4 and the
   default jobs, then the same pinned to two processors (taskset -c 0,1),
   and prints the median wall time of each and the median of the ratios
   tool / floor, pair by pair, with their spread.
4. With strace on the PATH: the system calls per movie at -j 1.

Build the tool as Release (cmake -DCMAKE_BUILD_TYPE=Release).  Nothing here
is a test.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MOVIE = os.path.join(ROOT, "tests", "fixtures", "ffmpeg", "artist_even_size.avi")


def make_folder(work, files):
    folder = os.path.join(work, "movies-%d" % files)
    if os.path.isdir(folder) and len(os.listdir(folder)) == files:
        return folder
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    source = os.path.join(work, "movie.avi")
    shutil.copyfile(MOVIE, source)
    for k in range(files):
        os.link(source, os.path.join(folder, "m%06d.avi" % k))
    return folder


def wall(argv):
    start = time.perf_counter()
    p = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if p.returncode != 0:
        sys.exit("batch_floor: %s exited with %d: %s" % (" ".join(argv), p.returncode,
                                                        p.stderr.decode(errors="replace")))
    return seconds


def pair(tool_argv, floor_argv, rounds):
    """Interleaved: the tool and the floor in turn, after one warm-up each."""
    wall(tool_argv), wall(floor_argv)
    tool, floor = [], []
    for r in range(rounds):
        order = [(tool_argv, tool), (floor_argv, floor)]
        for argv, into in (order if r % 2 == 0 else order[::-1]):
            into.append(wall(argv))
    ratios = [t / f for t, f in zip(tool, floor)]
    return statistics.median(tool), statistics.median(floor), ratios


def syscalls_per_movie(tool, folder, files):
    if not shutil.which("strace"):
        return None
    counts = os.path.join(os.path.dirname(folder), "strace.txt")
    subprocess.run(["strace", "-c", "-f", "-o", counts, tool, "-q", "-j", "1", "-r", "--jsonl",
                    folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    calls = {}
    with open(counts) as f:
        lines = f.read().splitlines()
    for line in lines:
        parts = line.split()
        if len(parts) >= 5 and parts[0][0].isdigit() and parts[-1] != "total":
            calls[parts[-1]] = int(parts[3])
    per = {name: n / files for name, n in calls.items() if n / files >= 0.01}
    return sum(per.values()), per


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tool", default=os.path.join(ROOT, "build", "tools", "cli", "avimemo"))
    ap.add_argument("--files", type=int, default=50000)
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--work", default="/tmp/avimemo-floor")
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    floor = os.path.join(a.work, "floor_read")
    subprocess.run(["cc", "-O2", "-pthread", os.path.join(ROOT, "bench", "floor_read.c"), "-o",
                    floor], check=True)
    folder = make_folder(a.work, a.files)
    tool = os.path.abspath(a.tool)
    processors = len(os.sched_getaffinity(0))
    print("%d movies (hard links of %s), %d rounds, %d processors, load %.1f" %
          (a.files, os.path.relpath(MOVIE, ROOT), a.rounds, processors, os.getloadavg()[0]))
    print("%-22s %10s %10s %8s %8s %8s" % ("", "tool s", "floor s", "ratio", "min", "max"))
    for pin, cpus in (([], processors), (["taskset", "-c", "0,1"], min(2, processors))):
        for label, jobs in (("-j 1", 1), ("-j 4", 4), ("default jobs", None)):
            argv = pin + [tool, "-q"] + (["-j", str(jobs)] if jobs else []) + ["-r", "--jsonl",
                                                                                folder]
            threads = jobs if jobs else cpus
            t, f, ratios = pair(argv, pin + [floor, "-t", str(threads), folder], a.rounds)
            name = label + (" (2 processors)" if pin else "")
            print("%-22s %10.3f %10.3f %8.2f %8.2f %8.2f" %
                  (name, t, f, statistics.median(ratios), min(ratios), max(ratios)))
    calls = syscalls_per_movie(tool, folder, a.files)
    if calls:
        total, per = calls
        print("system calls per movie at -j 1: %.2f (%s)" %
              (total, ", ".join("%s %.2f" % kv for kv in sorted(per.items(), key=lambda x: -x[1]))))


if __name__ == "__main__":
    main()
