// Why a movie could not be read, in words.
#pragma once

#include <cstdint>
#include <string>

namespace avimemo_cli {

// status: the library's status of the walk that failed (AVIMEMO_ST_*).  The
// path is looked at again to tell "no such file" from "permission denied"
// and to call a too short file what it is.
std::string FailureReason(int32_t status, const std::string& path);

// "no such file", "is a folder", ... when the path is no readable regular
// file; empty when it is one.
std::string PathProblem(const std::string& path);

}  // namespace avimemo_cli
