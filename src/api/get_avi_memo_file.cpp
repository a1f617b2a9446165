// GetAVIMemoFile and GetAVIMemoFileW: the user comment and its character code.
#include <type_traits>

#include "api/avimemo.h"
#include "api/movie_readers.h"
#include "chunks/user_comment.h"
#include "core/walker.h"

using namespace avimemo;

static_assert(std::is_same<AvimemoWideChar, WideChar>::value,
              "the header's wide path is the one the file layer opens");

namespace {

int32_t ReadComment(const MoviePath& path, int16_t* charCode, char* text) {
  UserCommentTarget target = {charCode, reinterpret_cast<uint8_t*>(text)};
  ChunkRequest request;
  MakeRequest(request, "ucmt", REQ_UCMT, &target);
  // The comment reaches the caller only through the reader; a walk that
  // fails leaves the caller's variables as they were.
  ScanAviFile(path, &request, 1, MovieWalk());
  return 0;
}

}  // namespace

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFile(const char* path, int16_t* charCode,
                                                           char* text) {
  return ReadComment(path, charCode, text);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFileW(const AvimemoWideChar* path,
                                                            int16_t* charCode, char* text) {
  return ReadComment(MoviePath(path), charCode, text);
}
