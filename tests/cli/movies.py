"""The tool's test movies, as dump_fixtures writes them.

riffkit lays them out (tests/support/tool_fixtures.cpp names and describes
each one); the tests here only pick them by name, copy them where a test
needs them and, for a file cut short, cut a copy.

    movies = load("build/tests/dump_fixtures")   # {name: bytes}
"""
import os
import struct
import subprocess
import tempfile


def load(dump_fixtures):
    """Every movie of the tool's set, by name."""
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([dump_fixtures, "--tool", d], check=True, timeout=120)
        found = {}
        for name in os.listdir(d):
            stem, ext = os.path.splitext(name)
            if ext == ".avi":
                with open(os.path.join(d, name), "rb") as f:
                    found[stem] = f.read()
    if not found:
        raise RuntimeError("%s --tool wrote no movie" % dump_fixtures)
    return found


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def grown(movie, path, size):
    """Writes movie with its "movi" list grown so that the file is size bytes
    long, the frames' bytes a hole: everything before "movi" and the index
    after it as they are, nothing between written (a sparse file)."""
    at = 12
    while True:
        n = struct.unpack_from("<I", movie, at + 4)[0]
        if movie[at:at + 4] == b"LIST" and movie[at + 8:at + 12] == b"movi":
            break
        at += 8 + n + (n & 1)
    before, after = movie[:at], movie[at + 8 + n + (n & 1):]
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", size - 8) + before[8:])
        f.write(b"LIST" + struct.pack("<I", size - at - 8 - len(after)) + b"movi")
        f.seek(size - len(after))
        f.write(after)
    return path
