#include "reading/export_lanes.h"

#include "api/movie_readers.h"
#include "core/byte_order.h"
#include "core/cursor.h"
#include "reading/buffer_file.h"

namespace avimemo {
namespace {

const ChunkReaders& Readers() {
  static const ChunkReaders& readers = *MovieWalk().readers;
  return readers;
}

const SubChunkReader* FindSubChunkReader(const uint8_t (&tag)[5]) {
  const ChunkReaders& readers = Readers();
  for (uint32_t i = 0; i < readers.subChunkCount; ++i)
    if (TagIs(tag, readers.subChunks[i].tag)) return &readers.subChunks[i];
  return nullptr;
}

// The target a lane hands the reader of a sub-chunk of that kind, and
// whether the lane has a request of that kind (the walker counts the
// request as handed whatever the reader finds).
struct Handing {
  void* target = nullptr;
  void* itemTarget = nullptr;
  uint32_t handed = 0;
  bool ownRead = false;  // the lane's read differs from passing over
};

}  // namespace

int ExportLanes::Add(const LaneRequests& requests) {
  Lane& lane = lanes_[count_];
  lane = Lane();
  lane.want = requests;
  // As the walker classifies a request list of one request of each kind
  // asked for (and one that nothing serves).
  const LaneRequests& w = requests;
  lane.iditRequests = w.idit != nullptr ? 1 : 0;
  lane.iartRequests = w.iart != nullptr ? 1 : 0;
  lane.listKindsPending = lane.iditRequests + lane.iartRequests;
  lane.privatePending = (w.ucmt != nullptr ? 1 : 0) + (w.mnrt != nullptr ? 1 : 0) +
                        (w.root != nullptr ? 1 : 0) + (w.item != nullptr ? 1 : 0);
  lane.pending = lane.listKindsPending + lane.privatePending + (w.untilTheEnd ? 1 : 0);
  return count_++;
}

void ExportLanes::Begin(uint32_t riffSize) {
  riff_ = riffSize - 4;
  next_ = 12;
  oddChunk_ = false;
  // A body of the form type alone holds nothing to walk.
  if (riff_ == 0)
    for (int i = 0; i < count_; ++i) Finish(lanes_[i], ST_OK);
}

void ExportLanes::EndAll(Status status, bool ranOut, bool endedBetween) {
  for (int i = 0; i < count_; ++i) {
    Finish(lanes_[i], status);
    lanes_[i].end.ranOut = ranOut;
    lanes_[i].end.endedBetween = endedBetween;
  }
}

bool ExportLanes::Walking() const {
  for (int i = 0; i < count_; ++i)
    if (lanes_[i].Walking()) return true;
  return false;
}

void ExportLanes::Finish(Lane& lane, Status status) {
  if (!lane.Walking()) return;
  lane.end.state = LaneEnd::State::kEnded;
  lane.end.status = status;
}

void ExportLanes::RanOut(Lane& lane, bool between) {
  if (!lane.Walking()) return;
  Finish(lane, ST_READ_FAILED);
  lane.end.ranOut = true;
  lane.end.endedBetween = between;
}

// The walker's read of the next top-level tag, for every walking lane:
// after a chunk of odd size a 0x00 byte is its pad byte; fewer than four
// bytes of the body left there end it.  Returns false when the lanes' walks
// end here; else *at is where the tag begins.
bool ExportLanes::NextTagAt(uint64_t* at) {
  const uint64_t length = bytes_.Length();
  uint64_t p = next_;
  // A read of n bytes at q: whether the file holds them.
  auto holds = [length](uint64_t q, uint64_t n) { return q <= length && n <= length - q; };
  auto failAll = [&](uint64_t q) {
    for (int i = 0; i < count_; ++i) RanOut(lanes_[i], q >= length);
  };
  if (oddChunk_) {
    if (riff_ < 4) {
      // Passed over unread: a strict walk may not pass the end of the file.
      for (int i = 0; i < count_; ++i) {
        Lane& lane = lanes_[i];
        if (lane.Walking() && lane.want.strict && !holds(p, riff_)) RanOut(lane, p >= length);
        Finish(lane, ST_OK);
      }
      return false;
    }
    if (!holds(p, 4)) {
      failAll(p);
      return false;
    }
    uint8_t first = 0xFF;
    bytes_.ReadAt(p, &first, 1);
    if (first == 0) {
      ++p;
      --riff_;
      if (riff_ == 0) {
        for (int i = 0; i < count_; ++i) Finish(lanes_[i], ST_OK);
        return false;
      }
      // The tag's last byte follows the four read.
      if (!holds(p, 4)) {
        failAll(p + 3);
        return false;
      }
    }
  } else if (!holds(p, 4)) {
    failAll(p);
    return false;
  }
  *at = p;
  return true;
}

void ExportLanes::OnChunk(uint64_t at, const uint8_t (&tag)[4], uint32_t size) {
  if (!Walking()) return;
  uint64_t tagAt = 0;
  if (!NextTagAt(&tagAt)) return;
  if (tagAt != at) {
    for (int i = 0; i < count_; ++i)
      if (lanes_[i].Walking()) Leave(lanes_[i]);
    return;
  }
  riff_ -= 8;  // the tag and the size, which the reading's walk has read
  const uint64_t payload = at + 8;
  if (TagIs(tag, "LIST"))
    WalkList(payload, size);
  else if (TagIs(tag, "JUNK"))
    WalkJunk(payload, size);
  else
    SkipChunk(payload, size);
  riff_ -= size;
  next_ = payload + size;
  oddChunk_ = (size & 1u) != 0;
  for (int i = 0; i < count_; ++i) {
    Lane& lane = lanes_[i];
    if (lane.Walking() && (lane.pending == 0 || riff_ == 0)) Finish(lane, ST_OK);
  }
}

void ExportLanes::OnWalkEnd(uint64_t at) {
  if (!Walking()) return;
  uint64_t tagAt = 0;
  if (!NextTagAt(&tagAt)) return;
  const uint64_t length = bytes_.Length();
  // The lanes would read a tag there and then a size, which only the
  // chunk's header holds; a walk that would go on past where the reading's
  // ended is left to its own walk.
  const bool sizeMissing = tagAt + 4 > length || length - (tagAt + 4) < 4;
  for (int i = 0; i < count_; ++i) {
    Lane& lane = lanes_[i];
    if (!lane.Walking()) continue;
    if (tagAt == at && sizeMissing)
      RanOut(lane, tagAt + 4 >= length);
    else
      Leave(lane);
  }
}

// A chunk the walking lanes pass over by its size: a strict walk may not
// pass the end of the file.
void ExportLanes::SkipChunk(uint64_t payload, uint32_t size) {
  const uint64_t length = bytes_.Length();
  const bool beyond = payload > length || size > length - payload;
  for (int i = 0; i < count_; ++i) {
    Lane& lane = lanes_[i];
    if (lane.Walking() && lane.want.strict && beyond) RanOut(lane, payload >= length);
  }
}

// A "LIST": passed over by the lanes with no header-list request pending;
// a lane with one reads the list type and hands the list to its reader, on
// a file of its own standing where the others do.
void ExportLanes::WalkList(uint64_t payload, uint32_t size) {
  const uint64_t end = payload + size;
  const uint32_t riffAfter = riff_ - size;
  const uint64_t length = bytes_.Length();
  const bool beyond = payload > length || size > length - payload;
  const ChunkReaders& readers = Readers();
  for (int i = 0; i < count_; ++i) {
    Lane& lane = lanes_[i];
    if (!lane.Walking()) continue;
    if (lane.listKindsPending == 0) {
      if (lane.want.strict && beyond) RanOut(lane, payload >= length);
      continue;
    }
    BufferFile file(bytes_);
    file.SetStrict(lane.want.strict);
    file.OpenAt(payload);
    Cursor cursor(file);
    cursor.SetRiff(riff_);
    uint8_t type[5];
    Status st = cursor.Read4(type);
    bool hdrl = false, info = false;
    if (st == ST_OK) {
      Cursor::Chunk list(cursor, size - 4);
      hdrl = TagIs(type, "hdrl") && lane.iditRequests > 0;
      info = !hdrl && TagIs(type, "INFO") && lane.iartRequests > 0;
      if (hdrl) st = readers.headerList(cursor, lane.want.idit, &lane.pending);
      if (info) st = readers.infoList(cursor, lane.want.iart, &lane.pending);
      if (st == ST_OK) st = cursor.Skip(list.Left());
    }
    if (st != ST_OK) {
      Finish(lane, st);
      lane.end.ranOut = file.RanOut();
      lane.end.endedBetween = file.EndedBetween();
      continue;
    }
    if (hdrl) --lane.iditRequests, --lane.listKindsPending;
    if (info) --lane.iartRequests, --lane.listKindsPending;
    if (file.GetPosition() != end || cursor.Riff() != riffAfter) Leave(lane);
  }
}

// A "JUNK": the lanes with a private request pending walk its sub-chunks
// together, each sub-chunk passed over once for all; one that a lane hands
// to a reader with a target of its own is read for that lane from the same
// place.  The others pass over the chunk by its size.
void ExportLanes::WalkJunk(uint64_t payload, uint32_t size) {
  const uint64_t length = bytes_.Length();
  const uint64_t end = payload + size;
  const uint32_t riffAfter = riff_ - size;
  bool inside[kMaxLanes] = {};
  bool entered[kMaxLanes] = {};
  bool any = false;
  for (int i = 0; i < count_; ++i) {
    Lane& lane = lanes_[i];
    if (!lane.Walking()) continue;
    if (lane.privatePending > 0) {
      inside[i] = entered[i] = any = true;
    } else if (lane.want.strict && (payload > length || size > length - payload)) {
      RanOut(lane, payload >= length);
    }
  }
  if (!any) return;

  // Where each lane that entered stood when it left the private area, to be
  // held against where the chunk ends.
  uint64_t leftAt[kMaxLanes] = {};
  uint32_t riffLeft[kMaxLanes] = {};
  BufferFile shared(bytes_);
  shared.OpenAt(payload);
  Cursor c(shared);
  c.SetRiff(riff_);
  {
    Cursor::Chunk area(c, size);
    auto stillInside = [&] {
      for (int i = 0; i < count_; ++i)
        if (inside[i] && lanes_[i].Walking()) return true;
      return false;
    };
    // A lane leaves: it passes over what is left of the area, which a strict
    // walk may not take past the end of the file.
    auto leave = [&](int i) {
      inside[i] = false;
      const uint64_t here = shared.GetPosition();
      Lane& lane = lanes_[i];
      if (lane.want.strict && (here > length || area.Left() > length - here)) {
        RanOut(lane, here >= length);
        return;
      }
      leftAt[i] = here + area.Left();
      riffLeft[i] = c.Riff() - area.Left();
    };
    // A step that fails for the lanes inside ends their walks; those that
    // left the area before go on.
    auto failInside = [&](Status st, bool between) {
      for (int i = 0; i < count_; ++i) {
        if (!inside[i]) continue;
        Finish(lanes_[i], st);
        lanes_[i].end.ranOut = st == ST_READ_FAILED;
        lanes_[i].end.endedBetween = between;
        inside[i] = false;
      }
    };
    while (area.Left() != 0 && stillInside()) {
      uint8_t tag[5];
      const uint64_t tagAt = shared.GetPosition();
      Status st = c.Read4(tag);
      if (st != ST_OK) {
        failInside(st, tagAt >= length);
        break;
      }
      const SubChunkReader* reader = FindSubChunkReader(tag);
      if (reader == nullptr) {
        // An unknown sub-tag closes the private area for every lane.
        for (int i = 0; i < count_; ++i) {
          if (!inside[i] || !lanes_[i].Walking()) continue;
          lanes_[i].privatePending = 0;
          leave(i);
        }
        break;
      }
      // What each lane inside hands the reader.
      Handing hand[kMaxLanes];
      ReaderContext contexts[kMaxLanes];
      for (int i = 0; i < count_; ++i) {
        if (!inside[i] || !lanes_[i].Walking()) continue;
        const LaneRequests& w = lanes_[i].want;
        Handing& h = hand[i];
        switch (reader->serves) {
          case PrivateRequest::kNone: break;
          case PrivateRequest::kUserComment:
            h.target = const_cast<UserCommentTarget*>(w.ucmt);
            h.handed = w.ucmt != nullptr ? 1 : 0;
            break;
          case PrivateRequest::kMakerNote:
            h.target = w.mnrt;
            h.handed = w.mnrt != nullptr ? 1 : 0;
            break;
          case PrivateRequest::kMemo:
            h.target = const_cast<MemoRootTarget*>(w.root);
            h.itemTarget = w.item;
            h.handed = (w.root != nullptr ? 1 : 0) + (w.item != nullptr ? 1 : 0);
            break;
        }
        // A lane that keeps the position reads every "sgps" it meets.
        h.ownRead = h.target != nullptr || h.itemTarget != nullptr ||
                    (reader->serves == PrivateRequest::kNone && w.gps != nullptr);
        contexts[i].gps = w.gps;
        contexts[i].memo = w.memo;
      }

      // Read once for every lane that passes the sub-chunk over.
      const uint64_t sizeAt = shared.GetPosition();
      const uint32_t riffHere = c.Riff(), areaHere = area.Left();
      uint32_t noPending = 0;
      SubChunkCall pass{c, nullptr, nullptr, &noPending, nullptr};
      st = reader->read(pass);
      if (st != ST_OK) {
        // The lanes' own reads start alike (the size field, the payload's
        // check) and fail alike.
        failInside(st, shared.EndedBetween());
        break;
      }
      const uint64_t passedTo = shared.GetPosition();
      uint32_t pendingBefore[kMaxLanes] = {};
      for (int i = 0; i < count_; ++i) {
        if (!inside[i] || !lanes_[i].Walking()) continue;
        Lane& lane = lanes_[i];
        if (!hand[i].ownRead) {
          // A strict walk's pass over the payload may not leave the file.
          if (lane.want.strict && passedTo > length) {
            RanOut(lane, sizeAt + 4 >= length);
            inside[i] = false;
          }
          continue;
        }
        pendingBefore[i] = lane.pending;
        BufferFile own(bytes_);
        own.SetStrict(lane.want.strict);
        own.OpenAt(sizeAt);
        Cursor oc(own);
        oc.SetRiff(riffHere);
        Cursor::Chunk ownArea(oc, areaHere);
        SubChunkCall call{oc, hand[i].target, hand[i].itemTarget, &lane.pending, &contexts[i]};
        const Status ost = reader->read(call);
        if (hand[i].target != nullptr || hand[i].itemTarget != nullptr) ++lane.end.ownReads;
        if (ost != ST_OK) {
          Finish(lane, ost);
          lane.end.ranOut = own.RanOut();
          lane.end.endedBetween = own.EndedBetween();
          inside[i] = false;
          continue;
        }
        if (own.GetPosition() != passedTo || oc.Riff() != c.Riff() ||
            ownArea.Left() != area.Left()) {
          Leave(lane);
          inside[i] = false;
          continue;
        }
        if (lane.pending < pendingBefore[i]) lane.end.servedAt = sizeAt;
        lane.privatePending -= hand[i].handed;
      }
      for (int i = 0; i < count_; ++i)
        if (inside[i] && lanes_[i].Walking() && lanes_[i].privatePending == 0) leave(i);
    }
    // Those still inside when the area is used up end where it does.
    for (int i = 0; i < count_; ++i) {
      if (!inside[i] || !lanes_[i].Walking()) continue;
      leftAt[i] = shared.GetPosition();
      riffLeft[i] = c.Riff();
    }
  }
  // Every lane that entered and walks on must stand where the chunk ends,
  // as those that passed over it do.
  for (int i = 0; i < count_; ++i) {
    if (entered[i] && lanes_[i].Walking() && (leftAt[i] != end || riffLeft[i] != riffAfter))
      Leave(lanes_[i]);
  }
}

}  // namespace avimemo
