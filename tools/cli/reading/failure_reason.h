// Why a movie could not be read, in words.
#pragma once

#include <cstdint>
#include <string>

#include "platform/native_path.h"
#include "reading/strict_file.h"

namespace avimemo_cli {

enum class PathKind { Missing, Folder, File, Pipe, Device, Socket, Other };

// What the file system says of a path before it is opened.
struct PathFacts {
  PathKind kind = PathKind::Missing;
  int error = 0;  // errno of the look when kind is Missing
};

PathFacts LookAtPath(const NativePath& path);

// "is a pipe, not a file", ... for a kind that is no file and no folder;
// null for Missing, Folder and File.
const char* NotAFile(PathKind kind);

// "no such file", "permission denied" (a folder on the way cannot be
// searched) or "is a folder"; empty for a path that may be opened.
std::string PathProblem(const PathFacts& facts);

// Why the open of a path failed: openError is FileTrace::openError.
std::string OpenFailure(const PathFacts& facts, int openError);

// Why a file that was opened is no movie to read, from what the walk over
// it read of its first 12 bytes: "not an AVI movie", "not an AVI movie (too
// short)", or for a pipe or device "is a pipe, not a file", ...; empty for a
// regular file with the RIFF "AVI " header.
std::string HeaderProblem(const FileTrace& trace, const PathFacts& facts);

// What a walk's failing status (AVIMEMO_ST_*) says went wrong.
std::string StatusWords(int32_t status);

}  // namespace avimemo_cli
