"""The exports as Python functions, held to what the tool's --json --raw
shows of the same movies, and their capacities, statuses and texts."""
import os

import pytest

import avimemo
from avimemo import CharCode, Status
from conftest import run_tool

CODE_NAMES = {"other": CharCode.OTHER, "ASCII": CharCode.ASCII, "JIS": CharCode.JIS,
              "UNICODE": CharCode.UNICODE, "S-JIS": CharCode.SJIS,
              "8859-1": CharCode.ISO_8859_1}


def raw(hex_text):
    return bytes.fromhex(hex_text) if hex_text else b""


@pytest.fixture(scope="module")
def raw_objects(tool, committed_movies, tool_movies):
    """The tool's --raw objects of every movie it reads without a warning."""
    paths = committed_movies + sorted(tool_movies.values())
    return [o for o in run_tool(tool, "--raw", "--", *paths)
            if "Error" not in o and "Warning" not in o]


def test_user_comment(raw_objects):
    with_comment = 0
    for obj in raw_objects:
        got = avimemo.get_avi_memo_file(obj["SourceFile"])
        if obj["UserComment"] is None:
            assert got is None, obj["SourceFile"]
            continue
        with_comment += 1
        code, text = got
        assert code == CODE_NAMES[obj["UserCommentCharCode"]] and isinstance(code, CharCode)
        # Its length, which the export does not give, comes out right, also
        # for a text that ends in NUL bytes of its own.
        assert text == raw(obj["UserCommentHex"]), obj["SourceFile"]
        assert avimemo.decode_text(text, code) == obj["UserComment"]
    assert with_comment > 20


def test_shooting_info(raw_objects):
    dated = 0
    for obj in raw_objects:
        path = obj["SourceFile"]
        try:
            info = avimemo.get_avi_memo_file_info(path)
        except avimemo.StatusError as e:
            assert obj["DateFields"] is None
            assert isinstance(e.status, Status) and e.filename == path
            continue
        if obj["DateFields"] is not None:
            dated += 1
            f = obj["DateFields"]
            assert (info.year, info.month, info.day, info.hour, info.minute, info.second) == \
                (f["Year"], f["Month"], f["Day"], f["Hour"], f["Minute"], f["Second"]), path
        if obj["GPSLatitudeRational"] is not None:
            flat = tuple(n for pair in obj["GPSLatitudeRational"] for n in pair)
            assert info.latitude == flat and info.latitude_ref == (obj["GPSLatitudeRef"] or "")
            flat = tuple(n for pair in obj["GPSLongitudeRational"] for n in pair)
            assert info.longitude == flat and info.longitude_ref == (obj["GPSLongitudeRef"] or "")
        else:
            assert info.latitude == (0,) * 6 and info.latitude_ref == ""
        artist = raw(obj["ArtistHex"])[:14].rstrip(b"\0")
        # Where the export's walk reads no artist, the movie's may stand
        # where only the reading looks (an INFO list inside the header list,
        # or one after the first).
        lists = [obj["Info"] or {}] + [later["Info"] for later in obj["LaterInfo"] or []]
        assert info.artist == artist or (info.artist == b"" and
                                         any("IART" in texts for texts in lists)), path
    assert dated > 20


def test_memo_root_and_chains(raw_objects):
    memos = chains = 0
    for obj in raw_objects:
        path, memo = obj["SourceFile"], obj["Memo"]
        root = avimemo.get_avi_z_meta_root_file(path)
        if memo is None:
            assert root is None, path
            continue
        memos += 1
        assert root.item_count == memo["ItemCount"]
        assert root.char_code == CODE_NAMES[memo["CharCode"]]
        assert (root.text1, root.text2) == (raw(memo["Text1Hex"]), raw(memo["Text2Hex"])), path
        listed = [(i["Primary"], i["Secondary"]) for i in memo["Items"]]
        assert root.entries[:len(listed)] == listed
        assert all(e == (0, 0) for e in root.entries[len(listed):])
        assert len(root.entries) == root.item_count
        for chain in memo["Chains"]:
            items = [memo["Items"][n - 1] for n in chain["Items"]]
            # The export follows a chain on into the items an earlier chain
            # lists; the tool's chain ends there.
            if not all(i["Barcode"] for i in items) or "ContinuesAt" in chain:
                continue
            chains += 1
            fields = [raw(h) for i in items for h in i["FieldsHex"]]
            got = avimemo.get_avi_z_meta_root_file_bc(path, chain["Items"][0])
            assert got.field_count == sum(i["FieldCount"] for i in items), path
            # Where the chain goes on to an item that is not there, the block
            # is the whole buffer.
            assert len(got.block) == (avimemo.MAX_BLOCK if chain_cut(memo, chain) else
                                      sum(len(f) + 1 for f in fields)), path
            assert [avimemo.get_avi_z_meta_string_info(got.block, k + 1)
                    for k in range(len(fields))] == fields, path
    assert memos > 10 and chains > 5


