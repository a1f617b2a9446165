// What standard output leads to, for how often the tool hands its text on.
#pragma once

namespace avimemo_cli {

enum class OutputTarget { Terminal, Pipe, Other };

OutputTarget StandardOutputTarget();

}  // namespace avimemo_cli
