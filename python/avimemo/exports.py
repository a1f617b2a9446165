"""The library's exports as typed Python functions, for hosts that want the
calls themselves rather than read()'s object.  Each calls the export of the
library linked into avimemo._native, as a C host would, without the GIL.

Paths: str (encoded with os.fsencode, as the os functions do), bytes or any
os.PathLike.  They go to the narrow exports: on Linux those take the bytes
the system names the file by, so every name opens, also one that is no
valid UTF-8; the W twins would convert UTF-16 to UTF-8 and could not name
such a file.  So the W twins (ordinals 8 to 13) have no functions of their
own: each function here is its export and its W twin in one.
"""
import enum
import os
import struct
from typing import List, NamedTuple, Optional, Tuple, Union

from . import _native
from .errors import StatusError

__all__ = [
    "CharCode", "Status", "ShootingInfo", "MemoItemEntry", "MemoRoot", "BarcodeBlock",
    "decode_text", "get_avi_memo_file", "get_avi_memo_file_info", "get_avi_z_meta_root_file",
    "get_avi_z_meta_root_file_ex", "get_avi_z_meta_root_file_bc",
    "get_avi_z_meta_root_file_bc_ex", "get_avi_z_meta_string_info",
    "COMMENT_CAP", "MEMO_TEXT_CAP", "MAX_ITEM_ENTRIES", "MAX_FIELD_OFFSETS", "MAX_BLOCK",
]

PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

COMMENT_CAP = 256          # the most bytes of a user comment
MEMO_TEXT_CAP = 2048       # the most bytes of each memo text
MAX_ITEM_ENTRIES = 65535   # the most entries of a memo's item table
MAX_FIELD_OFFSETS = 65535  # the most offsets of a barcode chain
MAX_BLOCK = 65535          # the longest block of strings GetAVIZMetaStringInfo takes


class CharCode(enum.IntEnum):
    """The character code of a text, as the 8-byte prefix of the user
    comment or the memo root names it (AVIMEMO_CC_*)."""
    OTHER = 0       # no prefix that the library knows: read as ASCII
    ASCII = 1       # "ASCII"
    JIS = 2         # "JIS": ISO-2022-JP
    UNICODE = 3     # "UNICODE": UCS-2, big-endian unless a byte-order mark says
    SJIS = 4        # "S-JIS": Shift_JIS
    ISO_8859_1 = 5  # "8859-1"


class Status(enum.IntEnum):
    """The status GetAVIMemoFileInfo returns (AVIMEMO_ST_*)."""
    OK = 0
    OPEN_FAILED = 1    # cannot be opened, or no regular file
    READ_FAILED = 2    # the file ends inside a chunk, or a read failed
    ALLOC_FAILED = 16  # a size that cannot be had, or a refused memo root
    BAD_SIZE = 21      # a length inside a memo item larger than the item
    NOT_AVI = 37       # no RIFF header of form type "AVI "


def _code(value: int) -> Union[CharCode, int]:
    try:
        return CharCode(value)
    except ValueError:
        return value


class ShootingInfo(NamedTuple):
    """The 80-byte record of GetAVIMemoFileInfo.

    year..second: decoded from the fixed positions of the camera's date text,
    without a test of digits or ranges (a movie without a date gives 12208
    for the year and 240 for each missing field).  latitude_ref and
    longitude_ref: the reference letter ("N", "S", "E", "W"), "" when the
    call read no position; latitude and longitude: degrees, minutes and
    seconds as three numerator, denominator pairs, all zero without a
    position.  artist: the first 14 bytes of the artist, as stored (its
    trailing NUL bytes dropped).
    """
    year: int
    month: int
    day: int
    hour: int
    minute: int
    second: int
    latitude_ref: str
    latitude: Tuple[int, int, int, int, int, int]
    longitude_ref: str
    longitude: Tuple[int, int, int, int, int, int]
    artist: bytes


class MemoItemEntry(NamedTuple):
    """One entry of the memo root's item table: -128 to 127 (secondary also
    255); 0 and 0 for an entry marked off or missing."""
    primary: int
    secondary: int


class MemoRoot(NamedTuple):
    """What GetAVIZMetaRootFile wrote: the declared item count, the
    character code of the texts, the two texts as stored (at most 2048
    bytes each) and the item table's entries (one per declared item, at
    most the capacity; an entry that a damaged table left unwritten reads
    0, 0)."""
    item_count: int
    char_code: Union[CharCode, int]
    text1: bytes
    text2: bytes
    entries: List[MemoItemEntry]


class BarcodeBlock(NamedTuple):
    """What GetAVIZMetaRootFileBC wrote for a chain of barcode items.

    field_count: the sum of the field counts the items read declare.
    block: the fields, each followed by one NUL while there was room, as
    long as the length the call wrote; a block as long as the buffer size
    is a chain cut short (a missing item, or no barcode record) or a full
    buffer, and then holds zeros where the call wrote nothing.  offsets:
    each field's first byte's offset from the start of its own item's
    stretch of the block (at most the capacity of them).
    get_avi_z_meta_string_info(block, k) takes field k out of it."""
    field_count: int
    block: bytes
    offsets: List[int]


