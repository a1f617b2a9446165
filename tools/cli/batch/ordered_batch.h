// Reads many movies on several threads and hands the results back in order.
#pragma once

#include <cstddef>
#include <functional>

#include "batch/inputs.h"
#include "reading/movie_info.h"

namespace avimemo_cli {

struct BatchResult {
  MovieInfo movie;
  bool folder = false;  // a folder that could not be read, not a movie
  bool list = false;    // a list (-@) that could not be read on, not a movie
};

struct BatchRun {
  unsigned threads = 0;   // worker threads started; 0: read on the calling thread
  int threadError = 0;    // errno: why no more than those could be started
  bool outOfMemory = false;  // the walk ran out of memory: not every input was read
};

// The processors this process may run on.
unsigned ProcessorCount();

// Reads the walk's inputs with up to `jobs` worker threads (the library
// keeps no shared state, so walks may run side by side) and calls deliver on
// the calling thread once for each input, in input order, until it returns
// false.  idle is called about ten times a second while the next result is
// not ready yet, and after each delivery, with the number of inputs
// delivered.
//
// Where fewer threads can be started than asked, the batch runs with those
// it got, and on the calling thread alone when it got none; jobs 0 reads on
// the calling thread alone from the start (one movie: a worker would only
// be waited for).  At most four
// results a job (and 16 at least) wait to be delivered, and the walk is
// drawn on only as far as they reach, whatever the length of the batch.  A
// reader that finds no file handle or no memory free waits for another one
// to finish and reads again; when none is reading, the file is "too many
// open files" or "out of memory".
BatchRun ReadInOrder(InputWalk& inputs, unsigned jobs,
                     const std::function<bool(BatchResult&)>& deliver,
                     const std::function<void(size_t delivered)>& idle);

}  // namespace avimemo_cli
