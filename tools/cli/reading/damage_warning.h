// What is wrong with a movie that was read all the same, in words: where
// the file ends inside a chunk, or how its RIFF size disagrees with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "reading/strict_file.h"

namespace avimemo_cli {

// The RIFF size as the header gives it (bytes 4-7, little-endian).
uint32_t RiffSize(const FileTrace& trace);

// The end of the first RIFF body as its size gives it: 8 + the RIFF size.
uint64_t RiffBodyEnd(const FileTrace& trace);

// The warning for a check walk over the first RIFF body that ended with
// status (AVIMEMO_ST_*) on a file whose header it read; empty for ST_OK.
std::string CheckWalkWarning(int32_t status, const FileTrace& trace);

// Up to n bytes of the file at position at; returns how many.
using ReadAt = std::function<uint32_t(uint64_t at, uint8_t* out, uint32_t n)>;

// OpenDML movies keep what follows their first gigabyte in further RIFF
// chunks ("AVIX") after the first, which the walks do not enter.  From the
// end of the first RIFF body (bodyEnd, after a chunk of odd size when
// odd) to the end of the file (length): empty when whole RIFF chunks fill
// it, else what is wrong.
std::string LaterPartsWarning(uint64_t bodyEnd, bool odd, uint64_t length, const ReadAt& read);

}  // namespace avimemo_cli
