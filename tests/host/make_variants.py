#!/usr/bin/env python3
"""Writes damaged copies of movie files, for the comparison of the DLL with
the native library: where the two file layers could part (short reads,
seeks past the end, sizes that wrap) is where files are damaged.

    make_variants.py OUTDIR FILE...

For each FILE: copies cut at 16 evenly spaced lengths and one byte short of
the whole, and copies in which the size field of one chunk header (top-level
chunks, and the sub-chunks of LIST and JUNK) is set to 0xFFFFFFFF, to one
more than the bytes left in the file, or has its lowest bit flipped.  The
names are stable, so the outputs of two runs can be compared line by line.
"""
import os
import struct
import sys

CUTS = 16
MAX_HEADERS = 12


def chunk_headers(data):
    """File offsets of the size fields of the top-level chunks and of the
    sub-chunks one level inside LIST and JUNK, in file order."""
    found = []

    def walk(pos, end, depth):
        while pos + 8 <= end and len(found) < MAX_HEADERS:
            tag = data[pos:pos + 4]
            size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
            found.append(pos + 4)
            body = pos + 8
            if depth == 0 and tag == b"LIST":
                walk(body + 4, min(body + size, end), 1)
            elif depth == 0 and tag == b"JUNK":
                walk(body, min(body + size, end), 1)
            pos = body + size
    if data[:4] == b"RIFF" and len(data) >= 8:
        found.append(4)
        walk(12, len(data), 0)
    return found


def variants(data):
    n = len(data)
    cuts = sorted({n * k // CUTS for k in range(1, CUTS)} | {max(n - 1, 0)})
    for cut in cuts:
        if cut < n:
            yield "cut%06d" % cut, data[:cut]
    for at in chunk_headers(data):
        size = struct.unpack("<I", data[at:at + 4])[0]
        left = n - (at + 4)
        for label, value in (("max", 0xFFFFFFFF), ("over", left + 1), ("odd", size ^ 1)):
            yield "size%06d%s" % (at, label), data[:at] + struct.pack("<I", value) + data[at + 4:]


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    written = 0
    for path in argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        # The directory's name too: two corpora may hold files of one name.
        stem = "%s_%s" % (os.path.basename(os.path.dirname(os.path.abspath(path))),
                          os.path.basename(path).replace(".", "_"))
        for label, variant in variants(data):
            with open(os.path.join(out, "%s.%s" % (stem, label)), "wb") as f:
                f.write(variant)
            written += 1
    print("make_variants: %d files" % written)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
