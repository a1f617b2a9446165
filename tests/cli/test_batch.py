#!/usr/bin/env python3
"""The tool's batch through its binary: write errors, the options, what a
folder gives, the summary and exit status, the progress line in a 30-column
tmux session, and the batch under limits (ulimit in a subshell): threads
that cannot be started, a tree deeper than PATH_MAX, too few file handles.

A movie that the batch must wait for is held by the hold_open library
(hold_open.c), preloaded into the tool: its open waits until the test
releases it.

    test_batch.py --hold-open build/tools/cli/hold_open.so  ARGUMENTS OF test_cli.py
"""
import csv
import io
import itertools
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_cli as base  # noqa: E402

HOLD_OPEN = None
# Under AddressSanitizer the tool reserves terabytes of address space.
SANITIZED = "ASAN_OPTIONS" in os.environ


def run(*args, stdout=subprocess.PIPE, limits="", **kwargs):
    """Runs the tool, under `limits` (ulimit options) when given."""
    argv = [base.TOOL, *args]
    if limits:
        argv = ["bash", "-c", "ulimit %s && exec \"$@\"" % limits, "bash", *argv]
    p = subprocess.run(argv, stdout=stdout, stderr=subprocess.PIPE, timeout=300, **kwargs)
    out = p.stdout.decode("utf-8") if p.stdout is not None else None
    return p.returncode, out, p.stderr.decode("utf-8")


class Hold:
    """Makes the tool's open of the movie at path wait until released: the
    preloaded hold_open library waits while the release file is missing."""

    def __init__(self, path):
        self.release_file = path + ".release"
        preload = [os.environ.get("LD_PRELOAD"), HOLD_OPEN]  # a sanitizer's runtime first
        self.env = {"LD_PRELOAD": ":".join(p for p in preload if p),
                    "AVIMEMO_TEST_HOLD": os.sep + os.path.basename(path),
                    "AVIMEMO_TEST_RELEASE": self.release_file}

    def release(self):
        open(self.release_file, "w").close()


class Batch(base.TempDirTest):
    def movie(self, name, movie="full_0000"):
        return super().movie(name, movie)

    def movies(self, folder, count):
        return [self.movie(os.path.join(folder, "m%03d.avi" % k), "full_%04d" % k)
                for k in range(count)]


class Handing(Batch):
    def test_a_waiting_reader_gets_each_line_once_its_movie_is_read(self):
        # The output goes out in blocks, but a reader that waits on a pipe
        # has each movie's line while the next movie is still being read:
        # here while the third one's open is held.
        self.movies("d", 2)
        hold = Hold(self.movie("d/m002.avi"))
        self.addCleanup(hold.release)
        for jobs in ("1", "4"):
            with self.subTest(jobs=jobs):
                p = subprocess.Popen([base.TOOL, "--jsonl", "-j", jobs, os.path.join(self.dir, "d")],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env={**os.environ, **hold.env})
                # A line kept back would leave both sides waiting: the test
                # then fails rather than hangs.
                timer = threading.Timer(60, p.kill)
                timer.start()
                self.addCleanup(timer.cancel)
                try:
                    lines = [p.stdout.readline() for _ in range(2)]
                    self.assertEqual([os.path.basename(json.loads(l)["SourceFile"]) for l in lines],
                                     ["m000.avi", "m001.avi"])
                    self.assertIsNone(p.poll(), "the third movie is still held")
                finally:
                    hold.release()
                    rest, _ = p.communicate(timeout=60)
                os.remove(hold.release_file)
                self.assertEqual(p.returncode, 0)
                self.assertEqual(os.path.basename(json.loads(rest)["SourceFile"]), "m002.avi")


