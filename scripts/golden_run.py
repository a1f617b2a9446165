#!/usr/bin/env python3
"""Every output of the tool on every movie the project has, stored as files,
so that two builds can be compared byte for byte:

    python3 scripts/golden_run.py OUT [--tool build/tools/cli/avimemo]
                                      [--dump-fixtures build/tests/dump_fixtures]
    ... change the tool, build it again ...
    python3 scripts/golden_run.py OUT2
    diff -r OUT OUT2

The movies: samples/, tests/fixtures/, fuzz/regress/ as committed, and the
sets dump_fixtures builds (the fixture catalogue, --tool: the movies of
tests/cli, --host, --sparse), each copied into OUT/movies/<set>/.  Each movie
is read alone in every format (the report, JSON, JSON lines, CSV, each with
and without --raw, GeoJSON, GPX), from inside its set's folder so that the
paths printed are the same wherever OUT is; each set is also read as one
folder in every format (-j 4: the CSV's Field columns are the batch's, the
report names each movie).  For each run OUT/out/<set>/<movie>.<format> holds
its standard output and OUT/out/<set>/<movie>.<format>.err its standard
error and exit status.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FORMATS = {
    "report": [], "report-raw": ["--raw"],
    "json": ["--json"], "json-raw": ["--json", "--raw"],
    "jsonl": ["--jsonl"], "jsonl-raw": ["--jsonl", "--raw"],
    "csv": ["--csv"], "csv-raw": ["--csv", "--raw"],
    "geojson": ["--geojson"], "gpx": ["--gpx"],
}


def committed_sets():
    """{set name: [paths]} of the committed movies."""
    sets = {}
    for top in ("samples", "tests/fixtures", "fuzz/regress"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            avis = sorted(n for n in names if n.lower().endswith(".avi"))
            if avis:
                name = os.path.relpath(folder, ROOT).replace(os.sep, "_")
                sets[name] = [os.path.join(folder, n) for n in avis]
    return sets


def copy_sets(out, dump_fixtures):
    movies = os.path.join(out, "movies")
    shutil.rmtree(movies, ignore_errors=True)
    for name, paths in committed_sets().items():
        os.makedirs(os.path.join(movies, name))
        for p in paths:
            shutil.copyfile(p, os.path.join(movies, name, os.path.basename(p)))
    for flag, name in (([], "built_catalogue"), (["--tool"], "built_tool"),
                       (["--host"], "built_host"), (["--sparse"], "built_sparse")):
        subprocess.run([dump_fixtures, *flag, os.path.join(movies, name)], check=True)
    return movies


def run(tool, cwd, args, target):
    p = subprocess.run([tool, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    with open(target, "wb") as f:
        f.write(p.stdout)
    with open(target + ".err", "wb") as f:
        f.write(p.stderr + b"exit %d\n" % p.returncode)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("out")
    ap.add_argument("--tool", default=os.path.join(ROOT, "build/tools/cli/avimemo"))
    ap.add_argument("--dump-fixtures", default=os.path.join(ROOT, "build/tests/dump_fixtures"))
    ap.add_argument("--jobs", type=int, default=8)
    a = ap.parse_args()
    tool = os.path.abspath(a.tool)
    out = os.path.abspath(a.out)
    movies = copy_sets(out, os.path.abspath(a.dump_fixtures))
    results = os.path.join(out, "out")
    shutil.rmtree(results, ignore_errors=True)
    runs = []
    for name in sorted(os.listdir(movies)):
        folder = os.path.join(movies, name)
        os.makedirs(os.path.join(results, name))
        for movie in sorted(os.listdir(folder)):
            for fmt, args in FORMATS.items():
                runs.append((folder, args + ["--", movie],
                             os.path.join(results, name, "%s.%s" % (movie, fmt))))
        for fmt, args in FORMATS.items():
            runs.append((movies, args + ["-j", "4", name],
                         os.path.join(results, name, "(folder).%s" % fmt)))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for f in [pool.submit(run, tool, cwd, args, target) for cwd, args, target in runs]:
            f.result()
    print("golden run: %d runs of %s into %s" % (len(runs), tool, results))


if __name__ == "__main__":
    sys.exit(main())
