// GetAVIZMetaRootFileBC and GetAVIZMetaRootFileBCEx: a chain of barcode items
// joined into one block of NUL-separated strings.
#include "api/avimemo.h"
#include "api/barcode_chain.h"

using namespace avimemo;

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBC(const char* path,
                                                                  const uint16_t* firstItem,
                                                                  uint16_t* fieldCount,
                                                                  char* buffer, uint32_t* length,
                                                                  uint32_t* offsets) {
  ReadBarcodeChain(path, *firstItem, fieldCount, reinterpret_cast<uint8_t*>(buffer), length,
                   offsets, AVIMEMO_MAX_FIELD_OFFSETS, ChainWalks::kRemembered);
  return 0;
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBCEx(
    const char* path, const uint16_t* firstItem, uint16_t* fieldCount, char* buffer,
    uint32_t* length, uint32_t* offsets, uint32_t offsetCapacity) {
  ReadBarcodeChain(path, *firstItem, fieldCount, reinterpret_cast<uint8_t*>(buffer), length,
                   offsets, offsetCapacity, ChainWalks::kRemembered);
  return 0;
}
