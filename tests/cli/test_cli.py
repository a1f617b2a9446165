#!/usr/bin/env python3
"""Tests of the avimemo tool through its built binary, on the movies that
dump_fixtures writes (tests/support/tool_fixtures.cpp lays them out).

    test_cli.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                --dump-fixtures build/tests/dump_fixtures --source .
                [unittest arguments]
"""
import argparse
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import movies as m  # noqa: E402

TOOL = LIBRARY = SOURCE = DUMP_FIXTURES = None
MOVIES = {}  # name: bytes, from dump_fixtures --tool


def run(*args, cwd=None):
    p = subprocess.run([TOOL, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       cwd=cwd, timeout=300)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def run_json(*args):
    code, out, err = run("--json", *args)
    return code, json.loads(out), err


class TempDirTest(unittest.TestCase):
    def setUp(self):
        # A cleanup, not tearDown: it runs after the test's own cleanups,
        # which may still write into the folder.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.dir = folder.name

    def movie(self, name, movie, cut=0):
        """Writes the tool's movie of that name (or the bytes given) to name
        in the test's folder, cut bytes short of its end."""
        data = MOVIES[movie] if isinstance(movie, str) else movie
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return m.write(path, data[:len(data) - cut])


class SampleMovie(TempDirTest):
    """The three formats on a movie that holds every kind of metadata."""

    def path(self):
        sample = os.path.join(SOURCE, "samples", "sample.avi")
        return sample if os.path.exists(sample) else self.movie("full.avi", "full_0000")

    def test_text_report(self):
        code, out, err = run(self.path())
        self.assertEqual((code, err), (0, ""))
        self.assertRegex(out, r"Date/Time Original\s+: 2011-05-14T09:30:00\n")
        self.assertRegex(out, r"GPS Latitude\s+: 35° 39' 31\.20\" N \(35\.65866667\)\n")
        self.assertRegex(out, r"GPS Longitude\s+: 139° 44' 43\.50\" E \(139\.74541667\)\n")
        self.assertRegex(out, r"User Comment Code\s+: ASCII\n")
        self.assertRegex(out, r"Chain 1\s+: items 1, 2\n")
        self.assertRegex(out, r"  Field 3\s+: A-113\n")
        self.assertNotIn("========", out, "a single movie gets no name line")

    def test_json(self):
        code, data, err = run_json(self.path())
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(len(data), 1)
        obj = data[0]
        self.assertEqual(list(obj)[0], "SourceFile")
        self.assertEqual(obj["DateTimeOriginal"], "2011-05-14T09:30:00")
        self.assertEqual(obj["DateFields"]["Year"], 2011)
        self.assertAlmostEqual(obj["GPSLatitude"], 35 + 39 / 60 + 31.2 / 3600, places=7)
        self.assertAlmostEqual(obj["GPSLongitude"], 139 + 44 / 60 + 43.5 / 3600, places=7)
        self.assertEqual(obj["GPSLatitudeRational"], [[35, 1], [39, 1], [3120, 100]])
        self.assertEqual(obj["UserCommentCharCode"], "ASCII")
        memo = obj["Memo"]
        self.assertEqual(memo["ItemCount"], 2)
        self.assertEqual([c["Items"] for c in memo["Chains"]], [[1, 2]])
        self.assertEqual(len(memo["Chains"][0]["Fields"]), 3)

    def test_csv(self):
        code, out, err = run("--csv", self.path())
        self.assertEqual((code, err), (0, ""))
        rows = list(csv.DictReader(io.StringIO(out)))
        self.assertEqual(len(rows), 1)
        row = rows[0]
        self.assertEqual(list(row), ["SourceFile", "DateTimeOriginal", "DateTimeText", "Artist",
                                     "GPSLatitude", "GPSLongitude", "UserComment",
                                     "UserCommentCharCode", "MemoText1", "MemoText2",
                                     "MemoCharCode", "MemoItemsNotInFile", "Duration",
                                     "FrameRate", "FrameCount", "ImageWidth", "ImageHeight",
                                     "VideoCodec", "Compression", "AudioCodec", "NumChannels",
                                     "SampleRate", "BitsPerSample", "AudioStreams", "Title",
                                     "Comment", "DateCreated", "Software", "Copyright", "Genre",
                                     "ArchivalLocation", "Field1", "Field2", "Field3", "Warning",
                                     "Error", "VideoCodecName", "BitDepth", "VideoBitrate",
                                     "DisplayAspectRatio", "AudioCodecName", "Encoding",
                                     "AvgBytesPerSec", "InfoCut"])
        self.assertEqual(row["DateTimeOriginal"], "2011-05-14T09:30:00")
        self.assertAlmostEqual(float(row["GPSLatitude"]), 35.65866667, places=7)
        self.assertEqual(row["Error"], "")

    def test_raw_shows_bytes(self):
        path = self.movie("c.avi", "comment_control_byte")
        code, out, _ = run("--raw", path)
        self.assertRegex(out, r"User Comment\s+: Hi\\x01\n")
        self.assertRegex(out, r"User Comment Bytes\s+: 48 69 01\n")
        code, data, _ = run_json("--raw", path)
        self.assertEqual(data[0]["UserCommentHex"], "48 69 01")


class MissingChunks(TempDirTest):
    """Movies without some chunks: null in JSON, no line in the report,
    empty cells in CSV; nothing is invented."""

    # By movie: bare has none of the chunks; no_date an artist and a comment;
    # no_gps a date; no_memo a comment and a position.
    ABSENT = {
        "bare": ["DateTimeOriginal", "DateTimeText", "DateFields", "Artist", "GPSLatitude",
                 "GPSLongitude", "GPSLatitudeRef", "UserComment", "UserCommentCharCode", "Memo"],
        "no_date": ["DateTimeOriginal", "DateTimeText", "DateFields", "GPSLatitude", "Memo"],
        "no_gps": ["GPSLatitude", "GPSLongitude", "GPSLatitudeRational", "Artist", "UserComment"],
        "no_memo": ["Memo", "DateTimeOriginal", "Artist"],
    }
    REPORT_LINES = {"DateTimeOriginal": "Date/Time Original", "Artist": "Artist",
                    "GPSLatitude": "GPS Latitude", "UserComment": "User Comment",
                    "Memo": "Memo Item Count"}

    def test_absent_values_are_null_and_unprinted(self):
        for name in self.ABSENT:
            with self.subTest(name):
                path = self.movie(name + ".avi", name)
                code, objs, err = run_json(path)
                self.assertEqual((code, err), (0, ""))
                for key in self.ABSENT[name]:
                    self.assertIn(key, objs[0])
                    self.assertIsNone(objs[0][key], key)
                _, out, _ = run(path)
                for key in self.ABSENT[name]:
                    if key in self.REPORT_LINES:
                        self.assertNotIn(self.REPORT_LINES[key] + " ", out)
                _, out, _ = run("--csv", path)
                row = next(csv.DictReader(io.StringIO(out)))
                for key in self.ABSENT[name]:
                    if key in row:
                        self.assertEqual(row[key], "", key)

    def test_present_values_survive_missing_neighbours(self):
        _, objs, _ = run_json(self.movie("a.avi", "no_date"))
        self.assertEqual(objs[0]["Artist"], "Ada")
        self.assertEqual(objs[0]["UserComment"], "c")


class Folders(TempDirTest):
    """Folders with good, broken and non-AVI files."""

    def make_folder(self):
        good = {"a.avi": "full_0001", "b.AVI": "full_0002", "sub/c.Avi": "full_0003",
                "sub/badtag.avi": "unknown_top_tag"}
        for name, movie in good.items():
            self.movie(name, movie)
        # Read with a warning: cut.avi; not read: the others.
        bad = ["empty.avi", "text.avi", "wave.avi"]
        self.movie("cut.avi", "full_0004", cut=10)
        self.movie("empty.avi", b"")
        self.movie("text.avi", b"just some text, not a movie\n" * 3)
        self.movie("wave.avi", "wave_form")
        self.movie("notes.txt", b"not looked at")
        return good, bad

    def test_good_broken_and_foreign_files(self):
        good, bad = self.make_folder()
        code, objs, err = run_json("-r", self.dir)
        self.assertEqual(code, 1)
        names = [os.path.relpath(o["SourceFile"], self.dir) for o in objs]
        # Byte order of names in each folder, a subfolder where its name falls.
        self.assertEqual(names, ["a.avi", "b.AVI", "cut.avi", "empty.avi", "sub/badtag.avi",
                                 "sub/c.Avi", "text.avi", "wave.avi"])
        errors = {os.path.relpath(o["SourceFile"], self.dir): o["Error"] for o in objs if "Error" in o}
        self.assertEqual(set(errors), set(bad))
        warnings = {os.path.relpath(o["SourceFile"], self.dir): o["Warning"]
                    for o in objs if "Warning" in o}
        for o in objs:
            if "Error" in o:
                self.assertEqual(list(o), ["SourceFile", "Error"])
            elif "Warning" not in o:
                self.assertTrue(o["DateTimeOriginal"].startswith("2011-05-14T09:30"))
        self.assertEqual(warnings, {
            "cut.avi": "file ends inside a chunk at byte %d (cut short?)"
                       % (len(MOVIES["full_0004"]) - 10)})
        self.assertEqual(errors["text.avi"], "not an AVI movie")
        self.assertEqual(errors["wave.avi"], "not an AVI movie")
        self.assertEqual(errors["empty.avi"], "not an AVI movie (too short)")
        lines = err.splitlines()
        self.assertEqual(len(lines), len(bad) + 2)
        for name in bad:
            self.assertEqual(sum(1 for l in lines if os.path.join(self.dir, name) + ": " in l), 1)
        self.assertEqual(lines[-2:], ["avimemo: 3 files could not be read",
                                      "avimemo: 1 file read with warnings"])

    def test_without_r_only_the_folders_own_files(self):
        self.make_folder()
        _, objs, _ = run_json(self.dir)
        self.assertNotIn("sub", " ".join(o["SourceFile"] for o in objs))
        self.assertEqual(len(objs), 6)

    def test_ext_chooses_other_names(self):
        self.movie("x.divx", "full_0000")
        self.movie("y.avi", "full_0000")
        code, objs, _ = run_json("--ext", ".DivX", self.dir)
        self.assertEqual([os.path.basename(o["SourceFile"]) for o in objs], ["x.divx"])
        _, objs, _ = run_json("--ext", "avi,divx", self.dir)
        self.assertEqual(len(objs), 2)

    def test_missing_path_and_folder_argument(self):
        code, out, err = run(os.path.join(self.dir, "nope.avi"))
        self.assertEqual(code, 1)
        self.assertEqual(out, "")
        self.assertIn("nope.avi: no such file", err)
        self.assertIn("1 file could not be read", err)

    def test_report_names_each_movie_of_many(self):
        self.make_folder()
        _, out, _ = run(self.dir)
        self.assertEqual(out.count("======== "), 3)  # a.avi, b.AVI and cut.avi

    def test_thousand_movies_with_a_few_broken(self):
        broken = {17, 250, 251, 999}
        for k in range(1000):
            movie = "full_%04d" % k
            cut = len(MOVIES[movie]) // 2 if k in broken else 0
            self.movie("batch/%02d/movie%04d.avi" % (k // 100, k), movie, cut)
        start = time.monotonic()
        code, out, err = run("-r", "--json", os.path.join(self.dir, "batch"))
        elapsed = time.monotonic() - start
        self.assertEqual(code, 0)
        objs = json.loads(out)
        self.assertEqual(len(objs), 1000)
        self.assertEqual([k for k, o in enumerate(objs) if "Warning" in o], sorted(broken))
        for k, o in enumerate(objs):
            self.assertTrue(o["SourceFile"].endswith("movie%04d.avi" % k))
        print("\n1000 movies read in %.2f s" % elapsed, file=sys.stderr)


class Jobs(TempDirTest):
    def test_one_and_eight_jobs_give_the_same_output(self):
        for k in range(40):
            self.movie("m%02d.avi" % k, "full_%04d" % k, cut=7 if k % 9 == 0 else 0)
        for fmt in ([], ["--json"], ["--csv"], ["--raw"]):
            with self.subTest(fmt=fmt):
                one = run("-j", "1", *fmt, self.dir)
                eight = run("-j8", *fmt, self.dir)
                self.assertEqual(one, eight)
                self.assertEqual(one[0], 0)
                self.assertIn("file ends inside a chunk", one[1])


class CharacterCodes(TempDirTest):
    """Texts in each character code, decoded to UTF-8."""

    # movie, code, text, byte order
    CASES = [
        ("comment_ascii", "ASCII", "Harbour", None),
        ("comment_ascii_high_byte", "ASCII", "caf\ufffd", None),
        ("comment_latin1", "8859-1", "café Å", None),
        ("comment_sjis", "S-JIS", "港の夜明け", None),
        ("comment_sjis_cut", "S-JIS", "あ\ufffd", None),  # cut inside a character
        ("comment_jis", "JIS", "港の夜明け", None),
        ("comment_jis_katakana", "JIS", "あ ok ｱ", None),
        ("comment_jis_bad_escape", "JIS", "\ufffd$Zxy", None),  # unknown escape sequence
        ("comment_unicode_be", "UNICODE", "Grüße 港", "big-endian (no byte-order mark)"),
        ("comment_unicode_le_bom", "UNICODE", "Grüße", "little-endian (byte-order mark)"),
        ("comment_unicode_be_bom_half_pair", "UNICODE", "x\ufffd", "big-endian (byte-order mark)"),
        ("comment_unicode_trailing_nuls", "UNICODE", "ab", "big-endian (no byte-order mark)"),
        ("comment_other", "other", "plain", None),
    ]

    def test_comment_in_each_code(self):
        for movie, code, text, order in self.CASES:
            with self.subTest(movie):
                path = self.movie("c.avi", movie)
                _, objs, _ = run_json(path)
                self.assertEqual(objs[0]["UserCommentCharCode"], code)
                self.assertEqual(objs[0]["UserComment"], text)
                self.assertEqual(objs[0]["UserCommentByteOrder"], order)

    def test_comment_bytes_are_exact(self):
        # Trailing NULs and 0xFF bytes are the comment's own; of two "ucmt"
        # sub-chunks the first is the comment.
        cases = [
            ("comment_bytes_nuls", "61 62 00 00"),            # "ab" NUL NUL
            ("comment_bytes_ff", "61 62 ff ff"),              # "ab" FF FF
            ("comment_bytes_300", " ".join(["ff"] * 256)),    # 300 bytes FF
            ("comment_bytes_first_ff", "61 62 63 ff"),        # "abc" FF, then "abc"
            ("comment_bytes_first_short", "61 62 63"),        # "abc", then "abc" NUL
            ("comment_bytes_first_empty", ""),                # "", then "xyz"
        ]
        for movie, hex_text in cases:
            with self.subTest(movie):
                _, objs, _ = run_json("--raw", self.movie("c.avi", movie))
                self.assertEqual(objs[0]["UserCommentHex"], hex_text)

    def test_memo_texts_and_fields_follow_the_memo_code(self):
        # Texts "品番" and a lone lead byte, one field "棚", all in Shift_JIS.
        _, objs, _ = run_json(self.movie("memo.avi", "memo_sjis"))
        memo_obj = objs[0]["Memo"]
        self.assertEqual((memo_obj["CharCode"], memo_obj["Text1"], memo_obj["Text2"]),
                         ("S-JIS", "品番", "\ufffd"))
        self.assertEqual(memo_obj["Chains"][0]["Fields"], ["棚"])

    def test_any_bytes_give_valid_json_and_a_safe_terminal(self):
        path = self.movie("junk.avi", "any_bytes")
        for fmt in (["--json"], ["--csv"], [], ["--raw"]):
            with self.subTest(fmt=fmt):
                p = subprocess.run([TOOL, *fmt, path], stdout=subprocess.PIPE)
                self.assertEqual(p.returncode, 0)
                text = p.stdout.decode("utf-8")  # strict: fails on any invalid byte
                if fmt == ["--json"]:
                    json.loads(text)
                elif fmt == ["--csv"]:
                    # A cell holds the text as it is, but for the C0 controls
                    # other than tab and line breaks.
                    bad = [c for c in text if ord(c) < 0x20 and c not in "\t\n\r"]
                    self.assertEqual(bad, [])
                else:
                    # No control byte reaches the terminal but the line ends.
                    bad = [c for c in text if (ord(c) < 0x20 and c != "\n") or 0x7F <= ord(c) <= 0x9F
                           or c == "\x1b"]
                    self.assertEqual(bad, [])
        _, out, _ = run(path)
        self.assertIn("\\x1b", out)
        # The date and artist texts are Windows-1252: 0x85 is an ellipsis,
        # and a byte it leaves undefined a C1 control, escaped.
        self.assertIn("\u2026", out)
        self.assertIn("\\u0081", out)


class DateForms(TempDirTest):
    # movie, the date text without its trailing NULs, the date read
    CASES = [
        ("date_colons", "2011:05:14 09:30:00", "2011-05-14T09:30:00"),
        ("date_colons_nuls", "2011:05:14 09:30:00", "2011-05-14T09:30:00"),
        ("date_ctime", "Sat May 14 09:30:00 2011\n", "2011-05-14T09:30:00"),
        ("date_ctime_blank_day", "Mon Feb  4 23:59:59 2008\n", "2008-02-04T23:59:59"),
        ("date_slashes_no_seconds", "2011/05/14 09:30", "2011-05-14T09:30"),
        ("date_iso", "2011-05-14T09:30:07", "2011-05-14T09:30:07"),
        ("date_only", "2011:05:14", "2011-05-14"),
        ("date_leap_day", "2012:02:29 00:00:00", "2012-02-29T00:00:00"),
        ("date_no_leap_day", "2011:02:29 00:00:00", None),  # no such day
        ("date_month_13", "2011:13:14 09:30:00", None),
        ("date_hour_24", "2011:05:14 24:00:00", None),
        ("date_ctime_bad_month", "Sat Maz 14 09:30:00 2011", None),
        ("date_zeros", "0000:00:00 00:00:00", None),
        ("date_blanks", "    :  :     :  :  ", None),
        ("date_word", "yesterday", None),
    ]

    def test_date_forms(self):
        for movie, text, iso in self.CASES:
            with self.subTest(movie):
                path = self.movie("d.avi", movie)
                _, objs, _ = run_json(path)
                self.assertEqual(objs[0]["DateTimeOriginal"], iso)
                self.assertEqual(objs[0]["DateTimeText"], text)
                _, out, _ = run(path)
                if iso is None:
                    self.assertRegex(out, r"Date/Time Original\s+: not a date: year \d+, month")
                else:
                    self.assertRegex(out, r"Date/Time Original\s+: %s\n" % iso)

    def test_no_date_chunk_invents_nothing(self):
        _, objs, _ = run_json(self.movie("d.avi", "date_none"))
        self.assertEqual((objs[0]["DateTimeOriginal"], objs[0]["DateFields"]), (None, None))


class Positions(TempDirTest):
    def test_hemispheres_sign_the_decimal_degrees(self):
        # S 33 51' 35.40", W 70 39' 0"
        path = self.movie("sw.avi", "gps_south_west")
        _, objs, _ = run_json(path)
        self.assertAlmostEqual(objs[0]["GPSLatitude"], -(33 + 51 / 60 + 35.4 / 3600), places=7)
        self.assertAlmostEqual(objs[0]["GPSLongitude"], -(70 + 39 / 60), places=7)
        _, out, _ = run(path)
        self.assertRegex(out, r"GPS Latitude\s+: 33° 51' 35\.40\" S \(-33\.85983333\)\n")

    def test_zero_denominator_is_no_position(self):
        # N 35/0 0/1 0/1, E 139/1 0/0 0/1
        path = self.movie("z.avi", "gps_zero_denominator")
        _, objs, _ = run_json(path)
        self.assertIsNone(objs[0]["GPSLatitude"])
        self.assertEqual(objs[0]["GPSLongitude"], 139)
        _, out, _ = run(path)
        self.assertIn("not a position: 35/0 0/1 0/1", out)


class MemoChains(TempDirTest):
    def test_chains_start_where_no_item_points(self):
        # 1 "one" -> 3 "three"; 2 "two" alone; 4 (no barcode record) -> 5
        # "five" -> 4: a loop.  Every item: primary 1, secondary 2.
        path = self.movie("chains.avi", "memo_chains")
        _, objs, _ = run_json(path)
        memo_obj = objs[0]["Memo"]
        self.assertEqual([c["Items"] for c in memo_obj["Chains"]], [[1, 3], [2], [4, 5]])
        self.assertEqual([c["Fields"] for c in memo_obj["Chains"]],
                         [["one", "three"], ["two"], ["five"]])
        self.assertEqual(memo_obj["Items"][3]["Barcode"], False)
        self.assertEqual(memo_obj["Items"][3]["NextItem"], 5)
        _, out, _ = run(path)
        self.assertRegex(out, r"Memo Item 4\s+: primary 1, secondary 2, next item 5, no barcode record\n")
        self.assertRegex(out, r"Chain 3\s+: items 4, 5\n  Field 1\s+: five\n")

    def test_declared_items_beyond_the_segments(self):
        # Three items declared, item 1 (fields "a,b" and "") the only segment;
        # the table holds item 1's entry only (primary 5, secondary 1): the
        # file holds nothing of items 2 and 3.
        _, objs, _ = run_json(self.movie("few.avi", "memo_beyond_segments"))
        items = objs[0]["Memo"]["Items"]
        self.assertEqual([(i["Item"], i["Found"], i["Primary"]) for i in items], [(1, True, 5)])
        self.assertEqual(objs[0]["Memo"]["ItemsNotInFile"], 2)
        self.assertEqual(items[0]["Fields"], ["a,b", ""])
        self.assertEqual(objs[0]["Memo"]["Chains"], [{"Items": [1], "Fields": ["a,b", ""]}])

    def test_every_declared_item_is_listed(self):
        # Item n: field "fn", next n + 1 (the last: 0), primary n % 100,
        # secondary n % 7.
        count = 3000
        _, objs, _ = run_json(self.movie("long.avi", "memo_3000_items"))
        memo_obj = objs[0]["Memo"]
        self.assertEqual(memo_obj["ItemsNotInFile"], 0)
        self.assertEqual(len(memo_obj["Items"]), count)
        last = memo_obj["Items"][-1]
        self.assertEqual((last["Item"], last["Primary"], last["Secondary"], last["NextItem"],
                          last["Fields"]), (count, count % 100, count % 7, 0, ["f%d" % count]))
        self.assertEqual([c["Items"] for c in memo_obj["Chains"]], [list(range(1, count + 1))])

    def test_segments_that_end_the_memo_or_run_short(self):
        # (next item, fields) per listed item, None: not found; the items after
        # the last found one have zeros in the table and are only counted.
        cases = {
            # next item numbers 0xFFFF and 0xFFFE are the item's own, not "unset".
            "memo_next_numbers": [(0xFFFF, ["x"]), (0xFFFE, ["y"]), (0, ["g"])],
            # a header extension passed over before the data block
            "memo_extension": [(2, ["abc"]), (0, ["g"])],
            # the payload ends inside item 2's data block: its header counts, item 3 is gone
            "memo_cut_in_block": [(0, ["g"]), (3, None)],
            # the payload ends inside item 2's header
            "memo_cut_in_header": [(0, ["g"])],
        }
        for movie, expected in cases.items():
            with self.subTest(movie):
                code, objs, _ = run_json("--raw", self.movie("s.avi", movie))
                self.assertEqual(code, 0)
                memo_obj = objs[0]["Memo"]
                got = [(i["NextItem"], i["Fields"]) if i["Found"] else None
                       for i in memo_obj["Items"]]
                self.assertEqual(got, expected)
                self.assertEqual(memo_obj["ItemsNotInFile"], memo_obj["ItemCount"] - len(got))

    def test_nothing_of_one_movie_reaches_the_next(self):
        # The second memo's root ends inside its first text: the text keeps its
        # declared length and the item table is never read, so its two items
        # have zeros, and are not listed, rather than the first movie's entries.
        paths = [self.movie("a.avi", "full_0001"), self.movie("b.avi", "memo_root_cut")]
        _, objs, _ = run_json("--raw", "-j", "1", *paths)
        memo_obj = objs[1]["Memo"]
        self.assertEqual(memo_obj["Text1Hex"], " ".join(["00"] * 40))
        self.assertEqual((memo_obj["Items"], memo_obj["ItemsNotInFile"]), ([], 2))



HELD_UP_MOVIES = 301


@unittest.skipUnless(hasattr(os, "link") and sys.platform.startswith("linux"), "needs a pty")
class ProgressLine(TempDirTest):
    """A batch held up by its own output runs long enough for the progress
    line: the report of 300 movies does not fit in the pipe, which is not
    read for 1.6 s.  (The library refuses a named pipe at once, so one no
    longer holds a batch up.)"""

    def run_held_up(self, stderr_is_terminal, *args):
        import pty
        good = self.movie("a.avi", "full_0000")
        movies = [good]
        for k in range(1, HELD_UP_MOVIES - 1):
            movies.append(os.path.join(self.dir, "m%03d.avi" % k))
            if not os.path.exists(movies[-1]):
                os.link(good, movies[-1])
        slow = os.path.join(self.dir, "slow.avi")
        with open(slow, "wb") as f:
            f.write(b"not a movie")
        master, slave = pty.openpty() if stderr_is_terminal else os.pipe()
        p = subprocess.Popen([TOOL, *args, *movies, slow], stdout=subprocess.PIPE, stderr=slave)
        os.close(slave)
        time.sleep(1.6)
        out = p.stdout.read()
        p.stdout.close()
        p.wait(timeout=60)
        err = b""
        while True:
            try:
                part = os.read(master, 4096)
            except OSError:
                break
            if not part:
                break
            err += part
        os.close(master)
        return p.returncode, out.decode("utf-8"), err.decode("utf-8")

    def test_on_a_terminal_beside_the_json(self):
        code, out, err = self.run_held_up(True, "--json", "-j", "1")
        self.assertEqual(code, 1)
        self.assertEqual(len(json.loads(out)), HELD_UP_MOVIES)
        self.assertRegex(err, r"avimemo: \d+/%d files, \d+ files/s" % HELD_UP_MOVIES)
        self.assertIn("slow.avi: not an AVI movie", err)

    def test_never_when_not_a_terminal_or_quiet(self):
        for terminal, args in ((False, ["--json"]), (True, ["--json", "-q"])):
            with self.subTest(terminal=terminal, args=args):
                _, _, err = self.run_held_up(terminal, *args)
                self.assertNotIn("files/s", err)
                self.assertIn("slow.avi: not an AVI movie", err)


class CommandLine(unittest.TestCase):
    def test_usage_errors_exit_2(self):
        for args in (["--bogus", "x.avi"], [], ["--json", "--csv", "x.avi"], ["-j", "0", "x"],
                     ["-j"], ["--ext", "", "x"]):
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual((code, out), (2, ""))
                self.assertIn("avimemo --help", err)

    def test_help_lists_every_option(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        for opt in ("-r", "--recursive", "--ext", "--json", "--csv", "--raw", "--bom", "--strict",
                    "-j", "--jobs", "-q", "--quiet", "--help", "--version"):
            self.assertRegex(out, r"(^|[ ,])%s\b" % opt)

    def test_version(self):
        code, out, _ = run("--version")
        self.assertEqual(code, 0)
        self.assertRegex(out, r"^avimemo \d+\.\d+\.\d+\n$")

    def test_json_is_an_array_even_for_no_file(self):
        with tempfile.TemporaryDirectory() as d:
            code, out, err = run("--json", d)
            self.assertEqual((code, json.loads(out)), (0, []))
            self.assertIn("no matching files", err)


class PythonExample(TempDirTest):
    def test_ctypes_example_prints_the_shooting_information(self):
        path = self.movie("full.avi", "full_0005")
        script = os.path.join(SOURCE, "examples", "shooting_info.py")
        p = subprocess.run([sys.executable, script, path], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env={**os.environ, "AVIMEMO_LIBRARY": LIBRARY},
                           timeout=60)
        self.assertEqual(p.returncode, 0, p.stderr.decode())
        out = p.stdout.decode()
        self.assertIn("date:      2011-05-14 09:30:05", out)
        self.assertIn("artist:    Ada 5", out)
        self.assertIn("latitude:  N 35/1 39/1 3120/100 = 35.658667", out)
        self.assertIn("comment:   Harbour 5 (ASCII)", out)
        p = subprocess.run([sys.executable, script, os.path.join(self.dir, "none.avi")],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env={**os.environ, "AVIMEMO_LIBRARY": LIBRARY}, timeout=60)
        self.assertEqual(p.returncode, 1)
        self.assertIn("status 1", p.stderr.decode())


def configure():
    """Takes the places of the tool, the library, dump_fixtures and the
    source tree from the command line, for this module and the suites that
    import it; returns the arguments left for unittest."""
    global TOOL, LIBRARY, SOURCE, DUMP_FIXTURES
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--dump-fixtures", required=True)
    parser.add_argument("--source", required=True)
    args, rest = parser.parse_known_args()
    TOOL, LIBRARY, SOURCE = (os.path.abspath(args.tool), os.path.abspath(args.library),
                             os.path.abspath(args.source))
    DUMP_FIXTURES = os.path.abspath(args.dump_fixtures)
    MOVIES.update(m.load(DUMP_FIXTURES))
    return rest


def own_paths(*options):
    """Takes the options of a suite's own that name a file (each required,
    e.g. "--io-count") off the command line before configure() reads it;
    returns their absolute paths in that order."""
    parser = argparse.ArgumentParser()
    for option in options:
        parser.add_argument(option, required=True)
    args, sys.argv[1:] = parser.parse_known_args()
    return [os.path.abspath(getattr(args, o[2:].replace("-", "_"))) for o in options]


def main():
    """Runs the tests of the suite that was started (this one or one that
    imports it)."""
    rest = configure()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
