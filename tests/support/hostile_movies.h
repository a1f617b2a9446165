// Movies whose memo items name each other so that a listing of every
// chain's items in full would print and hold far more than the movie's
// size: many chains that run into one long tail, into a loop, or into a
// long chain at every one of its items.  Built with riffkit; the tool's
// test set (dump_fixtures --tool) holds them too.
#pragma once

#include <string>
#include <vector>

#include "riffkit.h"

namespace avimemo_test {

struct HostileMovie {
  std::string name;
  std::string shape;  // in words
  riffkit::Bytes bytes;
  size_t items = 0;   // the memo's items, each of one barcode field
};

// heads: the chains that run into the shared part; tail: its items.
std::vector<HostileMovie> HostileMovies(uint16_t heads = 300, uint16_t tail = 300);

}  // namespace avimemo_test
