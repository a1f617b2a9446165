"""Writes small AVI movies with the camera's metadata for the tool's tests.

Layout: "RIFF" size "AVI ", then LIST hdrl (avih, IDIT), LIST INFO (IART),
JUNK holding the camera's private sub-chunks (ucmt, sgps, mnrt, cmem), and a
LIST movi.  RIFF sizes are little-endian, numbers inside the private
sub-chunks big-endian, as the camera writes them.
"""
import struct

CODES = {
    "ASCII": b"ASCII\0\0\0",
    "JIS": b"JIS\0\0\0\0\0",
    "UNICODE": b"UNICODE\0",
    "S-JIS": b"S-JIS\0\0\0",
    "8859-1": b"8859-1\0\0",
    "other": b"\0" * 8,
}


def le32(n):
    return struct.pack("<I", n)


def be16(n):
    return struct.pack(">H", n)


def be32(n):
    return struct.pack(">I", n)


def chunk(tag, payload):
    return tag + le32(len(payload)) + payload


def riff(body, form=b"AVI "):
    return b"RIFF" + le32(4 + len(body)) + form + body


def hdrl(idit=None):
    parts = chunk(b"avih", bytes(56))
    if idit is not None:
        parts += chunk(b"IDIT", idit)
    return chunk(b"LIST", b"hdrl" + parts)


def info(iart):
    return chunk(b"LIST", b"INFO" + chunk(b"IART", iart))


def ucmt(code, text):
    return chunk(b"ucmt", CODES[code] + text)


def rational_array(dms):
    return b"".join(be32(num) + be32(den) for num, den in dms)


def sgps(payload_start, lat_ref, lat, lon_ref, lon):
    """payload_start: file position of the payload (right after the size)."""
    arrays_at = 2 + 4 * 12
    entries = (be16(19) + be16(2) + be32(2) + lat_ref + b"\0\0\0" +
               be16(20) + be16(5) + be32(3) + be32(payload_start + arrays_at) +
               be16(21) + be16(2) + be32(2) + lon_ref + b"\0\0\0" +
               be16(22) + be16(5) + be32(3) + be32(payload_start + arrays_at + 24))
    payload = be16(4) + entries + rational_array(lat) + rational_array(lon)
    return chunk(b"sgps", payload)


def segment(body, next_item=0):
    """A memo segment: 20 header bytes (L, next item, H = 10), then body."""
    length = 18 + len(body)
    header = be16(1) + be16(length) + bytes(12) + be16(next_item) + be16(10)
    return header + body


def memo_root(count, code, text1, text2, table=b""):
    body = (be16(count) + CODES[code] + b"\0\0" + be16(len(text1) + 2) + text1 +
            b"\0\0" + be16(len(text2) + 2) + text2 +
            b"\0\0" + be16(2) +
            b"\0\0" + be16(len(table) + 2) + table)
    return segment(body)


def barcode(fields, name=b"BARCODE_2D_DATA"):
    data = name + b"," + str(len(fields)).encode() + b","
    for f in fields:
        data += str(len(f)).encode() + b"," + f
    return data


def memo_item(data, next_item=0):
    return segment(be32(len(data)) + data, next_item)


def cmem(root, items=()):
    return chunk(b"cmem", root + b"".join(items))


def movie(date=None, artist=None, comment=None, gps=None, memo=None, maker_note=True):
    """comment: (code, bytes); gps: (lat_ref, lat, lon_ref, lon) with
    lat/lon three (num, den) pairs; memo: the cmem sub-chunk's bytes."""
    head = hdrl(date)
    if artist is not None:
        head += info(artist)
    private = b""
    if comment is not None:
        private += ucmt(*comment)
    if gps is not None:
        junk_payload_at = 12 + len(head) + 8
        private += sgps(junk_payload_at + len(private) + 8, *gps)
    if maker_note:
        private += chunk(b"mnrt", b"maker")
    if memo is not None:
        private += memo
    body = head
    if private:
        body += chunk(b"JUNK", private)
    body += chunk(b"LIST", b"movi" + chunk(b"00db", bytes(16)))
    return riff(body)


TOKYO = (b"N", [(35, 1), (39, 1), (3120, 100)], b"E", [(139, 1), (44, 1), (4350, 100)])


def full_movie(n=0):
    """A movie with every kind of metadata; n varies its texts."""
    memo = cmem(memo_root(2, "ASCII", b"Survey point %d" % n, b"Tide low", b"\0\x01\0\x02\0\x02\x01\0"),
                [memo_item(barcode([b"4901234567894", b"LOT-%04d" % n]), 2),
                 memo_item(barcode([b"A-113"]))])
    return movie(date=b"2011:05:14 09:30:%02d\0" % (n % 60), artist=b"Ada %d\0" % n,
                 comment=("ASCII", b"Harbour %d" % n), gps=TOKYO, memo=memo)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path
