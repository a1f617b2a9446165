#!/usr/bin/env python3
"""Prints the shooting information and user comment of an AVI movie through
the avimemo library, with nothing but ctypes.

    AVIMEMO_LIBRARY=build/libavimemo.so python3 shooting_info.py MOVIE.avi

On 32-bit Windows the library is avimemo.dll, whose functions use the
standard calling convention (ctypes.WinDLL).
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
TEXT_ENCODINGS = {1: "ascii", 2: "iso2022_jp", 3: "utf-16-be", 4: "cp932", 5: "latin-1"}


def load_library():
    if sys.platform == "win32":
        return ctypes.WinDLL(os.environ.get("AVIMEMO_LIBRARY", "avimemo.dll"))
    return ctypes.CDLL(os.environ.get("AVIMEMO_LIBRARY", "libavimemo.so"))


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
    lib.GetAVIMemoFileInfo.argtypes = [ctypes.c_char_p, ctypes.POINTER(ShootingInfo)]
    lib.GetAVIMemoFileInfo.restype = ctypes.c_int32
    lib.GetAVIMemoFile.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int16), ctypes.c_char_p]
    lib.GetAVIMemoFile.restype = ctypes.c_int32

    path = os.fsencode(argv[1])
    info = ShootingInfo()
    status = lib.GetAVIMemoFileInfo(path, ctypes.byref(info))
    if status != 0:
        print("shooting_info: %s: status %d" % (argv[1], status), file=sys.stderr)
        return 1
    print("date:      %04d-%02d-%02d %02d:%02d:%02d"
          % (info.year, info.month, info.day, info.hour, info.minute, info.second))
    print("artist:    %s" % info.artist.decode("latin-1"))
    for name, ref, values in (("latitude: ", info.latitudeRef, info.latitude),
                              ("longitude:", info.longitudeRef, info.longitude)):
        text = position(ref, list(values))
        if text:
            print("%s %s" % (name, text))

    # The comment comes without a length and without a NUL: a code of -1 left
    # in place means there is none, and the text ends at the zero fill.
    code = ctypes.c_int16(-1)
    text = ctypes.create_string_buffer(256)
    lib.GetAVIMemoFile(path, ctypes.byref(code), text)
    if code.value != -1:
        encoding = TEXT_ENCODINGS.get(code.value, "ascii")
        raw = text.raw.rstrip(b"\0")
        print("comment:   %s (%s)" % (raw.decode(encoding, "replace"), CHAR_CODES[code.value]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
