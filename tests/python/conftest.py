"""What the package's tests share: the built tool they hold the package to,
and the movies they read.

    build-pyvenv/bin/python -m pytest tests/python --tool build/tools/cli/avimemo
        --dump-fixtures build/tests/dump_fixtures

The package is the one installed into the running Python (scripts/
python_venv.sh installs it into build-pyvenv/), never the checkout's
python/ folder.
"""
import glob
import json
import os
import subprocess

import pytest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def pytest_addoption(parser):
    parser.addoption("--tool", default=os.path.join(SOURCE, "build", "tools", "cli", "avimemo"),
                     help="the built avimemo tool")
    parser.addoption("--dump-fixtures",
                     default=os.path.join(SOURCE, "build", "tests", "dump_fixtures"),
                     help="the built dump_fixtures, which writes the tool's test movies")


@pytest.fixture(scope="session")
def source():
    return SOURCE


@pytest.fixture(scope="session")
def tool(request):
    path = os.path.abspath(request.config.getoption("--tool"))
    if not os.access(path, os.X_OK):
        pytest.fail("no tool at %s (build it, or give --tool)" % path)
    return path


@pytest.fixture(scope="session")
def committed_movies():
    """Every movie the repository holds."""
    found = []
    for pattern in ("samples/*.avi", "tests/fixtures/**/*.avi", "fuzz/regress/**/*.avi"):
        found += glob.glob(os.path.join(SOURCE, pattern), recursive=True)
    assert len(found) >= 10, found
    return sorted(found)


@pytest.fixture(scope="session")
def tool_movies(request, tmp_path_factory):
    """The movies of the tool's own tests (dump_fixtures --tool), by name."""
    folder = tmp_path_factory.mktemp("tool_movies")
    subprocess.run([request.config.getoption("--dump-fixtures"), "--tool", str(folder)],
                   check=True, timeout=120)
    found = {os.path.splitext(n)[0]: str(folder / n) for n in os.listdir(folder)
             if n.endswith(".avi")}
    assert len(found) > 100, "dump_fixtures --tool wrote %d movies" % len(found)
    return found


def run_tool(tool, *args):
    """The tool's --json array over args (a list of paths, and options)."""
    p = subprocess.run([tool, "--json", "-q", *args], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=300)
    assert p.returncode in (0, 1), p.stderr
    return json.loads(p.stdout)
