#!/usr/bin/env python3
"""The catalogue page of the test movies, opened from the file system in
headless Chromium: every row's picture, sorting by date, filtering by a
barcode, the links, the phone width, the movie whose texts hold markup and
script, the security policy, and no request outside the folder.

The movies are dump_fixtures --catalogue's, the sample and two ffmpeg
movies; the tool reads them (--jsonl) and catalogue_driver writes the
catalogue, as the tool's --catalogue will.  Screenshots of the desktop and
the phone width go to --artifacts.

    python3 tests/catalogue/test_page.py --tool build/tools/cli/avimemo \\
        --driver build/tests/catalogue/catalogue_driver \\
        --dump-fixtures build/tests/dump_fixtures --source . --artifacts /tmp/shots
"""

import copy
import json
import os
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as b  # noqa: E402

ARGS = None
TITLE = "Camera archive <2009-2016> & test movies"

# The rows in view, in the order shown, with what their cells show.
ROWS = """
return Array.from(document.querySelectorAll('#rows .row'))
  .sort(function (a, b) { return a.getAttribute('aria-rowindex') - b.getAttribute('aria-rowindex'); })
  .map(function (row) {
    var img = row.querySelector('.picture img'), name = row.querySelector('.name'),
        geo = row.querySelector('.geo');
    function t(selector) { return row.querySelector(selector).textContent; }
    return {
      index: Number(row.getAttribute('aria-rowindex')) - 2,
      name: name.textContent, href: name.href || null, folder: t('.folder'),
      src: img.getAttribute('src'), resolved: img.src || null,
      complete: img.complete, width: img.naturalWidth, noPicture: t('.nopicture'),
      date: t('.date .day') + (t('.date .time') ? 'T' + t('.date .time') : ''),
      artist: t('.artist'), comment: t('.comment'), text1: t('.memo .text1'), text2: t('.memo .text2'),
      fields: Array.from(row.querySelectorAll('.barcodes .chain')).map(function (chain) {
        return Array.from(chain.children).map(function (f) { return f.textContent; });
      }),
      geo: geo.getAttribute('href'), error: t('.notes .error'), warning: t('.notes .warning')
    };
  });
"""


def raw_json(line):
    """A JSON line with its numbers as the text they were written with."""
    return json.loads(line, parse_float=str, parse_int=str)


class CataloguePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="avimemo-catalogue-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        movies = os.path.join(cls.work, "movies")
        b.run([ARGS.dump_fixtures, "--catalogue", movies])
        shutil.copy(os.path.join(ARGS.source, "samples", "sample.avi"), movies)
        for name in ["ntsc_u8_audio.avi", "two_audio_info.avi"]:
            shutil.copy(os.path.join(ARGS.source, "tests", "fixtures", "facts", name), movies)
        # Read as "movies", so that the page shows the paths as a person
        # would type them (and links them from the catalogue's folder).
        tool = b.subprocess.run([ARGS.tool, "--jsonl", "-q", "-r", "movies"], cwd=cls.work,
                                stdout=b.subprocess.PIPE, check=False)
        assert tool.returncode in (0, 1), tool.returncode  # 1: not_a_movie.avi
        lines = tool.stdout.decode("utf-8").splitlines()

        # Two shapes the tool's objects may take beside today's: one with
        # nothing but its name, and a chain that ends where another chain's
        # items go on ("ContinuesAt").
        harbour = next(json.loads(l) for l in lines if l and "harbour" in json.loads(l)["SourceFile"])
        continued = copy.deepcopy(harbour)
        continued["SourceFile"] = "movies/continued.avi"
        continued["Memo"]["Chains"] = [
            {"Items": [1, 2], "Fields": ["4901234567894", "LOT-0815"]},
            {"Items": [3], "Fields": ["A-113"], "ContinuesAt": 2}]
        lines.append(json.dumps(continued))
        lines.append(json.dumps({"SourceFile": "movies/bare_name.avi"}))

        cls.lines = lines
        cls.movies = [json.loads(l) for l in lines]
        cls.raw = [raw_json(l) for l in lines]
        cls.outdir = os.path.join(cls.work, "catalogue")
        cls.pictures = b.write_pictures(ARGS.source, cls.work, "movies", cls.outdir, cls.movies,
                                        without={"no_date.avi", "bare_name.avi"})
        b.run([ARGS.driver, cls.outdir, "movies", "--title", TITLE], cwd=cls.work,
              input=("\n".join(lines) + "\n").encode("utf-8"))
        cls.url = b.folder_url(cls.outdir) + "index.html"
        cls.folder = b.folder_url(cls.outdir)

        os.makedirs(ARGS.artifacts, exist_ok=True)
        cls.browser, profile = b.start_browser()
        cls.addClassCleanup(shutil.rmtree, profile, True)
        cls.addClassCleanup(cls.browser.quit)

    def setUp(self):
        b.set_viewport(self.browser, 1280, 900)

    def rows(self):
        return self.browser.execute_script(ROWS)

    def all_rows(self, pictures=False):
        """Every row of the view, scrolling through it: the page holds only
        the rows near the screen.  With pictures, each screenful's pictures
        are waited for until they have loaded (or failed to)."""
        seen = {}
        total = self.shown()
        y = 0
        while len(seen) < total:
            self.browser.execute_script("window.scrollTo(0, arguments[0])", y)
            b.frames(self.browser)
            if pictures:
                b.wait_for(lambda: all(r["complete"] for r in self.rows() if r["src"]), 10,
                           "the pictures in view to load")
            for row in self.rows():
                seen[row["index"]] = row
            y += 400
            self.assertLess(y, 100000, "scrolled past the end with %d of %d rows" % (len(seen), total))
        self.browser.execute_script("window.scrollTo(0, 0)")
        b.frames(self.browser)
        return [seen[i] for i in range(total)]

    def shown(self):
        return int(self.browser.execute_script(
            "return document.getElementById('table').getAttribute('aria-rowcount')")) - 1

    def movie(self, fragment):
        return next(m for m in self.movies if fragment in m["SourceFile"])

    def rows_tall(self):
        """All rows at once, in a window tall enough for them."""
        b.set_viewport(self.browser, 1280, 200 * (len(self.movies) + 2))
        b.frames(self.browser)
        rows = self.rows()
        self.assertEqual(len(rows), self.shown())
        return rows

    # ---- the rows ------------------------------------------------------

    def test_every_row_and_its_picture(self):
        b.open_page(self.browser, self.url)
        self.assertEqual(self.browser.get_log("browser"), [], "the page logged errors")
        self.assertEqual(self.shown(), len(self.movies))
        for row, movie in zip(self.all_rows(pictures=True), self.movies):
            source = movie["SourceFile"]
            with self.subTest(source):
                self.assertEqual(row["name"], os.path.basename(source))
                self.assertEqual(row["folder"], os.path.dirname(source) + "/")
                if source in self.pictures:
                    # From the file under thumbs/ that the name was encoded
                    # for, and loaded.
                    self.assertEqual(row["resolved"], self.pictures[source].resolve().as_uri())
                    self.assertGreater(row["width"], 0)
                    self.assertEqual(row["noPicture"], "")
                else:
                    self.assertIsNone(row["src"])
                    self.assertIn(row["noPicture"], {"No picture was made",
                                                     "The movie could not be read"})
        self.browser.save_screenshot(os.path.join(ARGS.artifacts, "catalogue-desktop.png"))

    def test_cells_show_the_movie(self):
        b.open_page(self.browser, self.url)
        rows = {r["name"] + r["folder"]: r for r in self.all_rows()}
        for movie, raw in zip(self.movies, self.raw):
            source = movie["SourceFile"]
            row = rows[os.path.basename(source) + os.path.dirname(source) + "/"]
            memo = movie.get("Memo") or {}
            with self.subTest(source):
                self.assertEqual(row["artist"], movie.get("Artist") or "")
                self.assertEqual(row["comment"], movie.get("UserComment") or "")
                self.assertEqual(row["text1"], memo.get("Text1") or "")
                self.assertEqual(row["text2"], memo.get("Text2") or "")
                expected = []
                for chain in memo.get("Chains") or []:
                    line = list(chain["Fields"])
                    if "ContinuesAt" in chain:
                        line.append("→ item %d" % chain["ContinuesAt"])
                    expected.append(line)
                self.assertEqual(row["fields"], expected)
                self.assertEqual(row["error"], movie.get("Error", ""))
                self.assertEqual(row["warning"], movie.get("Warning", ""))
                self.assertEqual(row["date"], movie.get("DateTimeOriginal") or "")
                # The movie's link reaches it; the position's is geo: with
                # the JSON's own digits.
                self.assertEqual(row["href"], pathlib.Path(self.work, source).as_uri())
                lat, lon = raw.get("GPSLatitude"), raw.get("GPSLongitude")
                self.assertEqual(row["geo"], "geo:%s,%s" % (lat, lon) if lat and lon else None)
        self.assertEqual(self.browser.execute_script("return document.title"), TITLE)
        self.assertEqual(self.browser.execute_script(
            "return document.getElementById('title').textContent"), TITLE)

    def test_sort_by_date(self):
        b.open_page(self.browser, self.url)
        button = self.browser.find_element(b.By.CSS_SELECTOR, "#head button[data-key=date]")
        dated = [m for m in self.movies if m.get("DateTimeOriginal")]
        undated = [m["SourceFile"] for m in self.movies if not m.get("DateTimeOriginal")]
        # Ties keep the catalogue's order either way.
        ascending = [m["SourceFile"] for m in sorted(dated, key=lambda m: m["DateTimeOriginal"])]
        descending = [m["SourceFile"] for m in
                      sorted(dated, key=lambda m: m["DateTimeOriginal"], reverse=True)]
        for clicks, order in [(1, ascending + undated), (2, descending + undated)]:
            with self.subTest(clicks=clicks):
                button.click()
                rows = self.rows_tall()
                self.assertEqual([r["folder"] + r["name"] for r in rows], order,
                                 "dates in order, the movies without one last")
        self.assertEqual(self.browser.execute_script(
            "return document.querySelector('#head .date').getAttribute('aria-sort')"), "descending")

    def test_filter_by_barcode(self):
        b.open_page(self.browser, self.url)
        box = self.browser.find_element(b.By.ID, "filter")
        cases = [
            # a field of its own movie only; a field several movies share,
            # in another case; two words, both of which must be there
            ("4006381333931", lambda m: "market" in m["SourceFile"]),
            ("lot-0815", lambda m: any("LOT-0815" in c["Fields"] for c in (m.get("Memo") or {}).get("Chains", []))),
            ("TAG-77 2010-12", lambda m: "point_07" in m["SourceFile"]),
            ("HOSTILE-7", lambda m: "hostile" in m["SourceFile"]),
        ]
        for words, wanted in cases:
            with self.subTest(words):
                box.clear()
                box.send_keys(words + b.Keys.ENTER)
                b.frames(self.browser)
                expected = [m["SourceFile"] for m in self.movies if wanted(m)]
                self.assertGreater(len(expected), 0)
                rows = self.rows_tall()
                self.assertEqual([r["folder"] + r["name"] for r in rows], expected)
        box.clear()
        box.send_keys(b.Keys.ENTER)
        b.frames(self.browser)
        self.assertEqual(self.shown(), len(self.movies))

    def test_details_of_a_movie(self):
        b.open_page(self.browser, self.url)
        harbour = self.movie("harbour")
        self.browser.execute_script(
            "Array.from(document.querySelectorAll('#rows .row')).find(function (r) {"
            " return r.querySelector('.folder').textContent.indexOf('/harbour/') >= 0;"
            "}).querySelector('.comment').click();")
        dialog = self.browser.find_element(b.By.ID, "details")
        self.assertTrue(dialog.get_attribute("open") is not None)
        shown = dialog.text
        for value in [harbour["UserComment"], harbour["Memo"]["Text1"], harbour["Memo"]["Text2"],
                      harbour["Artist"], "2011-05-14 09:30:00"]:
            self.assertIn(value, shown)
        for chain in harbour["Memo"]["Chains"]:
            for field in chain["Fields"]:
                self.assertIn(field, shown)
        geo = dialog.find_element(b.By.CSS_SELECTOR, "a[href^='geo:']").get_attribute("href")
        self.assertEqual(geo, "geo:35.65866667,139.74541667")
        self.browser.save_screenshot(os.path.join(ARGS.artifacts, "catalogue-details.png"))
        self.browser.find_element(b.By.ID, "details-close").click()
        self.assertIsNone(dialog.get_attribute("open"))

    def test_phone_width(self):
        b.set_viewport(self.browser, 390, 844, mobile=True)
        b.open_page(self.browser, self.url)
        width = self.browser.execute_script("return document.documentElement.scrollWidth")
        self.assertLessEqual(width, 390, "the page is wider than the phone")
        self.assertFalse(self.browser.find_element(b.By.ID, "head").is_displayed())
        # Cards no wider than the screen, sorted from the select.
        self.assertTrue(all(self.browser.execute_script(
            "return Array.from(document.querySelectorAll('#rows .row')).map(function (r) {"
            " var box = r.getBoundingClientRect(); return box.left >= 0 && box.right <= 390; })")))
        b.Select(self.browser.find_element(b.By.ID, "sort")).select_by_value("date")
        b.frames(self.browser)
        first = min(self.rows(), key=lambda r: r["index"])
        earliest = min(m["DateTimeOriginal"] for m in self.movies if m.get("DateTimeOriginal"))
        self.assertEqual(first["date"], earliest)
        self.browser.save_screenshot(os.path.join(ARGS.artifacts, "catalogue-phone.png"))

    # ---- what must not happen -------------------------------------------

    def test_no_request_leaves_the_folder(self):
        b.open_page(self.browser, self.url)
        self.all_rows()
        self.browser.execute_script("document.querySelector('#rows .row .comment').click()")
        b.frames(self.browser)
        urls = b.requests(self.browser)
        # The page, its script, style and data, and the pictures were asked
        # for, and nothing else.
        for wanted in ["index.html", "catalogue.js", "catalogue.css", "data/manifest.js",
                       "data/page-000000.js"]:
            self.assertIn(self.folder + wanted, urls)
        self.assertTrue(any(u.startswith(self.folder + "thumbs/") for u in urls))
        outside = [u for u in urls if not u.startswith(self.folder)]
        self.assertEqual(outside, [])

    def test_hostile_texts_run_nothing(self):
        b.open_page(self.browser, self.url)
        hostile = self.movie("hostile")
        self.browser.execute_script(
            "Array.from(document.querySelectorAll('#rows .row')).find(function (r) {"
            " return r.querySelector('.folder').textContent.indexOf('/hostile/') >= 0;"
            "}).querySelector('.comment').click();")
        row = next(r for r in self.all_rows() if "/hostile/" in r["folder"])
        # Shown as they are ...
        self.assertEqual(row["name"], os.path.basename(hostile["SourceFile"]))
        self.assertEqual(row["comment"], hostile["UserComment"])
        self.assertEqual(row["artist"], hostile["Artist"])
        self.assertEqual(row["text1"], hostile["Memo"]["Text1"])
        self.assertEqual(row["text2"], hostile["Memo"]["Text2"])
        self.assertEqual(row["fields"], [hostile["Memo"]["Chains"][0]["Fields"]])
        # ... and nothing of them became an element, an attribute or a run
        # script, in the rows or in the details.
        found = self.browser.execute_script("""
            var bad = [];
            document.querySelectorAll('*').forEach(function (e) {
              if (['SCRIPT', 'B', 'IMG'].indexOf(e.tagName) >= 0 && !e.closest('#rows .picture, #details-picture, head'))
                bad.push(e.outerHTML);
              Array.from(e.attributes).forEach(function (a) { if (/^on/i.test(a.name)) bad.push(a.name); });
            });
            document.querySelectorAll('script').forEach(function (s) {
              if (s.getAttribute('src') !== 'catalogue.js') bad.push(s.outerHTML);
            });
            return {bad: bad, title: document.title, violations: window.__violations, alerts: window.__alerts};
        """)
        self.assertEqual(found["bad"], [])
        self.assertEqual(found["title"], TITLE)
        self.assertEqual(found["violations"], [], "something tried to run")
        self.assertEqual(found["alerts"], [])
        self.assertEqual(self.browser.get_log("browser"), [])

    def test_links_that_leave_the_disk_are_dropped(self):
        # Data pages written by hand, as no writer of ours writes them: the
        # page links only what stays on the disk, and shows only pictures
        # below thumbs/.
        tampered = os.path.join(self.work, "tampered")
        shutil.copytree(self.outdir, tampered)
        cases = [  # (link, picture, link kept, picture kept)
            ("../movies/a.avi", "thumbs/harbour/clip.jpg", True, True),
            ("file:///archive/a.avi", "thumbs/a%20b.jpg", True, True),
            ("javascript:alert(1)", "thumbs/../../etc/x.jpg", False, False),
            ("//example.com/share/a.avi", "thumbs/%2E%2E/x.jpg", False, False),
            ("https://example.com/a.avi", "https://example.com/x.jpg", False, False),
            ("\\\\example.com\\a.avi", "thumbs\\..\\x.jpg", False, False),
        ]
        rows = [{"movie": {"SourceFile": "case_%d.avi" % n}, "link": link, "picture": picture}
                for n, (link, picture, _, _) in enumerate(cases)]
        with open(os.path.join(tampered, "data", "manifest.js"), "w") as f:
            f.write("AvimemoCatalogue.manifest(%s);\n" % json.dumps(
                {"title": "tampered", "movies": len(rows), "pages": 1, "geojson": "movies.geojson"}))
        with open(os.path.join(tampered, "data", "page-000000.js"), "w") as f:
            f.write("AvimemoCatalogue.page(0,%s);\n" % json.dumps(rows))
        folder = b.folder_url(tampered)
        b.open_page(self.browser, folder + "index.html")
        shown = sorted(self.rows_tall(), key=lambda r: r["name"])
        self.assertEqual(len(shown), len(cases))
        for row, (link, picture, link_kept, picture_kept) in zip(shown, cases):
            with self.subTest(link=link, picture=picture):
                self.assertEqual(row["href"] is not None, link_kept)
                self.assertEqual(row["src"], picture if picture_kept else None)
        b.frames(self.browser)
        self.assertEqual([u for u in b.requests(self.browser) if not u.startswith(folder)], [])

    def test_security_policy_in_force(self):
        # Against a copy of the page without its policy, each attempt runs:
        # the attempts are real ones.
        with open(os.path.join(self.outdir, "index.html"), encoding="utf-8") as page:
            html = page.read()
        policy = html[html.index("<meta http-equiv=\"Content-Security-Policy\""):]
        policy = policy[:policy.index(">") + 1]
        open_copy = os.path.join(self.outdir, "without-policy.html")
        with open(open_copy, "w", encoding="utf-8") as page:
            page.write(html.replace(policy, ""))
        self.addCleanup(os.remove, open_copy)
        b.open_page(self.browser, self.folder + "without-policy.html")
        attempts, state = self.attempt_injections()
        self.assertEqual(set(attempts.values()), {"done"}, attempts)
        self.assertEqual(sorted(state["ran"]), sorted(
            ["inline", "markup", "eval", "Function", "timer", "attr", "link"]))

        b.open_page(self.browser, self.url)
        attempts, state = self.attempt_injections()
        self.assertEqual(attempts, {
            "inline script": "done",        # appended, but never run
            "innerHTML": "TypeError",       # trusted types: no markup from strings
            "eval": "EvalError",
            "Function": "EvalError",
            "string timer": "TypeError",    # trusted types: no code from strings
            "foreign script": "TypeError",  # trusted types: no such script URL
            "another policy": "TypeError",
            "handler attribute": "TypeError",
            "javascript: link": "done",     # followed, but never run
        })
        self.assertEqual(state["ran"], [])
        self.assertEqual(state["title"], TITLE, "the page is still there")
        # Each was reported: trusted types turned down the strings made
        # into script, markup or a script's URL, and the policy's sources
        # the javascript: URL.
        blocked = "\n".join(state["violations"])
        for report in ["trusted-types-sink HTMLScriptElement text", "trusted-types-sink Element innerHTML",
                       "trusted-types-sink eval", "trusted-types-sink Function",
                       "trusted-types-sink Window setTimeout", "trusted-types-sink HTMLScriptElement src",
                       "trusted-types-sink Element onclick", "trusted-types-policy mine",
                       "script-src-elem inline"]:
            self.assertIn(report, blocked)

    def attempt_injections(self):
        """What an injected text would try, from a timer as the page's own
        code would run it (code that the browser's driver hands in directly
        may eval).  Returns ({attempt: 'done' or the error's name}, the
        page's state after them)."""
        attempts = self.browser.execute_async_script("""
            var done = arguments[arguments.length - 1];
            setTimeout(function () {
              var out = {};
              function attempt(name, f) {
                try { f(); out[name] = 'done'; } catch (e) { out[name] = e.name; }
              }
              window.ran = [];
              attempt('inline script', function () {
                var s = document.createElement('script');
                s.appendChild(document.createTextNode('window.ran.push("inline")'));
                document.body.appendChild(s);
              });
              attempt('innerHTML', function () {
                document.body.appendChild(document.createElement('div')).innerHTML =
                  '<img src="data:," onerror="window.ran.push(\\'markup\\')">';
              });
              attempt('eval', function () { eval('window.ran.push("eval")'); });
              attempt('Function', function () { new Function('window.ran.push("Function")')(); });
              attempt('string timer', function () { setTimeout('window.ran.push("timer")', 0); });
              attempt('foreign script', function () {
                var s = document.createElement('script');
                s.src = 'movies.geojson';
                document.body.appendChild(s);
              });
              attempt('another policy', function () { trustedTypes.createPolicy('mine', {}); });
              attempt('handler attribute', function () {
                var d = document.createElement('div');
                d.setAttribute('onclick', 'window.ran.push("attr")');
                document.body.appendChild(d);
                d.click();
              });
              attempt('javascript: link', function () {
                var a = document.createElement('a');
                a.href = 'javascript:window.ran.push("link")';
                document.body.appendChild(a);
                a.click();
              });
              setTimeout(function () { done(out); }, 300);
            }, 0);
        """)
        b.frames(self.browser)
        state = self.browser.execute_script(
            "return {ran: window.ran, violations: window.__violations, title: document.title}")
        return attempts, state


def main():
    global ARGS
    ARGS, argv = b.arguments()
    b.find_browser()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
