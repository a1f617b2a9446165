// The process's file handles: running out of them is the batch's trouble,
// not the movie's.
#pragma once

namespace avimemo_cli {

// The handles that can still be opened, up to enough (the count is only made
// when the limit is near).
unsigned FileHandlesLeft(unsigned enough);

// Whether opening a file now fails for want of a handle.
bool OutOfFileHandles();

}  // namespace avimemo_cli
