#!/usr/bin/env python3
"""The CSV read back by Python's csv module holds what the JSON holds: the
texts as they are, the barcode fields one cell each, the character codes,
the warning and the error.  And the examples of the three formats in the
tool's manual (docs/tool.md) and in the README are what the tool prints.

    test_csv.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                --dump-fixtures build/tests/dump_fixtures --source .
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402

BOM = "\ufeff"


def as_cell(value):
    """A JSON value as the CSV gives it: C0 controls other than tab and line
    breaks become U+FFFD, null an empty cell."""
    if value is None:
        return ""
    if isinstance(value, str):
        return re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f]", "\ufffd", value)
    return str(value)


def chain_fields(obj, key="Fields"):
    memo = obj.get("Memo") or {"Chains": [], "Items": []}
    if key == "Fields":
        return [f for c in memo["Chains"] for f in c["Fields"]]
    # The hex of the fields in chain order, from the items' own.
    items = {i["Item"]: i for i in memo["Items"]}
    return [h for c in memo["Chains"] for n in c["Items"] for h in items[n]["FieldsHex"] or []]


def read_rows(*args):
    p = subprocess.run([base.TOOL, "--csv", *args], stdout=subprocess.PIPE, timeout=120)
    text = p.stdout.decode("utf-8")
    return text, list(csv.DictReader(io.StringIO(text, newline="")))


class CsvAgainstJson(base.TempDirTest):
    MOVIES = ["full_0000", "memo_chains", "memo_sjis", "csv_texts", "any_bytes", "bare",
              "comment_unicode_be", "gps_south_west", "date_month_13"]

    def batch(self):
        paths = [self.movie(name + ".avi", name) for name in self.MOVIES]
        paths.append(self.movie("text.avi", b"not a movie at all"))
        paths.append(self.movie("cut.avi", "full_0003", cut=40))
        return paths

    def test_each_row_holds_what_the_json_holds(self):
        paths = self.batch()
        _, objs, _ = base.run_json(*paths)
        text, rows = read_rows(*paths)
        self.assertEqual(len(rows), len(objs))
        most = max(len(chain_fields(o)) for o in objs)
        header = next(csv.reader(io.StringIO(text)))
        self.assertEqual([h for h in header if h.startswith("Field")],
                         ["Field%d" % k for k in range(1, most + 1)])
        scalar = ["SourceFile", "DateTimeOriginal", "DateTimeText", "Artist", "UserComment",
                  "UserCommentCharCode"]
        for obj, row in zip(objs, rows):
            with self.subTest(obj["SourceFile"]):
                if "Error" in obj:
                    self.assertEqual({k: v for k, v in row.items() if v},
                                     {"SourceFile": obj["SourceFile"], "Error": obj["Error"]})
                    continue
                for key in scalar:
                    self.assertEqual(row[key], as_cell(obj[key]), key)
                for key in ("GPSLatitude", "GPSLongitude"):
                    self.assertEqual(row[key] and float(row[key]), obj[key] or "", key)
                memo = obj["Memo"] or {}
                for key in ("Text1", "Text2", "CharCode"):
                    self.assertEqual(row["Memo" + key], as_cell(memo.get(key)), key)
                fields = chain_fields(obj)
                self.assertEqual([row["Field%d" % k] for k in range(1, most + 1)],
                                 [as_cell(f) for f in fields] + [""] * (most - len(fields)))
                self.assertEqual((row["Warning"], row["Error"]), (obj.get("Warning", ""), ""))
        # The texts that CSV readers would break on came back whole.
        texts = rows[self.MOVIES.index("csv_texts")]
        self.assertEqual(texts["UserComment"], 'C:\\DCIM\\100CAMERA, "dawn"\r\nnext\tline')
        self.assertEqual([texts["Field%d" % k] for k in range(1, 5)],
                         ["a,b", 'say "hi"', "two\nlines", "C:\\x"])
        self.assertEqual(rows[self.MOVIES.index("memo_sjis")]["MemoText1"], "品番")
        self.assertTrue(rows[-1]["Warning"].startswith("file ends inside a chunk at byte"))

    def test_raw_adds_the_bytes_as_the_json_gives_them(self):
        paths = self.batch()
        _, objs, _ = base.run_json("--raw", *paths)
        _, rows = read_rows("--raw", *paths)
        most = max(len(chain_fields(o)) for o in objs)
        for obj, row in zip(objs, rows):
            if "Error" in obj:
                continue
            with self.subTest(obj["SourceFile"]):
                memo = obj["Memo"] or {}
                self.assertEqual((row["DateTimeTextHex"], row["ArtistHex"], row["UserCommentHex"],
                                  row["MemoText1Hex"], row["MemoText2Hex"]),
                                 (obj["DateTimeTextHex"] or "", obj["ArtistHex"] or "",
                                  obj["UserCommentHex"] or "", memo.get("Text1Hex", ""),
                                  memo.get("Text2Hex", "")))
                hexes = chain_fields(obj, "FieldsHex")
                self.assertEqual([row["Field%dHex" % k] for k in range(1, most + 1)],
                                 hexes + [""] * (most - len(hexes)))

    def test_bom_for_spreadsheets(self):
        paths = [self.movie("s.avi", "memo_sjis"), self.movie("t.avi", "csv_texts")]
        plain, rows = read_rows(*paths)
        marked, _ = read_rows("--bom", *paths)
        self.assertEqual(marked, BOM + plain)
        self.assertFalse(plain.startswith(BOM))
        # Excel's reading: the mark taken off, then the same rows.
        again = list(csv.DictReader(io.StringIO(marked[len(BOM):], newline="")))
        self.assertEqual(again, rows)

    def test_no_field_columns_without_barcode_fields(self):
        text, rows = read_rows(self.movie("b.avi", "bare"), self.movie("n.avi", "no_memo"))
        self.assertEqual(len(rows), 2)
        self.assertNotIn("Field1", text.splitlines()[0])


class DocumentedExamples(unittest.TestCase):
    def test_each_format_as_the_manual_and_the_readme_show_it(self):
        pages = {}
        for page in ("docs/tool.md", "README.md"):
            with open(os.path.join(base.SOURCE, page), encoding="utf-8") as f:
                pages[page] = f.read()
        for args in ([], ["--json"], ["--csv"]):
            command = " ".join(["avimemo", *args, "samples/sample.avi"])
            code, out, _ = base.run(*args, "samples/sample.avi", cwd=base.SOURCE)
            for page, text in pages.items():
                shown = re.findall(r"`%s`:\n\n```[a-z]*\n(.*?)```\n" % re.escape(command), text,
                                   re.S)
                # The manual shows every format; the README those it picks.
                if page == "docs/tool.md":
                    self.assertTrue(shown, "no example of %s in %s" % (command, page))
                for block in shown:
                    with self.subTest(page=page, command=command):
                        self.assertEqual((code, out), (0, block))


if __name__ == "__main__":
    base.main()
