// Every export on the fuzzed bytes as a movie file, with host buffers of
// exactly their documented sizes on the heap, so that AddressSanitizer sees
// any byte written or read outside them.  Beside the buffers, the promises
// of the public header that a host relies on are checked and a broken one
// aborts.  Last, the reading of the movie's own facts is run on the same
// bytes, its bounds checked (the whole reading against the exports is
// fuzz_reading's).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "avimemo.h"
#include "chain_reference.h"
#include "facts/movie_facts.h"
#include "memo_mutator.h"
#include "memory_file.h"

namespace {

constexpr uint8_t kUntouched = 0xA5;
constexpr char kPath[] = "fuzz.avi";

// A heap block of exactly n bytes, pre-filled so that writes can be seen.
template <typename T>
std::unique_ptr<T[]> HostBuffer(size_t n) {
  std::unique_ptr<T[]> p(new T[n]);
  std::memset(static_cast<void*>(p.get()), kUntouched, n * sizeof(T));
  return p;
}

bool AllUntouched(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != kUntouched) return false;
  return true;
}

void Require(bool promise) {
  if (!promise) std::abort();
}

void UserComment() {
  auto charCode = HostBuffer<int16_t>(1);
  auto text = HostBuffer<char>(AVIMEMO_COMMENT_CAP);
  Require(GetAVIMemoFile(kPath, charCode.get(), text.get()) == 0);
  if (!AllUntouched(charCode.get(), sizeof(int16_t)))
    Require(charCode[0] >= AVIMEMO_CC_OTHER && charCode[0] <= AVIMEMO_CC_8859_1);
}

void ShootingInformation() {
  auto info = HostBuffer<ShootingInfo>(1);
  int32_t st = GetAVIMemoFileInfo(kPath, info.get());
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(info.get());
  if (st != AVIMEMO_ST_OK) {
    Require(st == AVIMEMO_ST_OPEN_FAILED || st == AVIMEMO_ST_READ_FAILED ||
            st == AVIMEMO_ST_ALLOC_FAILED || st == AVIMEMO_ST_NOT_AVI);
    Require(AllUntouched(bytes, sizeof(ShootingInfo)));
    return;
  }
  Require(AllUntouched(bytes + 9, 3) && AllUntouched(bytes + 38, 2) &&
          AllUntouched(bytes + 78, 2));
}

// Plain: the documented array for a caller that cannot know the count.
// Ex: a small capacity taken from the input, in an array of exactly that.
void MemoRoot(uint32_t entryCapacity, bool ex) {
  auto itemCount = HostBuffer<uint16_t>(1);
  auto charCode = HostBuffer<int16_t>(1);
  auto t1Length = HostBuffer<uint16_t>(1);
  auto t2Length = HostBuffer<uint16_t>(1);
  auto text1 = HostBuffer<char>(AVIMEMO_MEMO_TEXT_CAP);
  auto text2 = HostBuffer<char>(AVIMEMO_MEMO_TEXT_CAP);
  const uint32_t entries = ex ? entryCapacity : AVIMEMO_MAX_ITEM_ENTRIES;
  // The full-size array is made once: a fresh 256 KB block each run would
  // cost more than the call it serves.
  static const std::unique_ptr<MemoItemEntry[]> full = HostBuffer<MemoItemEntry>(AVIMEMO_MAX_ITEM_ENTRIES);
  std::unique_ptr<MemoItemEntry[]> small;
  MemoItemEntry* table = full.get();
  if (ex) {
    small = HostBuffer<MemoItemEntry>(entries);
    table = small.get();
  } else {
    std::memset(static_cast<void*>(table), kUntouched, entries * sizeof(MemoItemEntry));
  }
  int32_t r = ex ? GetAVIZMetaRootFileEx(kPath, itemCount.get(), charCode.get(), t1Length.get(),
                                         text1.get(), t2Length.get(), text2.get(), table,
                                         entryCapacity)
                 : GetAVIZMetaRootFile(kPath, itemCount.get(), charCode.get(), t1Length.get(),
                                       text1.get(), t2Length.get(), text2.get(), table);
  Require(r == 0);
  // No more entries than the file declares.
  if (!AllUntouched(itemCount.get(), sizeof(uint16_t)) && itemCount[0] < entries)
    Require(AllUntouched(table + itemCount[0], (entries - itemCount[0]) * sizeof(MemoItemEntry)));
}

