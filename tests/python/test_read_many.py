"""avimemo.read_many(): order, laziness and bounded memory, threads, and
what it does with what is no movie or no path."""
import gc
import os
import resource
import shutil
import threading

import pytest

import avimemo


@pytest.fixture(scope="module")
def sample(source):
    return os.path.join(source, "samples", "sample.avi")


@pytest.fixture(scope="module")
def folder(tmp_path_factory, sample, tool_movies):
    """200 distinct movies and names (every fourth a failure), and the
    object read() gives of each (or the tool's words for a failure)."""
    d = tmp_path_factory.mktemp("many")
    names = sorted(n for n in tool_movies if n.startswith("full_"))[:150]
    paths = []
    for k in range(200):
        path = str(d / ("m%03d.avi" % k))
        if k % 4 == 3:
            if k % 8 == 3:
                with open(path, "wb") as f:
                    f.write(b"no movie %d" % k)
            # else: missing
        else:
            shutil.copy(tool_movies[names[k % len(names)]], path)
        paths.append(path)
    return paths


def expected_of(paths):
    out = []
    for p in paths:
        try:
            out.append(avimemo.read(p))
        except FileNotFoundError:
            out.append({"SourceFile": p, "Error": "no such file"})
        except avimemo.NotAnAviError as e:
            out.append({"SourceFile": p, "Error": e.reason})
    return out


@pytest.mark.parametrize("jobs", [1, 2, 7, 64, None])
def test_in_the_order_given_whatever_the_jobs(folder, jobs):
    expected = expected_of(folder)
    assert list(avimemo.read_many(folder, jobs=jobs)) == expected
    # From a generator, and with the same path many times over.
    twice = folder[:50] * 3
    assert list(avimemo.read_many((p for p in twice), jobs=jobs)) == expected_of(twice)
    assert list(avimemo.read_many([], jobs=jobs)) == []


def test_paths_are_drawn_only_a_window_ahead(sample):
    drawn = []

    def paths():
        for k in range(1000):
            drawn.append(k)
            yield sample

    for jobs in (1, 3, 10):
        drawn.clear()
        window = max(16, 4 * jobs)
        batch = avimemo.read_many(paths(), jobs=jobs)
        assert drawn == [], "nothing is drawn before the first next()"
        for handed, movie in enumerate(batch, 1):
            assert movie["SourceFile"] == sample
            assert handed <= len(drawn) <= handed + window
        assert handed == len(drawn) == 1000


def rss_kib():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def test_a_hundred_thousand_paths_in_flat_memory(sample):
    # A generator of 100,000 paths: the memory after 20,000 movies is the
    # memory after all of them.
    def paths():
        for _ in range(100_000):
            yield sample

    seen = 0
    after = {}
    for movie in avimemo.read_many(paths()):
        seen += 1
        if seen in (20_000, 100_000):
            gc.collect()
            after[seen] = rss_kib()
    assert seen == 100_000
    assert movie["UserComment"] == "Harbour at dawn"
    assert after[100_000] - after[20_000] < 4096, after
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    assert peak - after[20_000] < 16384, (peak, after)


def threads_of_process():
    return len(os.listdir("/proc/self/task"))


def test_workers_end_with_the_batch(sample):
    before = threads_of_process()
    batch = avimemo.read_many([sample] * 200, jobs=8)
    next(batch)
    assert threads_of_process() > before
    del batch  # dropped half read
    gc.collect()
    assert threads_of_process() == before
    # A batch of three starts no more than three workers.
    batch = avimemo.read_many([sample] * 3, jobs=8)
    next(batch)
    assert threads_of_process() <= before + 3
    assert len(list(batch)) == 2
    del batch
    assert threads_of_process() == before


def test_several_batches_at_once_on_several_threads(folder):
    expected = expected_of(folder)
    results = {}

    def run(k):
        results[k] = list(avimemo.read_many(folder, jobs=1 + k % 4))

    threads = [threading.Thread(target=run, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(results) == 8
    for k in range(8):
        assert results[k] == expected, k


def test_one_batch_shared_by_several_threads(folder):
    expected = {o["SourceFile"]: o for o in expected_of(folder)}
    # Each path five times, under five names ("d/m000.avi", "d/./m000.avi", ...).
    shared = [os.path.join(os.path.dirname(p), *["."] * r, os.path.basename(p))
              for r in range(5) for p in folder]
    batch = avimemo.read_many(shared, jobs=4)
    taken = [[] for _ in range(6)]

    def take(k):
        for movie in batch:
            taken[k].append(movie)

    threads = [threading.Thread(target=take, args=(k,)) for k in range(6)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    everything = [m["SourceFile"] for part in taken for m in part]
    assert sorted(everything) == sorted(shared), "each movie handed out once"
    for part in taken:
        for movie in part:
            name = movie["SourceFile"]
            assert {**movie, "SourceFile": None} == \
                {**expected[os.path.normpath(name)], "SourceFile": None}
        # Each thread's share keeps the order of the paths.
        at = [shared.index(m["SourceFile"]) for m in part]
        assert at == sorted(at)


class Stop(Exception):
    pass


def test_what_the_paths_raise_comes_in_its_place(sample, tmp_path):
    def paths():
        yield sample
        yield str(tmp_path / "none.avi")
        raise Stop("the listing failed")

    batch = avimemo.read_many(paths(), jobs=2)
    assert next(batch)["SourceFile"] == sample
    assert next(batch)["Error"] == "no such file"
    with pytest.raises(Stop, match="the listing failed"):
        next(batch)
    with pytest.raises(StopIteration):
        next(batch)

    batch = avimemo.read_many([sample, 42, sample], jobs=2)
    assert next(batch)["SourceFile"] == sample
    with pytest.raises(TypeError):
        next(batch)
    assert list(batch) == []


@pytest.mark.parametrize("paths, jobs, error", [
    ("samples/sample.avi", None, TypeError),    # one path, not an iterable of them
    (b"samples/sample.avi", None, TypeError),
    (7, None, TypeError),
    ([], 0, ValueError),
    ([], 1025, ValueError),
    ([], 2.0, TypeError),
])
def test_arguments_refused(paths, jobs, error):
    with pytest.raises(error):
        avimemo.read_many(paths, jobs=jobs)


def test_default_jobs_are_the_processors():
    assert avimemo.default_jobs() == len(os.sched_getaffinity(0))


def test_the_pandas_line_of_the_manual(folder):
    import pandas

    frame = pandas.DataFrame(avimemo.read_many(folder))
    expected = expected_of(folder)
    assert list(frame["SourceFile"]) == folder
    assert list(frame.columns[:2]) == ["SourceFile", "DateTimeOriginal"]
    read = frame[frame["Error"].isna()]
    assert len(read) == sum("Error" not in o for o in expected) > 100
    assert list(read["UserComment"].fillna("")) == \
        [o["UserComment"] or "" for o in expected if "Error" not in o]


def test_a_forked_child_may_not_go_on_with_its_parents_batch(sample):
    batch = avimemo.read_many([sample] * 100, jobs=4)
    assert next(batch)["SourceFile"] == sample
    child = os.fork()
    if child == 0:
        status = 1
        try:
            try:
                next(batch)
            except RuntimeError as e:
                status = 0 if "forked" in str(e) else 2
            del batch  # and dropping it neither hangs nor ends the process
            gc.collect()
            assert avimemo.read(sample)["SourceFile"] == sample
        finally:
            os._exit(status)
    _, status = os.waitpid(child, 0)
    assert os.waitstatus_to_exitcode(status) == 0
    assert len(list(batch)) == 99  # the parent's batch goes on
