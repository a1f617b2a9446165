"""Camera metadata of AVI movies as Python objects, read by the avimemo
library linked into this package (no process is started).

    >>> import avimemo
    >>> movie = avimemo.read("samples/sample.avi")
    >>> movie["UserComment"], movie["GPSLatitude"]
    ('Harbour at dawn', 35.65866667)
    >>> for movie in avimemo.read_many(paths):        # in order, on threads
    ...     print(movie["SourceFile"], movie.get("Error"))

read() and read_many() give a movie as the dict of the object that
`avimemo --json` writes for it (the same keys and values); the exports of
the library's C interface are functions of their own (get_avi_memo_file,
...; see avimemo.exports).  Linux only.
"""
import os
from typing import Iterable, Iterator, Optional, Union

from . import _native
from .errors import NotAnAviError, StatusError
from .exports import (COMMENT_CAP, MAX_BLOCK, MAX_FIELD_OFFSETS, MAX_ITEM_ENTRIES,
                      MEMO_TEXT_CAP, BarcodeBlock, CharCode, MemoItemEntry, MemoRoot,
                      ShootingInfo, Status, decode_text, get_avi_memo_file,
                      get_avi_memo_file_info, get_avi_z_meta_root_file,
                      get_avi_z_meta_root_file_bc, get_avi_z_meta_root_file_bc_ex,
                      get_avi_z_meta_root_file_ex, get_avi_z_meta_string_info)
from .movie import Movie

__all__ = [
    "read", "read_many", "default_jobs", "Movie", "NotAnAviError", "StatusError", "CharCode",
    "Status", "ShootingInfo", "MemoItemEntry", "MemoRoot", "BarcodeBlock", "decode_text",
    "get_avi_memo_file", "get_avi_memo_file_info", "get_avi_z_meta_root_file",
    "get_avi_z_meta_root_file_ex", "get_avi_z_meta_root_file_bc",
    "get_avi_z_meta_root_file_bc_ex", "get_avi_z_meta_string_info",
    "COMMENT_CAP", "MEMO_TEXT_CAP", "MAX_ITEM_ENTRIES", "MAX_FIELD_OFFSETS", "MAX_BLOCK",
]

__version__ = _native.library_version

PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

MAX_JOBS = 1024


def read(path: PathArg) -> Movie:
    """The movie at path as a dict: the keys and values of the object that
    `avimemo --json PATH` writes for it, in its order ("SourceFile",
    "DateTimeOriginal", ..., "UserComment", ..., "Memo", ..., "Info"; a key
    whose value the movie lacks is None), except that "SourceFile" is the
    path as given (the str or bytes of os.fspath(path)).  A damaged movie
    is read as far as it goes and its dict has "Warning" (second) saying
    what is wrong.

    path: str, bytes or os.PathLike.  Raises the OSError of a path that
    cannot be opened (FileNotFoundError, PermissionError,
    IsADirectoryError, NotADirectoryError, ...; .errno, .filename) and
    avimemo.NotAnAviError (a ValueError) for a file that is no AVI movie or
    no regular file.  Releases the GIL while it reads; safe from any number
    of threads.
    """
    return _native.read(path)


def default_jobs() -> int:
    """The jobs of read_many() when none are given: one per processor this
    process may run on."""
    try:
        n = len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        n = os.cpu_count() or 1
    return max(1, min(n, MAX_JOBS))


def read_many(paths: Iterable[PathArg], jobs: Optional[int] = None) -> Iterator[Movie]:
    """The movies of paths, one dict each as read() gives it, in the order
    of paths, read on up to `jobs` threads (default: one per processor,
    default_jobs()) with the GIL released.

    paths may be any iterable of paths, a generator too: they are drawn as
    the reading goes, at most max(16, 4 * jobs) ahead of the dict handed
    out last, so a batch of any length takes the same memory.  A movie that
    cannot be read never stops the batch: its dict is what the tool writes
    for it, "SourceFile" and "Error" with the reason in the tool's words
    ("no such file", "not an AVI movie", ...).  What the iterable itself
    raises, or the TypeError of an item that is no path, is raised in that
    item's place, after the dicts before it, and ends the iteration.

    The iterator may be shared by several threads (each dict goes to one of
    them), and several may run at once.  Threads are started as paths wait
    for them, and end when the iterator is exhausted or dropped.
    """
    if isinstance(paths, (str, bytes, os.PathLike)):
        raise TypeError("read_many takes an iterable of paths, not one path: read_many([%r])"
                        % (paths,))
    if jobs is None:
        jobs = default_jobs()
    elif isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError("jobs must be an int, not %s" % type(jobs).__name__)
    elif not 1 <= jobs <= MAX_JOBS:
        raise ValueError("jobs must be from 1 to %d, not %d" % (MAX_JOBS, jobs))
    return _native.MovieBatch(iter(paths), jobs)