def decode_text(data: bytes, char_code: int) -> str:
    """A text's bytes decoded by its character code, as read() decodes the
    user comment and the memo texts: UNICODE as UCS-2 (a byte-order mark
    chooses the order and is dropped; big-endian without one), JIS as
    ISO-2022-JP, S-JIS as Shift_JIS (the Windows flavour, CP932), 8859-1 as
    ISO 8859-1, any other code as ASCII.  Bytes that do not decode become
    U+FFFD; NUL characters at the end (the padding of a fixed field) are
    dropped."""
    return _native.decode_text(bytes(data), int(char_code))


def get_avi_memo_file(path: PathArg) -> Optional[Tuple[Union[CharCode, int], bytes]]:
    """GetAVIMemoFile: the user comment, (char_code, text) with the text as
    stored (at most 256 bytes; decode_text decodes it), or None when the
    export wrote nothing: the file cannot be opened, is no AVI movie, is cut
    short or has no comment (the export does not tell these apart; read()
    does).

    The export gives no length and adds no NUL, and a comment may end in
    NUL bytes of its own (a UCS-2 text does): it is called twice, into 256
    bytes of 0x00 and into 256 of 0xFF, and the text is what both calls
    wrote alike.  So it costs two walks of the movie (a movie that changed
    between them is asked again)."""
    got = _native.memo_file(path)
    if got is None:
        return None
    return _code(got[0]), got[1]


_RECORD = struct.Struct("<HBBBBB2s3x6I2s2x6I14s2x")


def _ref(raw: bytes) -> str:
    return raw.split(b"\0", 1)[0].decode("latin-1")


def get_avi_memo_file_info(path: PathArg) -> ShootingInfo:
    """GetAVIMemoFileInfo: the date and time, the first 14 bytes of the
    artist and the GPS position.  A failing status (the file cannot be
    opened, is no AVI movie, is cut short, ...), for which the export writes
    nothing, raises avimemo.StatusError, its .status the avimemo.Status."""
    status, record = _native.memo_file_info(path)
    if status != Status.OK:
        try:
            status = Status(status)
        except ValueError:
            pass
        raise StatusError(status, os.fspath(path))
    v = _RECORD.unpack(record)
    lat = (v[7], v[8], v[9], v[10], v[11], v[12])
    lon = (v[14], v[15], v[16], v[17], v[18], v[19])
    return ShootingInfo(v[0], v[1], v[2], v[3], v[4], v[5], _ref(v[6]), lat, _ref(v[13]), lon,
                        v[20].rstrip(b"\0"))


def _root(got: Optional[Tuple[int, int, bytes, bytes, List[Tuple[int, int]]]]
          ) -> Optional[MemoRoot]:
    if got is None:
        return None
    count, code, text1, text2, entries = got
    return MemoRoot(count, _code(code), text1, text2, [MemoItemEntry(*e) for e in entries])


def get_avi_z_meta_root_file(path: PathArg) -> Optional[MemoRoot]:
    """GetAVIZMetaRootFile: the memo root record, or None when the export
    wrote no item count (no memo, or a file that cannot be read).  The
    caller of the export cannot know the item count beforehand, so it is
    given room for the most entries a file can declare (65535)."""
    return _root(_native.root_file(path))


def get_avi_z_meta_root_file_ex(path: PathArg, entry_capacity: int) -> Optional[MemoRoot]:
    """GetAVIZMetaRootFileEx: as get_avi_z_meta_root_file, with room for
    entry_capacity entries (0 to 2**32 - 1): never more entries than that
    are written, whatever the file declares; item_count is still the
    declared count."""
    return _root(_native.root_file(path, int(entry_capacity)))


def get_avi_z_meta_root_file_bc(path: PathArg, first_item: int,
                                buffer_size: int = MAX_BLOCK) -> BarcodeBlock:
    """GetAVIZMetaRootFileBC: the barcode chain that starts at item
    first_item (1 is the first item after the root; 0 reads nothing), into
    a buffer of buffer_size bytes (0 reads nothing; by default 65535, the
    longest block get_avi_z_meta_string_info takes), with room for the most
    offsets the export ever writes (65535).  A file that cannot be read
    gives field_count 0 and an empty block."""
    return BarcodeBlock(*_native.root_file_bc(path, int(first_item), int(buffer_size)))


def get_avi_z_meta_root_file_bc_ex(path: PathArg, first_item: int, buffer_size: int,
                                   offset_capacity: int) -> BarcodeBlock:
    """GetAVIZMetaRootFileBCEx: as get_avi_z_meta_root_file_bc, with room
    for offset_capacity offsets: fields beyond them are still laid into the
    block and counted, only their offsets are not stored."""
    return BarcodeBlock(*_native.root_file_bc(path, int(first_item), int(buffer_size),
                                              int(offset_capacity)))


def get_avi_z_meta_string_info(block: bytes, index: int) -> Optional[bytes]:
    """GetAVIZMetaStringInfo: string number index (counted from 1; 0 counts
    as 1) of a block of NUL-separated strings, at most 65535 bytes long,
    without its NUL; None when the block holds no string of that number.
    A last string without a NUL ends at the end of the block."""
    return _native.string_info(bytes(block), int(index))
