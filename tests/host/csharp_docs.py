#!/usr/bin/env python3
"""The C# declarations of docs/windows.md, as a host would use them: the
```csharp block under "From C#" is cut out of the page, compiled with Mono's
mcs (-unsafe, as the page says) together with DocsCheck.cs, and run against
libavimemo.so on the sample, the movies of other writers under
tests/fixtures/ and a path that does not exist.  Every field it reads must
be what the tool's JSON (--raw) says the movie holds, and each W twin must
write what its narrow function writes.

    csharp_docs.py --source DIR --library libavimemo.so --tool avimemo
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

CODES = {"other": 0, "ASCII": 1, "JIS": 2, "UNICODE": 3, "S-JIS": 4, "8859-1": 5}


def csharp_block(page):
    text = open(page, encoding="utf-8").read()
    section = re.split(r"^#+ From C#$", text, maxsplit=1, flags=re.M)
    if len(section) != 2:
        sys.exit("csharp_docs: %s has no section 'From C#'" % page)
    found = re.search(r"```csharp\n(.*?)```", section[1], re.S)
    if not found:
        sys.exit("csharp_docs: no ```csharp block in the section 'From C#'")
    return found.group(1)


def unhex(spaced):
    return bytes.fromhex(spaced.replace(" ", "")) if spaced else b""


class Checker:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def eq(self, what, actual, expected):
        if actual == expected:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL %s: C# read %r, the tool says %r" % (what, actual, expected))

    def movie(self, cs, tool):
        name = os.path.basename(cs["Path"])
        eq = lambda what, a, e: self.eq("%s: %s" % (name, what), a, e)  # noqa: E731
        eq("each W twin writes what its narrow function writes", cs["WideSame"], True)
        eq("the Ex forms write what the plain ones write", cs.get("ExDiffers", False), False)
        if "Error" in tool and tool["Error"] == "no such file":
            eq("GetAVIMemoFileInfo status", cs["InfoStatus"], 1)
            eq("GetAVIMemoFile leaves the code", cs["CommentCode"], -1)
            return
        # A damaged movie that the tool reads with a warning may be refused
        # by the export (a RIFF size of 0xFFFFFFFF runs its walk to the end
        # of the file, where a read fails): its fields are then none of the
        # tool's.
        refused = "Warning" in tool and cs["InfoStatus"] == 2
        eq("GetAVIMemoFileInfo status", cs["InfoStatus"], 2 if refused else 0)
        d = tool["DateFields"]
        expected = ([d[k] for k in ("Year", "Month", "Day", "Hour", "Minute", "Second")]
                    if d else [12208, 240, 240, 240, 240, 240])
        if not refused:
            eq("date fields", cs["Date"], expected)
        for side in ("Latitude", "Longitude"):
            ref = tool["GPS%sRef" % side]
            eq(side + " reference", cs[side + "Ref"], ord(ref) if ref else 0)
            rational = tool["GPS%sRational" % side]
            eq(side + " numbers", cs[side], [n for pair in rational for n in pair]
               if rational else [0] * 6)
        artist = unhex(tool.get("ArtistHex")).split(b"\0")[0][:14]
        eq("artist", cs["Artist"], (artist + bytes(14 - len(artist))).hex())
        eq("GetAVIMemoFile result", cs["CommentResult"], 0)
        if tool["UserCommentCharCode"] is None:
            eq("no comment: the code stays -1", cs["CommentCode"], -1)
        else:
            eq("comment code", cs["CommentCode"], CODES[tool["UserCommentCharCode"]])
            comment = unhex(tool["UserCommentHex"])[:256]
            eq("comment bytes", cs["Comment"], (comment + bytes(256 - len(comment))).hex())
        memo = tool["Memo"]
        eq("GetAVIZMetaRootFile result", cs["RootResult"], 0)
        if memo is None:
            eq("no memo: no item count", cs["ItemCount"], 0)
            return
        eq("memo item count", cs["ItemCount"], memo["ItemCount"])
        eq("memo code", cs["MemoCode"], CODES[memo["CharCode"]])
        eq("memo text 1", cs["Text1"], unhex(memo["Text1Hex"])[:2048].hex())
        eq("memo text 2", cs["Text2"], unhex(memo["Text2Hex"])[:2048].hex())
        eq("memo item table", cs["Entries"],
           [[i["Primary"], i["Secondary"]] for i in memo["Items"]])
        items = {i["Item"]: i for i in memo["Items"]}
        for chain in memo["Chains"]:
            if not all(items[n]["Found"] and items[n]["Barcode"] for n in chain["Items"]):
                continue
            got = cs["Chains"].get(str(chain["Items"][0]))
            if got is None:
                continue  # the driver asks for the first 32 items only
            fields = [unhex(h).hex() for n in chain["Items"] for h in items[n]["FieldsHex"]]
            eq("chain from item %d" % chain["Items"][0], got["Strings"], fields)
            eq("chain from item %d: field count" % chain["Items"][0], got["FieldCount"],
               sum(items[n]["FieldCount"] for n in chain["Items"]))


def main():
    parser = argparse.ArgumentParser()
    for name in ("--source", "--library", "--tool"):
        parser.add_argument(name, required=True)
    a = parser.parse_args()
    source = os.path.abspath(a.source)
    movies = [os.path.join(source, "samples", "sample.avi")]
    movies += sorted(glob.glob(os.path.join(source, "tests", "fixtures", "**", "*.avi"),
                               recursive=True))
    movies.append(os.path.join(source, "no-such-directory", "no-such-movie.avi"))

    with tempfile.TemporaryDirectory() as work:
        declarations = os.path.join(work, "AviMemo.cs")
        with open(declarations, "w", encoding="utf-8") as f:
            f.write(csharp_block(os.path.join(source, "docs", "windows.md")))
        exe = os.path.join(work, "check.exe")
        subprocess.run(["mcs", "-unsafe", "-warnaserror", "-out:" + exe, declarations,
                        os.path.join(source, "tests", "host", "DocsCheck.cs")], check=True)
        # Mono's own way of naming the library that "avimemo.dll" stands for.
        with open(exe + ".config", "w") as f:
            f.write('<configuration><dllmap dll="avimemo.dll" target="%s"/></configuration>\n'
                    % os.path.abspath(a.library))
        run = subprocess.run(["mono", exe] + movies, stdout=subprocess.PIPE, check=True,
                             timeout=300)
    cs = json.loads(run.stdout.decode("utf-8"))
    tool = json.loads(subprocess.run([a.tool, "--json", "--raw", "-q", "-j", "1"] + movies,
                                     stdout=subprocess.PIPE, timeout=300).stdout)
    check = Checker()
    check.eq("one result per movie", len(cs), len(movies))
    for c, t in zip(cs, tool):
        check.movie(c, t)
    print("%d movies; every field the C# declarations read agrees with the tool" % len(cs)
          if check.failed == 0 else "%d movies" % len(cs))
    print("%d passed, %d failed" % (check.passed, check.failed))
    return 0 if check.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
