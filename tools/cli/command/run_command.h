// One run of avimemo: its command line, its batch, its exit status.
#pragma once

namespace avimemo_cli {

// argv: UTF-8 on Windows, the system's bytes elsewhere.  Returns the exit
// status (batch/batch_summary.h).
int RunCommand(int argc, char** argv);

}  // namespace avimemo_cli
