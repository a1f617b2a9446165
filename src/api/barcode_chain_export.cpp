// GetAVIZMetaRootFileBC, GetAVIZMetaRootFileBCEx and their wide twins: a chain
// of barcode items joined into one block of NUL-separated strings.
#include "api/avimemo.h"
#include "api/barcode_chain.h"

using namespace avimemo;

namespace {

// All four exports funnel into this helper, which hands the caller's pointers straight to
// ReadBarcodeChain. They differ only in the path's character type and in where the offsets limit
// comes from. length works both ways: the buffer's capacity on entry, the bytes laid down on
// return, so it must be set again before each call.
int32_t ReadChain(const MoviePath& path, const uint16_t* firstItem, uint16_t* fieldCount,
                  char* buffer, uint32_t* length, uint32_t* offsets, uint32_t offsetCapacity) {
  // firstItem is read here, before ReadBarcodeChain sets *fieldCount to 0.
  ReadBarcodeChain(path, *firstItem, fieldCount, reinterpret_cast<uint8_t*>(buffer), length,
                   offsets, offsetCapacity);
  // A failed walk shows only in the totals: if the first one fails, *fieldCount and *length are
  // both 0.
  return 0;
}

}  // namespace

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBC(const char* path,
                                                                  const uint16_t* firstItem,
                                                                  uint16_t* fieldCount,
                                                                  char* buffer, uint32_t* length,
                                                                  uint32_t* offsets) {
  // With no capacity from the caller, the limit is the largest total fieldCount can reach, so it
  // drops no offset of a counted field.
  return ReadChain(path, firstItem, fieldCount, buffer, length, offsets,
                   AVIMEMO_MAX_FIELD_OFFSETS);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBCEx(
    const char* path, const uint16_t* firstItem, uint16_t* fieldCount, char* buffer,
    uint32_t* length, uint32_t* offsets, uint32_t offsetCapacity) {
  // With a capacity of 10 and a first item of 8 fields, the second item may store 2 offsets and
  // later ones none.
  return ReadChain(path, firstItem, fieldCount, buffer, length, offsets, offsetCapacity);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBCW(const AvimemoWideChar* path,
                                                                   const uint16_t* firstItem,
                                                                   uint16_t* fieldCount,
                                                                   char* buffer, uint32_t* length,
                                                                   uint32_t* offsets) {
  // The temporary MoviePath lives until ReadChain returns, which covers every walk of the chain.
  return ReadChain(MoviePath(path), firstItem, fieldCount, buffer, length, offsets,
                   AVIMEMO_MAX_FIELD_OFFSETS);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBCExW(
    const AvimemoWideChar* path, const uint16_t* firstItem, uint16_t* fieldCount, char* buffer,
    uint32_t* length, uint32_t* offsets, uint32_t offsetCapacity) {
  return ReadChain(MoviePath(path), firstItem, fieldCount, buffer, length, offsets,
                   offsetCapacity);
}
