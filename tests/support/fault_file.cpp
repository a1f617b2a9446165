/*
 * Passes file calls on to the real CFile, counting opens, reads, seeks, position queries and
 * closes; counters rise before they are compared with a fault's number, so the first call is 1.
 */
#include "fault_file.h"

namespace avimemo_test {

int FaultFile::Open(const char* path) {
  ++openCalls;
  if (failOpen_) return 0;
  int ok = CFile::Open(path);
  if (ok != 0) wasOpened = true;
  return ok;
}

uint32_t FaultFile::Read(void* buffer, uint32_t n) {
  ++readCalls;
  readSizes.push_back(n);
  if (!IsOpen()) ++callsAfterClose;
  uint32_t ask = n;
  if (readCalls == shortRead_) {
    // kHalf is a marker, not a byte count: 7 asked gives 3. The cap can only lower the request,
    // and half of 1 is 0, which skips the real read.
    uint32_t cap = shortDeliver_ == kHalf ? n / 2 : shortDeliver_;
    if (cap < ask) ask = cap;
  }
  uint32_t got = ask == 0 ? 0 : CFile::Read(buffer, ask);
  bytesRead += got;
  return got;
}

uint64_t FaultFile::Seek(int64_t offset, SeekPosition origin) {
  ++seekCalls;
  seekOffsets.push_back(offset);
  if (!IsOpen()) ++callsAfterClose;
  if (seekCalls == throwSeek_) throw avimemo::CFileException();
  return CFile::Seek(offset, origin);
}

uint64_t FaultFile::GetPosition() const {
  ++positionCalls;
  if (!IsOpen()) ++callsAfterClose;
  return CFile::GetPosition();
}

uint64_t FaultFile::GetLength() const { return CFile::GetLength(); }

void FaultFile::Close() {
  ++closeCalls;
  CFile::Close();
}

bool FaultFile::IsOpen() const { return CFile::IsOpen(); }

}  // namespace avimemo_test
