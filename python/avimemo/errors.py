"""The exceptions of the avimemo package."""
from typing import Union

__all__ = ["NotAnAviError", "StatusError"]


class NotAnAviError(ValueError):
    """The path was opened, and what it holds is no AVI movie: no RIFF header
    of form type "AVI " ("not an AVI movie"), a file shorter than that
    header ("not an AVI movie (too short)"), or no regular file at all ("is
    a pipe, not a file", "is a device, not a file", ...), which the library
    never opens.

    reason: the words of the tool's "Error" for the same path.
    filename: the path as it was given (str or bytes).
    """

    def __init__(self, reason: str, filename: Union[str, bytes]) -> None:
        super().__init__(reason, filename)
        self.reason = reason
        self.filename = filename

    def __str__(self) -> str:
        return "%s: %r" % (self.reason, self.filename)


class StatusError(Exception):
    """An export returned a failing status (GetAVIMemoFileInfo is the one
    that returns one).

    status: the avimemo.Status it returned.
    filename: the path as it was given.
    """

    def __init__(self, status: int, filename: Union[str, bytes]) -> None:
        super().__init__(status, filename)
        self.status = status
        self.filename = filename

    def __str__(self) -> str:
        name = getattr(self.status, "name", str(self.status))
        return "status %d (%s): %r" % (int(self.status), name, self.filename)
