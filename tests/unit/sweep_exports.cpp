/*
 * Runs the library's exports on a movie inside guarded buffers and collects each broken promise,
 * together with a transcript of results and buffer contents. CheckAllExports does this twice, with
 * the buffers placed against opposite ends of their guarded memory, and compares the two
 * transcripts, so a result that depends on placement is reported. The overload for bytes puts a
 * memory file behind the same path-based run. Separately, the size field functions locate a
 * movie's length and count fields and overwrite one of them, and SweepMovies supplies the movies
 * to work on.
 */
#include "sweep_exports.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "memory_file.h"
#include "avimemo.h"
#include "fixtures.h"

namespace avimemo_test {
namespace {

using riffkit::Bytes;

void Append(std::string& out, const void* p, size_t n) {
  out.append(static_cast<const char*>(p), n);
}
// The raw bytes of the object go in, so T has to be a plain value without padding or pointers;
// otherwise two equal runs could give different transcripts.
template <typename T>
void AppendValue(std::string& out, const T& v) {
  Append(out, &v, sizeof v);
}
void AppendBuffer(std::string& out, const GuardedBuffer& b) { Append(out, b.bytes(), b.size()); }

// Failures are collected instead of thrown, so one broken promise does not hide those after it.
// The list is held by reference and must outlive this object.
class Promises {
 public:
  explicit Promises(std::vector<std::string>& broken) : broken_(broken) {}
  void Expect(bool held, const std::string& what) {
    if (!held) broken_.push_back(what);
  }
  void Slack(const GuardedBuffer& b, const char* what) {
    Expect(b.SlackIntact(), std::string("bytes written next to ") + what);
  }