def chain_cut(memo, chain):
    last = memo["Items"][chain["Items"][-1] - 1]
    return last["NextItem"] not in (0, *chain["Items"])


def test_capacities_on_the_sample(source):
    sample = os.path.join(source, "samples", "sample.avi")
    whole = avimemo.get_avi_z_meta_root_file(sample)
    assert whole.entries == [(1, 2), (2, 255)]
    for capacity, entries in [(0, []), (1, [(1, 2)]), (2, whole.entries), (9, whole.entries)]:
        got = avimemo.get_avi_z_meta_root_file_ex(sample, capacity)
        assert got.item_count == 2 and got.entries == entries
    block = b"4901234567894\0LOT-0815\0A-113\0"
    assert avimemo.get_avi_z_meta_root_file_bc(sample, 1) == (3, block, [0, 14, 0])
    assert avimemo.get_avi_z_meta_root_file_bc(sample, 2) == (1, b"A-113\0", [0])
    assert avimemo.get_avi_z_meta_root_file_bc_ex(sample, 1, 100, 1) == (3, block, [0])
    assert avimemo.get_avi_z_meta_root_file_bc_ex(sample, 1, 100, 0) == (3, block, [])
    # A buffer too small: the block fills it, and as long as the buffer
    # tells a chain that did not fit.
    small = avimemo.get_avi_z_meta_root_file_bc(sample, 1, buffer_size=20)
    assert len(small.block) == 20 and small.block.startswith(b"4901234567894\0")
    assert avimemo.get_avi_z_meta_root_file_bc(sample, 1, buffer_size=0) == (0, b"", [])
    assert avimemo.get_avi_z_meta_root_file_bc(sample, 0) == (0, b"", [])
    # Capacities beyond what any file can fill are taken as they are.
    assert avimemo.get_avi_z_meta_root_file_ex(sample, 2**32 - 1) == whole
    assert avimemo.get_avi_z_meta_root_file_bc_ex(sample, 1, 100, 2**32 - 1) == \
        (3, block, [0, 14, 0])
    with pytest.raises(TypeError):
        avimemo.get_avi_z_meta_root_file_ex(sample, -1)
    with pytest.raises(TypeError):
        avimemo.get_avi_z_meta_root_file_ex(sample, 2**32)


def test_files_not_read(tmp_path):
    missing = str(tmp_path / "none.avi")
    text = str(tmp_path / "text.avi")
    with open(text, "wb") as f:
        f.write(b"not a movie")
    for path, status in [(missing, Status.OPEN_FAILED), (text, Status.NOT_AVI),
                         (str(tmp_path), Status.OPEN_FAILED)]:
        with pytest.raises(avimemo.StatusError) as raised:
            avimemo.get_avi_memo_file_info(path)
        assert raised.value.status is status and raised.value.filename == path
        assert avimemo.get_avi_memo_file(path) is None
        assert avimemo.get_avi_z_meta_root_file(path) is None
        assert avimemo.get_avi_z_meta_root_file_bc(path, 1).field_count == 0


@pytest.mark.parametrize("block, index, string", [
    (b"a\0bc\0", 1, b"a"),
    (b"a\0bc\0", 0, b"a"),      # 0 counts as 1
    (b"a\0bc\0", 2, b"bc"),
    (b"a\0bc\0", 3, None),
    (b"a\0bc", 2, b"bc"),       # the last one ends at the block's end
    (b"\0\0x\0", 3, b"x"),
    (b"", 1, None),
    (b"z" * 65535, 1, b"z" * 65535),
])
def test_string_info(block, index, string):
    assert avimemo.get_avi_z_meta_string_info(block, index) == string


def test_string_info_refuses_what_the_export_cannot_take():
    with pytest.raises(ValueError):
        avimemo.get_avi_z_meta_string_info(b"z" * 65536, 1)
    with pytest.raises(TypeError):
        avimemo.get_avi_z_meta_string_info(b"a\0", 65536)


@pytest.mark.parametrize("data, code, text", [
    (b"Harbour\0\0", CharCode.ASCII, "Harbour"),
    (b"caf\xe9", CharCode.ISO_8859_1, "café"),
    (b"\x00H\x00i", CharCode.UNICODE, "Hi"),                 # big-endian without a mark
    (b"\xff\xfeH\x00i\x00", CharCode.UNICODE, "Hi"),         # little-endian by its mark
    (b"\xfe\xff\xd8\x3d\xde\x00", CharCode.UNICODE, "\U0001F600"),
    (b"\x93\x8c\x8b\x9e", CharCode.SJIS, "東京"),
    (b"\x1b$BEl5~\x1b(B", CharCode.JIS, "東京"),
    (b"hi\x80", CharCode.OTHER, "hi\ufffd"),                 # any other code: ASCII
    (b"hi", 99, "hi"),
])
def test_decode_text(data, code, text):
    assert avimemo.decode_text(data, code) == text
