"""avimemo.read(): the tool's --json object of every movie the tests have,
and the exceptions of paths that are not read."""
import errno
import os
import pathlib
import shutil
import stat
import tempfile

import pytest

import avimemo
from conftest import run_tool


def cut_copies(folder, movies, step):
    """Copies of the movies cut short at every step bytes: damaged movies,
    each read as far as it goes."""
    made = []
    for source in movies:
        with open(source, "rb") as f:
            data = f.read()
        stem = os.path.splitext(os.path.basename(source))[0]
        for end in range(12, len(data), step):
            path = os.path.join(folder, "%s_cut_%05d.avi" % (stem, end))
            with open(path, "wb") as f:
                f.write(data[:end])
            made.append(path)
    return made


def odd_files(folder):
    """Paths that are no movie to read, with the reason the tool gives."""
    made = {}
    def write(name, data):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path
    made["not an AVI movie"] = write("text.avi", b"not a movie at all\n")
    made["not an AVI movie (too short)"] = write("short.avi", b"RIFF\x04\x00")
    made["no such file"] = os.path.join(folder, "missing.avi")
    pipe = os.path.join(folder, "pipe.avi")
    os.mkfifo(pipe)
    made["is a pipe, not a file"] = pipe
    made["is a device, not a file"] = "/dev/null"
    return made


def test_every_movie_reads_as_the_tool_writes_it(tool, committed_movies, tool_movies, tmp_path,
                                                 source):
    damaged = cut_copies(str(tmp_path), [os.path.join(source, "samples", "sample.avi"),
                                         tool_movies["full_0000"], tool_movies["memo_chains"]],
                         step=97)
    odd = odd_files(str(tmp_path))
    paths = committed_movies + sorted(tool_movies.values()) + damaged + list(odd.values())
    expected = run_tool(tool, "--", *paths)
    assert [o["SourceFile"] for o in expected] == paths

    # Damaged movies and failures are among them, not only movies read whole.
    assert sum("Warning" in o for o in expected) > 50
    assert {o["Error"] for o in expected if "Error" in o} >= set(odd)

    assert list(avimemo.read_many(paths, jobs=4)) == expected
    for path, obj in zip(paths, expected):
        if "Error" not in obj:
            got = avimemo.read(path)
            assert got == obj, path
            assert list(got) == list(obj), "the members' order: %s" % path


def test_the_typed_dicts_name_the_members_the_tool_writes(tool, tool_movies, committed_movies):
    objs = run_tool(tool, "--", *committed_movies, *sorted(tool_movies.values()))

    def check(typed, values):
        values = [v for v in values if v is not None]
        assert values, typed.__name__
        names = set().union(*(v.keys() for v in values))
        assert names == set(typed.__annotations__), typed.__name__
        return values

    movies = check(avimemo.Movie, objs + [{"SourceFile": "x", "Error": "no such file"}])
    memos = check(avimemo.movie.Memo, [m.get("Memo") for m in movies])
    check(avimemo.movie.DateFields, [m.get("DateFields") for m in movies])
    check(avimemo.movie.MemoItem, [i for m in memos for i in m["Items"]])
    check(avimemo.movie.MemoChain, [c for m in memos for c in m["Chains"]])
    check(avimemo.movie.AudioStream, [a for m in movies for a in m.get("AudioStreams") or []])
    check(avimemo.movie.InfoList, [i for m in movies for i in m.get("LaterInfo") or []])


@pytest.mark.parametrize("make, error, reason", [
    (lambda d: os.path.join(d, "missing.avi"), FileNotFoundError, None),
    (lambda d: os.path.join(d, "sample.avi", "under_a_file.avi"), NotADirectoryError, None),
    (lambda d: d, IsADirectoryError, None),
    (lambda d: os.path.join(d, "x" * 300 + ".avi"), OSError, None),  # ENAMETOOLONG
    (lambda d: write(d, "text.avi", b"plain text, no RIFF"), avimemo.NotAnAviError,
     "not an AVI movie"),
    (lambda d: write(d, "wave.avi", b"RIFF\x04\x00\x00\x00WAVE"), avimemo.NotAnAviError,
     "not an AVI movie"),
    (lambda d: write(d, "short.avi", b"RIFF"), avimemo.NotAnAviError,
     "not an AVI movie (too short)"),
    (lambda d: write(d, "empty.avi", b""), avimemo.NotAnAviError, "not an AVI movie (too short)"),
    (lambda d: fifo(d), avimemo.NotAnAviError, "is a pipe, not a file"),
    (lambda d: "/dev/zero", avimemo.NotAnAviError, "is a device, not a file"),
])
def test_a_path_not_read_raises(tmp_path, source, make, error, reason):
    shutil.copy(os.path.join(source, "samples", "sample.avi"), tmp_path)
    path = make(str(tmp_path))
    with pytest.raises(error) as raised:
        avimemo.read(path)
    assert raised.value.filename == path
    if issubclass(error, avimemo.NotAnAviError):
        assert isinstance(raised.value, ValueError)
        assert not isinstance(raised.value, OSError)
        assert raised.value.reason == reason
    else:
        assert raised.type is error  # the exact subclass of its errno
        assert raised.value.errno in {FileNotFoundError: (errno.ENOENT,),
                                      NotADirectoryError: (errno.ENOTDIR,),
                                      IsADirectoryError: (errno.EISDIR,),
                                      OSError: (errno.ENAMETOOLONG,)}[error]


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def fifo(folder):
    path = os.path.join(folder, "pipe.avi")
    os.mkfifo(path)
    return path


