#!/usr/bin/env python3
"""The movie's own facts and its INFO texts, as the tool gives them, against
an independent reading: ffprobe's, committed beside each real movie under
tests/fixtures/ (FILE.avi.ffprobe.json, made by
`ffprobe -v error -show_format -show_streams -of json FILE.avi`).  And the
report lines and CSV columns hold what the JSON holds.

    test_facts.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                  --dump-fixtures build/tests/dump_fixtures --source .
"""
import csv
import glob
import io
import json
import os
import subprocess
import sys
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402

# The names ffprobe gives the INFO tags it knows; any other by its tag.
FFPROBE_TAG_NAMES = {"IART": "artist", "ICMT": "comment", "ICOP": "copyright", "ICRD": "date",
                     "IGNR": "genre", "INAM": "title", "ISFT": "software", "IPRD": "album",
                     "ILNG": "language", "ITRK": "track"}


def fixtures():
    """(movie path, ffprobe's reading) for every movie with a reading beside it."""
    pattern = os.path.join(base.SOURCE, "tests", "fixtures", "*", "*.avi.ffprobe.json")
    found = []
    for reading in sorted(glob.glob(pattern)):
        with open(reading, encoding="utf-8") as f:
            found.append((reading[: -len(".ffprobe.json")], json.load(f)))
    return found


class AgainstFfprobe(unittest.TestCase):
    def test_facts_and_info_texts_equal_ffprobes_reading(self):
        movies = fixtures()
        # The two writers' movies and the ones made for these facts, at least.
        self.assertGreaterEqual(len(movies), 10)
        code, objects, _ = base.run_json(*[path for path, _ in movies])
        self.assertEqual(code, 0)
        for (path, probe), obj in zip(movies, objects):
            with self.subTest(os.path.relpath(path, base.SOURCE)):
                self.assertEqual(obj["SourceFile"], path)
                video = [s for s in probe["streams"] if s["codec_type"] == "video"][0]
                audio = [s for s in probe["streams"] if s["codec_type"] == "audio"]
                self.assertAlmostEqual(obj["Duration"], float(probe["format"]["duration"]),
                                       delta=0.0005)
                self.assertAlmostEqual(obj["FrameRate"], float(Fraction(video["r_frame_rate"])),
                                       places=6)
                self.assertEqual(obj["FrameCount"], int(video["nb_frames"]))
                self.assertEqual((obj["ImageWidth"], obj["ImageHeight"]),
                                 (video["width"], video["height"]))
                self.assertEqual(obj["Compression"], video["codec_tag_string"])
                self.assertEqual(obj["VideoCodec"], video["codec_tag_string"])
                streams = obj["AudioStreams"] or []
                self.assertEqual(len(streams), len(audio))
                for mine, theirs in zip(streams, audio):
                    self.assertEqual(mine, {"AudioCodec": int(theirs["codec_tag"], 16),
                                            "NumChannels": theirs["channels"],
                                            "SampleRate": int(theirs["sample_rate"]),
                                            "BitsPerSample": theirs["bits_per_sample"]})
                first = streams[0] if streams else dict.fromkeys(
                    ("AudioCodec", "NumChannels", "SampleRate", "BitsPerSample"))
                self.assertEqual({k: obj[k] for k in first}, first)
                info = {FFPROBE_TAG_NAMES.get(tag, tag): text
                        for tag, text in (obj["Info"] or {}).items()}
                self.assertEqual(info, probe["format"].get("tags", {}))


class InfoTexts(base.TempDirTest):
    def test_texts_are_decoded_capped_and_found_inside_the_header_list(self):
        path = self.movie("inside.avi", "info_inside_hdrl")
        _, (obj,), _ = base.run_json(path)
        # The exports' artist walk does not look inside the header list; the
        # artist is the one the movie holds there all the same.
        self.assertEqual(obj["Artist"], "Inside")
        self.assertEqual(obj["Info"]["IART"], "Inside")
        self.assertEqual(obj["Info"]["ICMT"], "caf\u00e9")  # not UTF-8: ISO 8859-1
        # 4,096 bytes read: the cut leaves half a character, which is dropped.
        self.assertEqual(obj["Info"]["INAM"], "a" + "\u00e9" * 2047)
        _, out, _ = base.run(path)
        self.assertIn("Artist                : Inside\n", out)
        self.assertIn("Comment               : caf\u00e9\n", out)


class SameValuesInEveryFormat(unittest.TestCase):
    MOVIE = os.path.join("tests", "fixtures", "facts", "two_audio_info.avi")

    def test_the_report_lists_the_facts_each_audio_stream_and_the_info_texts(self):
        code, out, _ = base.run(self.MOVIE, cwd=base.SOURCE)
        self.assertEqual(code, 0)
        self.assertEqual(out, "".join("%-22s: %s\n" % line for line in [
            ("Artist", "Ada Lindqvist"),
            ("Duration", "0.3 s"), ("Frame Rate", "10"), ("Frame Count", "3"),
            ("Image Size", "16x16"), ("Video Codec", "MJPG"),
            ("Audio 1 Codec", "0x0001 (PCM)"), ("Audio 1 Channels", "1"),
            ("Audio 1 Sample Rate", "8000"), ("Audio 1 Bits Per Sample", "16"),
            ("Audio 2 Codec", "0x0055 (MP3)"), ("Audio 2 Channels", "2"),
            ("Audio 2 Sample Rate", "22050"), ("Audio 2 Bits Per Sample", "0"),
            ("Archival Location", "Sapporo"), ("Comment", "two audio streams"),
            ("Copyright", "(c) 2026 Test"), ("Date Created", "2026-12-24"),
            ("Genre", "Documentary"), ("Title", "Harbour at dawn")]))

    def test_csv_cells_are_the_json_values(self):
        paths = [path for path, _ in fixtures()]
        _, objects, _ = base.run_json(*paths)
        p = subprocess.run([base.TOOL, "--csv", *paths], stdout=subprocess.PIPE, timeout=120)
        rows = list(csv.DictReader(io.StringIO(p.stdout.decode("utf-8"), newline="")))
        columns = {"Title": "INAM", "Comment": "ICMT", "DateCreated": "ICRD", "Software": "ISFT",
                   "Copyright": "ICOP", "Genre": "IGNR", "ArchivalLocation": "IARL"}
        for obj, row in zip(objects, rows):
            with self.subTest(obj["SourceFile"]):
                for key in ("Duration", "FrameRate", "FrameCount", "ImageWidth", "ImageHeight",
                            "VideoCodec", "Compression", "AudioCodec", "NumChannels",
                            "SampleRate", "BitsPerSample"):
                    self.assertEqual(row[key], "" if obj[key] is None else str(obj[key]), key)
                self.assertEqual(row["AudioStreams"], str(len(obj["AudioStreams"] or [])))
                for column, tag in columns.items():
                    self.assertEqual(row[column], (obj["Info"] or {}).get(tag, ""), column)


if __name__ == "__main__":
    base.main()
