"""python -m avimemo prints what the tool prints, and exits as it does."""
import os
import shutil
import subprocess
import sys

import pytest


@pytest.fixture(scope="module")
def archive(tmp_path_factory, source, tool_movies):
    d = tmp_path_factory.mktemp("archive")
    shutil.copy(os.path.join(source, "samples", "sample.avi"), d / "sample.avi")
    os.mkdir(d / "sub")
    for name in ("memo_chains", "comment_unicode_le_bom", "gps_south_west"):
        shutil.copy(tool_movies[name], d / "sub" / (name + ".avi"))
    with open(d / "sub" / "cut.avi", "wb") as f:
        with open(tool_movies["full_0000"], "rb") as movie:
            f.write(movie.read()[:-40])
    with open(d / "text.avi", "wb") as f:
        f.write(b"not a movie")
    return str(d)


@pytest.mark.parametrize("args", [
    ["sample.avi"],
    ["sample.avi", "missing.avi", "text.avi", "sub/cut.avi"],
    ["--json", "sample.avi", "sub/memo_chains.avi"],
    ["--jsonl", "-r", "."],
    ["--csv", "-r", "-j", "3", "."],
    ["--gpx", "-r", "."],
    ["--raw", "sub/comment_unicode_le_bom.avi"],
    ["--strict", "sub/cut.avi"],
    ["--version"],
    ["--help"],
    ["--no-such-option"],
    [],
])
def test_as_the_tool(tool, archive, args):
    module = subprocess.run([sys.executable, "-m", "avimemo", *args], cwd=archive,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    direct = subprocess.run([tool, *args], cwd=archive, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    assert (module.returncode, module.stdout, module.stderr) == \
        (direct.returncode, direct.stdout, direct.stderr)
    assert direct.stdout or direct.stderr
