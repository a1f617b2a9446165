/*
 * Tallies the outcomes of a batch and turns them into closing messages and an exit status. Count
 * is called per outcome; Lines and ExitStatus only read the counters.
 */
#include "batch/batch_summary.h"

namespace avimemo_cli {

namespace {

std::string Counted(size_t n, const char* one, const char* many, const char* what) {
  return "avimemo: " + std::to_string(n) + " " + (n == 1 ? one : many) + " " + what;
}

}  // namespace

// Raises at most one counter, the first that fits, so a file that could not be read is not counted
// for its warnings too. One read without warnings changes nothing.
void BatchSummary::Count(const Outcome& result) {
  if (result.list)
    ++listsUnread;
  else if (result.folder)
    ++foldersUnread;
  else if (!result.read)
    ++unread;
  else if (result.warned)
    ++withWarnings;
}

// Counters at zero give no line, so the result is empty when there is nothing to report.
std::vector<std::string> BatchSummary::Lines() const {
  std::vector<std::string> lines;
  if (unread > 0) lines.push_back(Counted(unread, "file", "files", "could not be read"));
  if (withWarnings > 0)
    lines.push_back(Counted(withWarnings, "file", "files", "read with warnings"));
  if (foldersUnread > 0)
    lines.push_back(Counted(foldersUnread, "folder", "folders", "could not be read"));
  if (listsUnread > 0)
    lines.push_back(Counted(listsUnread, "list", "lists",
                            listsUnread == 1 ? "could not be read to its end"
                                             : "could not be read to their end"));
  return lines;
}

// Warnings alone change the status only when strict is set.
int BatchSummary::ExitStatus(bool strict) const {
  if (unread > 0 || foldersUnread > 0 || listsUnread > 0 || (strict && withWarnings > 0))
    return kExitSomeUnread;
  return kExitAllRead;
}

}  // namespace avimemo_cli
