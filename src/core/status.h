// Status codes that every reader, primitive and the walker return.
#pragma once

#include <cstdint>

namespace avimemo {

using Status = int32_t;

constexpr Status ST_OK = 0;
constexpr Status ST_OPEN_FAILED = 1;
constexpr Status ST_READ_FAILED = 2;
constexpr Status ST_ALLOC_FAILED = 16;
constexpr Status ST_BAD_SIZE = 21;
constexpr Status ST_NOT_AVI = 37;

}  // namespace avimemo
