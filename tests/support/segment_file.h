// One memo segment at the start of a file of its own, followed by bytes that
// are not part of it: a segment reader that strays into them shows in the
// position it leaves and in the counters.  The memo payload is the segment
// alone; the RIFF body counter holds the segment and riffSlack bytes more.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/cursor.h"
#include "fault_file.h"
#include "riffkit.h"
#include "temp_file.h"

namespace avimemo_test {

struct SegmentFile {
  explicit SegmentFile(const riffkit::Bytes& segment,
                       std::string_view trailer = "NEXTNEXTNEXTNEXT", uint32_t riffSlack = 16)
      : tmp(riffkit::Cat({segment, riffkit::Raw(trailer)})),
        size(static_cast<uint32_t>(segment.size())),
        memoRemaining(size),
        riffRemaining(size + riffSlack) {
    EXPECT_NE(0, file.Open(tmp.c_str()));
  }
  // Runs read(cursor) with the cursor's RIFF counter at riffRemaining and
  // its memo payload counter at memoRemaining; both read back afterwards.
  template <typename Read>
  avimemo::Status Run(Read read) {
    avimemo::Cursor cursor(file);
    cursor.SetRiff(riffRemaining);
    avimemo::Status st;
    {
      avimemo::Cursor::Chunk memo(cursor, memoRemaining);
      st = read(cursor);
      memoRemaining = memo.Left();
    }
    riffRemaining = cursor.Riff();
    return st;
  }

  TempFile tmp;
  FaultFile file;
  uint32_t size;
  uint32_t memoRemaining;
  uint32_t riffRemaining;
  uint32_t pending = 1;
};

}  // namespace avimemo_test
