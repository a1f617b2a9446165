#!/usr/bin/env python3
"""File lists (-@ FILE, -@ -, -0), JSON lines (--jsonl) and a movie on
standard input (-) through the tool's binary: one array and one CSV header
over a list of 10,000 paths, the list's paths where -@ stands among the
PATHs, a list that cannot be read, the lines equal to the array's objects
byte for byte, each line on a pipe before the next path of the list has
been sent, and a movie from a pipe read as from its file in bounded memory.

    test_lists.py --tool build/tools/cli/avimemo --library build/libavimemo.so
                  --dump-fixtures build/tests/dump_fixtures --source .
"""
import json
import os
import select
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402


def run(*args, stdin=b""):
    p = subprocess.run([base.TOOL, *args], input=stdin, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=300)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def squeezed(text):
    """JSON text without the blanks and line breaks between its tokens."""
    out, in_string, escaped = [], False, False
    for c in text:
        if in_string:
            out.append(c)
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif c not in " \n\r\t":
            out.append(c)
    return "".join(out)


def array_objects(text):
    """The texts of the objects of the tool's JSON array, as written."""
    decoder, found, at = json.JSONDecoder(), [], 1
    while text[at:].lstrip(",\n") != "]\n":
        at += len(text[at:]) - len(text[at:].lstrip(",\n"))
        _, end = decoder.raw_decode(text, at)
        found.append(text[at:end])
        at = end
    return found


class Lists(base.TempDirTest):
    def write_list(self, name, paths, end="\n"):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(b"".join(os.fsencode(p) + end.encode() for p in paths))
        return path

    def test_ten_thousand_paths_give_one_array_and_one_header(self):
        # 1,000 movies, each under ten names.
        paths = []
        for k in range(1000):
            first = self.movie("m/%04d-0.avi" % k, "full_%04d" % k)
            paths.append(first)
            for copy in range(1, 10):
                paths.append(os.path.join(self.dir, "m", "%04d-%d.avi" % (k, copy)))
                os.link(first, paths[-1])
        paths.sort(key=lambda p: os.path.basename(p)[5:])  # not the order of a folder's walk
        lines = self.write_list("list.txt", paths)
        code, by_args, err = run("--json", *paths)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual([o["SourceFile"] for o in json.loads(by_args)], paths)
        with open(self.write_list("list0", paths, end="\0"), "rb") as f:
            nul_list = f.read()
        for args, stdin in ((["-@", lines], b""), (["-0", "-@", "-"], nul_list)):
            with self.subTest(args):
                self.assertEqual(run("--json", *args, stdin=stdin), (0, by_args, ""))
        code, csv_text, err = run("--csv", "-@", lines)
        self.assertEqual((code, err), (0, ""))
        rows = csv_text.splitlines()
        self.assertEqual(len(rows), 1 + len(paths))
        self.assertEqual(sum(r.startswith("SourceFile,") for r in rows), 1)
        self.assertEqual(csv_text, run("--csv", *paths)[1])
        # A list on standard input is read whole for the walk that counts the
        # Field columns, and still read by the batch.
        self.assertEqual(run("--csv", "-0", "-@", "-", stdin=nul_list), (0, csv_text, ""))

    def test_paths_of_lists_come_where_the_lists_stand(self):
        for k in range(6):
            self.movie("f/%d.avi" % k, "full_%04d" % k)
        self.movie("tree/sub/t.avi", "full_0006")
        f = lambda k: os.path.join(self.dir, "f", "%d.avi" % k)  # noqa: E731
        tree = os.path.join(self.dir, "tree")
        # Written on Windows, with an empty line and no newline at its end.
        crlf = os.path.join(self.dir, "crlf.txt")
        with open(crlf, "wb") as out:
            out.write(os.fsencode(f(1)) + b"\r\n\r\n" + os.fsencode(tree))
        code, out, err = run("--json", "-r", f(0), "-@", crlf, f(2), "-@", "-", f(5),
                             stdin=os.fsencode(f(3) + "\n" + f(4)) + b"\n")
        self.assertEqual((code, err), (0, ""))
        got = [o["SourceFile"] for o in json.loads(out)]
        self.assertEqual(got, [f(0), f(1), os.path.join(tree, "sub", "t.avi"), f(2), f(3), f(4),
                               f(5)])
        # The report names each movie, even of a list with one path.
        code, out, err = run("-@", "-", stdin=os.fsencode(f(0)))
        self.assertEqual(code, 0)
        self.assertEqual(out.count("======== "), 1)
        self.assertIn("======== " + f(0), out)

    def test_a_list_that_cannot_be_read(self):
        movie = self.movie("a.avi", "full_0000")
        code, out, err = run("--json", "-@", os.path.join(self.dir, "missing.txt"), movie)
        self.assertEqual((code, out), (2, ""))
        self.assertEqual(err, "avimemo: cannot read the list '%s': no such file\n"
                         % os.path.join(self.dir, "missing.txt"))
        # A NUL-separated list without -0: an error where its paths would be,
        # and the PATHs after it still read.
        code, out, err = run("--json", "-@", "-", movie, stdin=os.fsencode(movie) + b"\0")
        self.assertEqual(code, 1)
        reason = "line 1 of the list holds a NUL byte (a NUL-separated list needs -0)"
        objs = json.loads(out)
        self.assertEqual(objs[0], {"SourceFile": "-", "Error": reason})
        self.assertEqual([o["SourceFile"] for o in objs[1:]], [movie])
        self.assertEqual(err, "avimemo: -: %s\navimemo: 1 list could not be read to its end\n"
                         % reason)


