#!/usr/bin/env python3
"""A catalogue of 100,000 movies: its folder stays within a few KB a movie,
and its page opens in headless Chromium, loads page by page and scrolls to
the end with a bounded number of rows in the document; sorting and
filtering work at that size.  Nothing here is timed against a limit: the
times are printed.

The movies' objects are made up here in the shape the tool prints them
(what the page leaves out included), 1,000 to a camera folder; each movie's
picture is a link to one of the stand-in pictures.

    python3 tests/catalogue/test_scale.py --tool build/tools/cli/avimemo \\
        --driver build/tests/catalogue/catalogue_driver \\
        --dump-fixtures build/tests/dump_fixtures --source . --artifacts /tmp/shots
"""

import json
import os
import pathlib
import random
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as b  # noqa: E402

ARGS = None
MOVIES = 100_000
PER_FOLDER = 1000
# The catalogue's own files (all but the pictures), per movie.
MOST_BYTES_PER_MOVIE = 2048
# Rows in the document at any time: those on the screen and a few beyond.
MOST_ROWS = 40


def ean13(n):
    digits = "49%010d" % n
    check = (10 - sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(digits)) % 10) % 10
    return digits + str(check)


def movie(root, n, rng):
    """The n-th movie's object, as `avimemo --jsonl` prints a camera's."""
    folder = "%03dCAMERA" % (100 + n // PER_FOLDER)
    when = time.gmtime(1262304000 + rng.randrange(0, 10 * 365 * 86400))
    date = time.strftime("%Y-%m-%dT%H:%M:%S", when)
    lat = round(rng.uniform(-60, 70), 8)
    lon = round(rng.uniform(-180, 180), 8)
    fields = [ean13(n), "LOT-%06d" % n]
    return {
        "SourceFile": "%s/DCIM/%s/MVI_%06d.AVI" % (root, folder, n),
        "DateTimeOriginal": date,
        "DateTimeText": date.replace("-", ":").replace("T", " "),
        "DateFields": {"Year": when.tm_year, "Month": when.tm_mon, "Day": when.tm_mday,
                       "Hour": when.tm_hour, "Minute": when.tm_min, "Second": when.tm_sec},
        "Artist": rng.choice(["Ada Lindqvist", "Bo Nakamura", "Cy Okafor", "Dee Moreau"]),
        "GPSLatitude": lat, "GPSLongitude": lon,
        "GPSLatitudeRef": "N" if lat >= 0 else "S", "GPSLongitudeRef": "E" if lon >= 0 else "W",
        "GPSLatitudeRational": [[int(abs(lat)), 1], [0, 1], [0, 100]],
        "GPSLongitudeRational": [[int(abs(lon)), 1], [0, 1], [0, 100]],
        "UserComment": "Take %d, %s" % (n, rng.choice(["harbour", "market", "survey", "field"])),
        "UserCommentCharCode": "ASCII", "UserCommentByteOrder": None,
        "Memo": {"ItemCount": 2, "CharCode": "ASCII",
                 "Text1": "Survey point %d" % (n % 500), "Text1ByteOrder": None,
                 "Text2": "Tide low", "Text2ByteOrder": None,
                 "Items": [{"Item": 1, "Primary": 1, "Secondary": 2, "Found": True, "NextItem": 2,
                            "Barcode": True, "FieldCount": 1, "Fields": fields[:1]},
                           {"Item": 2, "Primary": 2, "Secondary": 255, "Found": True, "NextItem": 0,
                            "Barcode": True, "FieldCount": 1, "Fields": fields[1:]}],
                 "ItemsNotInFile": 0,
                 "Chains": [{"Items": [1, 2], "Fields": fields}]},
        "Duration": round(rng.uniform(1, 600), 6), "FrameRate": 30, "FrameCount": 900,
        "ImageWidth": 640, "ImageHeight": 480, "VideoCodec": "MJPG", "Compression": "MJPG",
        "AudioCodec": 1, "NumChannels": 1, "SampleRate": 11025, "BitsPerSample": 8,
        "AudioStreams": [{"AudioCodec": 1, "NumChannels": 1, "SampleRate": 11025,
                          "BitsPerSample": 8}],
        "Info": {"ISFT": "camera 1.0"},
    }


def link_picture(source, target):
    """A hard link where the file system has them (a few KB of pictures
    for 100,000 names), else a copy."""
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


class LargeCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="avimemo-catalogue-scale-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        root = os.path.join(cls.work, "archive")
        rng = random.Random(20110514)
        started = time.monotonic()
        cls.movies = [movie(root, n, rng) for n in range(MOVIES)]
        lines = "".join(json.dumps(m, ensure_ascii=False) + "\n" for m in cls.movies)
        cls.outdir = os.path.join(cls.work, "catalogue")

        # The stand-in pictures, one name per movie: each source file
        # linked to at most 25,000 times (file systems limit the links).
        pictures = sorted(pathlib.Path(ARGS.source, "tests", "fixtures", "pictures").glob("*.jpg"))
        sources = []
        for k in range(MOVIES // 25000 + 1):
            copy = os.path.join(cls.work, "picture-%d.jpg" % k)
            shutil.copyfile(pictures[k % len(pictures)], copy)
            sources.append(copy)
        for n, m in enumerate(cls.movies):
            rel = os.path.splitext(os.path.relpath(m["SourceFile"], root))[0] + ".jpg"
            target = os.path.join(cls.outdir, "thumbs", rel)
            if n % PER_FOLDER == 0:
                os.makedirs(os.path.dirname(target), exist_ok=True)
            link_picture(sources[n // 25000], target)
        made = time.monotonic()

        result = b.run([ARGS.driver, cls.outdir, root, "--title", "100,000 movies"],
                       input=lines.encode("utf-8"))
        written = time.monotonic()
        print("\nmovies and pictures made in %.1f s; catalogue written in %.1f s: %s"
              % (made - started, written - made, result.stdout.decode().strip()))
        cls.input_bytes = len(lines.encode("utf-8"))
        cls.url = b.folder_url(cls.outdir) + "index.html"

        cls.browser, profile = b.start_browser()
        cls.addClassCleanup(shutil.rmtree, profile, True)
        cls.addClassCleanup(cls.browser.quit)
        started = time.monotonic()
        b.open_page(cls.browser, cls.url, timeout=600)
        print("the page loaded all its movies in %.1f s" % (time.monotonic() - started))

    def rows(self):
        return self.browser.execute_script("""
            return Array.from(document.querySelectorAll('#rows .row')).map(function (row) {
              var img = row.querySelector('.picture img');
              return {index: Number(row.getAttribute('aria-rowindex')) - 2,
                      file: row.querySelector('.folder').textContent + row.querySelector('.name').textContent,
                      date: row.querySelector('.date .day').textContent + 'T' +
                            row.querySelector('.date .time').textContent,
                      complete: img.complete, width: img.naturalWidth};
            }).sort(function (a, b) { return a.index - b.index; });
        """)

    def scroll_to(self, fraction):
        self.browser.execute_script(
            "window.scrollTo(0, (document.documentElement.scrollHeight - innerHeight) * arguments[0])",
            fraction)
        b.frames(self.browser)
        rows = self.rows()
        self.assertLessEqual(len(rows), MOST_ROWS)
        self.assertGreater(len(rows), 0)
        return rows

    def test_folder_size(self):
        own = pictures = count = 0
        for folder, _, files in os.walk(self.outdir):
            for name in files:
                size = os.path.getsize(os.path.join(folder, name))
                if pathlib.Path(folder, name).relative_to(self.outdir).parts[0] == "thumbs":
                    pictures += size
                    count += 1
                else:
                    own += size
        print("\nthe catalogue's own files: %.0f bytes a movie (the tool's JSON lines: %.0f);"
              " with the stand-in pictures: %.0f" % (own / MOVIES, self.input_bytes / MOVIES,
                                                     (own + pictures) / MOVIES))
        self.assertEqual(count, MOVIES)
        self.assertLessEqual(own / MOVIES, MOST_BYTES_PER_MOVIE)
        pages = sorted(os.listdir(os.path.join(self.outdir, "data")))
        self.assertGreater(len(pages), 100, "loaded in pages")
        self.assertLessEqual(max(os.path.getsize(os.path.join(self.outdir, "data", p))
                                 for p in pages), 300 * 1024)

    def test_scrolls_to_the_end(self):
        total = int(self.browser.execute_script(
            "return document.getElementById('table').getAttribute('aria-rowcount')")) - 1
        self.assertEqual(total, MOVIES)
        for fraction in [0.25, 0.5, 0.999, 1.0]:
            rows = self.scroll_to(fraction)
        last = rows[-1]
        self.assertEqual(last["index"], MOVIES - 1)
        self.assertEqual(last["file"], self.movies[-1]["SourceFile"])
        b.wait_for(lambda: self.rows()[-1]["complete"], 20, "the last picture")
        self.assertGreater(self.rows()[-1]["width"], 0)
        self.browser.save_screenshot(os.path.join(ARGS.artifacts, "catalogue-100000-end.png"))
        self.scroll_to(0)

    def test_sort_and_filter(self):
        started = time.monotonic()
        self.browser.find_element(b.By.CSS_SELECTOR, "#head button[data-key=date]").click()
        rows = self.scroll_to(0)
        earliest = min(self.movies, key=lambda m: m["DateTimeOriginal"])
        self.assertEqual(rows[0]["file"], earliest["SourceFile"])
        rows = self.scroll_to(1.0)
        latest = max(self.movies, key=lambda m: m["DateTimeOriginal"])
        self.assertEqual(rows[-1]["file"], latest["SourceFile"])
        sorted_at = time.monotonic()

        box = self.browser.find_element(b.By.ID, "filter")
        wanted = self.movies[76543]
        box.send_keys(wanted["Memo"]["Chains"][0]["Fields"][0] + b.Keys.ENTER)
        b.frames(self.browser)
        rows = self.rows()
        self.assertEqual([r["file"] for r in rows], [wanted["SourceFile"]])
        print("\nsorted by date in %.1f s, filtered in %.1f s"
              % (sorted_at - started, time.monotonic() - sorted_at))
        box.clear()
        box.send_keys(b.Keys.ENTER)
        b.Select(self.browser.find_element(b.By.ID, "sort")).select_by_value("order")
        b.frames(self.browser)


def main():
    global ARGS
    ARGS, argv = b.arguments()
    b.find_browser()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
