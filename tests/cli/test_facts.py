#!/usr/bin/env python3
"""The movie's own facts and its INFO texts, as the tool gives them, against
independent readings: ffprobe's, committed beside each real movie under
tests/fixtures/ (FILE.avi.ffprobe.json, made by
`ffprobe -v error -show_format -show_streams -of json FILE.avi`), and
ffprobe's, ExifTool's and MediaInfo's beside the movies of
tests/fixtures/facts/cases/ and the patched copies dump_fixtures --facts
writes (NAME.peers.json; that folder's README says which peer is followed
where they disagree).  And the report lines and CSV columns hold what the
JSON holds.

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
import tempfile
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402
import test_damaged  # noqa: E402

# The names ffprobe gives the INFO tags it knows; any other by its tag.
FFPROBE_TAG_NAMES = {"IART": "artist", "ICMT": "comment", "ICOP": "copyright", "ICRD": "date",
                     "IGNR": "genre", "INAM": "title", "ISFT": "software", "IPRD": "album",
                     "ILNG": "language", "ITRK": "track"}

# The keys of each of AudioStreams, the first one's also plain (but for its
# Duration: the movie's is the video's).
AUDIO_KEYS = ["AudioCodec", "AudioCodecName", "Encoding", "NumChannels", "SampleRate",
              "AvgBytesPerSec", "BitsPerSample"]
# The columns after Error, in their order.
LATER_COLUMNS = ["VideoCodecName", "BitDepth", "VideoBitrate", "DisplayAspectRatio",
                 "AudioCodecName", "Encoding", "AvgBytesPerSec", "InfoCut"]


def fixtures():
    """(movie path, ffprobe's reading) for every movie with a reading beside it."""
    pattern = os.path.join(base.SOURCE, "tests", "fixtures", "*", "*.avi.ffprobe.json")
    found = []
    for reading in sorted(glob.glob(pattern)):
        with open(reading, encoding="utf-8") as f:
            found.append((reading[: -len(".ffprobe.json")], json.load(f)))
    return found


def every_info_text(obj):
    """The first text of each tag over all the INFO lists, the first list first."""
    texts = {}
    for info in [obj["Info"] or {}] + [later["Info"] for later in obj["LaterInfo"] or []]:
        for tag, text in info.items():
            texts.setdefault(tag, text)
    return texts


def report_lines(path):
    code, out, _ = base.run(path)
    return code, out.splitlines()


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
                # Where the movie has a video properties header; ffprobe
                # gives the frame's own ratio where it has none.
                if obj["DisplayAspectRatio"] is not None:
                    self.assertEqual(obj["DisplayAspectRatio"], video["display_aspect_ratio"])
                streams = obj["AudioStreams"] or []
                self.assertEqual(len(streams), len(audio))
                for mine, theirs in zip(streams, audio):
                    self.assertEqual(
                        {k: mine[k] for k in ("AudioCodec", "Encoding", "NumChannels",
                                              "SampleRate", "BitsPerSample")},
                        {"AudioCodec": int(theirs["codec_tag"], 16),
                         "Encoding": int(theirs["codec_tag"], 16),
                         "NumChannels": theirs["channels"],
                         "SampleRate": int(theirs["sample_rate"]),
                         "BitsPerSample": theirs["bits_per_sample"]})
                    self.assertEqual(mine["AvgBytesPerSec"] * 8, int(theirs["bit_rate"]))
                first = dict.fromkeys(AUDIO_KEYS) if not streams else {
                    k: streams[0][k] for k in AUDIO_KEYS}
                self.assertEqual({k: obj[k] for k in AUDIO_KEYS}, first)
                info = {FFPROBE_TAG_NAMES.get(tag, tag): text
                        for tag, text in every_info_text(obj).items()}
                self.assertEqual(info, probe["format"].get("tags", {}))


class AgainstThePeers(unittest.TestCase):
    """The new keys against ffprobe, ExifTool and MediaInfo, the value
    followed where they disagree being the one the cases' README names."""

    CASES = os.path.join("tests", "fixtures", "facts", "cases")
    # The peers' codec names, as the tool's table names the codecs.
    NAMES = {"rawvideo": "Uncompressed", "mpeg4": "MPEG-4 Part 2", "mp3": "MP3", "ac3": "AC-3",
             "pcm_f32le": "IEEE float", "pcm_u8": "PCM", "pcm_s16le": "PCM", "pcm_s24le": "PCM"}

    @classmethod
    def setUpClass(cls):
        folder = tempfile.TemporaryDirectory()
        cls.addClassCleanup(folder.cleanup)
        subprocess.run([base.DUMP_FIXTURES, "--facts", folder.name], check=True, timeout=120)
        cases = os.path.join(base.SOURCE, cls.CASES)
        movies = sorted(glob.glob(os.path.join(cases, "*.avi")) +
                        glob.glob(os.path.join(folder.name, "*.avi")))
        cls.peers = []
        for path in movies:
            name = os.path.basename(path)[: -len(".avi")]
            with open(os.path.join(cases, name + ".peers.json"), encoding="utf-8") as f:
                cls.peers.append((name, json.load(f)))
        code, cls.objects, _ = base.run_json(*movies)
        assert code == 0, code

    def test_the_case_movies_and_their_patched_copies(self):
        self.assertGreaterEqual(len(self.peers), 30)

    def test_video_values(self):
        for (name, peers), obj in zip(self.peers, self.objects):
            video = [s for s in peers["ffprobe"]["streams"] if s["codec_type"] == "video"]
            media = [t for t in peers["mediainfo"] if t["@type"] == "Video"]
            with self.subTest(name):
                if not video:
                    self.assertEqual([obj[k] for k in ("VideoCodec", "VideoCodecName", "BitDepth",
                                                       "VideoBitrate", "DisplayAspectRatio")],
                                     [None] * 5)
                    continue
                # ExifTool's VideoCodec, the handler; "DIB " where it is zeros.
                self.assertEqual(obj["VideoCodec"], peers["exiftool"]["VideoCodec"] or "DIB ")
                self.assertEqual(obj["VideoCodecName"], self.NAMES[video[0]["codec_name"]])
                self.assertEqual(obj["BitDepth"], peers["exiftool"]["BitDepth"])
                self.assertEqual(obj["DisplayAspectRatio"], video[0]["display_aspect_ratio"])
                # MediaInfo's, from idx1 (none without it; MediaInfo reads
                # nothing of the movies whose RIFF size ends in the header list).
                if name == "pipe_raw":
                    self.assertIsNone(obj["VideoBitrate"])
                elif media:
                    self.assertAlmostEqual(obj["VideoBitrate"], float(media[0]["BitRate"]),
                                           delta=1)

    def test_a_stream_length_that_is_no_count(self):
        # MediaInfo's count and duration, from idx1; none without it.
        for (name, peers), obj in zip(self.peers, self.objects):
            if not name.startswith("pipe_"):
                self.assertNotIn("video stream length", obj.get("Warning", ""), name)
                continue
            with self.subTest(name):
                general = [t for t in peers["mediainfo"] if t["@type"] == "General"][0]
                video = [t for t in peers["mediainfo"] if t["@type"] == "Video"][0]
                self.assertEqual(obj["FrameCount"], video.get("FrameCount") and
                                 int(video["FrameCount"]))
                if "Duration" in general:
                    self.assertAlmostEqual(obj["Duration"], float(general["Duration"]),
                                           delta=0.0005)
                else:
                    self.assertIsNone(obj["Duration"])
                which = ("frames counted in idx1" if "FrameCount" in video
                         else "no frame count or duration without idx1")
                words = "video stream length is a placeholder (written as a stream?): " + which
                self.assertTrue(obj["Warning"].endswith(words), obj["Warning"])
                self.assertTrue(test_damaged.listed_warning(words))

    def test_each_audio_stream(self):
        seen = 0
        for (name, peers), obj in zip(self.peers, self.objects):
            probe = [s for s in peers["ffprobe"]["streams"] if s["codec_type"] == "audio"]
            media = [t for t in peers["mediainfo"] if t["@type"] == "Audio"]
            streams = obj["AudioStreams"] or []
            with self.subTest(name):
                self.assertEqual(len(streams), len(probe))
                for k, (mine, theirs) in enumerate(zip(streams, probe)):
                    # ffprobe's codec tag: the extensible record's sub-format.
                    self.assertEqual(mine["AudioCodec"], int(theirs["codec_tag"], 16))
                    self.assertEqual(mine["AudioCodecName"], self.NAMES[theirs["codec_name"]])
                    self.assertEqual((mine["NumChannels"], mine["SampleRate"]),
                                     (theirs["channels"], int(theirs["sample_rate"])))
                    self.assertEqual(mine["AvgBytesPerSec"] * 8, int(theirs["bit_rate"]))
                    bits = (media[k]["BitDepth"] if k < len(media) and "BitDepth" in media[k]
                            else theirs["bits_per_sample"])
                    self.assertEqual(mine["BitsPerSample"], int(bits))
                    if k < len(media):
                        self.assertAlmostEqual(mine["Duration"], float(media[k]["Duration"]),
                                               delta=0.0005)
                    seen += 1
                if streams:
                    # ExifTool shows the last stream's record as stored.
                    last = streams[-1]
                    self.assertEqual((last["Encoding"], last["AvgBytesPerSec"]),
                                     (peers["exiftool"]["Encoding"],
                                      peers["exiftool"]["AvgBytesPerSec"]))
                first = dict.fromkeys(AUDIO_KEYS) if not streams else {
                    k: streams[0][k] for k in AUDIO_KEYS}
                self.assertEqual({k: obj[k] for k in AUDIO_KEYS}, first)
        self.assertGreaterEqual(seen, 20)

    def test_info_texts_of_every_list(self):
        for (name, peers), obj in zip(self.peers, self.objects):
            with self.subTest(name):
                tags = peers["ffprobe"]["format"].get("tags", {})
                theirs = {k: tags[k] for k in ("artist", "comment", "title") if k in tags}
                if name == "info_cp1252":
                    # Windows-1252, as ExifTool reads it.
                    theirs = {"comment": peers["exiftool"]["Comment"],
                              "title": peers["exiftool"]["Title"]}
                cut = None
                if name == "info_long_text":
                    # The first 4,096 bytes of its 5,000 (and a NUL), marked as cut.
                    theirs["comment"] = theirs["comment"][:4096]
                    cut = {"ICMT": 5001}
                mine = {FFPROBE_TAG_NAMES[t]: v for t, v in every_info_text(obj).items()
                        if FFPROBE_TAG_NAMES.get(t) in ("artist", "comment", "title")}
                self.assertEqual(mine, theirs)
                self.assertEqual(obj["InfoCut"], cut)
                if "Artist" in peers["exiftool"]:
                    self.assertEqual(obj["Artist"], peers["exiftool"]["Artist"])
                self.assertEqual(obj["LaterInfo"] is not None, name == "iart_second_info")


class InfoTexts(base.TempDirTest):
    def test_texts_are_decoded_capped_and_found_inside_the_header_list(self):
        path = self.movie("inside.avi", "info_inside_hdrl")
        _, (obj,), _ = base.run_json(path)
        # The exports' artist walk does not look inside the header list; the
        # artist is the one the movie holds there all the same.
        self.assertEqual(obj["Artist"], "Inside")
        self.assertEqual(obj["Info"]["IART"], "Inside")
        self.assertEqual(obj["Info"]["ICMT"], "caf\u00e9")  # not UTF-8: Windows-1252
        # 4,096 bytes read: the cut leaves half a character, which is dropped.
        self.assertEqual(obj["Info"]["INAM"], "a" + "\u00e9" * 2047)
        self.assertEqual(obj["InfoCut"], {"INAM": 6001})
        _, out, _ = base.run(path)
        self.assertIn("Artist                : Inside\n", out)
        self.assertIn("Comment               : caf\u00e9\n", out)
        self.assertIn("Title                 : a" + "\u00e9" * 2047 +
                      " (cut: 4096 of 6001 bytes)\n", out)

    def test_the_lists_after_the_first(self):
        path = self.movie("later.avi", "info_later_lists")
        _, (obj,), _ = base.run_json(path)
        self.assertEqual(obj["Info"], {"INAM": "Harbour", "ICMT": "\u201cquoted\u201d at 5 \u20ac"})
        self.assertIsNone(obj["InfoCut"])
        self.assertEqual(obj["LaterInfo"], [{"Info": {"IART": "Ada Lindqvist", "ISBJ": "s" * 4096},
                                             "InfoCut": {"ISBJ": 5000}}])
        self.assertEqual(obj["Artist"], "Ada Lindqvist")
        _, out, _ = base.run(path)
        self.assertIn("Comment               : \u201cquoted\u201d at 5 \u20ac\n", out)
        self.assertIn("Subject               : " + "s" * 4096 + " (cut: 4096 of 5000 bytes)\n",
                      out)
        # The CSV's INFO columns take each tag from any list, the first first.
        p = subprocess.run([base.TOOL, "--csv", path], stdout=subprocess.PIPE, timeout=60)
        (row,) = csv.DictReader(io.StringIO(p.stdout.decode("utf-8"), newline=""))
        self.assertEqual((row["Title"], row["Artist"], row["InfoCut"]),
                         ("Harbour", "Ada Lindqvist", "ISBJ"))


class SameValuesInEveryFormat(unittest.TestCase):
    MOVIE = os.path.join("tests", "fixtures", "facts", "two_audio_info.avi")

    def test_the_report_lists_the_facts_each_audio_stream_and_the_info_texts(self):
        code, out, _ = base.run(self.MOVIE, cwd=base.SOURCE)
        self.assertEqual(code, 0)
        self.assertEqual(out, "".join("%-22s: %s\n" % line for line in [
            ("Artist", "Ada Lindqvist"),
            ("Duration", "0.3 s"), ("Frame Rate", "10"), ("Frame Count", "3"),
            ("Image Size", "16x16"), ("Video Codec", "MJPG (Motion JPEG)"), ("Bit Depth", "24"),
            ("Video Bit Rate", "39787 bit/s"), ("Display Aspect Ratio", "1:1"),
            ("Audio 1 Codec", "0x0001 (PCM)"), ("Audio 1 Channels", "1"),
            ("Audio 1 Sample Rate", "8000"), ("Audio 1 Bytes/Second", "16000"),
            ("Audio 1 Bits/Sample", "16"), ("Audio 1 Duration", "0.2 s"),
            ("Audio 2 Codec", "0x0055 (MP3)"), ("Audio 2 Channels", "2"),
            ("Audio 2 Sample Rate", "22050"), ("Audio 2 Bytes/Second", "4000"),
            ("Audio 2 Bits/Sample", "0"), ("Audio 2 Duration", "0.261224 s"),
            ("Archival Location", "Sapporo"), ("Comment", "two audio streams"),
            ("Copyright", "(c) 2026 Test"), ("Date Created", "2026-12-24"),
            ("Genre", "Documentary"), ("Title", "Harbour at dawn")]))

    def test_every_label_fits_the_column_and_no_line_ends_in_a_blank(self):
        cases = os.path.join(base.SOURCE, "tests", "fixtures", "facts", "cases")
        paths = sorted(glob.glob(os.path.join(cases, "*.avi"))) + [p for p, _ in fixtures()]
        paths.append(os.path.join(base.SOURCE, "samples", "sample.avi"))
        labels = set()
        for path in paths:
            code, lines = report_lines(path)
            self.assertEqual(code, 0)
            for line in lines:
                with self.subTest(path=os.path.basename(path), line=line[:40]):
                    self.assertEqual(line[21:24], " : ")
                    self.assertFalse(line.endswith(" "))
                labels.add(line[:22].rstrip())
        # sixteen_audio's: the longest the audio streams' labels get.
        self.assertIn("Audio 16 Bytes/Second", labels)
        self.assertIn("Audio 3 Encoding", labels)

    def test_csv_cells_are_the_json_values(self):
        paths = [path for path, _ in fixtures()]
        paths.append(os.path.join(base.SOURCE, "tests", "fixtures", "facts", "cases",
                                  "extensible_audio.avi"))
        _, objects, _ = base.run_json(*paths)
        p = subprocess.run([base.TOOL, "--csv", *paths], stdout=subprocess.PIPE, timeout=120)
        text = p.stdout.decode("utf-8")
        header = next(csv.reader(io.StringIO(text)))
        # The columns added since come after Error, so the others keep their places.
        self.assertEqual(header[header.index("Error") + 1:], LATER_COLUMNS)
        rows = list(csv.DictReader(io.StringIO(text, newline="")))
        columns = {"Title": "INAM", "Comment": "ICMT", "DateCreated": "ICRD", "Software": "ISFT",
                   "Copyright": "ICOP", "Genre": "IGNR", "ArchivalLocation": "IARL"}
        for obj, row in zip(objects, rows):
            with self.subTest(obj["SourceFile"]):
                for key in ["Duration", "FrameRate", "FrameCount", "ImageWidth", "ImageHeight",
                            "VideoCodec", "Compression", *AUDIO_KEYS, *LATER_COLUMNS[:4]]:
                    self.assertEqual(row[key], "" if obj[key] is None else str(obj[key]), key)
                self.assertEqual(row["AudioStreams"], str(len(obj["AudioStreams"] or [])))
                for column, tag in columns.items():
                    self.assertEqual(row[column], every_info_text(obj).get(tag, ""), column)


if __name__ == "__main__":
    base.main()