 private:
  std::vector<std::string>& broken_;
};

// Tells whether an export set an output at all. Outputs that may be left alone are tested with
// this first, since otherwise the fill would be taken for a value.
bool Written(const GuardedBuffer& b) { return !b.Untouched(); }

// Counts the longest run of nonzero bytes, without its terminator: "ab", NUL, "cde", NUL gives 3.
// A run that reaches the end of the block without a NUL counts too.
uint32_t LongestString(const uint8_t* block, uint32_t n) {
  uint32_t longest = 0, run = 0;
  for (uint32_t i = 0; i < n; ++i) {
    run = block[i] == 0 ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

ExportSweeper::ExportSweeper(GuardedBuffer::Placement placement) : placement_(placement) {}

// Buffers are reused by their position in the run: the third request gets the third slot, refilled
// if the size is the same and replaced if not. The slots hold pointers, so growing the pool does
// not move a buffer already handed out. A reference is good until the next run takes the same
// slot.
GuardedBuffer& ExportSweeper::Take(size_t size, size_t alignment) {
  if (next_ == pool_.size()) pool_.emplace_back();
  std::unique_ptr<GuardedBuffer>& slot = pool_[next_++];
  if (slot == nullptr || slot->size() != size) {
    slot = std::make_unique<GuardedBuffer>(size, placement_, alignment);
  } else {
    slot->Reset();
  }
  return *slot;
}

ExportRun ExportSweeper::Run(const char* path) {
  // Hands the slots out from the beginning again, which overwrites the buffers of the run before.
  // What must survive a run is therefore copied into the transcript.
  next_ = 0;
  ExportRun run;
  Promises promise(run.broken);
  std::string& t = run.transcript;
  // Every buffer of the run, checked and recorded once at the end.
  std::vector<const GuardedBuffer*> all;
  auto take = [&](size_t size, size_t alignment) -> GuardedBuffer& {
    GuardedBuffer& b = Take(size, alignment);
    all.push_back(&b);
    return b;
  };

  {  // GetAVIMemoFile
    GuardedBuffer& charCode = take(2, 2);
    GuardedBuffer& text = take(AVIMEMO_COMMENT_CAP, 1);
    // The result is recorded at once, while the contents of both buffers follow in the loop at the
    // end of the run.
    AppendValue(t, GetAVIMemoFile(path, charCode.data<int16_t>(), text.data<char>()));
    const int16_t code = *charCode.data<int16_t>();
    promise.Expect(!Written(charCode) || (code >= AVIMEMO_CC_OTHER && code <= AVIMEMO_CC_8859_1),
                   "GetAVIMemoFile: character code out of range");
  }
  {  // GetAVIMemoFileInfo
    GuardedBuffer& info = take(sizeof(ShootingInfo), alignof(ShootingInfo));
    int32_t st = GetAVIMemoFileInfo(path, info.data<ShootingInfo>());
    AppendValue(t, st);
    const uint8_t* b = info.bytes();
    // On success only the listed offsets must keep their fill; on failure the whole record must.
    if (st == AVIMEMO_ST_OK) {
      bool reserved = true;
      for (int k : {9, 10, 11, 38, 39, 78, 79}) reserved = reserved && b[k] == GuardedBuffer::kFill;
      promise.Expect(reserved, "GetAVIMemoFileInfo: a byte the record leaves alone was written");
    } else {
      promise.Expect(st == AVIMEMO_ST_OPEN_FAILED || st == AVIMEMO_ST_READ_FAILED ||
                         st == AVIMEMO_ST_ALLOC_FAILED || st == AVIMEMO_ST_NOT_AVI,
                     "GetAVIMemoFileInfo: undocumented status " + std::to_string(st));
      promise.Expect(info.Untouched(), "GetAVIMemoFileInfo: record written on failure");
    }
  }
  // GetAVIZMetaRootFileEx with room for two entries, then the plain export
  // with exactly as many entries as the file declares, as a caller that
  // asked first would provide.
  uint32_t declared = 0;
  // For a movie that declares 5 items, the first round offers room for 2 entries and learns the 5,
  // and the second offers exactly 5. If no count was written, declared stays 0 and the plain
  // export gets an entry buffer of no bytes.
  for (bool ex : {true, false}) {
    GuardedBuffer& itemCount = take(2, 2);
    uint16_t* t1Length = take(2, 2).data<uint16_t>();
    uint16_t* t2Length = take(2, 2).data<uint16_t>();
    int16_t* charCode = take(2, 2).data<int16_t>();
    char* text1 = take(AVIMEMO_MEMO_TEXT_CAP, 1).data<char>();
    char* text2 = take(AVIMEMO_MEMO_TEXT_CAP, 1).data<char>();
    MemoItemEntry* entries = take((ex ? 2 : declared) * sizeof(MemoItemEntry), 2).data<MemoItemEntry>();
    uint16_t* count = itemCount.data<uint16_t>();
    int32_t r = ex ? GetAVIZMetaRootFileEx(path, count, charCode, t1Length, text1, t2Length,
                                           text2, entries, 2)
                   : GetAVIZMetaRootFile(path, count, charCode, t1Length, text1, t2Length, text2,
                                         entries);
    promise.Expect(r == 0, "GetAVIZMetaRootFile: result not 0");
    if (ex && Written(itemCount)) declared = *count;
  }
  // The chain from item 1 into a 4 KB block: first with no offsets, which
  // tells the field count, then with exactly that many offsets, as a caller
  // that asked first would provide; then a small block with one offset.
  // The block of the second goes through GetAVIZMetaStringInfo string by
  // string.
  uint32_t fields = 0;
  // With 3 fields the passes offer 4096 bytes and no offsets, 4096 bytes and 3 offsets, then 16
  // bytes and 1 offset. Pass 1 depends on the field count that pass 0 found, so their order
  // matters.
  for (int pass = 0; pass < 3; ++pass) {
    const uint32_t capacity = pass < 2 ? 4096 : 16;
    const uint32_t offsetCount = pass == 0 ? 0 : pass == 1 ? fields : 1;
    GuardedBuffer& first = take(2, 2);
    GuardedBuffer& fieldCount = take(2, 2);
    GuardedBuffer& length = take(4, 4);
    GuardedBuffer& block = take(capacity, 1);
    GuardedBuffer& offsets = take(4 * offsetCount, 4);
    *first.data<uint16_t>() = 1;
    *length.data<uint32_t>() = capacity;
    // The plain export is not told how many offsets there is room for, so it is called only in the
    // pass whose offset buffer was sized from the field count.
    int32_t r = pass == 1 ? GetAVIZMetaRootFileBC(path, first.data<uint16_t>(),
                                                  fieldCount.data<uint16_t>(), block.data<char>(),
                                                  length.data<uint32_t>(), offsets.data<uint32_t>())
                          : GetAVIZMetaRootFileBCEx(path, first.data<uint16_t>(),
                                                    fieldCount.data<uint16_t>(),
                                                    block.data<char>(), length.data<uint32_t>(),
                                                    offsets.data<uint32_t>(), offsetCount);
    AppendValue(t, r);
    promise.Expect(r == 0, "GetAVIZMetaRootFileBC: result not 0");
    promise.Expect(*first.data<uint16_t>() == 1, "GetAVIZMetaRootFileBC: first item written");
    // The length goes in as the capacity and is read back as the number of block bytes to use.
    const uint32_t got = *length.data<uint32_t>();
    promise.Expect(got <= capacity, "GetAVIZMetaRootFileBC: length beyond the capacity");
    if (pass == 0 && Written(fieldCount)) fields = *fieldCount.data<uint16_t>();
    // Only the block of pass 1 is taken apart into strings. An empty one has none, and a length
    // beyond the capacity would lead the string search out of the buffer.
    if (pass != 1 || got == 0 || got > capacity) continue;

    const uint16_t blockLength = static_cast<uint16_t>(got);
    const uint32_t room = LongestString(block.bytes(), blockLength);
    // Asks for one string more than the smaller of the field count and 8: 3 fields give k = 1 to
    // 4, where the fourth tries the case of no string, and 20 fields give k = 1 to 9.
    for (uint16_t k = 1; k <= std::min<uint32_t>(fields, 8) + 1; ++k) {
      // There is no room for a terminator after the longest string, so a NUL added to it would
      // land in the slack and be reported.
      GuardedBuffer& dest = take(room, 1);
      GuardedBuffer& stringLength = take(2, 2);
      r = GetAVIZMetaStringInfo(block.data<char>(), &blockLength, &k, dest.data<char>(),
                                stringLength.data<uint16_t>());
      AppendValue(t, r);
      if (r == AVIMEMO_NO_STRING) {
        promise.Expect(dest.Untouched() && stringLength.Untouched(),
                       "GetAVIZMetaStringInfo: written without a string");
      } else {
        promise.Expect(r == 0, "GetAVIZMetaStringInfo: undocumented result");
      }
    }
  }

  // Untouched buffers are recorded as well, so a write made in one run but not in the other makes
  // the transcripts differ. The index in a message is the order in which the run took its buffers.
  for (size_t i = 0; i < all.size(); ++i) {
    promise.Slack(*all[i], ("host buffer " + std::to_string(i)).c_str());
    AppendBuffer(t, *all[i]);
  }
  return run;
}

std::string CheckAllExports(const char* path) {
  // One sweeper for each placement and thread, kept between calls so that a sweep over many movies
  // reuses its buffers.
  thread_local ExportSweeper atEnd(GuardedBuffer::kAgainstEnd);
  thread_local ExportSweeper atStart(GuardedBuffer::kAgainstStart);
  ExportRun a = atEnd.Run(path);
  ExportRun b = atStart.Run(path);
  std::string report;
  for (const std::string& s : a.broken) report += s + "\n";
  for (const std::string& s : b.broken) report += s + " (buffers against their start)\n";
  if (a.transcript != b.transcript) report += "two runs on the same file gave different results\n";
  return report;
}

namespace {

struct RootVariables {
  uint16_t itemCount, t1Length, t2Length;
  int16_t charCode;
  char text1[AVIMEMO_MEMO_TEXT_CAP], text2[AVIMEMO_MEMO_TEXT_CAP];
  MemoItemEntry entries[AVIMEMO_MAX_ITEM_ENTRIES];
};
// The first item is 1 from the start and is not set again before a call, which relies on the
// exports leaving it as it was. The length is set each time, since a call may change it.
struct ChainVariables {
  uint16_t first = 1, fieldCount;
  uint32_t length;
  char block[4096];
  uint32_t offsets[AVIMEMO_MAX_FIELD_OFFSETS];
};

// This and the calls below return the bare status and look at no output. The larger variables are
// static for each thread, which keeps them off the stack.
int32_t CallComment(const char* path) {
  int16_t code;
  char text[AVIMEMO_COMMENT_CAP];
  return GetAVIMemoFile(path, &code, text);
}
int32_t CallInfo(const char* path) {
  ShootingInfo info;
  return GetAVIMemoFileInfo(path, &info);
}
int32_t CallRoot(const char* path) {
  static thread_local RootVariables v;
  return GetAVIZMetaRootFile(path, &v.itemCount, &v.charCode, &v.t1Length, v.text1, &v.t2Length,
                             v.text2, v.entries);
}
int32_t CallRootEx(const char* path) {
  static thread_local RootVariables v;
  return GetAVIZMetaRootFileEx(path, &v.itemCount, &v.charCode, &v.t1Length, v.text1,
                               &v.t2Length, v.text2, v.entries, 1);
}
int32_t CallChain(const char* path) {
  static thread_local ChainVariables v;
  v.length = sizeof v.block;
  return GetAVIZMetaRootFileBC(path, &v.first, &v.fieldCount, v.block, &v.length, v.offsets);
}
int32_t CallChainEx(const char* path) {
  static thread_local ChainVariables v;
  // Only 8 bytes of the block are declared, and one offset, so this call works with a small
  // capacity although the memory behind it is larger.
  v.length = 8;
  return GetAVIZMetaRootFileBCEx(path, &v.first, &v.fieldCount, v.block, &v.length, v.offsets, 1);
}

}  // namespace

const std::vector<NamedExport>& AllExports() {
  static const std::vector<NamedExport> all = {
      {"GetAVIMemoFile", false, CallComment},
      {"GetAVIMemoFileInfo", true, CallInfo},
      {"GetAVIZMetaRootFile", false, CallRoot},
      {"GetAVIZMetaRootFileEx", false, CallRootEx},
      {"GetAVIZMetaRootFileBC", false, CallChain},
      {"GetAVIZMetaRootFileBCEx", false, CallChainEx},
  };
  return all;
}

// The walk object has to stay in scope during the call, because it is what makes the exports read
// these bytes; the path is then only a name. It is declared after the memory file and so is
// destroyed before it.
std::string CheckAllExports(const riffkit::Bytes& movie) {
  avimemo_fuzz::MemoryFile file(movie.data(), movie.size());
  avimemo_fuzz::ScopedMemoryWalk walk(file);
  return CheckAllExports("in-memory.avi");
}

// ---- Size fields ------------------------------------------------------------

namespace {

uint32_t LE32At(const Bytes& b, size_t at) { return riffkit::ReadLE32(b, at); }
uint16_t BE16At(const Bytes& b, size_t at) { return riffkit::ReadBE16(b, at); }

// Walks the chunk structure and notes where each size or count is stored. It keeps a reference to
// the bytes, so the movie must outlive it.
class FieldFinder {
 public:
  explicit FieldFinder(const Bytes& b) : b_(b) {}
  std::vector<SizeField> fields;

  void Top() {
    if (b_.size() < 12) return;
    // The size is noted but not used: the chunks are followed to the end of the bytes, so a wrong
    // RIFF size hides none of them.
    Add(4, 4, false, "RIFF size");
    Chunks(12, b_.size(), "");
  }

 private:
  const Bytes& b_;

  void Add(size_t at, int width, bool be, std::string what) {
    // A field that the end of the movie cuts off is left out, so each one listed can be
    // overwritten in full.
    if (at + width <= b_.size()) fields.push_back({at, width, be, std::move(what)});
  }

  // Chunks from begin to end; lists are entered, JUNK holds the private area.
  // A 0x00 byte after an odd size is a pad byte.
  void Chunks(size_t at, size_t end, const std::string& in) {
    while (at + 8 <= end) {
      std::string tag(reinterpret_cast<const char*>(b_.data() + at), 4);
      uint32_t size = LE32At(b_, at + 4);
      Add(at + 4, 4, false, in + tag + " size");
      // A chunk that claims more than its list holds is cut to the end of the list, so what is
      // nested in it is not searched beyond that.
      size_t payloadEnd = std::min<size_t>(end, at + 8 + size);
      if (tag == "LIST" && size >= 4) {
        std::string type(reinterpret_cast<const char*>(b_.data() + at + 8), 4);
        Chunks(at + 12, payloadEnd, in + type + "/");
      } else if (tag == "JUNK") {
        Private(at + 8, payloadEnd);
      }
      // The step is at least 8 bytes even for a size of 0, so the loop ends. A chunk at 12 with
      // size 5 ends at 25: a zero there is passed over and the next chunk starts at 26, while
      // another value is taken as the start of a tag.
      at = at + 8 + size;
      if (size % 2 != 0 && at < end && b_[at] == 0) ++at;
    }
  }

  void Private(size_t at, size_t end) {
    while (at + 8 <= end) {
      std::string tag(reinterpret_cast<const char*>(b_.data() + at), 4);
      uint32_t size = LE32At(b_, at + 4);
      Add(at + 4, 4, false, "JUNK/" + tag + " size");
      if (tag == "sgps") Add(at + 8, 2, true, "GPS entry count");
      if (tag == "cmem") Memo(at + 8, std::min<size_t>(end, at + 8 + size));
      // Only these two tags are followed by a pad byte after an odd size, and here its value is
      // not looked at, unlike in Chunks.
      bool padded = tag == "sgps" || tag == "egps";
      at = at + 8 + size + (padded && (size & 1) ? 1 : 0);
    }
  }

  void Memo(size_t at, size_t end) {
    for (int segment = 0; at + 20 <= end; ++segment) {
      const std::string name = segment == 0 ? "root" : "item " + std::to_string(segment);
      uint16_t length = BE16At(b_, at + 2);
      uint16_t headerLength = BE16At(b_, at + 18);
      Add(at + 2, 2, true, name + " segment length");
      Add(at + 18, 2, true, name + " header length");
      // Ten bytes of the header length are already covered by the fixed 20, so a length of 18 puts
      // the body at at + 28. A smaller value than 10 is treated as 10 to keep the subtraction from
      // wrapping.
      size_t body = at + 20 + (headerLength >= 10 ? headerLength - 10 : 0);
      size_t segmentEnd = std::min<size_t>(end, at + 2 + length);
      if (segment == 0) {
        Add(body, 2, true, "item count");
        // Each of the four fields has its length 2 bytes in, and the length counts itself: a value
        // of 12 puts the next field 14 bytes further on. Each position depends on the lengths
        // before it, so the walk stops at the first field that does not fit in the segment.
        size_t field = body + 10;
        for (const char* what : {"text 1 length", "text 2 length", "passed-over length",
                                 "table length"}) {
          if (field + 4 > segmentEnd) break;
          Add(field + 2, 2, true, what);
          field += 2 + BE16At(b_, field + 2);
        }
      } else if (body + 4 <= segmentEnd) {
        Add(body, 4, true, name + " data size");
      }
      // The length does not count the two bytes before it: a segment at 100 with length 50 is
      // followed by one at 152. A length of 0 still moves on by 2.
      at += 2 + length;
    }
  }
};

}  // namespace

std::vector<SizeField> FindSizeFields(const Bytes& movie) {
  FieldFinder finder(movie);
  finder.Top();
  return finder.fields;
}

// Writes the low bytes of the value and drops the rest. For 0x1234 in two bytes, big-endian order
// gives 12 34 and little-endian 34 12. The field must lie inside the movie, as those found by
// FindSizeFields do for the movie they were found in.
void PutSizeField(Bytes& movie, const SizeField& f, uint32_t value) {
  for (int k = 0; k < f.width; ++k) {
    int shift = 8 * (f.bigEndian ? f.width - 1 - k : k);
    movie[f.at + k] = static_cast<uint8_t>(value >> shift);
  }
}

namespace {

Bytes ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(AVIMEMO_SOURCE_DIR) + "/" + relative, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened also reads as empty, so both cases throw here instead of letting
  // a sweep run without that movie.
  if (bytes.empty()) throw std::runtime_error("sweeps: " + relative + " not readable");
  return bytes;
}

}  // namespace

std::vector<SweepMovie> SweepMovies() {
  std::vector<SweepMovie> all;
  for (NamedFixture& f : AllFixtures()) all.push_back({f.name, std::move(f.bytes)});
  // Movies that other programs wrote: real layouts, real pad bytes.
  for (const char* file : {"samples/sample.avi", "tests/fixtures/ffmpeg/artist_even_size.avi",
                           "tests/fixtures/ffmpeg/artist_odd_size.avi",
                           "tests/fixtures/ffmpeg/info_odd_unknown_tail.avi",
                           "tests/fixtures/writers/mencoder_title_artist.avi",
                           "tests/fixtures/writers/gstreamer_title_artist.avi",
                           "tests/fixtures/writers/ffmpeg_odd_iarl_artist.avi"})
    all.push_back({file, ReadSourceFile(file)});
  return all;
}

}  // namespace avimemo_test
