#!/usr/bin/env python3
"""Writes the movie files that the Windows test host reads, and expect.txt,
the results the host must see for each of them.

    make_fixtures.py DUMP_FIXTURES OUTDIR

The movies come from DUMP_FIXTURES --host (tests/support/host_fixtures.cpp
lays them out and says what each is about) as OUTDIR/<name>.avi; this file
holds what the host must see: one or more lines of OUTDIR/expect.txt for
each (the line formats are described in host_ucmt.c, host_info.c and
host_memo.c).  Every movie written must be named by a line, and every file a
line names must be there, but missing_file.avi, which must not.

dll_matches_native already holds every byte the DLL writes against the
native library's on these movies and thousands more; these lines are kept
because they say what the answer must be, so a fault that avimemo.dll and
libavimemo.so share does not pass here, and because the host makes each call
through the routes a Windows host takes (by name and by ordinal through
GetProcAddress, and through the import library), fills the host memory of
the record and memo calls with two patterns in turn, and makes the comment
calls again from eight threads at once.
"""
import os
import struct
import subprocess
import sys

# The text of text_300 (and the first 256 and 255 bytes of it, those of
# text_256 and text_255): bytes that are neither printable nor free of NULs.
BINARY_300 = bytes((i * 7 + 3) % 256 for i in range(300))

# name: (character code stored or None, text bytes written or None)
CASES = {
    "ascii": (1, b"Lake shore, morning"),
    "jis": (2, b"\x1b$B$3$s\x1b(B"),
    "unicode": (3, "Memo".encode("utf-16-le")),
    "sjis": (4, b"\x83\x81\x83\x82"),
    "latin1": (5, "Caf\u00e9".encode("latin-1")),
    # A prefix that is not one of the five to the byte names no code.
    "prefix_lower_case": (0, b"abc"),
    "prefix_all_nul": (0, b"still copied"),
    "prefix_blank_padded": (0, b"abc"),
    # Cut at 256 bytes, and no NUL added.
    "text_300": (1, BINARY_300[:256]),
    "text_256": (1, BINARY_300[:256]),
    "text_255": (1, BINARY_300[:255]),
    "prefix_only": (3, None),
    "first_of_two": (1, b"first"),
    "behind_odd_chunks": (1, b"found"),
    "behind_large_movi": (1, b"far"),
    "junk_size_too_large": (1, b"whole"),
    "unknown_top_level": (1, b"x"),
    "behind_pad_bytes": (1, b"padded"),
    # Nothing is written in any of these.
    **{name: (None, None) for name in [
        "unknown_subtag_first", "no_junk", "empty_junk", "form_wave", "not_riff",
        "cut_inside_text", "cut_inside_size", "cut_inside_header",
        "empty_file", "missing_file"]},
    # A comment is found in a real muxer's movie only ahead of its own JUNK.
    "ffmpeg_plain": (None, None),
    "ffmpeg_comment_after_hdrl": (1, b"from the camera"),
    "ffmpeg_comment_at_end": (None, None),
}
MISSING = "missing_file.avi"


# ---- GetAVIMemoFileInfo ----------------------------------------------------

# The position of every info_* movie that has one: N 12 34' 56.7", E 98 7' 6.5".
GPS_LAT = (12, 1, 34, 1, 567, 10)
GPS_LON = (98, 1, 7, 1, 65, 10)


# The position of info_odd_last_cut*: N 35 39' 31.20", E 139 44' 43.50".
ODD_LAST_POSITION = (b"N\0", (35, 1, 39, 1, 3120, 100), b"E\0", (139, 1, 44, 1, 4350, 100))


def record(date=(2011, 5, 14, 9, 30, 0), gps=True, artist=b"", position=None):
    """The 80 bytes of the record the host must see: two hex digits for a
    byte the call writes, '..' for one that keeps the host's value."""
    year, month, day, hour, minute, second = date
    if position:
        lat_ref, lat, lon_ref, lon = position
    elif gps:
        lat_ref, lat, lon_ref, lon = b"N\0", GPS_LAT, b"E\0", GPS_LON
    else:
        lat_ref, lat, lon_ref, lon = b"\0\0", (0,) * 6, b"\0\0", (0,) * 6
    artist = artist[:14].ljust(14, b"\0")
    parts = [struct.pack("<HBBBBB", year, month, day, hour, minute, second).hex(),
             lat_ref.hex(), ".." * 3, struct.pack("<6I", *lat).hex(),
             lon_ref.hex(), ".." * 2, struct.pack("<6I", *lon).hex(),
             artist.hex(), ".." * 2]
    text = "".join(parts)
    assert len(text) == 160
    return text


NO_DATE = (12208, 240, 240, 240, 240, 240)
ARTIST_13 = b"Ada Lindqvist"
ARTIST_14 = b"Ada Lindqvists"
ARTIST_40 = b"Ada Lindqvist, Northern Survey Team 2011"
assert (len(ARTIST_13), len(ARTIST_14), len(ARTIST_40)) == (13, 14, 40)

