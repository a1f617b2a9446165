#!/usr/bin/env python3
"""What the tool asks of the system for each movie: one open, and a few
reads whatever the movie's size.  The io_count library (io_count.c),
preloaded into the tool, counts the opens of the movies and the reads made
on what those opens gave.

    test_io.py --io-count build/tools/cli/io_count.so  ARGUMENTS OF test_cli.py
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import movies as m  # noqa: E402
import test_cli as base  # noqa: E402

IO_COUNT = None


def counted(*args, suffix=".avi"):
    """Runs the tool; returns its JSON or text output and the opens and
    reads of files whose path ends in suffix."""
    with tempfile.TemporaryDirectory() as d:
        out_file = os.path.join(d, "counts")
        preload = [os.environ.get("LD_PRELOAD"), IO_COUNT]  # a sanitizer's runtime first
        env = {**os.environ, "LD_PRELOAD": ":".join(p for p in preload if p),
               "AVIMEMO_TEST_COUNT": suffix, "AVIMEMO_TEST_COUNT_OUT": out_file}
        p = subprocess.run([base.TOOL, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env=env, timeout=300)
        with open(out_file) as f:
            opens, reads = (int(x) for x in f.read().split())
    return p.stdout.decode("utf-8"), opens, reads


class OneOpen(base.TempDirTest):
    def test_every_movie_is_opened_once_and_read_in_a_few_reads(self):
        sample = os.path.join(base.SOURCE, "samples", "sample.avi")
        # The memo's two walks, a memo cut short, a movie with parts after
        # its first RIFF, a movie of 65,535 declared items: one open each.
        # Each case names what the output must hold to show the walks made.
        cases = [(["--json"], sample, '"Memo": {'), ([], sample, "Memo Item 2")] + [
            (["--json"], self.movie(name + ".avi", name), name + ".avi")
            for name in ("camera", "memo_65535_items", "memo_cut_in_block", "opendml")]
        for args, path, shown in cases:
            with self.subTest(args=args, movie=os.path.basename(path)):
                out, opens, reads = counted(*args, path)
                self.assertIn(shown, out)
                self.assertEqual(opens, 1)
                self.assertGreaterEqual(reads, 1)
                self.assertLessEqual(reads, 3)

    def test_csv_opens_each_movie_once_for_its_columns_and_once_to_read_it(self):
        sample = os.path.join(base.SOURCE, "samples", "sample.avi")
        out, opens, reads = counted("--csv", sample)
        self.assertIn("sample.avi", out)
        self.assertEqual(opens, 2)
        self.assertLessEqual(reads, 6)

    def test_a_movie_of_4_gib_costs_what_one_of_1_mib_costs(self):
        with open(os.path.join(base.SOURCE, "samples", "sample.avi"), "rb") as f:
            sample = f.read()
        out, _, _ = counted("--json", os.path.join(base.SOURCE, "samples", "sample.avi"))
        [expected] = json.loads(out)
        del expected["SourceFile"]
        seen = {}
        for size in (1 << 20, 1 << 32):
            path = os.path.join(self.dir, "movie_%d.avi" % size)
            m.grown(sample, path, size)
            out, opens, reads = counted("--json", path)
            [movie] = json.loads(out)
            del movie["SourceFile"]
            seen[size] = movie, opens, reads
        small, large = seen[1 << 20], seen[1 << 32]
        self.assertEqual(small, large)
        self.assertEqual(small[1], 1)
        self.assertLessEqual(small[2], 3)
        # The walks read the grown movie as they read the sample.
        self.assertEqual(small[0], expected)

    def test_a_batch_opens_each_movie_once(self):
        for k in range(40):
            self.movie("full_%04d.avi" % k, "full_%04d" % k)
        for jobs in ("1", "4"):
            with self.subTest(jobs=jobs):
                out, opens, reads = counted("--json", "-j", jobs, self.dir)
                self.assertEqual(len(json.loads(out)), 40)
                self.assertEqual(opens, 40)
                self.assertLessEqual(reads, 3 * 40)


def main():
    global IO_COUNT
    IO_COUNT, = base.own_paths("--io-count")
    base.main()


if __name__ == "__main__":
    main()
