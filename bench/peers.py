#!/usr/bin/env python3
"""Times avimemo against the tools people use to read a movie's tags.

    python3 bench/peers.py [--build build-bench] [--rounds 30] [--batch 10000]

1. Builds the movie set under --work: the generated movies of
   make_bench_movies (a small camera movie, a 100-item memo chain, two sparse
   4 GiB movies), the repository's samples/sample.avi and movies written by
   ffmpeg (MJPEG and MPEG-4, one of them two minutes long).
2. Per file: runs, as whole processes with their output thrown away,
       avimemo --json FILE
       ffprobe -v error -show_entries format_tags -of json FILE
       mediainfo --Output=JSON FILE
   interleaved: every round runs each tool once on each file, in an order
   that rotates from round to round, so that drifts of the machine fall on
   all three alike.  Prints the median wall time of each and the ratios.
3. Batch: writes --batch small camera movies into one folder and times one
   `avimemo -r --json` call over it against the peers' own batch modes:
   mediainfo takes the folder itself; ffprobe reads one file per process, so
   it is run by xargs, one process per file, as many at a time as avimemo
   runs workers (one per processor).  avimemo -j 1 and mediainfo, both one
   file at a time, make the single-threaded pair.  Interleaved as well.

Builds make_bench_movies and the avimemo tool into --build when they are not
there yet.  Needs ffmpeg, ffprobe and mediainfo (scripts/setup.sh
--with-peers).  Nothing here is a test.
"""

import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def find_binary(build, name):
    for candidate in sorted(glob.glob(os.path.join(build, "**", name), recursive=True)):
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    return None


def built(build, names):
    """The binaries, building the tree (Release, bench/ standalone) when one is missing."""
    found = [find_binary(build, n) for n in names]
    if None in found:
        subprocess.run(["cmake", "-S", os.path.join(ROOT, "bench"), "-B", build,
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "--target", "make_bench_movies", "avimemo_cli"],
                       check=True, stdout=subprocess.DEVNULL)
        found = [find_binary(build, n) for n in names]
    for name, path in zip(names, found):
        if path is None:
            sys.exit("peers: no %s under %s after building" % (name, build))
    return found


def need(tool):
    path = shutil.which(tool)
    if path is None:
        sys.exit("peers: %s is not installed (bash scripts/setup.sh --with-peers)" % tool)
    return path


# ---- Running and timing ------------------------------------------------------

DEVNULL = os.open(os.devnull, os.O_RDWR)


