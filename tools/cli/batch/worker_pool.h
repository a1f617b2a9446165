// The one worker pool of the tool: reads the inputs of a walk on several
// threads and hands what each came to back in input order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "batch/inputs.h"
#include "reading/movie_reading.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

// What the batch keeps of one input besides its text.
struct Outcome {
  bool read = false;     // a movie that was read
  bool warned = false;   // read, with a warning
  bool folder = false;   // a folder that could not be read, not a movie
  bool list = false;     // a list (-@) that could not be read on, not a movie
  bool leftOut = false;  // read, and left out of the output
  size_t count = 0;      // what the job counts of it (the CSV's barcode fields)
  std::string path;      // an input that was not read: its path and why
  std::string error;
};

// A thread's own buffers, kept from one input to the next: its reader of
// movies, made at its first movie.  The worker owns it rather than a
// thread_local: in the static Windows build, destroying thread_local
// objects as a worker thread ends corrupts the heap.
struct WorkerState {
  std::unique_ptr<MovieReader> reader;
  std::unique_ptr<MovieReading> movie;  // the last movie read, its buffers kept
  MovieReader& Reader() {
    if (!reader) reader = std::make_unique<MovieReader>();
    return *reader;
  }
  MovieReading& Movie() {
    if (!movie) movie = std::make_unique<MovieReading>();
    return *movie;
  }
};

// The readers of a pool, as one of them sees them.
class Readers {
 public:
  virtual ~Readers() = default;
  // For a reader that lacks a handle or memory, which other readers give
  // back when they finish.  One such reader at a time waits for the others
  // (the rest queue behind it and count as readers no more): this waits a
  // moment and returns true while another thread is reading, and false when
  // none is, so that what it lacks is more than the process can have.
  virtual bool WaitForOthers() = 0;
  // After the read that waited, however it ended: the next in the queue
  // may wait.
  virtual void DoneWaiting() = 0;
};

class PoolJob {
 public:
  virtual ~PoolJob() = default;
  // On any reading thread, for one input: fills outcome and appends its
  // text.
  virtual void Make(Input& input, WorkerState& state, Readers& readers, Outcome& outcome,
                    std::string& text) = 0;
  // On one thread at a time, in input order; false ends the batch.
  virtual bool Deliver(const Outcome& outcome, const char* text, size_t n) = 0;
  // With a calling thread that does not read: about ten times a second,
  // with the number of inputs delivered.
  virtual void Idle(size_t delivered) { (void)delivered; }
};

struct PoolRun {
  unsigned threads = 0;      // threads that read, the calling one among them
  int threadError = 0;       // errno: why no more could be started
  bool outOfMemory = false;  // the batch ran out of memory: not every input was read
};

// The processors this process may run on.
unsigned ProcessorCount();

// Inputs drawn from the walk at once, and handed on at once, where drawing
// one does not wait for the one before to be written (as a list on a pipe
// may: its writer sends the next path once it has the last one's line).
constexpr size_t kChunk = 8;

// Runs job over the walk's inputs on `readers` threads.  With callerReads
// the calling thread is one of them (readers 1: it reads alone, and no
// other thread is started); else it only calls Idle while the others read.
// Inputs are drawn from the walk `chunk` at a time, and their texts handed
// on as many at a time too: no lock is taken and no thread woken for each
// input.
// The thread whose inputs come next in order delivers each as soon as it is
// made, so a reader waiting on the output gets every movie once it is
// read.  At most a few inputs a thread wait to be delivered, whatever the
// length of the batch.  Where fewer threads can be started than asked, the
// batch runs on those it got, and on the calling thread alone when it got
// none.
PoolRun RunPool(InputWalk& inputs, unsigned readers, bool callerReads, size_t chunk,
                PoolJob& job);

}  // namespace avimemo_cli
