#!/usr/bin/env python3
"""Prints the shooting information and user comment of an AVI movie through
the avimemo library, with nothing but ctypes.

    AVIMEMO_LIBRARY=build/libavimemo.so python3 shooting_info.py MOVIE.avi

On Windows the library is avimemo.dll (32- or 64-bit, as the Python that
runs this), whose functions use the standard calling convention
(ctypes.WinDLL).  The path goes to the W functions as UTF-16, so that every
file name opens: a narrow path would be read in the ANSI code page on
Windows, which cannot name every file.
"""
import ctypes
import os
import sys


class ShootingInfo(ctypes.Structure):
    """The 80-byte record of GetAVIMemoFileInfo, laid out as in avimemo.h."""
    _fields_ = [
        ("year", ctypes.c_uint16),
        ("month", ctypes.c_uint8),
        ("day", ctypes.c_uint8),
        ("hour", ctypes.c_uint8),
        ("minute", ctypes.c_uint8),
        ("second", ctypes.c_uint8),
        ("latitudeRef", ctypes.c_char * 2),
        ("latitude", ctypes.c_uint32 * 6),
        ("longitudeRef", ctypes.c_char * 2),
        ("longitude", ctypes.c_uint32 * 6),
        ("artist", ctypes.c_char * 14),
    ]


assert ctypes.sizeof(ShootingInfo) == 80

CHAR_CODES = {0: "other", 1: "ASCII", 2: "JIS", 3: "UNICODE", 4: "S-JIS", 5: "8859-1"}
# Python's codecs for the character codes.  JIS is ISO-2022-JP with the
# half-width katakana (ESC ( I); S-JIS is Shift_JIS as code page 932 extends
# it; UNICODE is UCS-2, read below by its byte-order mark.  "other" and
# unknown codes are read as ASCII.
TEXT_ENCODINGS = {1: "ascii", 2: "iso2022_jp_ext", 4: "cp932", 5: "latin-1"}

# What the record holds where the movie has no date: GetAVIMemoFileInfo
# decodes the fixed positions of "YYYY:MM:DD HH:MM:SS" unchecked, and the
# positions of a missing text hold NULs, which decode to 12208 for the year
# and 240 for each field (avimemo.h).  A text without seconds has 240 there.
NO_YEAR = 12208
NO_FIELD = 240


def load_library():
    if sys.platform == "win32":
        return ctypes.WinDLL(os.environ.get("AVIMEMO_LIBRARY", "avimemo.dll"))
    return ctypes.CDLL(os.environ.get("AVIMEMO_LIBRARY", "libavimemo.so"))


