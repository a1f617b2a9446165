"""examples/dask_catalogue.py reading each partition through read_many():
its catalogue equals the tool's --json -r array over the same folder.  (Its
pipe form, --tool, is tested with the tool's tests: tests/cli/test_dask.py.)"""
import json
import os
import re
import shutil
import subprocess
import sys

import pytest

from conftest import run_tool


@pytest.fixture(scope="module")
def archive(tmp_path_factory, tool_movies):
    d = tmp_path_factory.mktemp("archive")
    names = {"a.avi": "full_0000", "B.AVI": "memo_chains", "sub/c.avi": "memo_sjis",
             "sub/deeper/d.avi": "gps_south_west", "with space.avi": "full_0002",
             "new\nline.avi": "full_0003", ".hidden/e.avi": "full_0004"}
    for k in range(30):
        names["many/m%02d.avi" % k] = "full_%04d" % (10 + k)
    for name, movie in names.items():
        os.makedirs(os.path.dirname(str(d / name)), exist_ok=True)
        shutil.copy(tool_movies[movie], d / name)
    with open(d / "text.avi", "wb") as f:
        f.write(b"not a movie")
    with open(d / "cut.avi", "wb") as f, open(tool_movies["full_0006"], "rb") as movie:
        f.write(movie.read()[:-40])
    return str(d)


def test_read_many_on_the_workers(tool, source, archive):
    expected = run_tool(tool, "-r", archive)
    assert len(expected) == 38
    p = subprocess.run([sys.executable, os.path.join(source, "examples", "dask_catalogue.py"),
                        "--workers", "2", "--partitions", "5", "--jobs", "3", archive],
                       capture_output=True, timeout=240)
    err = p.stderr.decode("utf-8")
    assert p.returncode == 1, err  # text.avi cannot be read
    assert json.loads(p.stdout) == expected
    summary = re.search(r"^dask_catalogue: 38 movies in 5 partitions on (\d) workers: (.*)$",
                        err, re.M)
    assert summary, err
    for worker in summary.group(2).split():
        assert re.match(r"^tcp://127\.0\.0\.1:\d+$", worker), worker