class WriteErrors(Batch):
    def test_a_full_disk_is_an_error_in_every_format(self):
        for count in (1, 300):  # flushed at the end, and written on the way
            folder = os.path.join(self.dir, str(count))
            self.movies(folder, count)
            for fmt in ([], ["--json"], ["--csv"]):
                with self.subTest(count=count, fmt=fmt), open("/dev/full", "w") as full:
                    code, _, err = run(*fmt, folder, stdout=full)
                    self.assertEqual(code, 1)
                    self.assertEqual(err, "avimemo: cannot write the output: "
                                          "No space left on device\n")

    def test_a_reader_that_goes_away_ends_the_batch_quietly(self):
        # Killed by SIGPIPE (141 in a shell) in every format, as the manual's
        # table of exit statuses says; 1 where SIGPIPE is ignored.  Enough
        # movies that each format's output is well past what a pipe holds.
        self.movies("d", 1000)
        for fmt, ignored in itertools.product(([], ["--json"], ["--jsonl"], ["--csv"],
                                               ["--geojson"], ["--gpx"]), (False, True)):
            with self.subTest(fmt=fmt, sigpipe_ignored=ignored):
                p = subprocess.Popen(
                    [base.TOOL, *fmt, os.path.join(self.dir, "d")], stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE,
                    preexec_fn=(lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
                    if ignored else None)
                p.stdout.read(10)
                p.stdout.close()
                err = p.stderr.read()
                p.stderr.close()
                p.wait(timeout=60)
                self.assertEqual(err, b"")
                self.assertEqual(p.returncode, 1 if ignored else -signal.SIGPIPE)


class Options(Batch):
    def test_combined_short_options_read_as_the_separate_ones(self):
        self.movies("top", 3)
        self.movies("top/sub", 2)
        top = os.path.join(self.dir, "top")
        want = run("-r", "-q", "-j", "4", top)
        self.assertEqual(want[0], 0)
        self.assertEqual(want[1].count("========"), 5)
        for args in (["-rq", "-j4"], ["-rqj4"], ["-qrj", "4"], ["--recursive", "-qj4"]):
            with self.subTest(args=args):
                self.assertEqual(run(*args, top), want)

    def test_a_folder_or_several_paths_name_each_movie(self):
        one = self.movie("one/a.avi")
        other = self.movie("b.avi")
        cases = [([one], 0), ([os.path.dirname(one)], 1), ([one, other], 2)]
        for paths, names in cases:
            with self.subTest(paths=paths):
                code, out, _ = run(*paths)
                self.assertEqual(code, 0)
                self.assertEqual(out.count("======== "), names)
        _, out, _ = run(os.path.dirname(one))
        self.assertTrue(out.startswith("======== %s\n" % one))

    def test_a_movie_without_camera_metadata_says_so(self):
        bare = self.movie("bare.avi", "bare")
        code, out, _ = run(bare, self.movie("full.avi"))
        self.assertEqual(code, 0)
        # The line, then the movie's own facts (its main header is all zero,
        # and a size of 0 x 0 is none).
        self.assertIn("======== %s\nCamera Metadata       : none\nFrame Count           : 0\n"
                      "======== " % bare, out)
        self.assertEqual(out.count("Camera Metadata"), 1)

    def test_recursion_passes_over_hidden_folders_unless_named(self):
        self.movie("card/DCIM/a.avi")
        self.movie("card/.Trashes/501/gone.avi")
        self.movie("card/.hidden.avi")  # a hidden file is no hidden folder
        card = os.path.join(self.dir, "card")
        _, objs, _ = self.json("-r", card)
        self.assertEqual([os.path.relpath(o["SourceFile"], card) for o in objs],
                         [".hidden.avi", "DCIM/a.avi"])
        _, objs, _ = self.json("-r", os.path.join(card, ".Trashes"))
        self.assertEqual([os.path.basename(o["SourceFile"]) for o in objs], ["gone.avi"])

    def json(self, *args):
        code, out, err = run("--json", *args)
        return code, json.loads(out), err


class NotRegularFiles(Batch):
    def test_a_pipe_in_a_folder_is_passed_over(self):
        self.movie("d/a.avi")
        os.mkfifo(os.path.join(self.dir, "d", "y.avi"))
        code, out, err = run("--json", os.path.join(self.dir, "d"))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual([os.path.basename(o["SourceFile"]) for o in json.loads(out)], ["a.avi"])

    def test_a_named_pipe_socket_or_device_gets_its_reason(self):
        pipe = os.path.join(self.dir, "pipe.avi")
        os.mkfifo(pipe)
        sock_path = os.path.join(self.dir, "sock.avi")
        sock = socket.socket(socket.AF_UNIX)
        sock.bind(sock_path)
        try:
            code, out, err = run("--json", pipe, sock_path, "/dev/null", self.movie("a.avi"))
        finally:
            sock.close()
        self.assertEqual(code, 1)
        errors = [o.get("Error") for o in json.loads(out)]
        self.assertEqual(errors, ["is a pipe, not a file", "is a socket, not a file",
                                  "is a device, not a file", None])
        self.assertIn("avimemo: /dev/null: is a device, not a file\n", err)
        self.assertIn("avimemo: 3 files could not be read\n", err)


# A sanitizer's runtime needs file handles of its own (its check that a
# pointer's memory can be read opens a pipe), and a process with one to
# spare, or whose readers take every one, leaves it none.
TIGHT_HANDLES = unittest.skipIf(SANITIZED, "too few file handles for a sanitizer's runtime")


class Summary(Batch):
    @TIGHT_HANDLES
    def test_folders_that_cannot_be_read_are_counted_apart(self):
        self.movie("d/m000.avi")
        self.movie("d/s/x.avi")
        named = self.movie("a.avi")
        # One handle beside standard input, output, error: the walk holds it
        # in d, so d's subfolder cannot be opened there; d's file is read
        # once the walk has drawn past d and closed it.
        code, out, err = run("--json", "-r", os.path.join(self.dir, "d"), named, limits="-n 4")
        self.assertEqual(code, 1)
        self.assertEqual([(os.path.relpath(o["SourceFile"], self.dir), o.get("Error"))
                          for o in json.loads(out)],
                         [("d/m000.avi", None),
                          ("d/s", "folder cannot be read (too many open files)"), ("a.avi", None)])
        self.assertTrue(err.endswith("avimemo: 1 folder could not be read\n"), err)


@unittest.skipUnless(shutil.which("tmux") and sys.platform.startswith("linux"),
                     "needs tmux (scripts/setup.sh installs it)")
class ProgressInTmux(Batch):
    """The line in a 30-column terminal, resized to 20, and Ctrl-C."""

    def setUp(self):
        super().setUp()
        self.tmux = ["tmux", "-L", "avimemo-test-%d" % os.getpid(), "-f", "/dev/null"]

    def tearDown(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)

    def screen(self):
        p = subprocess.run(self.tmux + ["capture-pane", "-p", "-t", "t"], stdout=subprocess.PIPE,
                           check=True)
        return p.stdout.decode("utf-8").rstrip("\n").split("\n")

    def wait_for(self, pattern):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            rows = self.screen()
            if any(re.search(pattern, r) for r in rows):
                return rows
            time.sleep(0.1)
        self.fail("no %r on the screen:\n%s" % (pattern, "\n".join(self.screen())))

    def start_held_batch(self):
        """120 movies and a held one in a 30-column session: the line stays."""
        folder = os.path.join(self.dir, "d")
        self.movies("d", 120)
        hold = Hold(self.movie("d/zz_held.avi"))
        self.addCleanup(hold.release)
        script = 'trap "echo INT" INT; "$0" -j 1 "$1" >/dev/null; echo "EXIT=$?"; sleep 600'
        env = [a for name, value in hold.env.items() for a in ("-e", "%s=%s" % (name, value))]
        subprocess.run(self.tmux + ["new-session", "-d", "-s", "t", "-x", "30", "-y", "8", *env,
                                    "bash", "-c", script, base.TOOL, folder], check=True)
        rows = self.wait_for(r"120/121 files, \d+ files/s")
        # One row, within the width: no ladder of wrapped lines.
        self.assertEqual(len([r for r in rows if "files" in r]), 1, rows)
        self.assertRegex(rows[0], r"^120/121 files, \d+ files/s$")
        return hold

    def test_the_line_fits_follows_the_width_and_goes_on_ctrl_c(self):
        self.start_held_batch()
        subprocess.run(self.tmux + ["resize-window", "-t", "t", "-x", "20"], check=True)
        rows = self.wait_for(r"^120/121 files$")
        self.assertEqual(sum("files" in r for r in rows), 1)
        subprocess.run(self.tmux + ["send-keys", "-t", "t", "C-c"], check=True)
        rows = self.wait_for(r"^EXIT=\d+$")
        self.assertIn("EXIT=130", rows, "the tool ends by the signal")
        self.assertFalse([r for r in rows if "files" in r], "the line is removed")

    def test_the_line_goes_at_the_end(self):
        self.start_held_batch().release()
        rows = self.wait_for(r"^EXIT=\d+$")
        self.assertEqual(rows[0], "EXIT=0")

    def start_held_list(self, pipe):
        """The batch of start_held_batch, its paths in a list file, or on a
        pipe (-@ -)."""
        folder = "pipe" if pipe else "file"
        paths = self.movies(folder, 120)
        paths.append(self.movie(folder + "/zz_held.avi"))
        hold = Hold(paths[-1])
        self.addCleanup(hold.release)
        listed = os.path.join(self.dir, folder + ".txt")
        with open(listed, "w") as f:
            f.write("".join(p + "\n" for p in paths))
        tool = 'cat "$1" | "$0" -j 1 -@ -' if pipe else '"$0" -j 1 -@ "$1"'
        script = tool + ' >/dev/null; echo "EXIT=$?"; sleep 600'
        env = [a for name, value in hold.env.items() for a in ("-e", "%s=%s" % (name, value))]
        subprocess.run(self.tmux + ["new-session", "-d", "-s", "t", "-x", "30", "-y", "8", *env,
                                    "bash", "-c", script, base.TOOL, listed], check=True)
        return hold

    def test_a_list_file_is_counted_for_the_total_and_one_on_a_pipe_is_not(self):
        # A list on a pipe can be read only once: by the batch.
        for pipe, line in ((False, r"^120/121 files, \d+ files/s$"),
                           (True, r"^120 files, \d+ files/s$")):
            with self.subTest(pipe=pipe):
                hold = self.start_held_list(pipe)
                self.assertRegex(self.wait_for(line)[0], line)
                hold.release()
                self.assertEqual(self.wait_for(r"^EXIT=\d+$")[0], "EXIT=0")
                subprocess.run(self.tmux + ["kill-server"], check=True)


@unittest.skipIf(SANITIZED, "address space limits do not suit a sanitizer build")
class Threads(Batch):
    def test_where_threads_cannot_start_the_batch_runs_on_those_it_got(self):
        paths = self.movies("d", 100)
        want = run("--json", "-j", "4", os.path.join(self.dir, "d"))
        # Limits under which some of 64 threads start, or none at all.
        for limit in ("-v 200000", "-v 60000", "-v 20000"):
            with self.subTest(limit=limit):
                code, out, err = run("--json", "-j", "64", os.path.join(self.dir, "d"),
                                     limits=limit)
                self.assertEqual((code, out), want[:2], err)
                self.assertRegex(err, r"^(avimemo: read with \d+ of 64 jobs: no more threads "
                                      r"could be started \([^)]+\)\n)?$")
        self.assertEqual(len(json.loads(want[1])), len(paths))

    def test_csv_under_an_address_space_limit_gives_every_row(self):
        # The pass that counts the Field columns runs on the same pool, and
        # no thread of either lets what it cannot allocate end the process.
        self.movies("d", 200)
        folder = os.path.join(self.dir, "d")
        want = run("--csv", folder)
        self.assertEqual(want[0], 0, want[2])
        for jobs, limit in (("256", "-v 524288"), ("64", "-v 32768"), ("64", "-v 65536"),
                            ("64", "-v 262144"), ("64", "-v 1048576")):
            with self.subTest(jobs=jobs, limit=limit):
                code, out, err = run("--csv", "-j", jobs, folder, limits=limit)
                self.assertEqual((code, out), want[:2], err)
                self.assertRegex(err, r"^(avimemo: read with \d+ of %s jobs: no more threads "
                                      r"could be started \([^)]+\)\n)*$" % jobs)

    @unittest.skipUnless(os.geteuid() != 0, "the process limit does not hold for root")
    def test_a_process_limit(self):
        self.movies("d", 100)
        want = run("--json", "-j", "4", os.path.join(self.dir, "d"))
        code, out, err = run("--json", "-j", "64", os.path.join(self.dir, "d"), limits="-u 30")
        self.assertEqual((code, out), want[:2], err)


class Limits(Batch):
    def deep_tree(self, name, levels, movies):
        """A chain of folders "d" levels deep under the folder name, with the
        movie movies[level] written as m<level>.avi at each level it names."""
        fd = os.open(self.dir, os.O_RDONLY | os.O_DIRECTORY)
        try:
            os.mkdir(name, dir_fd=fd)
            below = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = below
            for level in range(1, levels + 1):
                os.mkdir("d", dir_fd=fd)
                below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
                os.close(fd)
                fd = below
                if level in movies:
                    f = os.open("m%04d.avi" % level, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
                    os.write(f, movies[level])
                    os.close(f)
        finally:
            os.close(fd)
        # Deeper than the recursion of Python's own rmtree goes.
        self.addCleanup(subprocess.run, ["rm", "-rf", os.path.join(self.dir, name)], check=True)
        return os.path.join(self.dir, name)

    def test_a_tree_deeper_than_path_max_loses_nothing(self):
        # 3,000 levels of "d", a movie every 100 levels: paths up to 6,000 bytes.
        levels, every = 3000, 100
        movies = {level: base.MOVIES["full_%04d" % (level // every)]
                  for level in range(every, levels + 1, every)}
        top = self.deep_tree("t", levels, movies)
        code, out, err = run("--json", "-r", top)
        self.assertEqual((code, err), (0, ""))
        objs = json.loads(out)
        # "d" sorts before "m...": the deepest movie comes first.
        self.assertEqual([os.path.basename(o["SourceFile"]) for o in objs],
                         ["m%04d.avi" % level for level in range(levels, 0, -every)])
        self.assertGreater(len(objs[0]["SourceFile"]), 4096)
        self.assertEqual([o["Artist"] for o in objs],
                         ["Ada %d" % k for k in range(levels // every, 0, -1)])

    def test_the_csv_counts_the_fields_of_a_movie_deeper_than_path_max(self):
        # The pass that counts the Field columns reaches the one movie too.
        top = self.deep_tree("t", 3000, {3000: base.MOVIES["full_0001"]})
        code, out, err = run("--csv", "-r", top)
        self.assertEqual((code, err), (0, ""))
        (row,) = csv.DictReader(io.StringIO(out))
        self.assertEqual(([row[k] for k in row if re.fullmatch(r"Field\d+", k)], row["Warning"]),
                         (["4901234567894", "LOT-0001", "A-113"], ""))

    @TIGHT_HANDLES
    def test_movies_deeper_than_path_max_under_few_handles_are_all_read(self):
        # A reader of such a movie holds its folder's handle beside the
        # movie's: the budget counts both, and a reader short of one waits.
        movies = {level: base.MOVIES["full_%04d" % (level % 1000)]
                  for level in range(2110, 3010, 15)}
        top = self.deep_tree("t", 3000, movies)
        want = run("--json", "-r", top)
        self.assertEqual(want[0], 0, want[2])
        self.assertEqual(len(json.loads(want[1])), 60)
        for limit in ("-n 8", "-n 10"):
            with self.subTest(limit=limit):
                code, out, err = run("--json", "-j", "16", "-r", top, limits=limit)
                self.assertEqual((code, out), want[:2], err)
                self.assertRegex(err, r"^avimemo: \d+ file handles? left: reading \d+ files? at "
                                      r"a time, not 16\n$")

    @TIGHT_HANDLES
    def test_too_few_file_handles_are_waited_for(self):
        paths = self.movies("d", 40)
        folder = os.path.join(self.dir, "d")
        want = run("--json", folder)
        self.assertEqual(want[0], 0)
        # 8 handles leave room for a few readers beside the walk.
        for limit, args in (("-n 8", [folder]), ("-n 8", ["-r", folder])):
            with self.subTest(limit=limit, args=args[:2]):
                code, out, err = run("--json", "-j", "16", *args, limits=limit)
                self.assertEqual((code, out), want[:2], err)
                self.assertRegex(err, r"^avimemo: \d+ file handles? left: reading \d+ files? at "
                                      r"a time, not 16\n$")

    @TIGHT_HANDLES
    def test_one_file_handle_is_enough_for_a_folder(self):
        # The folder's handle is closed before its files are read.
        paths = self.movies("d", 40)
        folder = os.path.join(self.dir, "d")
        want = run("--json", folder)
        for args in ([folder], paths):
            with self.subTest(args=args[:1]):
                code, out, err = run("--json", "-j", "16", *args, limits="-n 4")
                self.assertEqual((code, out), want[:2], err)
                self.assertIn("avimemo: 1 file handle left: reading 1 file at a time, not 16\n", err)


def main():
    global HOLD_OPEN
    HOLD_OPEN, = base.own_paths("--hold-open")
    base.main()


if __name__ == "__main__":
    main()
