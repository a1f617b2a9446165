// How many Field columns a CSV of a batch needs.
#pragma once

#include <cstddef>

#include "batch/inputs.h"
#include "reading/movie_reading.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

// The barcode fields of the memo's chains, as the CSV gives them cells.
size_t BarcodeFieldCount(const MovieReading& movie);

// The most barcode fields of any input: a pass of its own over the memos
// alone, on the batch's worker pool, before the header row is written, so
// that the rows can still be written as each movie is read and nothing but
// a count is kept of any movie.  Paths that are no regular file count 0 and
// are not opened; standard input ("-") is read here, once, and its reading
// kept for the batch (batch/standard_input.h).  False when the walk ran out
// of memory: not every input was counted.
bool MostBarcodeFields(InputWalk& walk, unsigned jobs, size_t& most);

}  // namespace avimemo_cli