# name, result, record ("-": untouched).  In file order: each GPS-less case
# runs right after one whose walk stored a position.
INFO_LINES = [
    ("info_full", 0, record(artist=ARTIST_13)),
    ("info_gps_behind_mnrt", 0, record(gps=False, artist=ARTIST_13)),
    ("info_artist_14", 0, record(artist=ARTIST_14)),
    ("info_artist_40", 0, record(artist=ARTIST_40)),
    ("info_gps_no_mnrt", 0, record(artist=ARTIST_13)),
    ("info_no_idit", 0, record(date=NO_DATE, artist=ARTIST_13)),
    ("info_date_separators", 0, record(artist=ARTIST_13)),
    ("info_date_only", 0, record(date=(2011, 5, 14, 240, 240, 240), artist=ARTIST_13)),
    ("info_no_lists", 0, record(date=NO_DATE)),
    ("ffmpeg_plain", 0, record(date=NO_DATE, gps=False, artist=b"Host Test")),
    ("info_full", 0, record(artist=ARTIST_13)),
    ("ffmpeg_comment_after_hdrl", 0, record(date=NO_DATE, gps=False, artist=b"Host Test")),
    ("missing_file", 1, "-"),
    ("info_full", 0, record(artist=ARTIST_13)),
    ("not_riff", 37, "-"),
    ("form_wave", 37, "-"),
    ("info_artist_beyond_list", 0, record(date=(2011, 5, 14, 9, 30, 0), gps=False)),
    ("info_artist_beyond_file", 2, "-"),
    ("info_cut_in_hdrl", 2, "-"),
    ("info_odd_last_cut", 0, record(date=NO_DATE, position=ODD_LAST_POSITION)),
    ("info_odd_last_cut_in_size", 2, "-"),
    ("empty_file", 2, "-"),
]


# ---- Memo exports -----------------------------------------------------------

def entries(*pairs):
    return b"".join(struct.pack("<hh", p, q) for p, q in pairs).hex()


ROOT_TEXT1 = b"Line 7\0check"  # a NUL inside is copied like any byte
ROOT_TEXT2 = b"Inspector: K. Obi"
# Entries 0-2 from the table; entry 3 has none and reads as 0 and 0.
ROOT_ENTRIES = [(-1, 5), (3, 255), (0, 0), (0, 0)]
# The first text of memo_root_long_text, of which 2048 bytes are copied.
LONG_TEXT = bytes((i * 11 + 1) % 251 + 1 for i in range(3000))


def block(*strings):
    return b"".join(s + b"\0" for s in strings).hex()


# root FILE ITEMCOUNT CHARCODE T1LEN T1 T2LEN T2 ENTRIES, with rootex CAP
# after FILE.
ROOT_LINES = [
    "root memo_root.avi 4 4 12 %s 17 %s %s" % (
        ROOT_TEXT1.hex(), ROOT_TEXT2.hex(), entries(*ROOT_ENTRIES)),
    "rootex memo_root.avi 8 4 4 12 %s 17 %s %s" % (
        ROOT_TEXT1.hex(), ROOT_TEXT2.hex(), entries(*ROOT_ENTRIES)),
    "rootex memo_root.avi 4 4 4 12 %s 17 %s %s" % (
        ROOT_TEXT1.hex(), ROOT_TEXT2.hex(), entries(*ROOT_ENTRIES)),
    "rootex memo_root.avi 2 4 4 12 %s 17 %s %s" % (
        ROOT_TEXT1.hex(), ROOT_TEXT2.hex(), entries(*ROOT_ENTRIES[:2])),
    "rootex memo_root.avi 0 4 4 12 %s 17 %s -" % (ROOT_TEXT1.hex(), ROOT_TEXT2.hex()),
    "root memo_root_long_text.avi 0 3 2048 %s 0 - -" % LONG_TEXT[:2048].hex(),
    "root memo_root_skip_too_large.avi 2 1 4 %s 9 %s -" % (b"kept".hex(), b"also kept".hex()),
    "root memo_chain.avi 2 1 5 %s 0 - %s" % (b"chain".hex(), entries(*ROOT_ENTRIES[:2])),
    "root missing_file.avi - - - - - - -",
    "rootex missing_file.avi 4 - - - - - - -",
    "root not_riff.avi - - - - - - -",
    "root ascii.avi - - - - - - -",
]

