/*
 * Measures a relative forward step against the bytes left and throws before the position moves;
 * other seeks go straight to CFile.
 */
#include "strict_file.h"

namespace avimemo_cli {

uint64_t StrictFile::Seek(int64_t offset, SeekPosition origin) {
  if (origin == current && offset > 0) {
    const uint64_t length = GetLength();
    const uint64_t position = GetPosition();
    const uint64_t left = length > position ? length - position : 0;
    if (static_cast<uint64_t>(offset) > left) throw avimemo::CFileException();
  }
  return CFile::Seek(offset, origin);
}

}  // namespace avimemo_cli
