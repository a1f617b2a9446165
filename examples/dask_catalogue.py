#!/usr/bin/env python3
"""Catalogues a folder of AVI movies with Dask's distributed scheduler: the
movies' paths are cut into dask.bag partitions, each partition is piped
through `avimemo -0 -@ - --jsonl` on a worker, and the JSON lines that come
back are gathered into one catalogue, in the order in which `avimemo --json
-r FOLDER` lists the same movies.

On this machine, on a LocalCluster of worker processes on the loopback:

    python3 dask_catalogue.py --tool build/tools/cli/avimemo ARCHIVE > catalogue.json

On a real cluster, the same code given the scheduler's address; every
worker needs the tool at the --tool path and the folder at the same path
(a shared file system):

    python3 dask_catalogue.py --scheduler tcp://scheduler:8786 \\
        --tool /usr/local/bin/avimemo --partitions 512 /archive > catalogue.json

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


def catalogue_partition(paths, tool):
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


def catalogue(client, paths, tool, partitions):
    """The objects of every movie in the order of paths, and the addresses
    of the workers that read them."""
    if not paths:
        return [], set()
    bag = db.from_sequence(paths, npartitions=min(partitions, len(paths)))
    tagged = bag.map_partitions(catalogue_partition, tool).compute(scheduler=client)
    return [obj for obj, _ in tagged], {worker for _, worker in tagged}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--tool", default="avimemo", help="the avimemo binary on the workers")
    parser.add_argument("--scheduler", help="a running scheduler's address (tcp://host:8786); "
                                            "without it a LocalCluster is started")
    parser.add_argument("--workers", type=int, default=2, help="the LocalCluster's worker processes")
    parser.add_argument("--partitions", type=int, default=8)
    parser.add_argument("--output", help="the catalogue's file (default: standard output)")
    args = parser.parse_args(argv)
    tool = os.path.abspath(args.tool) if os.sep in args.tool else args.tool
    paths = movie_paths(args.folder)

    if args.scheduler:
        with Client(args.scheduler) as client:
            objs, workers = catalogue(client, paths, tool, args.partitions)
    else:
        # Worker processes on the loopback only, and no dashboard.
        with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                          host="127.0.0.1", dashboard_address=None) as cluster, \
                Client(cluster) as client:
            objs, workers = catalogue(client, paths, tool, args.partitions)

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
