// Reads one movie through the library.
#pragma once

#include <string>

#include "reading/memo_reader.h"
#include "reading/movie_info.h"

namespace avimemo_cli {

// Never throws for anything the file holds; a file that cannot be read comes
// back with ok == false and the reason in error.  scratch: the calling
// worker's buffers.
MovieInfo ReadMovie(const std::string& path, MemoScratch& scratch);

}  // namespace avimemo_cli
