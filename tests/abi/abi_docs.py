#!/usr/bin/env python3
"""The examples of docs/abi.md, as a host would use them, against the
tool's lines: the ```c block under "From C" compiled with a main of its
own, and the ```csharp block under "From C#" compiled with Mono's mcs
together with AbiCheck.cs, each run against libavimemo_read.so on the
sample, the movies under tests/fixtures/, the tool's test movies (one of
them with a line of hundreds of KiB), a file that is no movie and a path
that does not exist.  Every line must be the one `avimemo --jsonl` prints.

    abi_docs.py --source DIR --library libavimemo_read.so --tool avimemo
                --dump-fixtures dump_fixtures --work DIR
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys


def block(page, section, language):
    text = open(page, encoding="utf-8").read()
    parts = re.split(r"^## %s$" % re.escape(section), text, maxsplit=1, flags=re.M)
    if len(parts) != 2:
        sys.exit("abi_docs: %s has no section '%s'" % (page, section))
    found = re.search(r"```%s\n(.*?)```" % language, parts[1], re.S)
    if not found:
        sys.exit("abi_docs: no ```%s block in the section '%s'" % (language, section))
    return found.group(1)


MAIN = """
int main(int argc, char **argv) {
    int i, failed = 0;
    for (i = 1; i < argc; i++) failed |= print_movie(argv[i]);
    return failed;
}
"""


def main():
    parser = argparse.ArgumentParser()
    for name in ("--source", "--library", "--tool", "--dump-fixtures", "--work"):
        parser.add_argument(name, required=True)
    a = parser.parse_args()
    source = os.path.abspath(a.source)
    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([a.dump_fixtures, "--tool", os.path.join(work, "tool")], check=True)
    with open(os.path.join(work, "notes.txt"), "w") as f:
        f.write("no movie\n")
    paths = [os.path.join(source, "samples", "sample.avi")]
    paths += sorted(glob.glob(os.path.join(source, "tests", "fixtures", "**", "*.avi"),
                              recursive=True))
    paths += sorted(glob.glob(os.path.join(work, "tool", "*.avi")))
    paths += [os.path.join(work, "notes.txt"),
              os.path.join(source, "no-such-directory", "no-such-movie.avi")]
    listing = os.path.join(work, "paths.txt")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("".join(p + "\n" for p in paths))
    tool = subprocess.run([a.tool, "--jsonl", "-q", "-@", listing], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=300).stdout
    expected = tool.split(b"\n")[:-1]
    if len(expected) != len(paths):
        sys.exit("abi_docs: the tool printed %d lines for %d paths" % (len(expected), len(paths)))

    passed = failed = 0

    def check(what, got, want):
        nonlocal passed, failed
        if got == want:
            passed += 1
        else:
            failed += 1
            print("FAIL %s:\n     got      %r\n     expected %r" % (what, got[:300], want[:300]))

    page = os.path.join(source, "docs", "abi.md")
    library_dir = os.path.dirname(os.path.abspath(a.library))

    # The C example, on every movie at once (its lines in order).
    c_file = os.path.join(work, "example.c")
    with open(c_file, "w", encoding="utf-8") as f:
        f.write(block(page, "From C", "c") + MAIN)
    c_exe = os.path.join(work, "example")
    subprocess.run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-I",
                    os.path.join(source, "src", "abi"), "-o", c_exe, c_file,
                    os.path.abspath(a.library), "-Wl,-rpath," + library_dir], check=True)
    run = subprocess.run([c_exe] + paths, stdout=subprocess.PIPE, timeout=300)
    check("the C example's exit status", run.returncode, 0)
    got = run.stdout.split(b"\n")[:-1]
    check("the C example's line count", len(got), len(paths))
    for path, g, e in zip(paths, got, expected):
        check("C example, %s" % path, g, e)

    # The C# declarations.
    declarations = os.path.join(work, "AvimemoRead.cs")
    with open(declarations, "w", encoding="utf-8") as f:
        f.write(block(page, "From C#", "csharp"))
    exe = os.path.join(work, "check.exe")
    subprocess.run(["mcs", "-warnaserror", "-out:" + exe, declarations,
                    os.path.join(source, "tests", "abi", "AbiCheck.cs")], check=True)
    with open(exe + ".config", "w") as f:
        f.write('<configuration><dllmap dll="avimemo_read.dll" target="%s"/></configuration>\n'
                % os.path.abspath(a.library))
    env = dict(os.environ)
    if "asan" in env.get("LD_PRELOAD", ""):
        # The sanitizer run preloads its runtime, which takes the C++
        # runtime's throw when it starts: Mono has no C++ runtime of its own,
        # so it is preloaded too, or the library's first exception aborts.
        env["LD_PRELOAD"] += " libstdc++.so.6"
    run = subprocess.run(["mono", exe, listing], stdout=subprocess.PIPE, check=True, timeout=300,
                         env=env)
    got = run.stdout.split(b"\n")[:-1]
    check("three C# lines a path", len(got), 3 * len(paths))
    for k, (path, e) in enumerate(zip(paths, expected)):
        for n, how in enumerate(("ReadJson", "ReadJson from one byte", "AvimemoReadJson")):
            check("C# %s, %s" % (how, path), got[3 * k + n] if 3 * k + n < len(got) else b"", e)
    if failed == 0:
        print("%d paths: the C example and the C# declarations of docs/abi.md wrote the "
              "tool's lines" % len(paths))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
