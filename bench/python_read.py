#!/usr/bin/env python3
"""Times the avimemo Python package against the avimemo tool (a benchmark,
not a test: nothing here asserts a time).

    build-pyvenv/bin/python bench/python_read.py [--tool build/tools/cli/avimemo]
                                                 [--files 10000] [--rounds 7]

Run it with a Python that has the package (scripts/python_venv.sh makes
build-pyvenv/).  It measures, on the page cache kept warm:

1. read() of one movie (samples/sample.avi) in the process, best of many
   calls, beside its parts: the reading with the object written as JSON
   text (_native.read_json), and that text given to json.loads instead of
   the package's own parser.
2. read_many(paths, jobs=1) and with the default jobs over a folder of
   --files hard links of the sample (the folder listed with os.listdir
   each time), against `avimemo -q -j 1 -r --jsonl FOLDER > /dev/null` and
   the same with the tool's default jobs; runs interleaved, min and median
   of --rounds, and the ratio of the medians.
3. Starting the tool once per file (subprocess, --json, json.loads of its
   output) over the first 300 of them, as scripts that shell out do.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

import avimemo
from avimemo import _native

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def per_call(fn, number=20000, repeat=7):
    """Microseconds a call, best of repeat runs of number calls."""
    return min(timeit.repeat(fn, number=number, repeat=repeat)) / number * 1e6


def listed(folder):
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))]


def time_read_many(folder, jobs):
    start = time.perf_counter()
    n = 0
    for _ in avimemo.read_many(listed(folder), jobs=jobs):
        n += 1
    return time.perf_counter() - start, n


def time_tool(tool, folder, jobs):
    argv = [tool, "-q", "-r", "--jsonl", folder] + (["-j", str(jobs)] if jobs else [])
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "tools", "cli", "avimemo"))
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--work", help="the folder of links (default: a temporary one)")
    args = parser.parse_args(argv)
    sample = os.path.join(ROOT, "samples", "sample.avi")
    print("avimemo %s from %s, %d processors, load average %.1f"
          % (avimemo.__version__, os.path.dirname(avimemo.__file__), avimemo.default_jobs(),
             os.getloadavg()[0]))

    # 1. One movie in the process.
    text = _native.read_json(sample)[1]
    figures = [
        ("read(path)", per_call(lambda: avimemo.read(sample))),
        ("  the reading and its JSON text (_native.read_json)",
         per_call(lambda: _native.read_json(sample))),
        ("  the package's parser of that text (_native.parse_json)",
         per_call(lambda: _native.parse_json(text), number=100000)),
        ("  json.loads of that text instead", per_call(lambda: json.loads(text), number=100000)),
        ("read_json + json.loads", per_call(lambda: json.loads(_native.read_json(sample)[1]))),
    ]
    print("\none movie (samples/sample.avi), µs a call, best of 7 x 20,000:")
    for name, us in figures:
        print("  %-58s %7.2f" % (name, us))

    # 2. A folder of links, the batch against the tool's.
    work = args.work or tempfile.mkdtemp(prefix="avimemo-python-")
    folder = os.path.join(work, "links")
    if not os.path.isdir(folder) or len(os.listdir(folder)) != args.files:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for k in range(args.files):
            os.link(sample, os.path.join(folder, "m%06d.avi" % k))
    default = avimemo.default_jobs()
    runs = {"read_many(jobs=1)": lambda: time_read_many(folder, 1)[0],
            "read_many() (jobs=%d)" % default: lambda: time_read_many(folder, None)[0],
            "avimemo -q -j 1 -r --jsonl": lambda: time_tool(args.tool, folder, 1),
            "avimemo -q -r --jsonl (jobs=%d)" % default: lambda: time_tool(args.tool, folder, 0)}
    assert time_read_many(folder, 1)[1] == args.files  # and warms the cache
    for run in runs.values():
        run()
    times = {name: [] for name in runs}
    names = list(runs)
    for r in range(args.rounds):
        for name in names[r % len(names):] + names[:r % len(names)]:
            times[name].append(runs[name]())
    print("\n%d links of the sample, whole batches, seconds (min / median of %d, interleaved):"
          % (args.files, args.rounds))
    median = {name: statistics.median(t) for name, t in times.items()}
    for name, t in times.items():
        print("  %-34s %7.3f / %7.3f   %6.1f µs a movie" % (name, min(t), median[name],
                                                         median[name] / args.files * 1e6))
    print("  read_many(jobs=1) / tool -j 1:         %.2fx" % (
        median["read_many(jobs=1)"] / median["avimemo -q -j 1 -r --jsonl"]))
    print("  read_many() / tool, default jobs:      %.2fx" % (
        median["read_many() (jobs=%d)" % default] / median["avimemo -q -r --jsonl (jobs=%d)"
                                                             % default]))

    # 3. The tool started once per file.
    some = listed(folder)[:300]
    start = time.perf_counter()
    for path in some:
        p = subprocess.run([args.tool, "--json", path], stdout=subprocess.PIPE, check=True)
        json.loads(p.stdout)
    per_file = (time.perf_counter() - start) / len(some)
    in_process = per_call(lambda: avimemo.read(sample), number=2000, repeat=3)
    print("\nthe tool started per file (subprocess + json.loads), %d files: %.2f ms a file"
          " (read(): %.1f µs, %.0fx less)" % (len(some), per_file * 1e3, in_process,
                                              per_file * 1e6 / in_process))
    if not args.work:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
