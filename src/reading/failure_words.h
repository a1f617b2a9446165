// Why a movie could not be read, or what is wrong with one that was, in
// the words the tool and its packages give.
#pragma once

#include <cstdint>
#include <string>

#include "core/status.h"
#include "facts/movie_facts.h"

namespace avimemo {

enum class PathKind { kMissing, kFolder, kFile, kPipe, kDevice, kSocket, kOther };

// What the file system says of a path: asked only once its open failed.
struct PathFacts {
  PathKind kind = PathKind::kMissing;
  int error = 0;  // errno of the look when kind is kMissing
};

// The path as the system takes it (UTF-8 on Windows).
PathFacts LookAtPath(const std::string& path);

// "is a pipe, not a file", ... for a kind that is no file and no folder;
// null for a missing path, a folder and a file.
const char* NotAFile(PathKind kind);

// "no such file", "permission denied" (a folder on the way cannot be
// searched), "cannot be opened" or "is a folder" for a path that is missing
// or a folder; empty for any other, which may be opened.
std::string PathProblem(const PathFacts& facts);

// Why the open of a path failed, openError being the system's error of the
// open: "no such file", "permission denied", "is a folder", "is a pipe, not
// a file", "too many open files", "cannot be opened", ...
std::string OpenFailure(const PathFacts& facts, int openError);

// Why a file that opened is no movie to read, from its first bytes (count
// of them, up to 12): "not an AVI movie" or "not an AVI movie (too short)";
// empty for the RIFF "AVI " header.
std::string HeaderProblem(const uint8_t* header, uint32_t count);

// What a walk's failing status says went wrong.
std::string StatusWords(Status status);

// The warning of the check walk over the first RIFF body that ended with
// status: where the file ends inside a chunk, or how the RIFF size
// disagrees with the file.  ranOut/endedBetween: as the walk's file noted
// (buffer_file.h).  Empty for ST_OK.
std::string CheckWalkWarning(Status status, uint32_t riffSize, uint64_t length, bool endedBetween);

// Why the video stream header's length was not taken as the frame count,
// and where the count came from instead (facts/movie_facts.h); empty when
// the length stands.
std::string VideoLengthWarning(const MovieFacts& facts);

// OpenDML movies keep what follows their first gigabyte in further RIFF
// chunks ("AVIX") after the first, which the walks do not enter.  From the
// end of the first RIFF body (bodyEnd, after a chunk of odd size when odd)
// to the end of the file: empty when whole RIFF chunks fill it, else what
// is wrong.  read: up to n bytes of the file at at; length(): the file's
// length as far as it is known, which for a stream is once a read has met
// its end.
template <typename Length, typename Read>
std::string LaterPartsWarning(uint64_t bodyEnd, bool odd, Length length, Read read);

// ---- Below: the words LaterPartsWarning is made of. -------------------------

std::string CutShortWords(uint64_t length);
// Zeros where a chunk should begin, from byte at of a file of length bytes.
std::string ZerosWords(uint64_t at, uint64_t length);
std::string NotReadWords(uint64_t from, uint64_t length, bool afterBody);

template <typename Length, typename Read>
std::string LaterPartsWarning(uint64_t bodyEnd, bool odd, Length length, Read read) {
  uint64_t at = bodyEnd;
  for (;;) {
    // The pad byte after a chunk of odd size.
    uint8_t pad = 0xFF;
    if (odd && at < length() && read(at, &pad, 1) == 1 && pad == 0) ++at;
    uint8_t head[8];
    const uint32_t got = at < length() ? read(at, head, 8) : 0;
    // The last part ran past the end (a stream's end is known only now).
    if (at > length()) return CutShortWords(length());
    if (at == length()) return std::string();
    const bool riff = got == 8 && head[0] == 'R' && head[1] == 'I' && head[2] == 'F' &&
                      head[3] == 'F';
    if (!riff) return NotReadWords(at, length(), at == bodyEnd);
    const uint32_t size = static_cast<uint32_t>(head[4]) | (static_cast<uint32_t>(head[5]) << 8) |
                          (static_cast<uint32_t>(head[6]) << 16) |
                          (static_cast<uint32_t>(head[7]) << 24);
    at += 8 + static_cast<uint64_t>(size);
    odd = (size & 1) != 0;
  }
}

}  // namespace avimemo
