"""The tool's test movies, as dump_fixtures writes them.

riffkit lays them out (tests/support/tool_fixtures.cpp names and describes
each one); the tests here only pick them by name, copy them where a test
needs them and, for a file cut short, cut a copy.

    movies = load("build/tests/dump_fixtures")   # {name: bytes}
"""
import os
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
