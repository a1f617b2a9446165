// What a batch came to: the summary lines and the exit status, with and
// without --strict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_summary.h"

namespace avimemo_cli {
namespace {

// Runs made-up outcomes through BatchSummary and checks its lines and both exit statuses. Result
// marks an outcome as warned only when it was read and has a warning text. Each case counts into a
// new summary, so nothing carries over from the one before.
Outcome Result(bool folder, bool ok, const std::string& warning) {
  Outcome r;
  r.folder = folder;
  r.read = ok;
  r.error = ok ? "" : "not an AVI movie";
  r.warned = ok && !warning.empty();
  return r;
}

TEST(BatchSummary, CountsFilesReadWithWarningsUnreadFilesAndFoldersApart) {
  struct Case {
    std::vector<Outcome> results;
    std::vector<std::string> lines;
    int exit, strictExit;
  };
  const Outcome read = Result(false, true, "");
  const Outcome warned = Result(false, true, "file ends inside a chunk at byte 99 (cut short?)");
  const Outcome unread = Result(false, false, "");
  const Outcome folder = Result(true, false, "");
  // Also unread, yet the cases expect it in the list line only, not among the unread files.
  Outcome list = Result(false, false, "");
  list.list = true;
  // Warnings alone give exit status 0, or 1 when strict; an unread file, folder or list gives 1
  // either way. Lines follow a fixed order, not that of the results: {list, folder, list} reports
  // the folder first.
  const Case cases[] = {
      {{}, {}, 0, 0},
      {{read, read}, {}, 0, 0},
      {{read, warned}, {"avimemo: 1 file read with warnings"}, 0, 1},
      {{warned, warned, warned}, {"avimemo: 3 files read with warnings"}, 0, 1},
      {{unread, read}, {"avimemo: 1 file could not be read"}, 1, 1},
      {{folder, read}, {"avimemo: 1 folder could not be read"}, 1, 1},
      {{unread, unread, warned, folder, folder, read},
       {"avimemo: 2 files could not be read", "avimemo: 1 file read with warnings",
        "avimemo: 2 folders could not be read"},
       1, 1},
      {{list, read}, {"avimemo: 1 list could not be read to its end"}, 1, 1},
      {{list, folder, list}, {"avimemo: 1 folder could not be read",
                              "avimemo: 2 lists could not be read to their end"}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    BatchSummary summary;
    for (const Outcome& r : c.results) summary.Count(r);
    EXPECT_EQ(c.lines, summary.Lines());
    EXPECT_EQ(c.exit, summary.ExitStatus(false));
    EXPECT_EQ(c.strictExit, summary.ExitStatus(true));
  }
}

}  // namespace
}  // namespace avimemo_cli
