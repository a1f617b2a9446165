#!/usr/bin/env python3
"""Times the avimemo tool's batch over a folder of many small camera movies,
with different numbers of jobs and batch sizes.

    python3 bench/batch.py [--build build-bench] [--files 100000]
                           [--jobs 1,4,16,64,1024] [--rounds 5]

1. Writes --files small camera movies into one folder (make_bench_movies
   --batch, kept under --work for the next run) and a tenth of them into
   another.
2. Runs `avimemo --json -q -j N FOLDER > /dev/null` for every N, interleaved
   (every round runs each once, in an order that rotates from round to
   round), and prints the median, fastest and slowest wall time and the
   median peak resident memory of each, and each one's time against the
   fastest of them.
3. Runs the smallest and the largest N over the small folder as well: the
   memory of a batch depends on its jobs, not on its length.

Builds make_bench_movies and the tool into --build (Release) when they are
not there yet, as bench/peers.py does.  Nothing here is a test.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import ROOT, build_batch, built  # noqa: E402

def run_measured(argv):
    """Wall seconds, peak resident KiB and exit status of one process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return seconds, usage.ru_maxrss, child.returncode


def measure(commands, rounds):
    """commands: {name: argv}.  Returns {name: [(seconds, kib), ...]}."""
    names = list(commands)
    got = {n: [] for n in names}
    for r in range(rounds):
        k = r % len(names)
        for name in names[k:] + names[:k]:
            seconds, kib, code = run_measured(commands[name])
            if code != 0:
                sys.exit("batch: %s exited with %d" % (" ".join(commands[name]), code))
            got[name].append((seconds, kib))
    return got


def report(title, got):
    print("\n" + title)
    print("%-12s %9s %9s %9s %12s %8s" % ("", "median s", "min s", "max s", "peak MiB", "vs best"))
    best = min(statistics.median(s for s, _ in runs) for runs in got.values())
    for name, runs in got.items():
        seconds = [s for s, _ in runs]
        med = statistics.median(seconds)
        print("%-12s %9.3f %9.3f %9.3f %12.1f %7.2fx" % (
            name, med, min(seconds), max(seconds),
            statistics.median(k for _, k in runs) / 1024, med / best))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                   "avimemo-batch"))
    ap.add_argument("--files", type=int, default=100000)
    ap.add_argument("--jobs", default="1,4,16,64,1024")
    ap.add_argument("--rounds", type=int, default=5)
    args = ap.parse_args()

    make_movies, tool = built(args.build, ["make_bench_movies", "avimemo"])
    jobs = [int(j) for j in args.jobs.split(",")]
    large = build_batch(args.work, make_movies, args.files)
    small = build_batch(args.work, make_movies, max(1, args.files // 10))
    print("%s; %d processors; %d rounds each, interleaved" % (tool, os.cpu_count(), args.rounds))

    got = measure({"-j %d" % j: [tool, "--json", "-q", "-j", str(j), large] for j in jobs},
                  args.rounds)
    report("%d files" % args.files, got)
    ends = sorted({min(jobs), max(jobs)})
    got = measure({"-j %d" % j: [tool, "--json", "-q", "-j", str(j), small] for j in ends},
                  args.rounds)
    report("%d files" % max(1, args.files // 10), got)


if __name__ == "__main__":
    main()
