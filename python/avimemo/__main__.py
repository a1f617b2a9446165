"""python -m avimemo [OPTIONS] PATH...: the avimemo tool itself, run in
this process from the library linked into the package, so that it prints
what the tool prints (the readable report, --json, --csv, ...; see
`python -m avimemo --help`) and exits with its status."""
import signal
import sys
from typing import Optional, Sequence

from . import _native


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = sys.argv[1:] if argv is None else list(argv)
    sys.stdout.flush()
    sys.stderr.flush()
    return _native.run_tool(args)


if __name__ == "__main__":
    # As the tool stands alone: Ctrl-C ends it, and so does a reader that
    # goes away (a closed pipe).
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
