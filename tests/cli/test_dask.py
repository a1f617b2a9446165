#!/usr/bin/env python3
"""examples/dask_catalogue.py on Dask's distributed scheduler: the
catalogue it gathers from the workers equals the tool's own --json array
over the same folder, on a LocalCluster of its own and on a running
scheduler given by address.  Run by the Python of the example's virtual
environment (scripts/setup.sh makes it), which sees Debian's Dask.

    VENV/bin/python test_dask.py --tool build/tools/cli/avimemo
        --library build/libavimemo.so --dump-fixtures build/tests/dump_fixtures --source .
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import movies as m  # noqa: E402
import test_cli as base  # noqa: E402

MOVIES = base.MOVIES


class Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory()
        cls.folder = os.path.join(cls._tmp.name, "archive")
        names = {"a.avi": "full_0000", "B.AVI": "memo_chains", "sub/c.avi": "memo_sjis",
                 "sub/deeper/d.avi": "gps_south_west", "sub.avi": "full_0001",
                 "with space.avi": "full_0002", "new\nline.avi": "full_0003",
                 ".hidden/e.avi": "full_0004", "notes.txt": "full_0005"}
        for k in range(30):
            names["many/m%02d.avi" % k] = "full_%04d" % (10 + k)
        for name, movie in names.items():
            os.makedirs(os.path.dirname(os.path.join(cls.folder, name)), exist_ok=True)
            m.write(os.path.join(cls.folder, name), MOVIES[movie])
        m.write(os.path.join(cls.folder, "text.avi"), b"not a movie")
        m.write(os.path.join(cls.folder, "cut.avi"), MOVIES["full_0006"][:-40])
        p = subprocess.run([base.TOOL, "--json", "-r", cls.folder], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, timeout=120)
        cls.expected = json.loads(p.stdout)
        assert len(cls.expected) == 39, len(cls.expected)

    @classmethod
    def tearDownClass(cls):
        cls._tmp.cleanup()

    def catalogue(self, *args):
        p = subprocess.run([sys.executable, example(), "--tool", base.TOOL, *args, self.folder],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
        err = p.stderr.decode("utf-8")
        self.assertEqual(p.returncode, 1, err)  # text.avi cannot be read
        summary = re.search(r"^dask_catalogue: (\d+) movies in (\d+) partitions on (\d+) workers: "
                            r"(.*)$", err, re.M)
        self.assertTrue(summary, err)
        return json.loads(p.stdout), summary

    def test_on_a_local_cluster(self):
        objs, summary = self.catalogue("--workers", "2", "--partitions", "5")
        self.assertEqual(objs, self.expected)
        self.assertEqual(summary.group(1, 2), ("39", "5"))
        # Read by the cluster's worker processes, on the loopback.
        workers = summary.group(4).split()
        self.assertTrue(1 <= len(workers) <= 2, workers)
        for w in workers:
            self.assertRegex(w, r"^tcp://127\.0\.0\.1:\d+$")

    def test_on_a_scheduler_given_by_address(self):
        from dask.distributed import Client, LocalCluster
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                          host="127.0.0.1", dashboard_address=None) as cluster:
            objs, summary = self.catalogue("--scheduler", cluster.scheduler_address,
                                           "--partitions", "3")
            with Client(cluster) as client:
                ours = set(client.scheduler_info()["workers"])
        self.assertEqual(objs, self.expected)
        self.assertTrue(set(summary.group(4).split()) <= ours)


def example():
    return os.path.join(base.SOURCE, "examples", "dask_catalogue.py")


if __name__ == "__main__":
    base.main()
