/*
 * Runs a walk on the source's own file object if it has one, otherwise by path alone.
 */
#include "api/movie_source.h"

namespace avimemo {

Status WalkMovie(const MovieSource& source, const ChunkRequest* requests, uint32_t count,
                 const WalkOptions& options) {
  if (source.file == nullptr) return ScanAviFile(source.path, requests, count, options);
  return ScanAviFileWith(*source.file, source.path, requests, count, options);
}

}  // namespace avimemo
