// The walks of the exports, all in the reading's one walk.
//
// Each export that takes a path walks the movie with the library's walker
// for its own requests; so does the tool's check walk, which asks for every
// kind and goes on to the end of the RIFF body on a file that may not be
// passed.  Those walks are the same walk as far as they stand at the same
// place with the same counters: they read the same tags and sizes and pass
// over the same chunks.  Here each is a lane, with the walker's state for
// its requests, and the lanes move through the movie together: a step that
// every lane takes alike is made once; a chunk that one lane hands to a
// reader with a target of its own (its comment, its list, its memo) is read
// for that lane from where the others stand, and the lane goes on with the
// others when that read ends where their step ends.  A lane that would then
// stand elsewhere (a list shorter than its type, a sub-chunk running past
// its "JUNK") leaves the others: its result is had from its own walk over
// the same bytes (export_walks.h), which only a damaged movie needs.
//
// The lanes follow the reading's top-level walk: each chunk the reading
// meets is handed here, and a lane that expects its next tag elsewhere
// leaves as well.
#pragma once

#include <cstdint>

#include "chunks/gps.h"
#include "chunks/user_comment.h"
#include "core/status.h"
#include "memo/item_listing.h"
#include "memo/memo_chunk.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "reading/movie_bytes.h"

namespace avimemo {

// What a lane asks for: the walker's request kinds, each with the target
// its reader writes to.
struct LaneRequests {
  uint8_t* idit = nullptr;  // REQ_IDIT: 256 bytes
  uint8_t* iart = nullptr;  // REQ_IART: 256 bytes
  const UserCommentTarget* ucmt = nullptr;
  uint8_t* mnrt = nullptr;  // REQ_MNRT: 256 bytes
  const MemoRootTarget* root = nullptr;
  MemoItemTarget* item = nullptr;
  MemoContext memo;               // the item target's: a listing, for one
  GpsRecord* gps = nullptr;       // the walk's position, when kept
  bool untilTheEnd = false;       // one more request that nothing serves
  // A skip may not pass the end of the file, as on the tool's strict file:
  // one that would fails the walk (ST_READ_FAILED).
  bool strict = false;
};

// How a lane's walk ended.
struct LaneEnd {
  enum class State { kWalking, kEnded, kLeft } state = State::kWalking;
  Status status = ST_OK;
  // Its walk wanted bytes beyond the end of the file (a strict walk also
  // for a skip); between: the file ends where that step began.
  bool ranOut = false;
  bool endedBetween = false;
  // Where the private sub-chunk whose reader last served one of the lane's
  // requests stood (its size field).
  uint64_t servedAt = 0;
  // The walk's counts when it ended: requests not served, and private
  // requests not yet handed to a reader.
  uint32_t pending = 0, privatePending = 0;
  // Private sub-chunks handed to a reader with a target of the lane's.
  uint32_t ownReads = 0;
};

class ExportLanes {
 public:
  static constexpr int kMaxLanes = 5;

  explicit ExportLanes(MovieBytes& bytes) : bytes_(bytes) {}

  // Adds a lane before Begin; returns its number.
  int Add(const LaneRequests& requests);

  // The RIFF header was read and is "RIFF" ... "AVI ": the lanes stand after
  // the form type with riffSize - 4 bytes of the body left.
  void Begin(uint32_t riffSize);
  // The header could not be read or is no AVI header: every lane's walk ends
  // with status.
  void EndAll(Status status, bool ranOut, bool endedBetween);

  // The reading's walk met a top-level chunk at at with this tag and size.
  void OnChunk(uint64_t at, const uint8_t (&tag)[4], uint32_t size);
  // The reading's walk met no more chunks; at: where it would read the next.
  void OnWalkEnd(uint64_t at);

  // Lanes still walking with the others.
  bool Walking() const;
  LaneEnd End(int lane) const {
    LaneEnd end = lanes_[lane].end;
    end.pending = lanes_[lane].pending;
    end.privatePending = lanes_[lane].privatePending;
    return end;
  }

 private:
  struct Lane {
    LaneRequests want;
    LaneEnd end;
    uint32_t pending = 0;
    uint32_t iditRequests = 0, iartRequests = 0, listKindsPending = 0;
    uint32_t privatePending = 0;
    uint64_t at = 0;  // where it goes on: within a "JUNK" chunk, where it left it
    bool Walking() const { return end.state == LaneEnd::State::kWalking; }
  };

  void Finish(Lane& lane, Status status);
  void Leave(Lane& lane) { lane.end.state = LaneEnd::State::kLeft; }
  void RanOut(Lane& lane, bool between);
  bool NextTagAt(uint64_t* at);
  void WalkList(uint64_t payload, uint32_t size);
  void WalkJunk(uint64_t payload, uint32_t size);
  void SkipChunk(uint64_t payload, uint32_t size);

  MovieBytes& bytes_;
  Lane lanes_[kMaxLanes];
  int count_ = 0;
  // Where the walking lanes stand: after the last chunk they walked, its
  // size's parity, and what is left of the RIFF body.
  uint64_t next_ = 12;
  bool oddChunk_ = false;
  uint32_t riff_ = 0;
};

}  // namespace avimemo
