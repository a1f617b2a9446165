// What standard output leads to, for how often the tool hands its text on.
#pragma once

namespace avimemo_cli {

enum class OutputTarget { Terminal, Pipe, Other };

OutputTarget StandardOutputTarget();

// Whether a pipe on standard output holds nothing its reader has not taken:
// the reader waits for more.  True where that cannot be told.
bool PipeDrained();

}  // namespace avimemo_cli
