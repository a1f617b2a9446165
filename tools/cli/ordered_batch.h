// Reads many movies on several threads and hands the results back in order.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "inputs.h"
#include "movie_info.h"

namespace avimemo_cli {

// Reads the inputs with `jobs` worker threads (the library keeps no shared
// state, so walks may run side by side) and calls deliver on the calling
// thread once for each input, in input order.  idle is called about ten
// times a second while the next result is not ready yet, with the number of
// inputs delivered.  At most a bounded number of results wait to be
// delivered, whatever the length of the batch.
void ReadInOrder(const std::vector<Input>& inputs, unsigned jobs,
                 const std::function<void(MovieInfo&)>& deliver,
                 const std::function<void(size_t delivered)>& idle);

}  // namespace avimemo_cli