def run_timed(argv):
    """Wall time in seconds of one process, and its exit status."""
    fa = [(os.POSIX_SPAWN_DUP2, DEVNULL, 0), (os.POSIX_SPAWN_DUP2, DEVNULL, 1),
          (os.POSIX_SPAWN_DUP2, DEVNULL, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=fa)
    _, status = os.waitpid(pid, 0)
    return time.perf_counter() - start, os.waitstatus_to_exitcode(status)


def interleaved(commands, rounds, start=0):
    """commands: {name: argv}.  Returns {name: [seconds, ...]}."""
    names = list(commands)
    times = {n: [] for n in names}
    for r in range(start, start + rounds):
        k = r % len(names)
        for name in names[k:] + names[:k]:
            seconds, code = run_timed(commands[name])
            if code != 0 and name not in FAILED:
                FAILED[name] = code
            times[name].append(seconds)
    return times


FAILED = {}


def ms(seconds):
    return "%.2f" % (seconds * 1000)


# ---- The movies --------------------------------------------------------------

def ffmpeg_movies(work, ffmpeg):
    """Movies as ffmpeg writes them, with tags in their INFO list."""
    recipes = [
        ("ffmpeg_mjpeg.avi", ["-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=10",
                              "-c:v", "mjpeg", "-q:v", "5"]),
        ("ffmpeg_mpeg4_2min.avi", ["-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=120",
                                   "-f", "lavfi", "-i", "sine=frequency=440:duration=120",
                                   "-c:v", "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le"]),
    ]
    out = []
    for name, args in recipes:
        path = os.path.join(work, name)
        if not os.path.exists(path):
            subprocess.run([ffmpeg, "-v", "error", "-y"] + args +
                           ["-metadata", "artist=Ada Lindqvist",
                            "-metadata", "comment=Harbour at dawn", path], check=True)
        out.append(path)
    return out


def build_set(work, make_movies, ffmpeg):
    os.makedirs(work, exist_ok=True)
    generated = ["camera.avi", "chain100.avi", "large.avi", "large_metadata_last.avi"]
    if not all(os.path.exists(os.path.join(work, g)) for g in generated):
        subprocess.run([make_movies, work], check=True, stdout=subprocess.DEVNULL)
    sample = os.path.join(work, "sample.avi")
    shutil.copyfile(os.path.join(ROOT, "samples", "sample.avi"), sample)
    return [sample] + [os.path.join(work, g) for g in generated] + ffmpeg_movies(work, ffmpeg)


def build_batch(work, make_movies, count):
    folder = os.path.join(work, "batch%d" % count)
    if len(glob.glob(os.path.join(folder, "*.avi"))) != count:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        subprocess.run([make_movies, "--batch", str(count), folder], check=True,
                       stdout=subprocess.DEVNULL)
    return folder


# ---- Checks that each tool read what it was timed on -------------------------

def check_outputs(avimemo, ffprobe, mediainfo, files):
    for f in files:
        got = json.loads(subprocess.run([avimemo, "--json", "-q", f], capture_output=True).stdout)
        probe = json.loads(subprocess.run([ffprobe, "-v", "error", "-show_entries", "format_tags",
                                           "-of", "json", f], capture_output=True).stdout)
        info = json.loads(subprocess.run([mediainfo, "--Output=JSON", f],
                                         capture_output=True).stdout)
        print("  %-26s avimemo: %-28s ffprobe tags: %-20s mediainfo tracks: %d" % (
            os.path.basename(f),
            ",".join(k for k in ("Artist", "UserComment", "Memo", "GPSLatitude")
                     if got[0].get(k) is not None) or "-",
            ",".join(sorted(probe.get("format", {}).get("tags", {}))) or "-",
            len(info.get("media", {}).get("track", []))))


# ---- Main --------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                    help="built tree holding make_bench_movies and avimemo")
    ap.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                   "avimemo-peers"),
                    help="where the movies are written (kept for the next run)")
    ap.add_argument("--rounds", type=int, default=30, help="runs of each tool on each file")
    ap.add_argument("--batch", type=int, default=10000, help="movies in the batch folder; 0: none")
    ap.add_argument("--batch-rounds", type=int, default=3, help="runs of each batch command")
    args = ap.parse_args()

    avimemo, make_movies = built(args.build, ["avimemo", "make_bench_movies"])
    ffmpeg, ffprobe, mediainfo = need("ffmpeg"), need("ffprobe"), need("mediainfo")
    jobs = os.cpu_count() or 1

    print("avimemo:   %s" % avimemo)
    for tool in (ffprobe, mediainfo):
        first = subprocess.run([tool, "-version" if tool == ffprobe else "--Version"],
                               capture_output=True, text=True).stdout.strip().splitlines()
        print("peer:      %s" % " ".join(first[-1:] if tool == mediainfo else first[:1]))
    print("machine:   %d processors; page cache warm (every file is read before timing)" % jobs)

    files = build_set(args.work, make_movies, ffmpeg)
    print("\nWhat each tool finds (tags it reports):")
    check_outputs(avimemo, ffprobe, mediainfo, files)

    floor = statistics.median(interleaved({"true": [shutil.which("true")]}, args.rounds)["true"])
    print("\nPer file, median wall ms of %d interleaved runs (starting /bin/true: %s ms)"
          % (args.rounds, ms(floor)))
    print("%-26s %12s %10s %10s %9s %9s %9s" % ("file", "bytes", "avimemo", "ffprobe", "mediainfo",
                                             "ffp/avm", "mi/avm"))
    # Every round takes every file and every tool, so that a change of load
    # on the machine falls on all files alike, not only on the tools.
    per_file = {f: {
        "avimemo": [avimemo, "--json", "-q", f],
        "ffprobe": [ffprobe, "-v", "error", "-show_entries", "format_tags", "-of", "json", f],
        "mediainfo": [mediainfo, "--Output=JSON", f],
    } for f in files}
    times = {f: {tool: [] for tool in per_file[f]} for f in files}
    for r in range(args.rounds):
        for f in files:
            for tool, runs in interleaved(per_file[f], 1, start=r).items():
                times[f][tool] += runs
    ratios_p, ratios_m = [], []
    for f in files:
        a, p, m = (statistics.median(times[f][k]) for k in ("avimemo", "ffprobe", "mediainfo"))
        ratios_p.append(p / a)
        ratios_m.append(m / a)
        print("%-26s %12d %10s %10s %9s %8.1fx %8.1fx" % (os.path.basename(f), os.path.getsize(f),
                                                         ms(a), ms(p), ms(m), p / a, m / a))
    print("%-26s %12s %10s %10s %9s %8.1fx %8.1fx" % ("geometric mean", "", "", "", "",
                                                     statistics.geometric_mean(ratios_p),
                                                     statistics.geometric_mean(ratios_m)))

    if args.batch > 0:
        folder = build_batch(args.work, make_movies, args.batch)
        probe_each = "xargs -0 -n 1 -P %d %s -v error -show_entries format_tags -of json" % (
            jobs, ffprobe)
        commands = {
            "avimemo -r --json": [avimemo, "-r", "--json", "-q", folder],
            "avimemo -r --json -j 1": [avimemo, "-r", "--json", "-q", "-j", "1", folder],
            "mediainfo --Output=JSON DIR": [mediainfo, "--Output=JSON", folder],
            "ffprobe, xargs -P %d" % jobs: ["/bin/sh", "-c", "find %s -name '*.avi' -print0 | %s"
                                            % (folder, probe_each)],
        }
        for cmd in commands.values():  # warm the cache and the directory
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        count = len(json.loads(subprocess.run(commands["avimemo -r --json"],
                                              capture_output=True).stdout))
        t = interleaved(commands, args.batch_rounds)
        base = statistics.median(t["avimemo -r --json"])
        single = statistics.median(t["avimemo -r --json -j 1"])
        print("\nBatch of %d movies (%d read by avimemo), median wall s of %d interleaved runs"
              % (args.batch, count, args.batch_rounds))
        print("%-32s %10s %12s %10s" % ("command", "seconds", "movies/s", "ratio"))
        for name, runs in t.items():
            s = statistics.median(runs)
            ref = single if name.startswith("mediainfo") else base
            print("%-32s %10.2f %12.0f %9.1fx" % (name, s, args.batch / s, s / ref))
        print("(ratio: against avimemo with as many workers; mediainfo, one file at a time,"
              " against avimemo -j 1)")

    if FAILED:
        print("\nnon-zero exit status: %s" % FAILED)


if __name__ == "__main__":
    main()
