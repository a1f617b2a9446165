#!/usr/bin/env python3
"""Writes the movie files that the Windows test host reads, and expect.txt,
the results the host must see for each of them.

    make_fixtures.py OUTDIR

Each case below is written as OUTDIR/<name>.avi, with one or more lines of
OUTDIR/expect.txt (the line formats are described in host_ucmt.c,
host_info.c and host_memo.c).  Most files are
small hand-laid RIFF files: every size is exact, and no pad byte follows an
odd-sized chunk, so where a reader looks for the next tag is part of what the
cases check.  A few start from a tiny movie that ffmpeg writes, for the
layout of a real muxer.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile


def le32(n):
    return struct.pack("<I", n)


def be16(n):
    return struct.pack(">H", n)


def be32(n):
    return struct.pack(">I", n)


def chunk(tag, payload, declared=None):
    """tag, little-endian size (the payload's, unless declared), payload."""
    assert len(tag) == 4
    return tag + le32(len(payload) if declared is None else declared) + payload


def riff(*chunks, form=b"AVI ", declared=None):
    body = form + b"".join(chunks)
    return b"RIFF" + le32(len(body) if declared is None else declared) + body


def junk(*subchunks):
    """The camera's private area: sub-chunks inside the top-level JUNK."""
    return chunk(b"JUNK", b"".join(subchunks))


def ucmt(prefix, text):
    return chunk(b"ucmt", prefix + text)


HDRL = chunk(b"LIST", b"hdrl" + chunk(b"avih", bytes(56)))
MOVI = chunk(b"LIST", b"movi" + chunk(b"00dc", bytes(range(10))))
IDX1 = chunk(b"idx1", le32(0x63643030) + le32(0x10) + le32(4) + le32(10))

ASCII = b"ASCII\0\0\0"
JIS = b"JIS\0\0\0\0\0"
UNICODE = b"UNICODE\0"
SJIS = b"S-JIS\0\0\0"
LATIN1 = b"8859-1\0\0"

# Text bytes that are neither printable nor free of NULs: copied as they are.
BINARY_300 = bytes((i * 7 + 3) % 256 for i in range(300))


def movie(*private, before=(HDRL,), after=(MOVI, IDX1)):
    return riff(*before, junk(*private), *after)


def ffmpeg_chunks():
    """The top-level chunks of a tiny movie that ffmpeg writes: LIST hdrl,
    LIST INFO, a JUNK of zeros that pads the header, LIST movi, idx1."""
    ffmpeg = shutil.which("ffmpeg")
    if ffmpeg is None:
        sys.exit("make_fixtures: ffmpeg is not installed (scripts/setup.sh installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "movie.avi")
        subprocess.run(
            [ffmpeg, "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
             "-i", "testsrc=size=32x24:rate=5", "-t", "0.4", "-c:v", "mjpeg",
             "-fflags", "+bitexact", "-flags", "+bitexact",
             "-metadata", "artist=Host Test", path],
            check=True, stdin=subprocess.DEVNULL)
        with open(path, "rb") as f:
            data = f.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"AVI ", "ffmpeg wrote no AVI"
    chunks, pos = [], 12
    while pos + 8 <= len(data):
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        end = pos + 8 + size + (size & 1)  # the muxer pads odd sizes
        chunks.append(data[pos:end])
        pos = end
    tags = [c[:4] + (c[8:12] if c[:4] == b"LIST" else b"") for c in chunks]
    assert tags[0] == b"LISThdrl" and b"JUNK" in tags, "unexpected layout: %r" % tags
    return chunks


# name: (file bytes or None for a file that must not exist,
#        character code stored or None, text bytes written or None)
CASES = {
    "ascii": (movie(ucmt(ASCII, b"Lake shore, morning")), 1, b"Lake shore, morning"),
    "jis": (movie(ucmt(JIS, b"\x1b$B$3$s\x1b(B")), 2, b"\x1b$B$3$s\x1b(B"),
    "unicode": (movie(ucmt(UNICODE, "Memo".encode("utf-16-le"))), 3,
                "Memo".encode("utf-16-le")),
    "sjis": (movie(ucmt(SJIS, b"\x83\x81\x83\x82")), 4, b"\x83\x81\x83\x82"),
    "latin1": (movie(ucmt(LATIN1, "Caf\u00e9".encode("latin-1"))), 5,
               "Caf\u00e9".encode("latin-1")),
    # The prefix is compared on all 8 bytes, case and NULs included.
    "prefix_lower_case": (movie(ucmt(b"ascii\0\0\0", b"abc")), 0, b"abc"),
    "prefix_all_nul": (movie(ucmt(bytes(8), b"still copied")), 0, b"still copied"),
    "prefix_blank_padded": (movie(ucmt(b"ASCII   ", b"abc")), 0, b"abc"),
    # The text is cut at 256 bytes and never gets a NUL of its own.
    "text_300": (movie(ucmt(ASCII, BINARY_300)), 1, BINARY_300[:256]),
    "text_256": (movie(ucmt(ASCII, BINARY_300[:256])), 1, BINARY_300[:256]),
    "text_255": (movie(ucmt(ASCII, BINARY_300[:255])), 1, BINARY_300[:255]),
    "prefix_only": (movie(ucmt(UNICODE, b"")), 3, None),
    "first_of_two": (movie(ucmt(ASCII, b"first"), ucmt(JIS, b"second comment")), 1, b"first"),
    # Passed-over sub-chunks and lists of odd size, with no pad bytes.
    "behind_odd_chunks": (
        riff(chunk(b"LIST", b"hdrl" + b"xyz"), chunk(b"idx1", b"12345"),
             junk(chunk(b"thum", b"\xff\xd8\xff"), chunk(b"zdc2", b"zz" * 20 + b"z"),
                  chunk(b"mnrt", b"maker"), ucmt(ASCII, b"found")),
             MOVI),
        1, b"found"),
    # The walk seeks over what it does not need, however large.
    "behind_large_movi": (
        riff(HDRL, chunk(b"LIST", b"movi" + bytes(300000)), junk(ucmt(ASCII, b"far"))),
        1, b"far"),
    # A JUNK chunk that claims more than the file holds: the comment inside
    # is whole, so it is delivered.
    "junk_size_too_large": (
        riff(HDRL, chunk(b"JUNK", ucmt(ASCII, b"whole"), declared=100000)), 1, b"whole"),
    # Nothing is written in any of these.
    "unknown_subtag_first": (movie(chunk(b"abcd", b"1234"), ucmt(ASCII, b"hidden")), None, None),
    "no_junk": (riff(HDRL, MOVI, IDX1), None, None),
    "empty_junk": (movie(), None, None),
    "form_wave": (riff(junk(ucmt(ASCII, b"x")), form=b"WAVE"), None, None),
    "not_riff": (b"RIFX" + movie(ucmt(ASCII, b"x"))[4:], None, None),
    "unknown_top_level": (riff(chunk(b"strl", b"1234"), junk(ucmt(ASCII, b"x"))), None, None),
    "cut_inside_text": (movie(ucmt(ASCII, b"0123456789" * 10), after=())[:-50], None, None),
    "cut_inside_size": (movie(ucmt(ASCII, b"x"), after=())[:-(8 + 1 + 2)], None, None),
    "cut_inside_header": (riff(junk(ucmt(ASCII, b"x")))[:6], None, None),
    "empty_file": (b"", None, None),
    "missing_file": (None, None, None),
}


def add_ffmpeg_cases(cases):
    """A real muxer's layout around the private area.  Its own JUNK holds
    zeros, which is no sub-chunk the camera writes: the walk leaves the
    private area there and passes over every later JUNK whole, so only a
    comment stored before it is found."""
    chunks = ffmpeg_chunks()
    comment = junk(ucmt(ASCII, b"from the camera"))
    cases["ffmpeg_plain"] = (riff(*chunks), None, None)
    cases["ffmpeg_comment_after_hdrl"] = (
        riff(chunks[0], comment, *chunks[1:]), 1, b"from the camera")
    cases["ffmpeg_comment_at_end"] = (riff(*chunks, comment), None, None)


# ---- GetAVIMemoFileInfo ----------------------------------------------------

DATE = b"2011:05:14 09:30:00\0"
GPS_LAT = (12, 1, 34, 1, 567, 10)
GPS_LON = (98, 1, 7, 1, 65, 10)


def hdrl(date=DATE):
    """The header list: avih, a stream list, then IDIT (none when date is None)."""
    body = b"hdrl" + chunk(b"avih", bytes(56))
    body += chunk(b"LIST", b"strl" + chunk(b"strh", bytes(56)) + chunk(b"strf", bytes(40)))
    if date is not None:
        body += chunk(b"IDIT", date)
    return chunk(b"LIST", body)


def info_list(artist):
    return chunk(b"LIST", b"INFO" + chunk(b"ISFT", b"CamFW 1.02") + chunk(b"IART", artist))


def sgps(lat_ref=b"N", lat=GPS_LAT, lon_ref=b"E", lon=GPS_LON):
    """The GPS sub-chunk, as a function of the file position where it starts:
    entries 20 and 22 hold the file positions of their arrays, which follow
    the directory inside the payload."""
    def build(pos):
        payload_start = pos + 8
        directory_end = 2 + 12 * 4
        lat_at = payload_start + directory_end
        lon_at = lat_at + 24
        entries = [(19, 2, 2, lat_ref + b"\0\0\0"), (20, 5, 3, be32(lat_at)),
                   (21, 2, 2, lon_ref + b"\0\0\0"), (22, 5, 3, be32(lon_at))]
        payload = be16(len(entries)) + b"".join(
            struct.pack(">HHI", tag, kind, count) + value for tag, kind, count, value in entries)
        payload += struct.pack(">6I", *lat) + struct.pack(">6I", *lon)
        return chunk(b"sgps", payload)
    return build


MNRT = chunk(b"mnrt", b"maker note 0123456789")


def placed_movie(before, private, after=(MOVI, IDX1)):
    """A movie whose private sub-chunks may depend on their file position:
    each element of private is bytes, or a function of that position."""
    pos = 12 + sum(len(c) for c in before) + 8
    subchunks = []
    for sub in private:
        data = sub(pos) if callable(sub) else sub
        subchunks.append(data)
        pos += len(data)
    return riff(*before, junk(*subchunks), *after)


def record(date=(2011, 5, 14, 9, 30, 0), gps=True, artist=b""):
    """The 80 bytes of the record the host must see: two hex digits for a
    byte the call writes, '..' for one that keeps the host's value."""
    year, month, day, hour, minute, second = date
    if gps:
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

INFO_FILES = {
    "info_full": placed_movie([hdrl(), info_list(ARTIST_13)], [sgps(), MNRT]),
    "info_artist_14": placed_movie([hdrl(), info_list(ARTIST_14)], [sgps(), MNRT]),
    "info_artist_40": placed_movie([hdrl(), info_list(ARTIST_40)], [sgps(), MNRT]),
    # The walk stops at the maker note: a GPS sub-chunk behind it is not read.
    "info_gps_behind_mnrt": placed_movie([hdrl(), info_list(ARTIST_13)], [MNRT, sgps()]),
    # Without a maker note the whole private area is visited.
    "info_gps_no_mnrt": placed_movie([hdrl(), info_list(ARTIST_13)],
                                     [chunk(b"thum", b"\xff\xd8\xff"), sgps()]),
    "info_no_idit": placed_movie([hdrl(None), info_list(ARTIST_13)], [sgps(), MNRT]),
    "info_date_separators": placed_movie([hdrl(b"2011/05/14-09.30.00"), info_list(ARTIST_13)],
                                         [sgps(), MNRT]),
    "info_date_only": placed_movie([hdrl(b"2011:05:14"), info_list(ARTIST_13)], [sgps(), MNRT]),
    "info_no_lists": placed_movie([], [sgps(), MNRT]),
    # The artist claims more bytes than its list holds: the rest of the list
    # is passed over and the artist is not served.
    "info_artist_beyond_list": riff(hdrl(), chunk(b"LIST", b"INFO" + b"IART" + le32(100000)
                                                   + b"short")),
    # The list and the RIFF body claim those bytes too, the file does not
    # hold them: refused before any allocation, nothing of the record written.
    "info_artist_beyond_file": riff(hdrl(), b"LIST" + le32(100020) + b"INFO" + b"IART"
                                    + le32(100000) + b"short", declared=200000),
    "info_cut_in_hdrl": riff(hdrl())[:60],
}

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
    ("empty_file", 2, "-"),
]


# ---- Memo exports -----------------------------------------------------------

def segment(body, next_item=0, extension=b""):
    """A memo segment: the 20-byte header (L, next item, H), the header
    extension, the body.  L counts every byte after the first two."""
    header_length = 10 + len(extension) if extension else 10
    total = 20 + len(extension) + len(body)
    header = (b"\x00\x01" + be16(total - 2) + bytes(range(1, 13)) + be16(next_item)
              + be16(header_length))
    return header + extension + body


def field(data):
    """A root segment field: two bytes not looked at, the length (counting
    itself), the data."""
    return b"\x00\x00" + be16(len(data) + 2) + data


def root_segment(count, code, text1, text2, skipped, table, rest=b"", extension=b"",
                 skipped_length=None):
    """skipped_length, when given, is written as the passed-over field's
    length instead of the true one."""
    body = be16(count) + code + b"\x00\x00" + be16(len(text1) + 2) + text1
    body += field(text2)
    body += (field(skipped) if skipped_length is None
             else b"\x00\x00" + be16(skipped_length) + skipped)
    body += field(table)
    return segment(body + rest, extension=extension)


def item_segment(block, next_item=0, rest=b"", extension=b""):
    return segment(be32(len(block)) + block + rest, next_item, extension)


def cmem(*segments):
    return chunk(b"cmem", b"".join(segments))


def memo_movie(*segments):
    return movie(chunk(b"thum", b"\xff\xd8\xff"), cmem(*segments))


def entries(*pairs):
    return b"".join(struct.pack("<hh", p, q) for p, q in pairs).hex()


ROOT_TEXT1 = b"Line 7\0check"  # a NUL inside is copied like any byte
ROOT_TEXT2 = b"Inspector: K. Obi"
# Entries 0-2 from the table; entry 3 has none and reads as 0 and 0.
ROOT_TABLE = bytes([0x00, 0xFF, 0x00, 0x05, 0x00, 0x03, 0x01, 0x09, 0x01, 0x03, 0x00, 0x09])
ROOT_ENTRIES = [(-1, 5), (3, 255), (0, 0), (0, 0)]
LONG_TEXT = bytes((i * 11 + 1) % 251 + 1 for i in range(3000))

CHAIN = [  # data block, next item
    (b"BARCODE_2D_DATA,2,3,abc5,hello", 2),
    (b"BARCODE_2D_DATA,1,2,xy", 0),
    (b"BARCODE_MODE3_DATA,1,4,wxyz", 0),
    (b"BARCODE_2D_DATA,1,1,q", 4),  # names itself: the chain ends at the repeat
    (b"PLAIN_TEXT_MEMO,1,2,no", 0),  # no barcode record
    (b"BARCODE_2D_DATA,1,2,ok", 5),  # leads to the one that is none
]

MEMO_FILES = {
    "memo_root": memo_movie(
        root_segment(4, SJIS, ROOT_TEXT1, ROOT_TEXT2, b"passed over", ROOT_TABLE,
                     rest=b"\x07\x07\x07", extension=b"\xee" * 4)),
    "memo_root_long_text": memo_movie(
        root_segment(0, UNICODE, LONG_TEXT, b"", b"", b"")),
    # A passed-over field length of 0 declares 4294967294 bytes: refused,
    # after the texts, before the table.
    "memo_root_skip_too_large": memo_movie(
        root_segment(2, ASCII, b"kept", b"also kept", b"", ROOT_TABLE[:8], skipped_length=0)),
    "memo_chain": memo_movie(
        root_segment(2, ASCII, b"chain", b"", b"", ROOT_TABLE[:8]),
        *[item_segment(block, nxt, rest=b"\x05" * (i % 3),
                       extension=b"\xaa" * 4 if i == 1 else b"")
          for i, (block, nxt) in enumerate(CHAIN)]),
}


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


def write_file(out, name, data):
    path = os.path.join(out, name + ".avi")
    if data is None:
        if os.path.exists(path):
            os.remove(path)
    else:
        with open(path, "wb") as f:
            f.write(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    add_ffmpeg_cases(CASES)
    lines = ["# written by make_fixtures.py", "# ucmt FILE RESULT CHARCODE TEXT"]
    for name, (data, code, text) in CASES.items():
        write_file(out, name, data)
        lines.append("ucmt %s.avi 0 %s %s" % (
            name, "-" if code is None else code, "-" if not text else text.hex()))
    for name, data in list(INFO_FILES.items()) + list(MEMO_FILES.items()):
        assert name not in CASES
        write_file(out, name, data)
    lines.append("# info FILE RESULT RECORD")
    for name, result, rec in INFO_LINES:
        lines.append("info %s.avi %d %s" % (name, result, rec))
    lines += ROOT_LINES + CHAIN_LINES + STRING_LINES
    with open(os.path.join(out, "expect.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
