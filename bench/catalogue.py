#!/usr/bin/env python3
"""Times the catalogue's writer beside the tool's --json over folders of
small camera movies, and shows its memory against the number of movies.

    python3 bench/catalogue.py [--build build-bench] [--files 1000,10000]
                               [--rounds 5]

For each folder: the median wall time of `avimemo --json -q FOLDER`, of
`avimemo --jsonl -q FOLDER` to a file, and of tests/catalogue's driver
writing the catalogue from that file (as the tool's --catalogue will), with
the driver's peak resident memory.  The catalogue's time is the last two
together, without the pictures (which the thumbnail code makes).

Builds make_bench_movies, the tool and catalogue_driver into --build
(Release) when they are not there yet.  Nothing here is a test.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import ROOT, build_batch, find_binary  # noqa: E402

NAMES = ["make_bench_movies", "avimemo", "catalogue_driver"]


def binaries(build):
    found = [find_binary(build, n) for n in NAMES]
    if None in found:
        subprocess.run(["cmake", "-S", os.path.join(ROOT, "bench"), "-B", build,
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "-j8", "--target", "make_bench_movies",
                        "avimemo_cli", "catalogue_driver"], check=True, stdout=subprocess.DEVNULL)
        found = [find_binary(build, n) for n in NAMES]
    if None in found:
        sys.exit("catalogue: %s not built under %s" % (NAMES[found.index(None)], build))
    return found


def measured(argv, stdin=None, stdout=None):
    """Wall seconds and peak resident KiB of one process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=stdin or subprocess.DEVNULL,
                             stdout=stdout or subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("catalogue: %s failed" % " ".join(argv))
    return time.perf_counter() - start, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "avimemo-bench"))
    parser.add_argument("--files", default="1000,10000")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    make_movies, tool, driver = binaries(args.build)

    print("%-8s %10s %10s %10s %10s %8s %10s" % ("movies", "--json s", "--jsonl s", "writer s",
                                               "catalogue", "vs json", "writer MiB"))
    for count in [int(n) for n in args.files.split(",")]:
        folder = build_batch(args.work, make_movies, count)
        lines = os.path.join(args.work, "catalogue-%d.jsonl" % count)
        outdir = os.path.join(args.work, "catalogue-%d" % count)
        json_s, jsonl_s, writer_s, writer_kib = [], [], [], []
        for _ in range(args.rounds):
            json_s.append(measured([tool, "--json", "-q", folder])[0])
            with open(lines, "wb") as out:
                jsonl_s.append(measured([tool, "--jsonl", "-q", folder], stdout=out)[0])
            shutil.rmtree(outdir, ignore_errors=True)
            with open(lines, "rb") as source:
                seconds, kib = measured([driver, outdir, folder], stdin=source)
            writer_s.append(seconds)
            writer_kib.append(kib)
        j, l, w = (statistics.median(s) for s in (json_s, jsonl_s, writer_s))
        print("%-8d %10.3f %10.3f %10.3f %10.3f %7.2fx %10.1f" % (
            count, j, l, w, l + w, (l + w) / j, statistics.median(writer_kib) / 1024))


if __name__ == "__main__":
    main()
