#!/usr/bin/env python3
"""--geojson and --gpx against the JSON of the same movies: both parse (the
GPX with ElementTree, in GPX 1.1's namespace, a waypoint's children in the
schema's order), the coordinates are the JSON's signed decimal degrees, the
texts are the JSON's, escaped as markup needs, and the movies without a
position are left out and counted on standard error.

    test_maps.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                 --dump-fixtures build/tests/dump_fixtures --source .
"""
import json
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402

GPX = "{http://www.topografix.com/GPX/1/1}"
# The children of a waypoint, in the order GPX 1.1's schema gives them.
WPT_ORDER = ["ele", "time", "magvar", "geoidheight", "name", "cmt", "desc", "src", "link", "sym",
             "type", "fix", "sat", "hdop", "vdop", "pdop", "ageofdgpsdata", "dgpsid",
             "extensions"]


def run_raw(*args):
    p = subprocess.run([base.TOOL, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=120)
    return p.returncode, p.stdout, p.stderr.decode("utf-8")


def as_xml_text(value):
    """A text as XML 1.0 can hold it: the C0 controls other than tab and
    line feed become U+FFFD (the carriage return is kept)."""
    return re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f]", "\ufffd", value)


class MapsAgainstJson(base.TempDirTest):
    # (movie, whether it has a position a map can show)
    MOVIES = [("full_0000", True), ("gps_south_west", True), ("gps_hostile_texts", True),
              ("gps_east_180", True), ("no_gps", False), ("gps_latitude_only", False),
              ("gps_letters_swapped", False), ("gps_latitude_95", False),
              ("gps_zero_denominator", False), ("bare", False)]

    def batch(self):
        paths = [self.movie(name + ".avi", name) for name, _ in self.MOVIES]
        # A name that is no UTF-8 and holds markup, a movie read with a
        # warning, and a file that is no movie.
        odd = os.path.join(os.fsencode(self.dir), b"\xff<&>\"'.avi")
        with open(odd, "wb") as f:
            f.write(base.MOVIES["no_memo"])
        paths.append(os.fsdecode(odd))
        paths.append(self.movie("cut.avi", "full_0003", cut=40))
        paths.append(self.movie("text.avi", b"not a movie at all"))
        return paths

    def run_against_json(self, option):
        """The batch through option and through --json: the JSON's objects
        of the movies that must be on the map, and the map's output, whose
        exit status and standard error must be the JSON's but for the note
        of the movies left out."""
        paths = self.batch()
        json_code, out, json_err = run_raw("--json", *paths)
        objs = json.loads(out, parse_float=str, parse_int=str)  # the figures as written
        located = [name for name, has in self.MOVIES if has] + ["odd", "cut"]
        names = [name for name, _ in self.MOVIES] + ["odd", "cut", "text"]
        self.assertEqual(len(objs), len(names))
        want = [o for o, n in zip(objs, names) if n in located]
        self.assertTrue(all(o["GPSLatitude"] and o["GPSLongitude"] for o in want))
        code, out, err = run_raw(option, *paths)
        self.assertEqual(code, json_code)
        lines = json_err.splitlines()
        self.assertEqual(err.splitlines(),
                         [lines[0], "avimemo: 6 movies without a position left out", *lines[1:]])
        return want, out

    def test_geojson_points_are_the_json_positions(self):
        want, out = self.run_against_json("--geojson")
        collection = json.loads(out, parse_float=str, parse_int=str)
        self.assertEqual(sorted(collection), ["features", "type"])  # no "crs"
        self.assertEqual(collection["type"], "FeatureCollection")
        features = collection["features"]
        self.assertEqual([f["properties"]["SourceFile"] for f in features],
                         [o["SourceFile"] for o in want])
        for feature, obj in zip(features, want):
            with self.subTest(obj["SourceFile"]):
                self.assertEqual(feature["type"], "Feature")
                self.assertEqual(feature["geometry"],
                                 {"type": "Point",
                                  "coordinates": [obj["GPSLongitude"], obj["GPSLatitude"]]})
                memo = obj["Memo"] or {}
                self.assertEqual(feature["properties"], {
                    "SourceFile": obj["SourceFile"],
                    "DateTimeOriginal": obj["DateTimeOriginal"],
                    "Artist": obj["Artist"],
                    "UserComment": obj["UserComment"],
                    "MemoText1": memo.get("Text1"),
                    "MemoText2": memo.get("Text2")})
        south_west = features[1]["geometry"]["coordinates"]
        self.assertEqual(south_west, ["-70.65", "-33.85983333"])

    def test_gpx_waypoints_are_the_json_positions(self):
        want, out = self.run_against_json("--gpx")
        self.assertTrue(out.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n'))
        root = ET.fromstring(out)
        self.assertEqual(root.tag, GPX + "gpx")
        self.assertEqual(root.get("version"), "1.1")
        _, version, _ = base.run("--version")
        self.assertEqual(root.get("creator"), version.strip())
        waypoints = list(root)
        self.assertEqual([w.tag for w in waypoints], [GPX + "wpt"] * len(want))
        for wpt, obj in zip(waypoints, want):
            with self.subTest(obj["SourceFile"]):
                children = [c.tag[len(GPX):] for c in wpt if c.tag.startswith(GPX)]
                self.assertEqual(len(children), len(list(wpt)))
                self.assertEqual(children, sorted(children, key=WPT_ORDER.index))
                self.assertEqual(wpt.get("lat"), obj["GPSLatitude"])
                # GPX's longitudes stop short of 180: that meridian is -180.
                lon = "-180" if obj["GPSLongitude"] == "180" else obj["GPSLongitude"]
                self.assertEqual(wpt.get("lon"), lon)
                self.assertEqual(wpt.findtext(GPX + "name"), os.path.basename(obj["SourceFile"]))
                memo = obj["Memo"] or {}
                texts = [t for t in (obj["UserComment"], memo.get("Text1"), memo.get("Text2")) if t]
                self.assertEqual(wpt.findtext(GPX + "desc"),
                                 as_xml_text("\n".join(texts)) if texts else None)
                when = obj["DateTimeOriginal"]
                self.assertEqual(wpt.findtext(GPX + "time"),
                                 when and when + ":00" * (when.count(":") == 1))
        # What the hostile texts came back as, all of them in one <desc>.
        hostile = waypoints[2]
        self.assertEqual(hostile.findtext(GPX + "desc"),
                         "a<b & 'c' \"d\" ]]> \ufffd\ufffd\x7f end\r\nnext\tline \ufffd\n"
                         "</desc><x>\n\ufffd&amp;")
        self.assertEqual(waypoints[-2].findtext(GPX + "name"), "\ufffd<&>\"'.avi")
        self.assertEqual(waypoints[3].findtext(GPX + "time"), "2011-05-14T09:30:00")

    def test_nothing_to_show(self):
        path = self.movie("n.avi", "no_gps")
        for option, empty in (("--geojson", lambda out: json.loads(out)["features"] == []),
                              ("--gpx", lambda out: len(ET.fromstring(out)) == 0)):
            with self.subTest(option):
                code, out, err = run_raw(option, path)
                self.assertEqual((code, err), (0, "avimemo: 1 movie without a position left out\n"))
                self.assertTrue(empty(out))
                self.assertEqual(run_raw(option, "-q", path)[2], "")
                os.makedirs(os.path.join(self.dir, "empty"), exist_ok=True)
                code, out, err = run_raw(option, os.path.join(self.dir, "empty"))
                self.assertEqual((code, err), (0, "avimemo: no matching files\n"))
                self.assertTrue(empty(out))

    def test_command_line(self):
        _, out, _ = base.run("--help")
        self.assertIn("--geojson", out)
        self.assertIn("--gpx", out)
        for args in (["--geojson", "--json"], ["--gpx", "--geojson"], ["--csv", "--gpx"]):
            with self.subTest(args):
                code, _, err = base.run(*args, "x.avi")
                self.assertEqual(code, 2)
                self.assertIn("cannot be combined with another output format", err)


class DocumentedExamples(unittest.TestCase):
    def test_each_map_format_as_the_manual_and_the_readme_show_it(self):
        pages = {}
        for page in ("docs/tool.md", "README.md"):
            with open(os.path.join(base.SOURCE, page), encoding="utf-8") as f:
                pages[page] = f.read()
        _, version, _ = base.run("--version")
        for option in ("--geojson", "--gpx"):
            command = "avimemo %s samples/sample.avi" % option
            code, out, _ = base.run(option, "samples/sample.avi", cwd=base.SOURCE)
            # The examples stay right from one version to the next.
            out = out.replace('creator="%s"' % version.strip(), 'creator="avimemo VERSION"')
            for page, text in pages.items():
                # The command, a remark in brackets perhaps, then the block.
                pattern = r"`%s`(?:\s\([^)]*\))?:\n\n```[a-z]*\n(.*?)```\n" % re.escape(command)
                shown = re.findall(pattern, text, re.S)
                # The manual shows both; the README what it picks.
                if page == "docs/tool.md":
                    self.assertTrue(shown, "no example of %s in %s" % (command, page))
                for block in shown:
                    with self.subTest(page=page, command=command):
                        self.assertEqual((code, out), (0, block))


if __name__ == "__main__":
    base.main()
