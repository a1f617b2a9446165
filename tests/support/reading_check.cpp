/*
 * Calls the exports on one movie and holds what they return and write against the exports part of
 * its reading, gathering mismatches as lines of text. The comment and root checks call an export
 * twice over different fills, and what comes out alike in both counts as written. The shooting and
 * chain checks call once over a fixed fill and put that fill into the expected value where the
 * export leaves a place alone. The checks add to one shared Differences in turn, so a mismatch in
 * one does not keep the later ones from running.
 */
#include "reading_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "avimemo.h"
#include "reading/export_chain.h"

namespace avimemo_test {
namespace {

using avimemo::MovieReading;

// Two digits a byte, high half first, so 0xA5 gives "a5"; equal strings mean that the two records
// agree in every byte.
std::string Hex(const void* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  const uint8_t* b = static_cast<const uint8_t*>(p);
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[b[i] >> 4];
    out += kDigits[b[i] & 15];
  }
  return out;
}

// Collects mismatches instead of stopping at the first; text stays empty as long as everything
// agrees, which is what the caller takes as success.
struct Differences {
  std::string text;
  template <typename A, typename B>
  void Expect(const char* what, const A& got, const B& want) {
    if (!(got == want)) text += std::string(what) + " differs\n";
  }
};

// The bytes both calls wrote alike, the fills being 0x00 and 0xFF.
size_t Written(const uint8_t* a, const uint8_t* b, size_t n) {
  // A byte left alone is 0x00 in a and 0xFF in b, so the count ends at the first one. If "Hi" and
  // a zero were written, a holds 48 69 00 00 and b holds 48 69 00 FF, which gives 3: a written
  // terminator counts.
  size_t k = 0;
  while (k < n && a[k] == b[k]) ++k;
  return k;
}

void Comment(const char* path, const MovieReading& r, Differences& d) {
  int16_t codeA = 0, codeB = -1;
  uint8_t a[AVIMEMO_COMMENT_CAP], b[AVIMEMO_COMMENT_CAP];
  std::memset(a, 0x00, sizeof a);
  std::memset(b, 0xFF, sizeof b);
  GetAVIMemoFile(path, &codeA, reinterpret_cast<char*>(a));
  GetAVIMemoFile(path, &codeB, reinterpret_cast<char*>(b));
  // The codes start as 0 and -1, so they can only be equal after the call if the export stored
  // one.
  const bool written = codeA == codeB;
  d.Expect("GetAVIMemoFile: whether it wrote", written, r.exports.comment.written);
  // With no comment on one side there is no code or text to compare; a disagreement about that is
  // already noted above.
  if (!written || !r.exports.comment.written) return;
  d.Expect("GetAVIMemoFile: the character code", codeA, r.exports.comment.charCode);
  const std::string& text = r.exports.comment.text;
  d.Expect("GetAVIMemoFile: the text",
           std::string(reinterpret_cast<const char*>(a), Written(a, b, sizeof a)), text);
}

void Shooting(const char* path, const MovieReading& r, Differences& d) {
  ShootingInfo info;
  std::memset(&info, 0xA5, sizeof info);
  const int32_t st = GetAVIMemoFileInfo(path, &info);
  d.Expect("GetAVIMemoFileInfo: the status", st, r.exports.shooting.status);
  // The record is compared only when both sides report success; differing statuses are noted by
  // then.
  if (st != AVIMEMO_ST_OK || r.exports.shooting.status != AVIMEMO_ST_OK) return;
  ShootingInfo want = r.exports.shooting.record;
  // The bytes the export never writes keep the host's.
  const uint8_t* host = reinterpret_cast<const uint8_t*>(&info);
  uint8_t* w = reinterpret_cast<uint8_t*>(&want);
  // Byte offsets into ShootingInfo, tied to its present layout: if a member moves, this list has
  // to follow. Copying the host's bytes here makes these seven places equal, so the comparison
  // below judges only the others.
  for (size_t k : {9, 10, 11, 38, 39, 78, 79}) w[k] = host[k];
  d.Expect("GetAVIMemoFileInfo: the record", Hex(&info, sizeof info), Hex(&want, sizeof want));
}

// GetAVIZMetaRootFile and its Ex form with a capacity, both fills.
void Root(const char* path, const MovieReading& r, uint32_t capacity, bool ex, Differences& d) {
  // Made once: a fresh 256 KiB array for each call costs more than the call.
  struct Host {
    Host() : text1(AVIMEMO_MEMO_TEXT_CAP), text2(AVIMEMO_MEMO_TEXT_CAP),
             entries(AVIMEMO_MAX_ITEM_ENTRIES) {}
    // The hosts outlive the call, so everything must be refilled before each use, or values from
    // an earlier movie would pass for written ones.
    void Fill(uint8_t fill) {
      std::memset(text1.data(), fill, text1.size());
      std::memset(text2.data(), fill, text2.size());
      std::memset(&itemCount, fill, sizeof itemCount);
      std::memset(&charCode, fill, sizeof charCode);
      std::memset(&text1Length, fill, sizeof text1Length);
      std::memset(&text2Length, fill, sizeof text2Length);
      std::memset(static_cast<void*>(entries.data()), fill, entries.size() * sizeof(MemoItemEntry));
    }
    uint16_t itemCount, text1Length, text2Length;
    int16_t charCode;
    std::vector<uint8_t> text1, text2;
    std::vector<MemoItemEntry> entries;
  };
  // Shared by all calls, so two threads must not run this check at once.
  static Host a, b;
  a.Fill(0x00);
  b.Fill(0xFF);
  for (Host* h : {&a, &b}) {
    char* t1 = reinterpret_cast<char*>(h->text1.data());
    char* t2 = reinterpret_cast<char*>(h->text2.data());
    if (ex)
      GetAVIZMetaRootFileEx(path, &h->itemCount, &h->charCode, &h->text1Length, t1,
                            &h->text2Length, t2, h->entries.data(), capacity);
    else
      GetAVIZMetaRootFile(path, &h->itemCount, &h->charCode, &h->text1Length, t1,
                          &h->text2Length, t2, h->entries.data());
  }
  const avimemo::RootReading& root = r.exports.root;
  const char* name = ex ? "GetAVIZMetaRootFileEx: " : "GetAVIZMetaRootFile: ";
  // Compares the value only when both sides say it was written; otherwise the line about writing
  // is the only one. A count of 2 reads 2 in both hosts, while an untouched one reads 0 and 65535.
  auto expect = [&](const char* what, bool written, uint32_t got, bool wantWritten,
                    uint32_t want) {
    d.Expect((std::string(name) + what + " written").c_str(), written, wantWritten);
    if (written && wantWritten) d.Expect((std::string(name) + what).c_str(), got, want);
  };
  expect("the item count", a.itemCount == b.itemCount, a.itemCount, root.itemCountWritten,
         root.itemCount);
  // Both codes go through uint16_t so that a negative one widens to the same uint32_t on either
  // side.
  expect("the character code", a.charCode == b.charCode, static_cast<uint16_t>(a.charCode),
         root.charCodeWritten, static_cast<uint16_t>(root.charCode));
  expect("the first length", a.text1Length == b.text1Length, a.text1Length,
         root.text1LengthWritten, root.text1Length);
  expect("the second length", a.text2Length == b.text2Length, a.text2Length,
         root.text2LengthWritten, root.text2Length);
  d.Expect((std::string(name) + "the first text").c_str(),
           std::string(reinterpret_cast<const char*>(a.text1.data()),
                       Written(a.text1.data(), b.text1.data(), a.text1.size())),
           root.text1);
  d.Expect((std::string(name) + "the second text").c_str(),
           std::string(reinterpret_cast<const char*>(a.text2.data()),
                       Written(a.text2.data(), b.text2.data(), a.text2.size())),
           root.text2);
  // Counts bytes first, then divides, so an entry written only in part is rounded away.
  const size_t entries = Written(reinterpret_cast<const uint8_t*>(a.entries.data()),
                                 reinterpret_cast<const uint8_t*>(b.entries.data()),
                                 a.entries.size() * sizeof(MemoItemEntry)) /
                         sizeof(MemoItemEntry);
  // The Ex form may give no more than capacity entries: with 3 and a root of 5, 3 are expected.
  // The plain form takes no capacity, and the argument is ignored for it.
  const size_t want = std::min<size_t>(root.entries.size(), ex ? capacity : AVIMEMO_MAX_ITEM_ENTRIES);
  d.Expect((std::string(name) + "the entries written").c_str(), entries, want);
  // Bounded by both counts, since a mismatch in them has been noted but not returned on.
  for (size_t i = 0; i < entries && i < want; ++i) {
    d.Expect((std::string(name) + "an entry").c_str(),
             Hex(&a.entries[i], sizeof(MemoItemEntry)), Hex(&root.entries[i], sizeof(MemoItemEntry)));
  }
}

// GetAVIZMetaRootFileBCEx from firstItem, with room for the whole chain: what
// it returns (the totals, the block's bytes and the counted fields' offsets).
void Chain(const char* path, const MovieReading& r, uint16_t firstItem, Differences& d) {
  constexpr uint32_t kCapacity = 1u << 20;
  constexpr uint32_t kOffsets = 4096;
  static std::vector<char> buffer(kCapacity);
  static std::vector<uint32_t> offsets(kOffsets);
  constexpr uint32_t kUntouched = 0xA5A5A5A5u;
  std::memset(buffer.data(), 0x5A, 64);
  std::fill(offsets.begin(), offsets.end(), kUntouched);
  uint16_t fieldCount = 0x7777;
  // Goes in as the buffer's capacity and is overwritten with the result; ExportChain gets the same
  // figure, so both work within the same limits.
  uint32_t length = kCapacity;
  GetAVIZMetaRootFileBCEx(path, &firstItem, &fieldCount, buffer.data(), &length, offsets.data(),
                          kOffsets);
  const avimemo::ChainResult want =
      avimemo::ExportChain(r.exports.items, firstItem, kCapacity, kOffsets);
  const std::string what = "GetAVIZMetaRootFileBCEx from item " + std::to_string(firstItem) + ": ";
  d.Expect((what + "the field count").c_str(), fieldCount, want.fieldCount);
  d.Expect((what + "the length").c_str(), length, want.length);
  const size_t n = want.block.size() < kCapacity ? want.block.size() : kCapacity;
  d.Expect((what + "the block").c_str(), std::string(buffer.data(), n), want.block);
  // The offsets the export returns: one for each field it counts, written
  // for the fields begun; what a failing item wrote beyond them is not
  // counted.
  const size_t counted = std::min<size_t>(fieldCount, kOffsets);
  // Starts as the fill, so a field counted but never begun must still show it in the export's
  // array. With 3 fields counted and offsets for 0 and 1 only, the third is expected to be
  // 0xA5A5A5A5.
  std::vector<uint32_t> wantOffsets(counted, kUntouched);
  for (const auto& o : want.offsets)
    if (o.first < counted) wantOffsets[o.first] = o.second;
  d.Expect((what + "the offsets").c_str(),
           std::vector<uint32_t>(offsets.begin(), offsets.begin() + counted), wantOffsets);
}

}  // namespace

std::string CompareWithExports(const char* path, const MovieReading& reading,
                               unsigned maxFirstItems) {
  Differences d;
  Comment(path, reading, d);
  Shooting(path, reading, d);
  Root(path, reading, 0, false, d);
  Root(path, reading, 3, true, d);
  const size_t listed = reading.exports.items.items.size();
  // With 2 items listed and a limit of 8 the chains start at 1 and 2, and the call after the loop
  // adds 3; with none listed only that last call runs, from item 1.
  for (unsigned first = 1; first <= maxFirstItems && first <= listed; ++first)
    Chain(path, reading, static_cast<uint16_t>(first), d);
  Chain(path, reading, static_cast<uint16_t>(listed + 1), d);
  return d.text;
}

}  // namespace avimemo_test
