#!/usr/bin/env python3
"""Catalogues a folder of AVI movies with Dask's distributed scheduler: the
movies' paths are cut into dask.bag partitions, each partition is read on a
worker, and the objects that come back are gathered into one catalogue, in
the order in which `avimemo --json -r FOLDER` lists the same movies.

A worker reads its partition in one of two ways:
  - through the avimemo Python package (the default): avimemo.read_many()
    over the partition's paths, on threads of the worker's own (--jobs);
  - with --tool PATH, by piping the paths through `avimemo -0 -@ - --jsonl`,
    for workers that have the tool but not the package.

On this machine, on a LocalCluster of worker processes on the loopback,
with a Python that has the package and Dask (pip install . into a venv made
with --system-site-packages, see docs/python.md):

    python dask_catalogue.py ARCHIVE > catalogue.json
    python dask_catalogue.py --tool build/tools/cli/avimemo ARCHIVE > catalogue.json

On a real cluster, the same code given the scheduler's address; every
worker needs the package (or the tool at the --tool path) and the folder at
the same path (a shared file system):

    python dask_catalogue.py --scheduler tcp://scheduler:8786 \\
        --partitions 512 /archive > catalogue.json

Writes the catalogue (a JSON array, one object per movie, as --json gives
it) to standard output or --output, and a line on standard error saying how
many movies were read, in how many partitions, on how many workers.  Exit
status: 0 when every movie was read, 1 when some could not be (their
objects hold the reason under "Error"), 2 when the tool could not run.
"""
import argparse
import json
import os
import subprocess
import sys

import dask.bag as db
from dask.distributed import Client, LocalCluster, get_worker


def movie_paths(folder, extensions=("avi",)):
    """The folder's movies as `avimemo -r` walks it: regular files (or
    links to them) whose names end in one of the extensions in any case,
    hidden subfolders passed over, links to folders not followed, in byte
    order of the names with each subfolder where its name falls."""
    suffixes = tuple(b"." + e.lower().encode("ascii") for e in extensions)
    found = []
    for top, folders, files in os.walk(os.fsencode(folder)):
        folders[:] = [f for f in folders if not f.startswith(b".")]
        for name in files:
            path = os.path.join(top, name)
            if name.lower().endswith(suffixes) and (os.path.isfile(path)
                                                      or not os.path.exists(path)):
                found.append(path)
    folder_bytes = os.fsencode(folder)
    found.sort(key=lambda p: os.path.relpath(p, folder_bytes).split(os.sep.encode()))
    return [os.fsdecode(p) for p in found]


def read_partition(paths, jobs=None):
    """Runs on a worker: the partition's movies through the avimemo package,
    one dict each, in order, a movie that cannot be read with its "Error".
    Returns the objects and who read them."""
    import avimemo  # on the worker

    worker = get_worker().address
    found = []
    for movie in avimemo.read_many(paths, jobs=jobs):
        # As the tool names it: a name that is no UTF-8 with U+FFFD.
        movie["SourceFile"] = os.fsencode(movie["SourceFile"]).decode("utf-8", "replace")
        found.append((movie, worker))
    return found


def pipe_partition(paths, tool):
    """Runs on a worker: one `avimemo` over the partition's paths, given on
    its standard input as a NUL-separated list (a name may hold a newline),
    one JSON object back per line.  Returns the objects and who ran them."""
    listed = b"".join(os.fsencode(p) + b"\0" for p in paths)
    run = subprocess.run([tool, "-q", "-0", "-@", "-", "--jsonl"], input=listed,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if run.returncode not in (0, 1):  # 1: some movie could not be read
        raise RuntimeError("%s exited with %d: %s"
                           % (tool, run.returncode, run.stderr.decode("utf-8", "replace")))
    worker = get_worker().address
    return [(json.loads(line), worker) for line in run.stdout.splitlines()]


def catalogue(client, paths, partitions, tool=None, jobs=None):
    """The objects of every movie in the order of paths, and the addresses
    of the workers that read them: through the package, or with tool the
    avimemo tool at that path."""
    if not paths:
        return [], set()
    bag = db.from_sequence(paths, npartitions=min(partitions, len(paths)))
    if tool is None:
        bag = bag.map_partitions(read_partition, jobs)
    else:
        bag = bag.map_partitions(pipe_partition, tool)
    tagged = bag.compute(scheduler=client)
    return [obj for obj, _ in tagged], {worker for _, worker in tagged}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--tool", help="pipe each partition through the avimemo tool at this "
                                       "path on the workers, not the avimemo package")
    parser.add_argument("--jobs", type=int, help="the package's threads per worker "
                                                 "(default: one per processor)")
    parser.add_argument("--scheduler", help="a running scheduler's address (tcp://host:8786); "
                                            "without it a LocalCluster is started")
    parser.add_argument("--workers", type=int, default=2, help="the LocalCluster's worker processes")
    parser.add_argument("--partitions", type=int, default=8)
    parser.add_argument("--output", help="the catalogue's file (default: standard output)")
    args = parser.parse_args(argv)
    tool = args.tool
    if tool is not None and os.sep in tool:
        tool = os.path.abspath(tool)
    paths = movie_paths(args.folder)

    if args.scheduler:
        with Client(args.scheduler) as client:
            objs, workers = catalogue(client, paths, args.partitions, tool, args.jobs)
    else:
        # Worker processes on the loopback only, and no dashboard.
        with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                          host="127.0.0.1", dashboard_address=None) as cluster, \
                Client(cluster) as client:
            objs, workers = catalogue(client, paths, args.partitions, tool, args.jobs)

    text = json.dumps(objs, ensure_ascii=False, indent=2) + "\n"
    if args.output:
        with open(args.output, "w", encoding="utf-8") as out:
            out.write(text)
    else:
        sys.stdout.buffer.write(text.encode("utf-8"))
    print("dask_catalogue: %d movies in %d partitions on %d workers: %s"
          % (len(objs), min(args.partitions, len(paths)), len(workers), " ".join(sorted(workers))),
          file=sys.stderr)
    return 1 if any("Error" in o for o in objs) else 0


if __name__ == "__main__":
    sys.exit(main())
