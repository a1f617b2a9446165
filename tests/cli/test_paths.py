#!/usr/bin/env python3
"""Paths are printed as they are: in the report's ======== lines, the error
lines, CSV and JSON only control characters are escaped (JSON as JSON
requires), and a backslash stays one.

    test_paths.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                  --dump-fixtures build/tests/dump_fixtures --source .
"""
import csv
import io
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402


class PathsAsTheyAre(base.TempDirTest):
    # file name, as the report and error lines show it, as the CSV does
    NAMES = [
        ("back\\slash.avi", "back\\slash.avi", "back\\slash.avi"),
        ("caf\u00e9 \u6e2f.avi", "caf\u00e9 \u6e2f.avi", "caf\u00e9 \u6e2f.avi"),
        ("esc\x1b[31m.avi", "esc\\x1b[31m.avi", "esc\ufffd[31m.avi"),
        ("tab\there.avi", "tab\\x09here.avi", "tab\there.avi"),
    ]

    def test_each_format(self):
        paths = [self.movie(name, "full_0000") for name, _, _ in self.NAMES]
        missing = os.path.join(self.dir, "no\\such.avi")
        code, report, err = base.run(*paths, missing)
        self.assertEqual(code, 1)
        for (name, shown, _), path in zip(self.NAMES, paths):
            with self.subTest(name):
                self.assertIn("\n======== %s\n" % os.path.join(self.dir, shown), "\n" + report)
        self.assertIn("avimemo: %s: no such file\n" % missing, err)

        _, objs, _ = base.run_json(*paths, missing)
        self.assertEqual([o["SourceFile"] for o in objs], paths + [missing])

        _, out, _ = base.run("--csv", *paths, missing)
        rows = list(csv.DictReader(io.StringIO(out, newline="")))
        self.assertEqual([r["SourceFile"] for r in rows],
                         [os.path.join(self.dir, cell) for _, _, cell in self.NAMES] + [missing])

    def test_json_escapes_only_as_json_requires(self):
        path = self.movie("back\\slash.avi", "full_0000")
        _, out, _ = base.run("--json", path)
        self.assertIn('"SourceFile": %s' % json.dumps(path), out)


if __name__ == "__main__":
    base.main()