def wide_path(path):
    """The path as the W functions take it: a NUL-terminated UTF-16 string
    (wchar_t on Windows, 16-bit units elsewhere); None when it has no UTF-16
    form (a POSIX name whose bytes are no valid text)."""
    if sys.platform == "win32":
        return ctypes.c_wchar_p(path)
    try:
        units = (path + "\0").encode("utf-16-le")
    except UnicodeEncodeError:
        return None
    return (ctypes.c_uint16 * (len(units) // 2)).from_buffer_copy(units)


def declare(lib):
    """argtypes and restype of the four functions used, narrow and wide."""
    wide = ctypes.c_wchar_p if sys.platform == "win32" else ctypes.POINTER(ctypes.c_uint16)
    for suffix, path_type in (("", ctypes.c_char_p), ("W", wide)):
        info = getattr(lib, "GetAVIMemoFileInfo" + suffix)
        info.argtypes = [path_type, ctypes.POINTER(ShootingInfo)]
        info.restype = ctypes.c_int32
        comment = getattr(lib, "GetAVIMemoFile" + suffix)
        comment.argtypes = [path_type, ctypes.POINTER(ctypes.c_int16), ctypes.c_char_p]
        comment.restype = ctypes.c_int32


def date_text(info):
    """'2011-05-14 09:30:00', as far as the text goes; 'no date' without one;
    'not a date' when its positions hold no digits (a date in another form)."""
    if info.year == NO_YEAR:
        return "no date"
    text = "%04d" % info.year
    fields = (("-", info.month), ("-", info.day), (" ", info.hour), (":", info.minute),
              (":", info.second))
    for separator, value in fields:
        if value == NO_FIELD:
            break
        text += "%s%02d" % (separator, value)
    if info.year > 9999 or any(value > 99 and value != NO_FIELD for _, value in fields):
        return "not a date"
    return text


def artist_text(raw):
    """The artist has no character code: UTF-8 when its bytes are UTF-8, else
    Windows-1252, as the tool reads it (the five bytes that code page leaves
    undefined keep their value).  The record keeps its first 14 bytes,
    which may end inside a character: that character is dropped."""
    raw = raw.split(b"\0", 1)[0]
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError as e:
        if e.reason == "unexpected end of data":
            try:
                return raw[:e.start].decode("utf-8")
            except UnicodeDecodeError:
                pass
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252")
                   for b in raw)


def comment_text(code, raw):
    """The comment decoded by its character code; NULs at its end are the
    zero fill.  Bytes that do not decode become U+FFFD."""
    if code == 3:
        # UCS-2: a byte-order mark tells the order, else big-endian as every
        # number of the camera's area; the fill is whole zero units.
        if raw[:2] in (b"\xff\xfe", b"\xfe\xff"):
            encoding = "utf-16-le" if raw[:2] == b"\xff\xfe" else "utf-16-be"
            raw = raw[2:]
        else:
            encoding = "utf-16-be"
        while len(raw) >= 2 and raw[-2:] == b"\0\0":
            raw = raw[:-2]
        return raw.decode(encoding, "replace")
    return raw.rstrip(b"\0").decode(TEXT_ENCODINGS.get(code, "ascii"), "replace")


def position(ref, r):
    """'N 35/1 39/1 3120/100 = 35.658667', or None without a position."""
    if not any(r) and not ref:
        return None
    text = "%s %d/%d %d/%d %d/%d" % (ref.decode("latin-1") or "?", *r)
    if ref in (b"N", b"S", b"E", b"W") and r[1] and r[3] and r[5]:
        degrees = r[0] / r[1] + r[2] / r[3] / 60 + r[4] / r[5] / 3600
        text += " = %.6f" % (-degrees if ref in (b"S", b"W") else degrees)
    return text


def main(argv):
    if len(argv) != 2:
        print("usage: shooting_info.py MOVIE.avi", file=sys.stderr)
        return 2
    lib = load_library()
    declare(lib)

    path = wide_path(argv[1])
    if path is not None:
        read_info, read_comment = lib.GetAVIMemoFileInfoW, lib.GetAVIMemoFileW
    else:
        path = os.fsencode(argv[1])
        read_info, read_comment = lib.GetAVIMemoFileInfo, lib.GetAVIMemoFile
    info = ShootingInfo()
    status = read_info(path, ctypes.byref(info))
    if status != 0:
        print("shooting_info: %s: status %d" % (argv[1], status), file=sys.stderr)
        return 1
    print("date:      %s" % date_text(info))
    artist = artist_text(bytes(info.artist))
    if artist:
        print("artist:    %s" % artist)
    for name, ref, values in (("latitude: ", info.latitudeRef, info.latitude),
                              ("longitude:", info.longitudeRef, info.longitude)):
        text = position(ref, list(values))
        if text:
            print("%s %s" % (name, text))

    # The comment comes without a length and without a NUL: a code of -1 left
    # in place means there is none, and the text ends at the zero fill.
    code = ctypes.c_int16(-1)
    text = ctypes.create_string_buffer(256)
    read_comment(path, ctypes.byref(code), text)
    if code.value != -1:
        print("comment:   %s (%s)" % (comment_text(code.value, text.raw),
                                      CHAR_CODES.get(code.value, "other")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
