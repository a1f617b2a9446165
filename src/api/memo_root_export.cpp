// GetAVIZMetaRootFile, GetAVIZMetaRootFileEx and their wide twins: the memo
// root record.
#include "api/avimemo.h"
#include "api/movie_readers.h"
#include "core/walker.h"
#include "memo/memo_root.h"

using namespace avimemo;

namespace {

// The exports below end here, so they differ only in how the path is spelled and where the entry
// capacity comes from. The result is 0 whatever the walk met, a file that would not open included.
// A caller therefore learns the outcome from its own variables, and should preset them to values
// it can recognize.
int32_t ReadRoot(const MoviePath& path, uint16_t* itemCount, int16_t* charCode,
                 uint16_t* text1Length, char* text1, uint16_t* text2Length, char* text2,
                 MemoItemEntry* itemEntries, uint32_t entryCapacity) {
  // The target holds the caller's own pointers, so the reader writes into the caller's memory with
  // no copy between. The initializers go by position and must follow the field order of
  // MemoRootTarget; the entry cast needs ItemEntry and MemoItemEntry to share one layout.
  MemoRootTarget target = {itemCount,
                           charCode,
                           text1Length,
                           reinterpret_cast<uint8_t*>(text1),
                           text2Length,
                           reinterpret_cast<uint8_t*>(text2),
                           reinterpret_cast<ItemEntry*>(itemEntries),
                           entryCapacity};
  const ChunkRequest request{REQ_MEMO_ROOT, &target};
  ScanAviFile(path, &request, 1, MovieWalk());
  return 0;
}

}  // namespace

// This form takes no capacity, so the array must have room for as many entries as the file
// declares, up to 65535, the limit of a 16-bit count. A host with a smaller array passes its size
// through the Ex form.
extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFile(
    const char* path, uint16_t* itemCount, int16_t* charCode, uint16_t* text1Length,
    char* text1, uint16_t* text2Length, char* text2, MemoItemEntry* itemEntries) {
  return ReadRoot(path, itemCount, charCode, text1Length, text1, text2Length, text2,
                  itemEntries, AVIMEMO_MAX_ITEM_ENTRIES);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileEx(
    const char* path, uint16_t* itemCount, int16_t* charCode, uint16_t* text1Length,
    char* text1, uint16_t* text2Length, char* text2, MemoItemEntry* itemEntries,
    uint32_t entryCapacity) {
  return ReadRoot(path, itemCount, charCode, text1Length, text1, text2Length, text2,
                  itemEntries, entryCapacity);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileW(
    const AvimemoWideChar* path, uint16_t* itemCount, int16_t* charCode, uint16_t* text1Length,
    char* text1, uint16_t* text2Length, char* text2, MemoItemEntry* itemEntries) {
  return ReadRoot(MoviePath(path), itemCount, charCode, text1Length, text1, text2Length, text2,
                  itemEntries, AVIMEMO_MAX_ITEM_ENTRIES);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileExW(
    const AvimemoWideChar* path, uint16_t* itemCount, int16_t* charCode, uint16_t* text1Length,
    char* text1, uint16_t* text2Length, char* text2, MemoItemEntry* itemEntries,
    uint32_t entryCapacity) {
  return ReadRoot(MoviePath(path), itemCount, charCode, text1Length, text1, text2Length, text2,
                  itemEntries, entryCapacity);
}
