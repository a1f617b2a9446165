#include "hostile_movies.h"

namespace avimemo_test {

using namespace riffkit;

namespace {

// A memo of items 1..n, item k naming next[k - 1], each with one field.
Bytes MemoMovie(const std::vector<uint16_t>& next) {
  std::vector<Bytes> segments;
  segments.push_back(MemoSegment(
      MemoRootBody(static_cast<uint16_t>(next.size()), kAscii, "hostile", "", {}, {}),
      Segment().Lead(1)));
  for (size_t k = 0; k < next.size(); ++k)
    segments.push_back(MemoSegment(MemoItemBody(Barcode2D({"f" + std::to_string(k + 1)})),
                                   Segment().Lead(1).Next(next[k])));
  return Avi({Hdrl({Chunk("avih", Fill(56))}), Junk({Memo(segments)}),
              List("movi", {Chunk("00db", Fill(16))})});
}

}  // namespace

std::vector<HostileMovie> HostileMovies(uint16_t heads, uint16_t tail) {
  const uint16_t first = static_cast<uint16_t>(heads + 1);  // the shared part's first item
  std::vector<HostileMovie> movies;
  auto add = [&movies](std::string name, std::string shape, const std::vector<uint16_t>& next) {
    movies.push_back({std::move(name), std::move(shape), MemoMovie(next), next.size()});
  };
  // Items 1..heads name the first of a chain of tail items.
  std::vector<uint16_t> next(heads, first);
  for (uint16_t k = 0; k < tail; ++k)
    next.push_back(k + 1 < tail ? static_cast<uint16_t>(first + k + 1) : 0);
  add("hostile_shared_tail", "chains into one shared tail", next);
  // The same tail closed into a loop.
  next.back() = first;
  add("hostile_shared_loop", "chains into one loop", next);
  // Head k names the k-th item of the long chain: the chains into it hold
  // tail + (tail - 1) + ... items when listed in full.
  for (uint16_t k = 0; k < heads; ++k) next[k] = static_cast<uint16_t>(first + k % tail);
  next.back() = 0;
  add("hostile_staircase", "chains into a long chain at each of its items", next);
  return movies;
}

}  // namespace avimemo_test
