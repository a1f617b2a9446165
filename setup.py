"""Builds avimemo._native from the repository's sources: the library's C++
and, while the package reads through it, the avimemo tool's, compiled
straight into the extension (no CMake tree, nothing linked from outside
but the C++ runtime).  The version is the one the public header states.

    pip install --no-build-isolation .
    python3 -m build --no-isolation --wheel

AVIMEMO_BUILD_JOBS: compilers run at once (default: the processors, at
most 8)."""
import os
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

ROOT = os.path.dirname(os.path.abspath(__file__))


def relative(path):
    return os.path.relpath(path, ROOT)


def sources_under(folder, recursive=False):
    """The .cpp files of a folder of the repository, in name order, without
    the Windows-only ones (named *_win32.cpp)."""
    found = []
    top = os.path.join(ROOT, folder)
    for where, folders, files in os.walk(top):
        folders.sort()
        found += [os.path.join(where, f) for f in sorted(files)
                  if f.endswith(".cpp") and not f.endswith("_win32.cpp")]
        if not recursive:
            break
    return [relative(f) for f in found]


def headers():
    """Every header the sources may include: a change to one builds the
    extension again."""
    found = []
    for folder in ("src", "tools/cli", "python/src"):
        for where, _, files in os.walk(os.path.join(ROOT, folder)):
            found += [relative(os.path.join(where, f)) for f in files if f.endswith(".h")]
    return sorted(found)


def version():
    with open(os.path.join(ROOT, "src", "api", "avimemo.h"), encoding="ascii") as header:
        text = header.read()
    parts = [re.search(r"#define AVIMEMO_VERSION_%s (\d+)" % p, text).group(1)
             for p in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


# Every folder of the library but the C ABI's, which the extension does not
# export.
library = [f for d in sorted(os.listdir(os.path.join(ROOT, "src")))
           if d != "abi" and os.path.isdir(os.path.join(ROOT, "src", d))
           for f in sources_under(os.path.join("src", d))]
# The tool's main() is compiled once, under another name, by tool_main.cpp.
tool = [f for f in sources_under("tools/cli", recursive=True) if os.path.basename(f) != "main.cpp"]
extension = sources_under("python/src")

jobs = min(os.cpu_count() or 1, 8)
ParallelCompile("AVIMEMO_BUILD_JOBS", default=jobs).install()

setup(
    version=version(),
    ext_modules=[
        Pybind11Extension(
            "avimemo._native",
            sorted(extension + library + tool),
            depends=headers() + ["python/src/exported_symbols.map"],
            include_dirs=["python/src", "src", "src/api", "tools/cli"],
            define_macros=[("AVIMEMO_CLI_VERSION", '"%s"' % version())],
            cxx_std=17,
            extra_compile_args=["-O2", "-Wall", "-Wextra"],
            extra_link_args=["-pthread",
                             "-Wl,--version-script=python/src/exported_symbols.map"],
        )
    ],
    # setuptools' own tree, beside CMake's build/ rather than inside it.
    options={"build": {"build_base": "build-python"}},
)
