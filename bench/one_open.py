#!/usr/bin/env python3
"""The tool's reading of a movie through one open and a buffer of its own,
against the tool as it was before (each walk opening the movie again,
every read a system read), and against the peers.

    python3 bench/one_open.py [--build build-bench] [--base COMMIT] [--rounds 5]
                              [--files 1000,100000] [--peer-limit 900]

1. Builds the tool as it is into --build (Release, as bench/peers.py does)
   and the tool at --base (default: the commit before one open per movie)
   from `git archive` into --build plus "-base", so both figures come from
   one run on one machine.
2. Opens and reads of the movie per run, before and now, on the sample and
   on sparse movies of 1 MiB and 4 GiB grown from it (tests/cli/io_count.c,
   compiled here and preloaded).
3. Start-up: `avimemo --json sample.avi` against `avimemo --version`,
   before and now, interleaved (every round runs each command once, in an
   order that rotates).
4. `avimemo -j 1 --json` over 1,000 copies of the sample, before and now,
   interleaved.
5. Per movie from 1 MiB to 4 GiB: 200 sparse movies of each size, `-j 1`
   and one worker per processor, now.
6. The peers on folders of --files small camera movies (make_bench_movies
   --batch): avimemo -j 1, avimemo with a worker per processor, `exiftool
   -j -r`, `mediainfo --Output=JSON`, and ffprobe (no batch mode: one
   process per file through `xargs -P`).  A command whose run over a folder
   would take longer than --peer-limit seconds (judged from its run over the
   smallest folder) is timed on the first movies of the folder only, as
   many as fit, and its time scaled to the whole folder; the report says so.

Every part prints min and median of its rounds and the load average of the
machine before it.  Needs exiftool, mediainfo and ffprobe (scripts/setup.sh
--with-peers).  Nothing here is a test.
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import ROOT, build_batch, built, need, run_timed  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tests", "cli"))
from movies import grown  # noqa: E402

# main when the tool began to read each movie through one open.
DEFAULT_BASE = "1f72188"


def load():
    return "load average %s" % " ".join("%.1f" % x for x in os.getloadavg())


def timed_rounds(commands, rounds, warm=True):
    """commands: {name: argv}, run interleaved after one run of each that is
    not counted (the page cache warm); {name: [seconds, ...]}."""
    names = list(commands)
    if warm:
        for argv in commands.values():
            run_timed(argv)
    times = {n: [] for n in names}
    for r in range(rounds):
        k = r % len(names)
        for name in names[k:] + names[:k]:
            seconds, code = run_timed(commands[name])
            if code not in (0, 1):
                sys.exit("one_open: %s exited with %d" % (" ".join(commands[name]), code))
            times[name].append(seconds)
    return times


def spread(runs, unit=1.0, fmt="%.3f"):
    return (fmt + " / " + fmt) % (min(runs) * unit, statistics.median(runs) * unit)


def build_now(build):
    """The tool as it is, built (or brought up to date) Release into build."""
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", os.path.join(ROOT, "bench"), "-B", build,
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "make_bench_movies", "avimemo_cli",
                    "-j", str(os.cpu_count() or 1)], check=True, stdout=subprocess.DEVNULL)
    return built(build, ["avimemo", "make_bench_movies"])


def build_base(build, base):
    """The tool at commit base, built Release into build-base (beside build,
    not in it: the tree of build is searched for the tool)."""
    tree = build.rstrip(os.sep) + "-base"
    tool = os.path.join(tree, "build", "avimemo", "tools", "cli", "avimemo")
    stamp = os.path.join(tree, "commit")
    if os.path.exists(tool) and open(stamp).read() == base:
        return tool
    shutil.rmtree(tree, ignore_errors=True)
    src = os.path.join(tree, "src")
    os.makedirs(src)
    archive = subprocess.run(["git", "-C", ROOT, "archive", base], check=True,
                             stdout=subprocess.PIPE).stdout
    subprocess.run(["tar", "-x", "-C", src], input=archive, check=True)
    subprocess.run(["cmake", "-S", os.path.join(src, "bench"), "-B", os.path.join(tree, "build"),
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", os.path.join(tree, "build"), "--target", "avimemo_cli",
                    "-j", str(os.cpu_count() or 1)], check=True, stdout=subprocess.DEVNULL)
    with open(stamp, "w") as f:
        f.write(base)
    return tool


def io_counts(tool, counter, movie):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "counts")
        env = {**os.environ, "LD_PRELOAD": counter, "AVIMEMO_TEST_COUNT": os.path.basename(movie),
               "AVIMEMO_TEST_COUNT_OUT": out}
        subprocess.run([tool, "--json", movie], env=env, stdout=subprocess.DEVNULL, check=True)
        return tuple(int(x) for x in open(out).read().split())


def first_files(folder, n, work):
    """A folder of links to the first n movies of folder, in name order."""
    sub = os.path.join(work, "first%d_of_%s" % (n, os.path.basename(folder)))
    if not os.path.isdir(sub) or len(os.listdir(sub)) != n:
        shutil.rmtree(sub, ignore_errors=True)
        os.makedirs(sub)
        for name in sorted(os.listdir(folder))[:n]:
            os.symlink(os.path.join(folder, name), os.path.join(sub, name))
    return sub


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--base", default=DEFAULT_BASE, help="the commit to compare against")
    ap.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                   "avimemo-one-open"))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--startup-rounds", type=int, default=200)
    ap.add_argument("--files", default="1000,100000", help="sizes of the peers' folders")
    ap.add_argument("--large-rounds", type=int, default=2,
                    help="rounds over a folder of more than 10,000 movies")
    ap.add_argument("--peer-limit", type=float, default=900,
                    help="seconds a command may take over one folder before it is scaled")
    args = ap.parse_args()

    now, make_movies = build_now(args.build)
    before = build_base(args.build, args.base)
    os.makedirs(args.work, exist_ok=True)
    counter = os.path.join(args.build, "io_count.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", counter,
                    os.path.join(ROOT, "tests", "cli", "io_count.c"), "-ldl"], check=True)
    jobs = os.cpu_count() or 1
    print("now:    %s\nbefore: %s (commit %s)\nmachine: %d processors, %s" % (
        now, before, args.base, jobs, load()))

    sample_path = os.path.join(ROOT, "samples", "sample.avi")
    sample = open(sample_path, "rb").read()
    sizes = {"1 MiB": 1 << 20, "4 GiB": 1 << 32}
    big = {}
    for label, size in sizes.items():
        folder = os.path.join(args.work, "grown_%d" % size)
        if len(os.listdir(folder) if os.path.isdir(folder) else []) != 200:
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            for k in range(200):
                grown(sample, os.path.join(folder, "m%03d.avi" % k), size)
        big[label] = folder

    print("\n## Opens and reads of the movie, one run of `avimemo --json MOVIE`")
    print("%-10s %16s %16s" % ("movie", "before", "now"))
    for label, movie in [("sample", sample_path)] + [
            (label, os.path.join(folder, "m000.avi")) for label, folder in big.items()]:
        b, n = io_counts(before, counter, movie), io_counts(now, counter, movie)
        print("%-10s %7d open %3d read %7d open %3d read" % (label, b[0], b[1], n[0], n[1]))

    print("\n## Start-up, %d interleaved rounds, min / median ms (%s)" % (
        args.startup_rounds, load()))
    t = timed_rounds({
        "before --version": [before, "--version"],
        "before --json sample": [before, "--json", sample_path],
        "now --version": [now, "--version"],
        "now --json sample": [now, "--json", sample_path],
    }, args.startup_rounds)
    for name, runs in t.items():
        print("%-22s %s" % (name, spread(runs, 1000, "%.2f")))
    for who in ("before", "now"):
        ratio = statistics.median(t[who + " --json sample"]) / statistics.median(
            t[who + " --version"])
        print("%s: --json sample / --version = %.2fx" % (who, ratio))

    copies = os.path.join(args.work, "sample1000")
    if len(os.listdir(copies) if os.path.isdir(copies) else []) != 1000:
        shutil.rmtree(copies, ignore_errors=True)
        os.makedirs(copies)
        for k in range(1000):
            shutil.copyfile(sample_path, os.path.join(copies, "m%04d.avi" % k))
    print("\n## -j 1 over 1,000 copies of the sample, %d interleaved rounds, min / median s (%s)"
          % (args.rounds * 2, load()))
    t = timed_rounds({"before": [before, "-j", "1", "--json", "-q", copies],
                      "now": [now, "-j", "1", "--json", "-q", copies]}, args.rounds * 2)
    for name, runs in t.items():
        print("%-8s %s" % (name, spread(runs)))
    print("before / now = %.2fx (medians)" % (statistics.median(t["before"]) /
                                             statistics.median(t["now"])))

    print("\n## Per movie from 1 MiB to 4 GiB: 200 sparse movies, %d interleaved rounds, "
          "min / median µs a movie (%s)" % (args.rounds, load()))
    commands = {}
    for label, folder in big.items():
        commands["now -j 1, " + label] = [now, "-j", "1", "--json", "-q", folder]
        commands["now, " + label] = [now, "--json", "-q", folder]
        commands["before -j 1, " + label] = [before, "-j", "1", "--json", "-q", folder]
    t = timed_rounds(commands, args.rounds)
    for name, runs in t.items():
        print("%-22s %s" % (name, spread(runs, 1e6 / 200, "%.1f")))

    exiftool, mediainfo, ffprobe = need("exiftool"), need("mediainfo"), need("ffprobe")
    print("\nexiftool %s; %s; %s" % (
        subprocess.run([exiftool, "-ver"], capture_output=True, text=True).stdout.strip(),
        subprocess.run([mediainfo, "--Version"], capture_output=True,
                       text=True).stdout.strip().splitlines()[-1],
        subprocess.run([ffprobe, "-version"], capture_output=True,
                       text=True).stdout.splitlines()[0]))

    def peers(folder):
        probe = ("find -L %s -name '*.avi' -print0 | xargs -0 -n 1 -P %d %s -v error "
                 "-show_entries format_tags -of json" % (folder, jobs, ffprobe))
        return {
            "avimemo -j 1": [now, "-r", "--json", "-q", "-j", "1", folder],
            "avimemo": [now, "-r", "--json", "-q", folder],
            "exiftool -j -r": [exiftool, "-j", "-r", "-q", folder],
            "mediainfo": [mediainfo, "--Output=JSON", folder],
            "ffprobe, xargs -P %d" % jobs: ["/bin/sh", "-c", probe],
        }

    counts = [int(x) for x in args.files.split(",")]
    per_movie = {}  # command: seconds a movie over the smallest folder
    for count in counts:
        folder = build_batch(args.work, make_movies, count)
        commands = peers(folder)
        scaled = {}
        for name in commands:
            if name in per_movie and per_movie[name] * count > args.peer_limit:
                n = max(1000, int(args.peer_limit / per_movie[name] / 2))
                scaled[name] = n
                commands[name] = peers(first_files(folder, n, args.work))[name]
        # A large folder is warmed by its first round only: a run of the
        # slow peers over it takes minutes.
        rounds = args.rounds if count <= 10000 else args.large_rounds
        if count <= 10000:
            read = len(json.loads(subprocess.run(commands["exiftool -j -r"],
                                                 capture_output=True).stdout))
            print("\n(exiftool read %d of the %d movies it was given)" % (
                read, scaled.get("exiftool -j -r", count)))
        print("\n## %d movies in one folder, %d interleaved rounds, min / median s (%s)" % (
            count, rounds, load()))
        t = timed_rounds(commands, rounds, warm=count <= 10000)
        best = statistics.median(t["avimemo"])
        single = statistics.median(t["avimemo -j 1"])
        print("%-22s %20s %12s %10s %10s" % ("command", "min / median s", "movies/s",
                                             "/ avimemo", "/ -j 1"))
        for name, runs in t.items():
            n = scaled.get(name, count)
            factor = count / n
            med = statistics.median(runs) * factor
            per_movie.setdefault(name, med / count)
            note = "" if n == count else "  (timed on the first %d, scaled)" % n
            print("%-22s %20s %12.0f %9.1fx %9.1fx%s" % (
                name, spread([r * factor for r in runs], 1, "%.3f"), count / med, med / best,
                med / single, note))


if __name__ == "__main__":
    main()
