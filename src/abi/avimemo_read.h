/*
 * avimemo_read.h -- everything the avimemo tool shows of a movie, as JSON,
 * from one call.
 *
 * The library avimemo_read (avimemo_read.dll on Windows, libavimemo_read.so
 * elsewhere) stands beside avimemo.dll / libavimemo.so and needs nothing
 * of it: where avimemo.h's functions each copy one piece of a movie into the
 * caller's variables, exactly as the format's plain reading gives it, the
 * function here reads the whole movie once and writes what the tool
 * `avimemo --jsonl` prints for it: the user comment and the memo texts
 * decoded to UTF-8 by their character codes, the date, the artist, the GPS
 * position in degrees, the memo's items with their barcode fields and their
 * chains, the movie's own facts (duration, frame rate and size, codecs,
 * audio streams, INFO texts), and, for a damaged movie, what is wrong with
 * it.  Each of those values that one of avimemo.h's functions also returns
 * is the value that function returns.  The keys are described in the
 * tool's manual (docs/tool.md, "--json").
 *
 * Conventions
 *  - The path is a NUL-terminated string: a narrow one taken as the system
 *    takes it (on Windows UTF-8, or when it is no UTF-8, the ANSI code
 *    page), or UTF-16 for the function ending in W (wchar_t on Windows,
 *    where paths longer than MAX_PATH open too; uint16_t elsewhere).
 *    On POSIX a path of PATH_MAX bytes or more is not opened ("cannot be
 *    opened"), where the tool opens it folder by folder.
 *  - The movie is opened read-only, sharing it with other programs, and
 *    closed before the function returns.  Nothing of one call is seen by
 *    another: what is kept between calls is the buffers of the readers that
 *    ran (up to 16, as many as calls ran at once), freed when the library
 *    is unloaded.  The functions may be called from many threads at once.
 *  - On Windows the functions use the standard calling convention (on x64
 *    the one convention there is) and are exported by undecorated name and
 *    by ordinal: AvimemoReadJson 1, AvimemoReadJsonW 2.  Names and ordinals
 *    are never taken back.
 *
 * The header compiles as C89 and later and as C++98 and later.
 */
#ifndef AVIMEMO_READ_H
#define AVIMEMO_READ_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  define AVIMEMO_READ_CALL __stdcall
#  if defined(AVIMEMO_READ_BUILDING)
#    define AVIMEMO_READ_API
#  else
#    define AVIMEMO_READ_API __declspec(dllimport)
#  endif
#else
#  define AVIMEMO_READ_CALL
#  if defined(AVIMEMO_READ_BUILDING)
#    define AVIMEMO_READ_API __attribute__((visibility("default")))
#  else
#    define AVIMEMO_READ_API
#  endif
#endif

#if defined(_WIN32)
typedef wchar_t AvimemoReadWideChar;
#else
typedef uint16_t AvimemoReadWideChar;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * AvimemoReadJson: the JSON object of the movie at path, on one line
 * followed by a line feed and a NUL: what `avimemo --jsonl path` prints.
 *
 * buffer, capacity: where the text goes and how many bytes it may take.
 * Returns the bytes the text needs, the line feed and the NUL included.
 * When that is more than capacity nothing is written (buffer may then be
 * NULL): call again with a buffer of that size.  The text is never longer
 * than a bound that grows with the movie's size (what a movie's memo
 * declares cannot make it longer than a constant times the movie's bytes).
 *
 * A movie that cannot be read still gives its object, with "SourceFile"
 * and "Error" (the reason in words: "no such file", "not an AVI movie",
 * ...); a damaged movie gives what could be read and "Warning".  Returns 0
 * only when memory for the reading could not be had.
 */
AVIMEMO_READ_API size_t AVIMEMO_READ_CALL AvimemoReadJson(const char *path, char *buffer,
                                                          size_t capacity);

/* The same, the path in UTF-16.  "SourceFile" holds it in UTF-8. */
AVIMEMO_READ_API size_t AVIMEMO_READ_CALL AvimemoReadJsonW(const AvimemoReadWideChar *path,
                                                           char *buffer, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* AVIMEMO_READ_H */