void BarcodeChain(avimemo_fuzz::MemoryFile& file, uint16_t first, uint32_t capacity,
                  uint32_t offsetCapacity, bool ex) {
  auto firstItem = HostBuffer<uint16_t>(1);
  firstItem[0] = first;
  auto fieldCount = HostBuffer<uint16_t>(1);
  auto length = HostBuffer<uint32_t>(1);
  length[0] = capacity;
  auto buffer = HostBuffer<char>(capacity);
  static const std::unique_ptr<uint32_t[]> fullOffsets = HostBuffer<uint32_t>(AVIMEMO_MAX_FIELD_OFFSETS);
  std::unique_ptr<uint32_t[]> smallOffsets;
  uint32_t* offsets = fullOffsets.get();
  std::memset(static_cast<void*>(offsets), kUntouched, AVIMEMO_MAX_FIELD_OFFSETS * sizeof(uint32_t));
  if (ex) {
    smallOffsets = HostBuffer<uint32_t>(offsetCapacity);
    offsets = smallOffsets.get();
  }
  const uint64_t opensBefore = file.opens;
  int32_t r = ex ? GetAVIZMetaRootFileBCEx(kPath, firstItem.get(), fieldCount.get(),
                                           buffer.get(), length.get(), offsets,
                                           offsetCapacity)
                 : GetAVIZMetaRootFileBC(kPath, firstItem.get(), fieldCount.get(), buffer.get(),
                                         length.get(), offsets);
  Require(r == 0);
  Require(firstItem[0] == first);
  Require(length[0] <= capacity);
  if (capacity == 0) Require(fieldCount[0] == 0 && length[0] == 0);

  // The walks of one call share what they learnt of the file; the result
  // must be the one of full walks that share nothing.  Those cost the square
  // of the chain, so long chains are left to the unit tests.
  if (file.opens - opensBefore > 64) return;
  uint16_t refCount = 0xA5A5;
  uint32_t refLength = capacity;
  auto refBuffer = HostBuffer<char>(capacity);
  auto refOffsets = HostBuffer<uint32_t>(ex ? offsetCapacity : 0);
  if (ex) {
    avimemo_test::ReadChainByFullWalks(kPath, first, &refCount, refBuffer.get(), &refLength,
                                       refOffsets.get(), offsetCapacity);
    Require(std::memcmp(refOffsets.get(), offsets, offsetCapacity * sizeof(uint32_t)) == 0);
  } else {
    std::unique_ptr<uint32_t[]> all(new uint32_t[AVIMEMO_MAX_FIELD_OFFSETS]);
    std::memcpy(all.get(), offsets, AVIMEMO_MAX_FIELD_OFFSETS * sizeof(uint32_t));
    std::memset(static_cast<void*>(offsets), kUntouched, AVIMEMO_MAX_FIELD_OFFSETS * sizeof(uint32_t));
    avimemo_test::ReadChainByFullWalks(kPath, first, &refCount, refBuffer.get(), &refLength,
                                       offsets, AVIMEMO_MAX_FIELD_OFFSETS);
    Require(std::memcmp(all.get(), offsets, AVIMEMO_MAX_FIELD_OFFSETS * sizeof(uint32_t)) == 0);
  }
  Require(refCount == fieldCount[0] && refLength == length[0]);
  Require(std::memcmp(refBuffer.get(), buffer.get(), capacity) == 0);
}

// The facts reader keeps what it promises to keep, whatever the file says.
void MovieFacts(avimemo_fuzz::MemoryFile& file) {
  file.Close();
  avimemo::MovieFacts facts;
  avimemo::ReadMovieFacts(file, kPath, facts);
  Require(!file.IsOpen());
  Require(facts.audio.size() <= avimemo::kMaxAudioStreams);
  Require(facts.info.size() <= avimemo::kMaxInfoTags);
  for (const avimemo::InfoTag& tag : facts.info)
    Require(tag.text.size() <= avimemo::kInfoTextCap && tag.text.size() <= tag.declared);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  return avimemo_fuzz::MutateMemoOrBytes(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file is a copy of exactly the input, so a read past its end is seen.
  std::vector<uint8_t> copy(data, data + size);
  avimemo_fuzz::MemoryFile file(copy.data(), copy.size());
  avimemo_fuzz::ScopedMemoryWalk walk(file);

  // Capacities come from the file's last bytes when it has them: a movie of
  // the seed corpus is still a movie, and the fuzzer can still move them.
  const uint8_t knob = size > 0 ? data[size - 1] : 0;
  const uint8_t knob2 = size > 1 ? data[size - 2] : 0;

  UserComment();
  ShootingInformation();
  MemoRoot(0, false);
  MemoRoot(knob % 8, true);
  BarcodeChain(file, 1, 4096, 0, false);
  BarcodeChain(file, static_cast<uint16_t>(1 + knob2 % 4), 1 + knob % 64, knob2 % 6, true);
  BarcodeChain(file, 2, 0, 0, false);
  // The chain from each of the first items, as far as full walks are cheap:
  // the walks after the first resume where it met the memo, and every start
  // must read as from the file's start.
  const size_t items = avimemo_fuzz::MapMovie(data, size).segmentNexts.size();
  for (uint16_t first = 1; first <= items && first <= 6; ++first)
    BarcodeChain(file, first, 64 + knob, 8, true);
  MovieFacts(file);
  return 0;
}
