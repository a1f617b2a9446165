#!/usr/bin/env python3
"""avimemo.exe under Wine gives what the native tool gives: the sample movie
in the readable report, and in JSON the sample with movies whose texts use
every character code (the Win32 conversion functions against iconv) and a
broken one, and the sample on standard input.  Windows paths are printed as
they are, one backslash each, and names outside the ANSI code page open (the
tool opens each movie by its wide name).

    wine_check.py --exe build-win32/avimemo.exe --tool build/tools/cli/avimemo
                  --dump-fixtures build/tests/dump_fixtures
                  --wine-run tests/host/wine_run.sh --prefix PREFIX --source .
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import movies as m  # noqa: E402

SKIPPED = 77  # the test's SKIP_RETURN_CODE


def native(tool, *args):
    p = subprocess.run([tool, "-j", "1", *args], stdout=subprocess.PIPE, timeout=120)
    return p.returncode, p.stdout.decode("utf-8")


def under_wine(a, *args, stderr=False, stdin=None):
    env = dict(os.environ, AVIMEMO_WINE_STDIN="1") if stdin is not None else None
    p = subprocess.run(["bash", a.wine_run, "run", a.prefix, a.exe, *args], input=stdin,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE if stderr else None,
                       timeout=240, env=env)
    lines = p.stdout.decode("utf-8").splitlines(keepends=True)
    # wine_run.sh adds one line of its own about the run.
    if lines and lines[-1].startswith("(") and "under wine" in lines[-1]:
        lines.pop()
    if stderr:
        return p.returncode, "".join(lines), p.stderr.decode("utf-8")
    return p.returncode, "".join(lines)


def windows_paths(a, d, sample):
    """A movie and a missing file named by Windows paths: the ======== line,
    the error line and the CSV show each backslash once.  Returns the
    failures."""
    os.makedirs(os.path.join(d, "tw"))
    shutil.copy(sample, os.path.join(d, "tw", "sample.avi"))
    folder = "Z:" + os.path.join(d, "tw").replace("/", "\\")
    movie, missing = folder + "\\sample.avi", folder + "\\none.avi"
    _, out, err = under_wine(a, movie, missing, stderr=True)
    _, csv_out = under_wine(a, "--csv", movie)
    wanted = [("report", "======== %s\n" % movie, out),
              ("error line", "avimemo: %s: no such file\n" % missing, err),
              ("CSV", "\n%s," % movie, csv_out)]
    failures = 0
    for what, line, text in wanted:
        if line not in text:
            failures += 1
            print("the %s lacks %r:\n%s" % (what, line, text))
    return failures


def wide_names(a, d, movies):
    """Movies named café.avi and 港の夜明け.avi, found in a folder, are read
    as the native tool reads them.  Returns the failures."""
    folder = os.path.join(d, "wide")
    os.makedirs(folder)
    names = {"caf\u00e9.avi": "full_0001", "\u6e2f\u306e\u591c\u660e\u3051.avi": "full_0002"}
    for name, movie in names.items():
        m.write(os.path.join(folder, name), movies[movie])
    _, want = native(a.tool, "--json", folder)
    code, got = under_wine(a, "--json", folder)
    try:
        got_objs = json.loads(got)
    except ValueError:
        print("avimemo.exe printed no JSON for the wide names (exit %d):\n%s" % (code, got))
        return 1
    want_objs = json.loads(want)
    names_got = [o["SourceFile"].replace("\\", "/").rsplit("/", 1)[-1] for o in got_objs]
    if (code, names_got, without_paths(got_objs)) != (0, sorted(names), without_paths(want_objs)):
        print("wide names differ (exit %d):\n%s" % (code, got))
        return 1
    return 0


def without_paths(objects):
    for o in objects:
        o.pop("SourceFile")
    return objects


def main():
    parser = argparse.ArgumentParser()
    for name in ("--exe", "--tool", "--dump-fixtures", "--wine-run", "--prefix", "--source"):
        parser.add_argument(name, required=True)
    a = parser.parse_args()
    if not os.path.exists(a.exe):
        # A cross tree configured without its tools has no avimemo.exe.
        print("no %s: the cross tree was built without the tool "
              "(AVIMEMO_BUILD_TOOLS=OFF); skipped" % a.exe)
        return SKIPPED
    failures = 0
    sample = os.path.join(os.path.abspath(a.source), "samples", "sample.avi")
    movies = m.load(os.path.abspath(a.dump_fixtures))
    with tempfile.TemporaryDirectory() as d:
        if not os.path.exists(sample):
            sample = m.write(os.path.join(d, "sample.avi"), movies["full_0000"])
        # A comment in each code (the Shift_JIS one ends in a lone lead byte,
        # the JIS one in half-width katakana) and a ctime date.
        codes = ["ctime_ascii", "ctime_8859_1", "ctime_sjis", "ctime_jis", "ctime_unicode",
                 "ctime_other"]
        files = [sample] + [m.write(os.path.join(d, name + ".avi"), movies[name]) for name in codes]
        files.append(m.write(os.path.join(d, "broken.avi"), movies["full_0000"][:-5]))

        failures += windows_paths(a, d, sample)
        failures += wide_names(a, d, movies)

        want = native(a.tool, sample)
        got = under_wine(a, sample)
        if got != want:
            failures += 1
            print("report of the sample differs:\n--- native\n%s--- wine\n%s" % (want[1], got[1]))

        # The sample on standard input, a pipe: read in binary mode, or its
        # first 0x1A byte would end it.
        with open(sample, "rb") as f:
            got = under_wine(a, "-", stdin=f.read())
        if got != want:
            failures += 1
            print("report of the sample on standard input differs:\n--- native\n%s--- wine\n%s"
                  % (want[1], got[1]))

        want_code, want_out = native(a.tool, "--json", *files)
        got_code, got_out = under_wine(a, "--json", *files)
        want_objs = without_paths(json.loads(want_out))
        try:
            got_objs = without_paths(json.loads(got_out))
        except ValueError:
            print("avimemo.exe printed no JSON (exit %d):\n%s" % (got_code, got_out))
            return 1
        if (got_code, got_objs) != (want_code, want_objs):
            failures += 1
            print("JSON differs (exit %d native, %d wine)" % (want_code, got_code))
            for w, g in zip(want_objs, got_objs):
                if w != g:
                    print("native: %s\nwine:   %s" % (json.dumps(w, ensure_ascii=False),
                                                     json.dumps(g, ensure_ascii=False)))
        # The folder walk of the Windows build: the same movies in the same
        # order, hidden folders passed over, short options combined.
        folder = os.path.join(d, "folder")
        for name, movie in (("b.avi", "full_0002"), ("a.AVI", "full_0001"),
                            ("sub/c.avi", "full_0003"), (".hidden/d.avi", "full_0004")):
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            m.write(os.path.join(folder, name), movies[movie])
        want_code, want_out = native(a.tool, "--json", "-rq", folder)
        got_code, got_out = under_wine(a, "--json", "-rqj2", folder)
        try:
            got_objs = json.loads(got_out)
            for o in got_objs:  # Z:/tmp/x\a.avi is /tmp/x/a.avi
                o["SourceFile"] = re.sub(r"^[A-Z]:", "", o["SourceFile"].replace("\\", "/"))
        except (ValueError, KeyError, TypeError):
            got_objs = got_out
        if (got_code, got_objs) != (want_code, json.loads(want_out)):
            failures += 1
            print("the folder walk differs:\n--- native (exit %d)\n%s\n--- wine (exit %d)\n%s"
                  % (want_code, want_out, got_code, got_out))
    print("avimemo.exe under wine: %s" % ("same as native" if failures == 0 else "DIFFERENT"))
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
