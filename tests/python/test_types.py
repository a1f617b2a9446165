"""The package's annotations and stubs hold for a type checker (Debian's
mypy, in strict mode): the package itself, a script that uses it as the
manual does, and the mistakes it must catch."""
import subprocess
import sys

USE = '''
import pathlib
from typing import List, Optional, Union

import avimemo

movie: avimemo.Movie = avimemo.read("samples/sample.avi")
latitude: Optional[float] = movie["GPSLatitude"]
memo = movie["Memo"]
if memo is not None:
    fields: List[str] = memo["Chains"][0]["Fields"]
for m in avimemo.read_many([pathlib.Path("a.avi"), b"b.avi", "c.avi"], jobs=2):
    source: Union[str, bytes] = m["SourceFile"]
info: avimemo.ShootingInfo = avimemo.get_avi_memo_file_info("x.avi")
year: int = info.year
comment = avimemo.get_avi_memo_file("x.avi")
if comment is not None:
    code, text = comment
    decoded: str = avimemo.decode_text(text, code)
chain = avimemo.get_avi_z_meta_root_file_bc("x.avi", 1)
first: Optional[bytes] = avimemo.get_avi_z_meta_string_info(chain.block, 1)
root = avimemo.get_avi_z_meta_root_file_ex("x.avi", 10)
if root is not None:
    entry: avimemo.MemoItemEntry = root.entries[0]
try:
    avimemo.read("x.avi")
except avimemo.NotAnAviError as e:
    reason: str = e.reason
'''

WRONG = {
    "avimemo.read(3)": "incompatible type",
    "n: int = avimemo.read('x.avi')['UserComment']": "Incompatible types in assignment",
    "avimemo.read('x.avi')['NoSuchMember']": "has no key",
    "avimemo.get_avi_memo_file_info('x.avi').yaer": "has no attribute",
}


def mypy(tmp_path, *args):
    return subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
                           "--cache-dir", str(tmp_path / "cache"), *args],
                          cwd=str(tmp_path), capture_output=True, text=True, timeout=600)


def test_the_package_and_a_script_that_uses_it(tmp_path):
    # From a folder of its own: the installed package is what is checked.
    (tmp_path / "use.py").write_text(USE)
    for args in (["-p", "avimemo"], ["use.py"]):
        checked = mypy(tmp_path, *args)
        assert checked.returncode == 0, checked.stdout + checked.stderr


def test_the_mistakes_it_catches(tmp_path):
    lines = ["import avimemo"] + list(WRONG)
    (tmp_path / "wrong.py").write_text("\n".join(lines) + "\n")
    checked = mypy(tmp_path, "wrong.py")
    for number, (line, said) in enumerate(WRONG.items(), 2):
        found = [o for o in checked.stdout.splitlines() if o.startswith("wrong.py:%d:" % number)]
        assert found and said in found[0], (line, checked.stdout)