def sample():
    with open(os.path.join(base.SOURCE, "samples", "sample.avi"), "rb") as f:
        return f.read()


# Runs the command of its arguments and gives its exit status, then writes
# the command's largest resident size on standard error's last line.  A
# process of its own, small: a child's largest size counts the pages of the
# process it was forked from, here this one's and not the test's.
MEASURED = """import resource, subprocess, sys
code = subprocess.call(sys.argv[1:])
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024, file=sys.stderr)
sys.exit(code)"""


def piped(path, *args, cwd=None):
    """The tool's exit status, output and error with the file at path sent
    through a pipe to its standard input, and its largest resident size in
    bytes."""
    with open(path, "rb") as movie:
        cat = subprocess.Popen(["cat"], stdin=movie, stdout=subprocess.PIPE)
        tool = subprocess.run([sys.executable, "-c", MEASURED, base.TOOL, *args], stdin=cat.stdout,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, timeout=300)
        cat.stdout.close()
        cat.wait()
    err = tool.stderr.decode("utf-8")
    last = err.rstrip("\n").rfind("\n") + 1
    return tool.returncode, tool.stdout.decode("utf-8"), err[:last], int(err[last:])


class MovieOnStandardInput(base.TempDirTest):
    def test_a_movie_reads_as_from_its_file(self):
        camera = base.MOVIES["camera"]
        movies = {name: self.movie(name + ".avi", name)
                  for name in ("full_0000", "memo_chains", "camera", "opendml")}
        movies["cut"] = self.movie("cut.avi", camera[:len(camera) * 2 // 3])
        movies["pipe"] = os.path.join(base.SOURCE, "tests", "fixtures", "facts", "cases",
                                      "pipe_raw.avi")
        # 3 MiB of frames to pass over, beyond what the reading holds.
        movies["large"] = base.m.grown(sample(), os.path.join(self.dir, "large.avi"), 3 << 20)
        for name, path in movies.items():
            for args in (["--json"], [], ["--csv"], ["--jsonl", "--raw"]):
                with self.subTest(name=name, args=args):
                    code, out, err, _ = piped(path, *args, "-")
                    want = run(*args, path)
                    self.assertEqual((code, err), want[0:3:2])
                    self.assertEqual(out, want[1].replace(path, "-"))

    def test_in_bounded_memory(self):
        # A movie of 256 MiB costs what one of 1 MiB costs.
        resident = {}
        for size in (1 << 20, 256 << 20):
            path = base.m.grown(sample(), os.path.join(self.dir, "%d.avi" % size), size)
            code, out, _, resident[size] = piped(path, "--json", "-")
            self.assertEqual(code, 0)
            self.assertEqual(json.loads(out)[0]["Artist"], "Ada Lindqvist")
            os.remove(path)
        self.assertLess(resident[256 << 20], resident[1 << 20] + (8 << 20))

    def test_dash_is_standard_input_and_dot_slash_dash_a_file(self):
        self.movie("-", "full_0001")
        other = self.movie("other.avi", "full_0002")
        code, out, err, _ = piped(other, "--json", "./-", "-", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        objs = json.loads(out)
        self.assertEqual([(o["SourceFile"], o["Artist"]) for o in objs],
                         [("./-", "Ada 1"), ("-", "Ada 2")])
        # A list's "-" is a file of that name, as every line of a list is.
        code, out, _ = run("--json", "-@", "-", stdin=b"-\n")
        self.assertEqual(code, 1)
        self.assertEqual(json.loads(out)[0]["Error"], "no such file")

    def test_standard_input_is_read_once(self):
        for args, reason in ((["-", "-"], "'-' is given twice"),
                             (["-", "-@", "-"], "'-' and '-@ -' are both given"),
                             (["-@", "-", "--", "-"], "'-' and '-@ -' are both given")):
            with self.subTest(args):
                self.assertEqual(run(*args), (2, "", "avimemo: %s: standard input can be read "
                                 "once (a file named - is ./-)\nTry 'avimemo --help' for more "
                                 "information.\n" % reason))
        self.assertEqual(run("--json", "-"), (1, '[\n{\n  "SourceFile": "-",\n  "Error": '
                                              '"not an AVI movie (too short)"\n}\n]\n',
                                              "avimemo: -: not an AVI movie (too short)\n"
                                              "avimemo: 1 file could not be read\n"))
        # A terminal holds no movie: no wait for one to be typed.
        leader, follower = os.openpty()
        try:
            p = subprocess.run([base.TOOL, "-q", "-"], stdin=follower, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=60)
        finally:
            os.close(leader)
            os.close(follower)
        self.assertEqual((p.returncode, p.stderr), (1, b"avimemo: -: is a terminal, not a movie\n"))


class JsonLines(base.TempDirTest):
    def test_each_line_is_the_arrays_object_on_one_line(self):
        names = ["full_0000", "memo_chains", "memo_sjis", "csv_texts", "any_bytes", "bare",
                 "comment_unicode_be", "gps_south_west"]
        paths = [self.movie(n + ".avi", n) for n in names]
        paths.append(self.movie("text.avi", b"not a movie at all"))
        paths.append(self.movie("cut.avi", "full_0003", cut=40))
        paths.append(os.path.join(self.dir, "missing.avi"))
        for extra in ([], ["--raw"]):
            with self.subTest(extra):
                code, array, err = run("--json", *extra, *paths)
                self.assertEqual(code, 1)
                code_lines, lines, err_lines = run("--jsonl", *extra, *paths)
                self.assertEqual((code_lines, err_lines), (code, err))
                self.assertTrue(lines.endswith("\n"))
                lines = lines[:-1].split("\n")
                objects = array_objects(array)
                self.assertEqual(len(lines), len(paths))
                for line, obj in zip(lines, objects):
                    self.assertEqual(json.loads(line), json.loads(obj))
                    self.assertEqual(line, squeezed(obj))
                self.assertEqual([json.loads(l)["SourceFile"] for l in lines], paths)
                self.assertIn("Error", json.loads(lines[-1]))

    def test_each_line_comes_before_the_next_path_is_sent(self):
        paths = [self.movie("m%d.avi" % k, "full_%04d" % k) for k in range(4)]
        for jobs in ("1", "4"):
            with self.subTest(jobs=jobs):
                p = subprocess.Popen([base.TOOL, "-j", jobs, "-@", "-", "--jsonl"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                try:
                    for path in paths:
                        p.stdin.write(os.fsencode(path) + b"\n")
                        p.stdin.flush()
                        ready, _, _ = select.select([p.stdout], [], [], 60)
                        self.assertTrue(ready, "no line for " + path)
                        self.assertEqual(json.loads(p.stdout.readline())["SourceFile"], path)
                    p.stdin.close()
                    self.assertEqual(p.stdout.read(), b"")
                    self.assertEqual(p.wait(timeout=60), 0)
                finally:
                    if p.poll() is None:
                        p.kill()
                        p.wait()
                    p.stdout.close()


if __name__ == "__main__":
    base.main()
