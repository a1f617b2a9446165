// Reads one movie through the library.
#pragma once

#include <string>

#include "movie_info.h"

namespace avimemo_cli {

// The most memo items listed with their segments: each one costs a walk of
// the file up to that item.
constexpr uint32_t kMaxListedItems = 1024;

// Never throws for anything the file holds; a file that cannot be read comes
// back with ok == false and the reason in error.
MovieInfo ReadMovie(const std::string& path);

}  // namespace avimemo_cli
