// What the sweeps run on each damaged movie: every export, with each host
// buffer in guarded memory of exactly its documented size, and the promises
// of the public header that hold for any input checked on the way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "riffkit.h"

namespace avimemo_test {

struct ExportRun {
  // Every result and every byte the exports left in the host buffers, in
  // call order: two runs on the same file must give the same transcript.
  std::string transcript;
  // The promises that did not hold, one line each; empty when all did.
  std::vector<std::string> broken;
};

class ExportSweeper {
 public:
  // Which side of each buffer lies against its guard page.
  explicit ExportSweeper(GuardedBuffer::Placement placement);
  ExportRun Run(const char* path);

 private:
  // The buffers of one run, in the order the run asks for them; a later run
  // that asks for the same sizes gets them back reset, so that a sweep of
  // many thousand runs does not map and unmap pages for each one.
  GuardedBuffer& Take(size_t size, size_t alignment);
  template <typename T>
  T* Take(size_t count) {
    return Take(count * sizeof(T), alignof(T)).template data<T>();
  }

  GuardedBuffer::Placement placement_;
  std::vector<std::unique_ptr<GuardedBuffer>> pool_;
  size_t next_ = 0;
};

// Both placements on the same file: the transcripts must agree and no
// promise may break.  Returns a description of what went wrong, or "".
std::string CheckAllExports(const char* path);
// The same on a movie held in memory, read through the walk-file hook so
// that a sweep of many thousand files costs no system call for each walk.
std::string CheckAllExports(const riffkit::Bytes& movie);

// Each export called once on path with buffers of the largest documented
// size (for the sweeps that watch the walk rather than the buffers).  call
// returns the export's result: a status for GetAVIMemoFileInfo, 0 for the
// others; the BC calls follow the chain from item 1.
struct NamedExport {
  const char* name;
  bool returnsStatus;
  int32_t (*call)(const char* path);
};
const std::vector<NamedExport>& AllExports();

// A size field of a built movie: where it is, how wide, which byte order.
struct SizeField {
  size_t at;
  int width;  // 2 or 4
  bool bigEndian;
  std::string what;
};
// Walks the structure that riffkit builds (RIFF, lists, the private area,
// GPS directory, memo segments, root body fields, item data sizes) and lists
// every size and count field in it.
std::vector<SizeField> FindSizeFields(const riffkit::Bytes& movie);
void PutSizeField(riffkit::Bytes& movie, const SizeField& field, uint32_t value);

// The movies the sweeps run over: the fixture catalogue, the sample movie
// and movies that ffmpeg, MEncoder and GStreamer wrote.
struct SweepMovie {
  std::string name;
  riffkit::Bytes bytes;
};
std::vector<SweepMovie> SweepMovies();

}  // namespace avimemo_test
