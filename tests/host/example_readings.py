#!/usr/bin/env python3
"""examples/shooting_info.py reads what the tool reads: on the sample, the
committed movies of other writers and the tool's test movies, its date, artist,
position and comment are checked against the tool's JSON of the same movie.
Movies without a date say "no date" (not the record's placeholder), dates in
another form "not a date", artists are UTF-8 when their bytes are (cut at the
record's 14 bytes on a character's boundary), and comments are decoded by
their character code.

    example_readings.py --source DIR --library libavimemo.so --tool avimemo
                        --dump-fixtures dump_fixtures
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ARTIST_BYTES = 14  # the record's artist field
OUTPUT = re.compile(r"date:      (?P<date>.*?)\n"
                    r"(?:artist:    (?P<artist>.*?)\n)?"
                    r"(?:latitude:  (?P<latitude>.*?)\n)?"
                    r"(?:longitude: (?P<longitude>.*?)\n)?"
                    r"(?:comment:   (?P<comment>.*) \((?P<code>[^()]+)\)\n)?\Z", re.S)


def expected_date(movie):
    """What the example must print for the date, or None where its reading of
    the fixed positions is not the tool's (a month 13, an hour 24)."""
    text = movie.get("DateTimeText")
    if text is None:
        return "no date"
    if not any(c.isdigit() for c in text[:4]):
        return "not a date"  # ctime's form, a word, blanks
    if movie.get("DateTimeOriginal") and text[:4].isdigit():
        return movie["DateTimeOriginal"].replace("T", " ")
    return None


def expected_artist(movie):
    """The tool's artist cut where the record cuts it: at 14 bytes, and on a
    character's boundary when the text is UTF-8."""
    artist = movie.get("Artist")
    if artist is None:
        return None
    raw = bytes.fromhex(movie["ArtistHex"].replace(" ", "")).split(b"\0", 1)[0]
    try:
        raw.decode("utf-8")
        width = lambda c: len(c.encode("utf-8"))  # noqa: E731
    except UnicodeDecodeError:
        width = lambda c: 1  # noqa: E731  (ISO 8859-1)
    cut, used = "", 0
    for c in artist:
        if used + width(c) > ARTIST_BYTES:
            break
        cut, used = cut + c, used + width(c)
    return cut or None


class Checks:
    def __init__(self):
        self.passed, self.failures = 0, []

    def expect(self, movie, what, ok, detail):
        if ok:
            self.passed += 1
        else:
            self.failures.append("%s: %s %s" % (os.path.basename(movie["SourceFile"]), what,
                                                detail))


def check(movie, p, checks):
    if p.returncode != 0:
        # The export refuses what the tool reads only with an error or a warning.
        checks.expect(movie, "exit status", movie.get("Error") or movie.get("Warning"),
                      "%d: %s" % (p.returncode, p.stderr.decode(errors="replace")))
        return
    out = OUTPUT.match(p.stdout.decode("utf-8"))
    checks.expect(movie, "output", out, "not in the example's form: %r" % p.stdout)
    if out is None:
        return
    date = expected_date(movie)
    if date is not None:
        checks.expect(movie, "date", out["date"] == date, "%r, the tool's %r" % (out["date"], date))
    artist = expected_artist(movie)
    # Where the export's walk reads no artist, the tool's may come from where
    # only its reading looks (an INFO list inside the header list, or a later one).
    lists = [movie.get("Info") or {}] + [later["Info"] for later in movie.get("LaterInfo") or []]
    elsewhere = out["artist"] is None and any("IART" in texts for texts in lists)
    checks.expect(movie, "artist", out["artist"] == artist or elsewhere,
                  "%r, the tool's %r" % (out["artist"], artist))
    for axis in ("Latitude", "Longitude"):
        rationals, value = movie.get("GPS%sRational" % axis), movie.get("GPS" + axis)
        # With a denominator of 0 the example shows no figure.
        if value is not None and rationals and all(den for _, den in rationals):
            shown = out[axis.lower()] or ""
            checks.expect(movie, axis.lower(), shown.endswith("= %.6f" % value),
                          "%r, the tool's %s" % (shown, value))
    comment = movie.get("UserComment")
    if comment is None:
        checks.expect(movie, "comment", out["comment"] is None, "%r, the tool's none" % out["comment"])
        return
    code = movie["UserCommentCharCode"]
    checks.expect(movie, "character code", out["code"] == code,
                  "%r, the tool's %r" % (out["code"], code))
    if "\ufffd" in comment:
        # Bytes that do not decode: each converter replaces them its own way.
        checks.expect(movie, "comment", out["comment"] and "\ufffd" in out["comment"],
                      "%r shows no undecodable bytes (the tool's %r)" % (out["comment"], comment))
    else:
        checks.expect(movie, "comment", out["comment"] == comment,
                      "%r, the tool's %r" % (out["comment"], comment))


def main():
    parser = argparse.ArgumentParser()
    for name in ("--source", "--library", "--tool", "--dump-fixtures"):
        parser.add_argument(name, required=True)
    a = parser.parse_args()
    source = os.path.abspath(a.source)
    script = os.path.join(source, "examples", "shooting_info.py")
    env = {**os.environ, "AVIMEMO_LIBRARY": os.path.abspath(a.library),
           "PYTHONIOENCODING": "utf-8"}
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([a.dump_fixtures, "--tool", work], check=True, timeout=120)
        # The thousand whole movies differ only in their numbers: one will do.
        movies = sorted(f for f in glob.glob(os.path.join(work, "*.avi"))
                        if not re.search(r"/full_0*[1-9]\d*\.avi$", f))
        movies += sorted(glob.glob(os.path.join(source, "tests", "fixtures", "**", "*.avi"),
                                   recursive=True))
        movies.append(os.path.join(source, "samples", "sample.avi"))
        tool = subprocess.run([a.tool, "--json", "--raw", "-q", "-j", "1"] + movies,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=300)
        checks = Checks()
        for movie in json.loads(tool.stdout):
            p = subprocess.run([sys.executable, script, movie["SourceFile"]], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
            check(movie, p, checks)
    for failure in checks.failures:
        print("FAIL " + failure)
    # Each value compared counts once.
    print("%d passed, %d failed" % (checks.passed, len(checks.failures)))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
