// The one reading of a movie: everything the tool shows of it, read by one
// walk over the movie's bytes, held through one buffer (movie_bytes.h).
//
// Each value the library's exports return is the export's, value for value
// and status for status (export_reading.h holds them as the exports give
// them); where the tool shows more (the whole artist and date texts, the
// memo's items and chains, the movie's own facts, what is damaged), those
// values stand beside them.  The walk follows the exports' walks wherever
// they go alike (export_lanes.h); on a damaged movie an export whose walk
// goes elsewhere is read by its own walk over the same bytes.
//
// Reading never throws for anything a movie holds; only std::bad_alloc
// leaves it, when memory runs out, and the movie may then be read again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/avimemo.h"
#include "facts/movie_facts.h"
#include "reading/export_reading.h"
#include "reading/movie_bytes.h"

namespace avimemo {

// A GPS axis as the export returns it: a reference letter and three
// rationals (degrees, minutes, seconds).
struct GpsAxis {
  char ref = 0;               // 'N'/'S' or 'E'/'W'; 0 when the movie gave none
  uint32_t rational[6] = {};  // numerator, denominator of each
};

// One memo item: its entry in the root's table and its item segment.
struct MemoItem {
  uint16_t number = 0;      // 1 = the first item segment after the root
  MemoItemEntry entry = {0, 0};
  bool found = false;       // the memo chunk holds a segment of this number
  uint16_t nextItem = 0;    // the item that continues this one's chain, 0 = none
  bool barcode = false;     // its data block is a barcode record with fields
  uint16_t fieldCount = 0;  // fields the record declares
  std::vector<std::string> fields;  // the fields it holds, as bytes
};

// Items joined by their next-item numbers, first item first.
struct MemoChain {
  std::vector<uint16_t> items;
  // The item of an earlier chain this one runs into, where it ends; 0 when
  // it ends on its own.
  uint16_t continuesAt = 0;
};

struct Memo {
  uint16_t itemCount = 0;
  int16_t charCode = 0;
  std::string text1, text2;  // bytes, as stored
  // Numbers 1 .. itemCount - itemsNotInFile, in order: every item for which
  // the file holds a segment or an entry other than zeros in the root's
  // table, and the items before them.
  std::vector<MemoItem> items;
  // The declared items after those: no segment, and zeros in the table or
  // no entry there, so that a count declared is no output of that length.
  uint32_t itemsNotInFile = 0;
  std::vector<MemoChain> chains;
};

struct MovieReading {
  std::string path;  // as the caller named the movie
  // Read: the file is a RIFF "AVI " movie, and the values below are what
  // was read of it, up to where it is damaged, if it is.
  bool ok = false;
  std::string error;    // the reason in words when !ok: nothing could be read
  std::string warning;  // when ok: what is wrong with the movie; empty when nothing

  bool hasDate = false;
  std::string dateText;  // the "IDIT" bytes without trailing NULs
  // What GetAVIMemoFileInfo returned; hasShooting is false when it refused
  // the movie.
  bool hasShooting = false;
  ShootingInfo shooting = {};

  bool hasArtist = false;
  std::string artist;  // the "IART" text up to its first NUL (up to 256 bytes)
  // The text may go on past the bytes read: a character the end splits is
  // no sign of another encoding.
  bool artistCut = false;

  bool hasGps = false;
  GpsAxis latitude, longitude;

  bool hasComment = false;
  int16_t commentCharCode = 0;
  std::string comment;  // the bytes GetAVIMemoFile writes (up to 256)

  bool hasMemo = false;
  Memo memo;

  // The movie's own facts from its header and INFO lists; each value is
  // there only when its flag in facts says so.
  MovieFacts facts;

  // What each export gives, as it gives it.
  ExportReading exports;
};

// Reads movies one after another, keeping its buffers from one to the next
// (the memory of a reader is bounded and flat whatever the movies).  Not for
// two threads at once: each thread keeps a reader of its own.
class MovieReader {
 public:
  MovieReader();
  ~MovieReader();
  MovieReader(const MovieReader&) = delete;
  MovieReader& operator=(const MovieReader&) = delete;

  // The movie at path (the bytes the system takes on POSIX; UTF-8 on
  // Windows, opened by its UTF-16 name).  out.path is path.
  void Read(const std::string& path, MovieReading& out);

  // A movie from a source the caller gives; name is what out.path holds.
  void Read(ByteSource& source, const std::string& name, MovieReading& out);

  // System reads of the last movie, for tests and benchmarks.
  uint32_t LastReads() const;

 private:
  struct Buffers;
  Buffers* buffers_;
};

}  // namespace avimemo
