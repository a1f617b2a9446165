#!/usr/bin/env python3
"""The tool under refused allocations and threads that cannot start, by
fault injection (tests/faults/avimemo_faults.cpp): natively, and the
Windows build under Wine, where no ulimit reaches.  Whatever is refused, a
run ends by itself with the records of every movie, each as without the
fault or with the Error "out of memory", in order, none lost or doubled,
or exits 2 with a message; never an abort.

    test_faults.py --faults build/tests/faults/avimemo_faults
                   --dump-fixtures build/tests/dump_fixtures
                   [--wine-run tests/host/wine_run.sh --prefix PREFIX]
"""
import argparse
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

A = None


def run(*args):
    argv = [A.faults, *args]
    if A.wine_run:
        argv = ["bash", A.wine_run, "run", A.prefix, *argv]
    p = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=300)
    out = p.stdout.decode("utf-8", "replace")
    if A.wine_run:
        # wine_run.sh adds one line of its own about the run.
        lines = out.splitlines(keepends=True)
        if lines and lines[-1].startswith("(") and "under wine" in lines[-1]:
            out = "".join(lines[:-1])
    return p.returncode, out, p.stderr.decode("utf-8", "replace")


def records(fmt, out):
    if fmt == "--json":
        return [json.dumps(o, sort_keys=True) for o in json.loads(out)]
    rows = list(csv.reader(io.StringIO(out)))
    return [",".join(r) for r in rows]


def unread(fmt, record):
    if fmt == "--json":
        o = json.loads(record)
        return set(o) == {"SourceFile", "Error"} and o["Error"] == "out of memory"
    # The columns after Error are empty in its row.
    return record.rstrip(",").endswith(",out of memory")


def check(label, fmt, want, got):
    """None when got is one of the allowed outcomes, else why not."""
    code, out, err = got
    if code == 2 and "avimemo: " in err and "memory" in err:
        return None
    if code not in (0, 1):
        return "%s: exit %d: %s" % (label, code, err[-300:])
    try:
        have = records(fmt, out)
    except ValueError as e:
        return "%s: output unreadable (%s): %r" % (label, e, out[-300:])
    if len(have) != len(want):
        return "%s: %d records, not %d" % (label, len(have), len(want))
    for w, h in zip(want, have):
        if h != w and not unread(fmt, h):
            return "%s: record %r, not %r" % (label, h[:200], w[:200])
    if code == 1 and not any(unread(fmt, h) for h in have):
        return "%s: exit 1 with every record read: %s" % (label, err[-300:])
    return None


def main():
    global A
    ap = argparse.ArgumentParser()
    ap.add_argument("--faults", required=True)
    ap.add_argument("--dump-fixtures", required=True)
    ap.add_argument("--wine-run")
    ap.add_argument("--prefix")
    A = ap.parse_args()
    work = tempfile.mkdtemp()
    try:
        every = os.path.join(work, "all")
        subprocess.run([A.dump_fixtures, "--tool", every], check=True, timeout=120)
        folder = os.path.join(work, "d")
        os.mkdir(folder)
        for name in ["full_%04d" % k for k in range(12)] + ["memo_chains", "hostile_shared_tail"]:
            shutil.copyfile(os.path.join(every, name + ".avi"), os.path.join(folder, name + ".avi"))
        # Natively every refusal from the first on, and then a spread; under
        # Wine, where a run costs a second or two, a spread alone.
        firsts = list(range(1, 400)) + list(range(400, 40000, 149)) if not A.wine_run else \
            [1, 3, 8, 21, 55, 144, 377, 987, 2584, 6765]
        failures = []
        runs = 0
        for fmt in ("--json", "--csv"):
            for jobs in ("1", "4"):
                args = [fmt, "-q", "-j", jobs, folder]
                code, out, err = run("alloc", "0", "0", *args)
                if code != 0:
                    sys.exit("the run without faults failed: exit %d: %s" % (code, err))
                want = records(fmt, out)
                for first in firsts:
                    for count in ("1", "40"):
                        runs += 1
                        why = check("alloc %d %s %s -j %s" % (first, count, fmt, jobs), fmt, want,
                                    run("alloc", str(first), count, *args))
                        if why:
                            failures.append(why)
                if A.wine_run:
                    for started in ("0", "1", "2"):
                        runs += 1
                        got = run("thread", started, *args)
                        if got[0] != 0 or records(fmt, got[1]) != want:
                            failures.append("thread %s %s -j %s: exit %d: %s" %
                                            (started, fmt, jobs, got[0], got[2][-300:]))
        for f in failures[:20]:
            print(f)
        print("%d passed, %d failed" % (runs - len(failures), len(failures)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
