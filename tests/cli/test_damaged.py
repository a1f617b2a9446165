#!/usr/bin/env python3
"""The tool on damaged movies: every value read before the damage, with a
warning saying what is wrong; an error only where nothing could be read.
Also the reasons of the tool's manual (docs/tool.md), and a memo declaring more items
than its file holds.

    test_damaged.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                    --dump-fixtures build/tests/dump_fixtures --source .
"""
import atexit
import csv
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402


def with_riff_size(data, size):
    return data[:4] + struct.pack("<I", size) + data[8:]


def cut(data, percent):
    return data[:len(data) * percent // 100]


def manual_table_rows():
    """The first cells of the manual's tables that hold one `text` each."""
    with open(os.path.join(base.SOURCE, "docs", "tool.md"), encoding="utf-8") as f:
        return re.findall(r"^\| `([^`]+)` \|", f.read(), re.M)


def listed_warning(warning):
    """Whether the manual's table of warnings has a row for warning, its
    numbers standing for the row's N, M, E and P."""
    for row in manual_table_rows():
        pattern = re.sub(r"\b[NMEP]\b", r"\\d+", re.escape(row))
        if re.fullmatch(pattern, warning):
            return True
    return False


_tool_for_nobody = []


def bound_by_permissions():
    """subprocess arguments that run the tool as a user whom permissions
    bind: nobody, when this is root; None when there is no such user.  A
    tool in a tree that nobody cannot enter (a clone under /root, mode 700)
    runs from a copy in a folder of its own."""
    if not (hasattr(os, "geteuid") and os.geteuid() == 0):
        return {}
    try:
        subprocess.run(["true"], user="nobody", check=True)
    except (OSError, subprocess.SubprocessError, KeyError):
        return None
    try:
        subprocess.run([base.TOOL, "--version"], user="nobody", check=True,
                       stdout=subprocess.DEVNULL)
        return {"user": "nobody"}
    except (OSError, subprocess.SubprocessError):
        pass
    if not _tool_for_nobody:
        folder = tempfile.mkdtemp(prefix="avimemo-nobody-")
        atexit.register(shutil.rmtree, folder, True)
        os.chmod(folder, 0o755)
        _tool_for_nobody.append(shutil.copy(base.TOOL, os.path.join(folder, "avimemo")))
        os.chmod(_tool_for_nobody[0], 0o755)
    return {"user": "nobody", "executable": _tool_for_nobody[0]}


def outputs(path):
    """The JSON object, the CSV row and the report of one movie, and the
    exit status of the JSON run."""
    code, objs, _ = base.run_json(path)
    _, out, _ = base.run("--csv", path)
    rows = list(csv.DictReader(io.StringIO(out)))
    _, report, _ = base.run(path)
    return code, objs[0], rows[0], report


class CutAndResized(base.TempDirTest):
    """Copies of a camera movie (metadata in front, 40 frames, the index
    last) cut short or with another RIFF size: everything is still read,
    and the warning says what is wrong."""

    def cases(self):
        camera = base.MOVIES["camera"]
        size = len(camera)
        index = camera.rfind(b"idx1")
        return [
            # name, bytes, warning
            ("cut at 10 %", cut(camera, 10),
             "file ends inside a chunk at byte %d (cut short?)" % (size // 10)),
            ("cut at 50 %", cut(camera, 50),
             "file ends inside a chunk at byte %d (cut short?)" % (size // 2)),
            ("cut at 90 %", cut(camera, 90),
             "file ends inside a chunk at byte %d (cut short?)" % (size * 9 // 10)),
            ("RIFF size too large", with_riff_size(camera, size - 8 + 1000),
             "file ends at byte %d, before the end its RIFF size gives at byte %d (cut short?)"
             % (size, size + 1000)),
            ("index removed, RIFF size stale", camera[:index],
             "file ends at byte %d, before the end its RIFF size gives at byte %d (cut short?)"
             % (index, size)),
            ("RIFF size too small", with_riff_size(camera, 20000),
             "RIFF size ends inside a chunk at byte 20008; read on to the end of the file at "
             "byte %d" % size),
            ("RIFF size not set", with_riff_size(camera, 0xFFFFFFFF),
             "RIFF size not set (0xFFFFFFFF: written as a stream?); read to the end of the file "
             "at byte %d" % size),
            ("made to its length, never finished",
             with_riff_size(camera + bytes(1000), size - 8 + 1000),
             "zeros from byte %d where a chunk should begin, of %d bytes (made beforehand and "
             "never finished?)" % (size, size + 1000)),
            ("bytes after the RIFF body", camera + b"\x01" * 100,
             "bytes after the RIFF body, from byte %d to the end at byte %d, were not read "
             "(RIFF size too small?)" % (size, size + 100)),
        ]

    def test_every_value_and_a_warning_in_each_format(self):
        _, whole, _, _ = outputs(self.movie("whole.avi", "camera"))
        self.assertNotIn("Warning", whole)
        for name, data, warning in self.cases():
            with self.subTest(name):
                code, obj, row, report = outputs(self.movie("m.avi", data))
                self.assertEqual(code, 0)
                self.assertEqual(obj.pop("Warning"), warning)
                self.assertEqual({k: v for k, v in obj.items() if k != "SourceFile"},
                                 {k: v for k, v in whole.items() if k != "SourceFile"})
                self.assertEqual((row["Warning"], row["Error"], row["Artist"], row["Field3"]),
                                 (warning, "", "Ada 7", "A-113"))
                self.assertEqual(report.splitlines()[0], "Warning               : " + warning)
                self.assertRegex(report, r"\n  Field 3\s+: A-113\n")
                self.assertTrue(listed_warning(warning), "the manual's table lacks it")

    def test_opendml_parts_after_the_first(self):
        odml = base.MOVIES["opendml"]
        cases = [("whole", odml, None),
                 ("cut inside the last AVIX part", odml[:-500],
                  "file ends inside a chunk at byte %d (cut short?)" % (len(odml) - 500)),
                 ("cut inside the first AVIX part", odml[:-30000],
                  "file ends inside a chunk at byte %d (cut short?)" % (len(odml) - 30000))]
        for name, data, warning in cases:
            with self.subTest(name):
                code, obj, row, _ = outputs(self.movie("o.avi", data))
                self.assertEqual((code, obj.get("Warning"), obj["Artist"]), (0, warning, "Ada 7"))
                self.assertEqual(row["Warning"], warning or "")


class PaddedMovies(base.TempDirTest):
    """A movie whose writer pads odd sizes, whole and cut: the pad bytes are
    no damage, and a cut is told as in any other movie."""

    def test_values_and_warnings(self):
        padded = base.MOVIES["camera_padded"]
        size = len(padded)
        cases = [("whole", padded, None),
                 ("cut 50 bytes short", padded[:-50],
                  "file ends inside a chunk at byte %d (cut short?)" % (size - 50)),
                 ("cut before the last pad byte", padded[:-1],
                  "file ends at byte %d, before the end its RIFF size gives at byte %d "
                  "(cut short?)" % (size - 1, size))]
        for name, data, warning in cases:
            with self.subTest(name):
                code, obj, row, _ = outputs(self.movie("p.avi", data))
                self.assertEqual(code, 0)
                self.assertEqual(obj.get("Warning"), warning)
                self.assertEqual((obj["DateTimeOriginal"], obj["Artist"], obj["UserComment"]),
                                 ("2011-05-14T09:30:07", "Ada 77", "Harbour 7"))
                self.assertEqual(row["Field3"], "A-113")


class CutWhereTheMetadataIs(base.TempDirTest):
    """A small movie cut inside its header list, its camera area and its
    memo: what lies before the cut is shown, nothing after it."""

    # percent, the values present (all other keys null), the chains' items
    CASES = [
        (10, {}, None),
        (50, {"DateTimeOriginal": "2011-05-14T09:30:00", "Artist": "Ada 0",
              "UserComment": "Harbour 0"}, None),
        # The memo's second item segment is cut away; its table entry is read.
        (90, {"DateTimeOriginal": "2011-05-14T09:30:00", "Artist": "Ada 0",
              "UserComment": "Harbour 0", "GPSLatitude": 35.65866667}, [[1]]),
    ]
    KEYS = ["DateTimeOriginal", "Artist", "UserComment", "GPSLatitude"]

    def test_values_before_the_cut(self):
        movie = base.MOVIES["full_0000"]
        for percent, values, chains in self.CASES:
            with self.subTest(percent=percent):
                code, obj, row, report = outputs(self.movie("c.avi", cut(movie, percent)))
                self.assertEqual(code, 0)
                self.assertEqual(obj["Warning"], "file ends inside a chunk at byte %d (cut short?)"
                                 % (len(movie) * percent // 100))
                self.assertEqual({k: obj[k] for k in self.KEYS},
                                 {k: values.get(k) for k in self.KEYS})
                memo = obj["Memo"]
                self.assertEqual(memo and [c["Items"] for c in memo["Chains"]], chains)
                self.assertEqual(row["Artist"], values.get("Artist", ""))
                self.assertEqual("Artist " in report, "Artist" in values)
        # Cut inside the camera area before its maker note, the date fields
        # are what GetAVIMemoFileInfo did not give: null, and the report
        # says "not a date" alone for a date text it cannot read.
        _, obj, _, _ = outputs(self.movie("c.avi", cut(movie, 50)))
        self.assertIsNone(obj["DateFields"])

    def test_memo_item_longer_than_its_segment(self):
        code, obj, row, report = outputs(self.movie("bad.avi", "memo_oversized_item"))
        warning = "a memo item declares more bytes than it holds"
        self.assertEqual((code, obj["Warning"], row["Warning"]), (0, warning, warning))
        self.assertTrue(listed_warning(warning))
        self.assertEqual(obj["Memo"]["ItemCount"], 1)
        self.assertIn("Warning               : " + warning + "\n", report)


class NothingCouldBeRead(base.TempDirTest):
    """Errors: the file cannot be opened, is no RIFF "AVI " file, or ends
    inside its first 12 bytes.  Each reason is in the manual's table."""

    @classmethod
    def setUpClass(cls):
        cls.listed = cls.listed_reasons()

    @staticmethod
    def listed_reasons():
        return set(manual_table_rows())

    def assert_error(self, path, reason, *args, **kwargs):
        p = subprocess.run([base.TOOL, "--json", *args, path], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=60, **kwargs)
        objs = json.loads(p.stdout)
        self.assertEqual(p.returncode, 1)
        self.assertEqual(objs, [{"SourceFile": path, "Error": reason}])
        self.assertIn("%s: %s\n" % (path, reason), p.stderr.decode())
        self.assertIn(reason, self.listed, "the manual's table of reasons lacks it")

    def test_files_that_are_no_movie(self):
        cases = [
            ("empty", b"", "not an AVI movie (too short)"),
            ("header cut", b"RIFF\x04\x00\x00\x00AVI", "not an AVI movie (too short)"),
            ("RIFF only", b"RIFF", "not an AVI movie (too short)"),
            ("text", b"just some text, not a movie\n", "not an AVI movie"),
            ("short text", b"RIF", "not an AVI movie (too short)"),
            ("other first tag", b"RIFX\x04\x00\x00\x00AVI ", "not an AVI movie"),
            ("other form", base.MOVIES["wave_form"], "not an AVI movie"),
        ]
        for name, data, reason in cases:
            with self.subTest(name):
                self.assert_error(self.movie("x.avi", data), reason)

    def test_a_path_that_does_not_exist(self):
        self.assert_error(os.path.join(self.dir, "none.avi"), "no such file")

    def test_a_pipe_is_no_file(self):
        movie = base.MOVIES["full_0000"]
        p = subprocess.Popen([base.TOOL, "--json", "/dev/stdin"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = p.communicate(movie, timeout=60)
        self.assertEqual((p.returncode, json.loads(out)[0]["Error"]),
                         (1, "is a pipe, not a file"))
        self.assertIn("is a pipe, not a file", self.listed)

    def test_a_file_without_read_permission(self):
        path = self.movie("locked.avi", "full_0000")
        os.chmod(path, 0)
        os.chmod(self.dir, 0o755)
        kwargs = bound_by_permissions()
        if kwargs is None:
            self.skipTest("root, and cannot run as nobody")
        self.assert_error(path, "permission denied", **kwargs)


class ExitStatusAndSummary(base.TempDirTest):
    def test_warnings_count_apart_and_fail_only_with_strict(self):
        good = self.movie("a.avi", "full_0000")
        cut = self.movie("b.avi", base.MOVIES["camera"][:30000])
        missing = os.path.join(self.dir, "missing.avi")
        for args, code, err in (
                ([], 0, "avimemo: 1 file read with warnings\n"),
                (["--strict"], 1, "avimemo: 1 file read with warnings\n"),
                # -q: no sum; an input that could not be read still says why.
                (["-q", "--strict"], 1, ""),
                (["-q", missing], 1, "avimemo: %s: no such file\n" % missing)):
            with self.subTest(args=args):
                p = subprocess.run([base.TOOL, "--json", *args, good, cut],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual((p.returncode, p.stderr.decode()), (code, err))

    def test_a_folder_that_cannot_be_read_is_counted_apart(self):
        self.movie("a.avi", "full_0000")
        self.movie("b.avi", base.MOVIES["camera"][:30000])
        self.movie("c.avi", b"no movie")
        locked = os.path.join(self.dir, "locked")
        os.mkdir(locked)
        os.chmod(locked, 0)
        os.chmod(self.dir, 0o755)
        kwargs = bound_by_permissions()
        if kwargs is None:
            self.skipTest("root, and cannot run as nobody")
        p = subprocess.run([base.TOOL, "-r", "--json", self.dir], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=60, **kwargs)
        os.chmod(locked, 0o755)
        self.assertEqual(p.returncode, 1)
        self.assertEqual(p.stderr.decode().splitlines(), [
            "avimemo: %s: not an AVI movie" % os.path.join(self.dir, "c.avi"),
            "avimemo: %s: folder cannot be read (permission denied)" % locked,
            "avimemo: 1 file could not be read",
            "avimemo: 1 file read with warnings",
            "avimemo: 1 folder could not be read"])
        self.assertIn("folder cannot be read", NothingCouldBeRead.listed_reasons())


class ManyItemsDeclared(base.TempDirTest):
    def test_output_is_bounded_by_the_bytes_of_the_movie(self):
        # A root declaring 65,535 items with one table entry (primary 5,
        # secondary 1) and one item segment (field "x").
        data = base.MOVIES["memo_65535_items"]
        path = self.movie("many.avi", data)
        code, obj, row, report = outputs(path)
        memo = obj["Memo"]
        self.assertEqual((code, memo["ItemCount"], memo["ItemsNotInFile"]), (0, 65535, 65534))
        self.assertEqual([(i["Item"], i["Primary"], i["Fields"]) for i in memo["Items"]],
                         [(1, 5, ["x"])])
        self.assertEqual((row["MemoItemsNotInFile"], row["Field1"]), ("65534", "x"))
        self.assertRegex(report, r"\nItems Not In File\s+: 65534\n")
        for fmt in ([], ["--json"], ["--csv"], ["--raw"]):
            with self.subTest(fmt=fmt):
                _, out, _ = base.run(*fmt, path)
                self.assertLess(len(out), 10 * len(data))


if __name__ == "__main__":
    base.main()
