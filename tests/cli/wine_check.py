#!/usr/bin/env python3
"""avimemo.exe under Wine gives what the native tool gives: the sample movie
in the readable report, and in JSON the sample with movies whose texts use
every character code (the Win32 conversion functions against iconv) and a
broken one.

    wine_check.py --exe build-win32/avimemo.exe --tool build/tools/cli/avimemo
                  --dump-fixtures build/tests/dump_fixtures
                  --wine-run tests/host/wine_run.sh --prefix PREFIX --source .
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import movies as m  # noqa: E402

SKIPPED = 77  # the test's SKIP_RETURN_CODE


def native(tool, *args):
    p = subprocess.run([tool, "-j", "1", *args], stdout=subprocess.PIPE, timeout=120)
    return p.returncode, p.stdout.decode("utf-8")


def under_wine(a, *args):
    p = subprocess.run(["bash", a.wine_run, "run", a.prefix, a.exe, *args],
                       stdout=subprocess.PIPE, timeout=240)
    lines = p.stdout.decode("utf-8").splitlines(keepends=True)
    # wine_run.sh adds one line of its own about the run.
    if lines and lines[-1].startswith("(") and "under wine" in lines[-1]:
        lines.pop()
    return p.returncode, "".join(lines)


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

        want = native(a.tool, sample)
        got = under_wine(a, sample)
        if got != want:
            failures += 1
            print("report of the sample differs:\n--- native\n%s--- wine\n%s" % (want[1], got[1]))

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
