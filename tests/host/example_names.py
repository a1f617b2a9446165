#!/usr/bin/env python3
"""examples/shooting_info.py opens movies under any name: copies of the
sample named in Latin, Japanese and beyond the 16-bit range read as the
sample does, and a name whose bytes are no text still opens (through the
narrow functions).

    example_names.py --source DIR --library libavimemo.so
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--library", required=True)
    a = parser.parse_args()
    script = os.path.join(a.source, "examples", "shooting_info.py")
    sample = os.path.join(a.source, "samples", "sample.avi")
    env = {**os.environ, "AVIMEMO_LIBRARY": os.path.abspath(a.library)}
    names = [b"M\xc3\xbcller.avi", "東京の港.avi".encode(), "\U0001F3A5 clip.avi".encode(),
             b"latin1 \xfc.avi"]
    passed = failed = 0
    with tempfile.TemporaryDirectory() as d:
        for name in names:
            path = os.path.join(os.fsencode(d), name)
            shutil.copyfile(sample, path)
            p = subprocess.run([sys.executable, script, path], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env, timeout=60)
            out = p.stdout.decode()
            ok = (p.returncode == 0 and "artist:    Ada Lindqvist" in out
                  and "comment:   Harbour at dawn (ASCII)" in out)
            print("%s %r" % ("ok  " if ok else "FAIL", name))
            if not ok:
                print("     exit %d: %s%s" % (p.returncode, out, p.stderr.decode()))
            passed, failed = passed + ok, failed + (not ok)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
