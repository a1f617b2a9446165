// GetAVIMemoFile and GetAVIMemoFileW: the user comment and its character code.
#include <type_traits>

#include "api/avimemo.h"
#include "api/export_readings.h"

using namespace avimemo;

static_assert(std::is_same<AvimemoWideChar, WideChar>::value,
              "the header's wide path is the one the file layer opens");

// Returns 0 whether or not a comment was found, so a caller that must know presets *charCode and
// text and looks for a change. text has no size parameter and must hold AVIMEMO_COMMENT_CAP bytes.
extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFile(const char* path, int16_t* charCode,
                                                           char* text) {
  ReadMovieComment(MovieSource{path}, charCode, text);
  return 0;
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFileW(const AvimemoWideChar* path,
                                                            int16_t* charCode, char* text) {
  ReadMovieComment(MovieSource{MoviePath(path)}, charCode, text);
  return 0;
}
