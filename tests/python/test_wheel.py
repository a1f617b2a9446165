"""The wheel: `/usr/bin/python3 -m build --no-isolation --wheel` on the
repository's files alone (no CMake tree), installed with pip --no-index into
a bare virtual environment (no system site packages), runs from outside the
checkout and needs nothing of the tree it was built in."""
import json
import os
import shutil
import subprocess
import sys
import zipfile

import pytest

from conftest import run_tool

PYTHON = "/usr/bin/python3"  # Debian's, which sees Debian's build packages


def tracked_files(source):
    """The files a fresh clone has, as they are in the working tree."""
    if not os.path.exists(os.path.join(source, ".git")):
        pytest.skip("not a git checkout: no way to tell a fresh clone's files")
    # Whoever owns the checkout: the files are only listed.
    listed = subprocess.run(["git", "-c", "safe.directory=*", "-C", source, "ls-files", "-z"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    assert listed.returncode == 0, listed.stderr
    return [f for f in listed.stdout.decode().split("\0") if f]


@pytest.fixture(scope="module")
def wheel(source, tmp_path_factory):
    clone = tmp_path_factory.mktemp("clone")
    for name in tracked_files(source):
        if os.path.isfile(os.path.join(source, name)):
            os.makedirs(clone / os.path.dirname(name), exist_ok=True)
            shutil.copy2(os.path.join(source, name), clone / name)
    out = tmp_path_factory.mktemp("dist")
    built = subprocess.run([PYTHON, "-m", "build", "--no-isolation", "--wheel", "--outdir",
                            str(out), str(clone)], capture_output=True, text=True, timeout=1800)
    assert built.returncode == 0, built.stdout[-3000:] + built.stderr[-3000:]
    wheels = list(out.glob("avimemo-*.whl"))
    assert len(wheels) == 1, wheels
    return str(wheels[0]), str(clone)


@pytest.fixture(scope="module")
def bare(wheel, tmp_path_factory):
    venv = tmp_path_factory.mktemp("bare") / "venv"
    subprocess.run([PYTHON, "-m", "venv", str(venv)], check=True, timeout=300)
    python = str(venv / "bin" / "python")
    # Bare: Debian's packages are not to be seen.
    assert subprocess.run([python, "-c", "import pybind11"], capture_output=True).returncode != 0
    installed = subprocess.run([python, "-m", "pip", "install", "--no-index", wheel[0]],
                               capture_output=True, text=True, timeout=300)
    assert installed.returncode == 0, installed.stdout + installed.stderr
    shutil.rmtree(wheel[1])  # the tree it was built in is gone
    return python


def test_what_the_wheel_holds(wheel):
    with zipfile.ZipFile(wheel[0]) as z:
        names = set(z.namelist())
    for name in ("avimemo/__init__.py", "avimemo/__main__.py", "avimemo/exports.py",
                 "avimemo/errors.py", "avimemo/movie.py", "avimemo/_native.pyi",
                 "avimemo/py.typed"):
        assert name in names
    assert [n for n in names if n.startswith("avimemo/_native.") and n.endswith(".so")]
    assert os.path.basename(wheel[0]).endswith("-linux_x86_64.whl") or "linux" in wheel[0]


def test_reads_in_a_bare_environment_from_outside_the_checkout(bare, tool, source, tmp_path):
    sample = os.path.join(source, "samples", "sample.avi")
    script = ("import avimemo, json, sys\n"
              "print(json.dumps({'file': avimemo.__file__, 'native': avimemo._native.__file__,"
              " 'movie': avimemo.read(sys.argv[1]),"
              " 'many': list(avimemo.read_many([sys.argv[1], 'none.avi'], jobs=2))}))\n")
    ran = subprocess.run([bare, "-c", script, sample], cwd=str(tmp_path), capture_output=True,
                         text=True, timeout=120, env={"PATH": "/usr/bin:/bin"})
    assert ran.returncode == 0, ran.stderr
    got = json.loads(ran.stdout)
    venv = os.path.dirname(os.path.dirname(bare))
    assert got["file"].startswith(venv) and got["native"].startswith(venv)
    expected = run_tool(tool, sample)[0]
    assert got["movie"] == expected
    assert got["many"] == [expected, {"SourceFile": "none.avi", "Error": "no such file"}]

    # The extension needs no library but the system's, and shows none of
    # the library's functions to others: they are linked in, hidden.
    ldd = subprocess.run(["ldd", got["native"]], capture_output=True, text=True).stdout
    assert "not found" not in ldd and "avimemo" not in ldd.replace(got["native"], ""), ldd
    exported = subprocess.run(["nm", "-D", "--defined-only", got["native"]],
                              capture_output=True, text=True).stdout.splitlines()
    assert [line.split()[-1] for line in exported] == ["PyInit__native"], exported

    module = subprocess.run([bare, "-m", "avimemo", "--json", sample], cwd=str(tmp_path),
                            capture_output=True, timeout=120)
    direct = subprocess.run([tool, "--json", sample], capture_output=True, timeout=120)
    assert (module.returncode, module.stdout) == (0, direct.stdout)
