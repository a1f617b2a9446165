#!/usr/bin/env python3
"""Writes the movie files that the Windows test host reads, and expect.txt,
the results the host must see for each of them.

    make_fixtures.py OUTDIR

Each case below is written as OUTDIR/<name>.avi and as one line of
OUTDIR/expect.txt (the format is described in host_ucmt.c).  Most files are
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


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    add_ffmpeg_cases(CASES)
    lines = ["# written by make_fixtures.py: ucmt FILE RESULT CHARCODE TEXT"]
    for name, (data, code, text) in CASES.items():
        path = os.path.join(out, name + ".avi")
        if data is None:
            if os.path.exists(path):
                os.remove(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
        lines.append("ucmt %s.avi 0 %s %s" % (
            name, "-" if code is None else code, "-" if not text else text.hex()))
    with open(os.path.join(out, "expect.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
