// A file whose forward seeks may not pass its end.
#pragma once

#include "core/file.h"

namespace avimemo_cli {

// The library's file layer seeks past the end without complaint, so a chunk
// cut short at the end of a movie would look whole to a walk that passes over
// it.  The tool's check walk uses this file instead: a seek beyond the end
// fails, which the walker reports as "file ends inside a chunk".
class StrictFile : public avimemo::CFile {
 public:
  uint64_t Seek(int64_t offset, SeekPosition origin) override;
};

}  // namespace avimemo_cli