def test_a_file_that_may_not_be_read_raises_permission_error(source):
    # In a folder anybody may pass through: the file's own mode refuses.
    folder = tempfile.mkdtemp()
    os.chmod(folder, 0o755)
    path = os.path.join(folder, "locked.avi")
    shutil.copy(os.path.join(source, "samples", "sample.avi"), path)
    os.chmod(path, 0)
    try:
        said = read_without_privileges(path)
    finally:
        shutil.rmtree(folder)
    assert said == "PermissionError %d %s" % (errno.EACCES, path)


def read_without_privileges(path):
    """How read(path) fails for a user that is not root."""
    if os.geteuid() != 0:
        try:
            avimemo.read(path)
            return "read"
        except PermissionError as e:
            return "PermissionError %d %s" % (e.errno, e.filename)
    # Root reads any file: a child process gives that up first.  Forked, it
    # has the package loaded already, wherever the checkout lies.
    reader, writer = os.pipe()
    child = os.fork()
    if child == 0:
        try:
            os.close(reader)
            os.setgid(65534)
            os.setuid(65534)
            try:
                avimemo.read(path)
                said = b"read"
            except PermissionError as e:
                said = ("PermissionError %d %s" % (e.errno, e.filename)).encode()
            except BaseException as e:  # noqa: BLE001 - reported to the parent
                said = repr(e).encode()
            os.write(writer, said)
        finally:
            os._exit(0)
    os.close(writer)
    with os.fdopen(reader, "rb") as f:
        said = f.read().decode()
    os.waitpid(child, 0)
    return said


class Named(os.PathLike):
    def __init__(self, path):
        self.path = path

    def __fspath__(self):
        return self.path


def test_paths_of_every_kind(tmp_path, source):
    sample = os.path.join(source, "samples", "sample.avi")
    expected = avimemo.read(sample)
    # A name whose bytes are no UTF-8 opens from bytes and from the str that
    # os.fsdecode makes of them.
    odd = os.path.join(os.fsencode(str(tmp_path)), b"caf\xe9 \xff.avi")
    shutil.copy(sample, odd)
    for given, source_file in [(sample, sample), (sample.encode(), sample.encode()),
                               (pathlib.Path(sample), sample), (Named(sample), sample),
                               (Named(sample.encode()), sample.encode()),
                               (odd, odd), (os.fsdecode(odd), os.fsdecode(odd))]:
        got = avimemo.read(given)
        assert got["SourceFile"] == source_file and type(got["SourceFile"]) is type(source_file)
        assert {**got, "SourceFile": None} == {**expected, "SourceFile": None}
    with pytest.raises(TypeError):
        avimemo.read(3)
    with pytest.raises(ValueError, match="null"):
        avimemo.read(sample + "\0.avi")


def test_a_long_path_reads_as_the_tool_reads_it(tmp_path, tool, source):
    # Longer than PATH_MAX: the tool opens it folder by folder, and so must
    # read().  The folders are made the same way, each in the one before.
    with open(os.path.join(source, "samples", "sample.avi"), "rb") as f:
        data = f.read()
    folder, fd = str(tmp_path), os.open(str(tmp_path), os.O_RDONLY | os.O_DIRECTORY)
    while len(folder) < 4200:
        os.mkdir("d" * 200, dir_fd=fd)
        inner = os.open("d" * 200, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd, folder = inner, os.path.join(folder, "d" * 200)
    movie = os.open("movie.avi", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
    os.write(movie, data)
    os.close(movie)
    os.close(fd)
    path = os.path.join(folder, "movie.avi")
    expected = run_tool(tool, path)[0]
    assert "Error" not in expected
    assert avimemo.read(path) == expected
    with pytest.raises(FileNotFoundError):
        avimemo.read(os.path.join(folder, "none.avi"))
    shutil.rmtree(str(tmp_path / ("d" * 200)), ignore_errors=True)


def test_the_package_is_the_installed_one(source):
    # Not the checkout's python/ folder: the tests hold what users install.
    here = os.path.realpath(avimemo.__file__)
    assert not here.startswith(os.path.realpath(os.path.join(source, "python")) + os.sep), here
    assert stat.S_ISREG(os.stat(avimemo._native.__file__).st_mode)
