// What a batch came to: the summary lines on standard error and the exit
// status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batch/worker_pool.h"

namespace avimemo_cli {

constexpr int kExitAllRead = 0;
constexpr int kExitSomeUnread = 1;  // also: the output could not be written
constexpr int kExitUsage = 2;       // also: the batch could not start

struct BatchSummary {
  size_t unread = 0;         // files that could not be read
  size_t withWarnings = 0;   // files read, with a warning
  size_t foldersUnread = 0;  // folders that could not be read, or not to their end
  size_t listsUnread = 0;    // lists (-@) that could not be read to their end

  void Count(const Outcome& outcome);

  // "avimemo: 2 files could not be read", "... read with warnings",
  // "avimemo: 1 folder could not be read", "avimemo: 1 list could not be
  // read to its end", for the counts that are not 0.
  std::vector<std::string> Lines() const;

  // 0 when every file was read, with warnings or not; 1 when a file, a
  // folder or a list could not be read, or with strict a file was read with
  // a warning.
  int ExitStatus(bool strict) const;
};

}  // namespace avimemo_cli
