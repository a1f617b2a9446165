// The process's address space, where it is limited (ulimit -v).
#pragma once

namespace avimemo_cli {

// Where the address space is limited, has every thread allocate from one
// shared heap: the C library otherwise gives threads heaps of their own,
// each reserving 64 MiB of address space (glibc), so that a few dozen
// threads would leave no memory for the reading.  Elsewhere does nothing.
void ShareHeapWhenAddressSpaceIsLimited();

}  // namespace avimemo_cli
