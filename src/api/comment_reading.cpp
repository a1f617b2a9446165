// The walk behind GetAVIMemoFile: the user comment and its character code,
// over a movie source.
#include "api/export_readings.h"
#include "api/movie_readers.h"
#include "chunks/user_comment.h"

namespace avimemo {

void ReadMovieComment(const MovieSource& source, int16_t* charCode, char* text) {
  UserCommentTarget target = {charCode, reinterpret_cast<uint8_t*>(text)};
  const ChunkRequest request{REQ_UCMT, &target};
  // The comment reaches the caller only through the reader; a walk that
  // fails leaves the caller's variables as they were.
  WalkMovie(source, &request, 1, MovieWalk());
}

}  // namespace avimemo