# bc FILE FIRST CAP FIELDCOUNT LENGTH OFFSETS BLOCK; bcex with OFFCAP after CAP.
# The items of memo_chain: 1 ("abc", "hello") -> 2 ("xy"); 3 ("wxyz"); 4 ("q")
# names itself; 5 holds no barcode record; 6 ("ok") -> 5.
CHAIN_LINES = [
    "bc memo_chain.avi 1 100 3 13 0,4,0 " + block(b"abc", b"hello", b"xy"),
    "bc memo_chain.avi 2 100 1 3 0 " + block(b"xy"),
    "bc memo_chain.avi 3 100 1 5 0 " + block(b"wxyz"),
    "bc memo_chain.avi 4 100 1 2 0 " + block(b"q"),
    "bc memo_chain.avi 5 100 0 100 - -",
    "bc memo_chain.avi 6 100 1 100 0 " + block(b"ok"),
    "bc memo_chain.avi 7 100 0 100 - -",
    "bc memo_chain.avi 0 100 0 0 - -",
    # The first item fills the buffer: cut, closed with a NUL, not followed.
    "bc memo_chain.avi 1 9 2 9 0,4 " + block(b"abc", b"hell"),
    "bc memo_chain.avi 1 10 2 10 0,4 " + block(b"abc", b"hello"),
    "bc memo_chain.avi 1 12 3 12 0,4,0 " + block(b"abc", b"hello", b"x"),
    "bc memo_chain.avi 1 1 2 1 0 00",
    "bc memo_chain.avi 1 0 0 0 - -",
    "bc memo_root.avi 1 100 0 100 - -",
    # A memo that runs past its JUNK: 2 ("4") -> 3 (no fields) -> 1 (",,b") -> 1.
    "bc memo_past_its_junk.avi 2 9 2 7 0,0 " + block(b"4", b"", b",,b"),
    "bc memo_past_its_junk.avi 3 9 1 5 0 " + block(b"", b",,b"),
    "bc memo_past_its_junk.avi 1 9 1 4 0 " + block(b",,b"),
    "bc missing_file.avi 1 100 0 0 - -",
    "bc not_riff.avi 1 100 0 0 - -",
    "bcex memo_chain.avi 1 100 3 3 13 0,4,0 " + block(b"abc", b"hello", b"xy"),
    "bcex memo_chain.avi 1 100 2 3 13 0,4 " + block(b"abc", b"hello", b"xy"),
    "bcex memo_chain.avi 1 100 1 3 13 0 " + block(b"abc", b"hello", b"xy"),
    "bcex memo_chain.avi 1 100 0 3 13 - " + block(b"abc", b"hello", b"xy"),
    "bcex memo_chain.avi 1 9 1 2 9 0 " + block(b"abc", b"hell"),
]

# str BLOCK N K RESULT LENGTH DEST
TWO = block(b"abc", b"hello")
STRING_LINES = [
    "str %s 10 0 0 3 %s" % (TWO, b"abc".hex()),
    "str %s 10 1 0 3 %s" % (TWO, b"abc".hex()),
    "str %s 10 2 0 5 %s" % (TWO, b"hello".hex()),
    # The second NUL is the block's last byte: no third string.
    "str %s 10 3 65535 - -" % TWO,
    "str %s 0 0 65535 - -" % TWO,
    "str %s 0 1 65535 - -" % TWO,
    "str %s 0 2 65535 - -" % TWO,
    "str - 0 1 65535 - -",
    # A block handed over shorter than it is: its last string ends at N.
    "str %s 6 2 0 2 %s" % (TWO, b"he".hex()),
    "str %s 7 2 0 3 %s" % ((b"abc\0hel").hex(), b"hel".hex()),
    # An empty string between two others.
    "str %s 8 2 0 0 -" % block(b"abc", b"", b"xy"),
    "str %s 8 3 0 2 %s" % (block(b"abc", b"", b"xy"), b"xy".hex()),
    "str %s 13 3 0 2 %s" % (block(b"abc", b"hello", b"xy"), b"xy".hex()),
    "str %s 13 4 65535 - -" % block(b"abc", b"hello", b"xy"),
]


def write_movies(dump_fixtures, out):
    """Writes the movies afresh, so that none is left from an older set."""
    for name in os.listdir(out):
        if name.endswith(".avi"):
            os.remove(os.path.join(out, name))
    subprocess.run([dump_fixtures, "--host", out], check=True, timeout=120)
    return {name for name in os.listdir(out) if name.endswith(".avi")}


def named_files(lines):
    """The movie files the lines name (every kind but str names one)."""
    return {line.split()[1] for line in lines
            if not line.startswith("#") and not line.startswith("str ")}


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    dump_fixtures, out = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    lines = ["# written by make_fixtures.py", "# ucmt FILE RESULT CHARCODE TEXT"]
    for name, (code, text) in CASES.items():
        lines.append("ucmt %s.avi 0 %s %s" % (
            name, "-" if code is None else code, "-" if not text else text.hex()))
    lines.append("# info FILE RESULT RECORD")
    for name, result, rec in INFO_LINES:
        lines.append("info %s.avi %d %s" % (name, result, rec))
    lines += ROOT_LINES + CHAIN_LINES + STRING_LINES

    written = write_movies(dump_fixtures, out)
    named = named_files(lines)
    unnamed, absent = written - named, named - written - {MISSING}
    if unnamed or absent or MISSING in written:
        sys.stderr.write("make_fixtures: movies without expectations: %s; expected and not "
                         "written: %s%s\n" % (sorted(unnamed) or "none", sorted(absent) or "none",
                                               "; %s was written" % MISSING
                                               if MISSING in written else ""))
        return 1
    with open(os.path.join(out, "expect.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
