"""The dict of a movie, as read() and read_many() give it, for type
checkers: the members of the object that `avimemo --json` writes.  Every
member is there in every dict (None where the movie lacks the value), but
"Warning" only for a damaged movie and "Error" only for a movie that
read_many() could not read (then with "SourceFile" alone)."""
from typing import Dict, List, Optional, TypedDict, Union

__all__ = ["Movie", "DateFields", "Memo", "MemoItem", "MemoChain", "AudioStream", "InfoList"]


class DateFields(TypedDict):
    """What GetAVIMemoFileInfo decoded of the date text, as it stands."""
    Year: int
    Month: int
    Day: int
    Hour: int
    Minute: int
    Second: int


class MemoItem(TypedDict):
    """One item of the memo: its table entry and its item segment."""
    Item: int
    Primary: int
    Secondary: int
    Found: bool               # the memo holds a segment of this number
    NextItem: Optional[int]   # the item its chain goes on to (0: none); None when not found
    Barcode: Optional[bool]   # a barcode record with fields
    FieldCount: Optional[int]
    Fields: Optional[List[str]]


class _MemoChainKeys(TypedDict):
    Items: List[int]
    Fields: List[str]


class MemoChain(_MemoChainKeys, total=False):
    """Items joined by their next-item numbers, and their fields in order.

    ContinuesAt is there only on a chain that runs into an item an earlier
    chain of the memo lists: that item's number, where this chain ends.
    """
    ContinuesAt: int


class Memo(TypedDict):
    ItemCount: int
    CharCode: str             # "ASCII", "JIS", "UNICODE", "S-JIS", "8859-1" or "other"
    Text1: str
    Text1ByteOrder: Optional[str]
    Text2: str
    Text2ByteOrder: Optional[str]
    Items: List[MemoItem]
    ItemsNotInFile: int       # declared items after the last one the file holds anything for
    Chains: List[MemoChain]


class AudioStream(TypedDict):
    AudioCodec: Optional[int]     # the codec: 1 PCM, 3 float, 85 MP3, 8192 AC-3, ...
    AudioCodecName: Optional[str]  # "PCM", "MP3", ...; None for a codec with no common name
    Encoding: Optional[int]       # the format tag as stored: 65534 for the extensible record
    NumChannels: Optional[int]
    SampleRate: Optional[int]
    AvgBytesPerSec: Optional[int]
    BitsPerSample: Optional[int]
    Duration: Optional[float]     # the stream's own seconds


class InfoList(TypedDict):
    """An INFO list after the first."""
    Info: Dict[str, str]              # its texts by tag
    InfoCut: Optional[Dict[str, int]]  # the texts read short of their size: the size declared


class Movie(TypedDict, total=False):
    SourceFile: Union[str, bytes]     # the path as given
    Error: str                        # read_many(): why the movie could not be read
    Warning: str                      # what is wrong with a damaged movie
    DateTimeOriginal: Optional[str]   # ISO 8601 local time: "2011-05-14T09:30:00"
    DateTimeText: Optional[str]       # the date text as stored
    DateFields: Optional[DateFields]
    Artist: Optional[str]
    GPSLatitude: Optional[float]      # decimal degrees, negative to the south
    GPSLongitude: Optional[float]     # decimal degrees, negative to the west
    GPSLatitudeRef: Optional[str]
    GPSLongitudeRef: Optional[str]
    GPSLatitudeRational: Optional[List[List[int]]]   # [[deg num, den], [min...], [sec...]]
    GPSLongitudeRational: Optional[List[List[int]]]
    UserComment: Optional[str]
    UserCommentCharCode: Optional[str]
    UserCommentByteOrder: Optional[str]
    Memo: Optional[Memo]
    Duration: Optional[float]         # seconds
    FrameRate: Optional[float]
    FrameCount: Optional[int]
    ImageWidth: Optional[int]
    ImageHeight: Optional[int]
    VideoCodec: Optional[str]         # the FourCC as stored: "MJPG", "DIB "
    VideoCodecName: Optional[str]     # "Motion JPEG", "Uncompressed", ...
    Compression: Optional[str]
    BitDepth: Optional[int]           # bits per pixel
    VideoBitrate: Optional[int]       # bits a second, from idx1
    DisplayAspectRatio: Optional[str]  # "4:3"
    AudioCodec: Optional[int]         # the first audio stream's, as AudioStreams[0]
    AudioCodecName: Optional[str]
    Encoding: Optional[int]
    NumChannels: Optional[int]
    SampleRate: Optional[int]
    AvgBytesPerSec: Optional[int]
    BitsPerSample: Optional[int]
    AudioStreams: Optional[List[AudioStream]]
    Info: Optional[Dict[str, str]]    # the first INFO list's texts by tag: {"IART": ..., ...}
    InfoCut: Optional[Dict[str, int]]  # its texts read short of their size: the size declared
    LaterInfo: Optional[List[InfoList]]  # the INFO lists after the first
