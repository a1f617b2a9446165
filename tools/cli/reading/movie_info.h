// Everything the tool reads out of one movie, before any formatting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "avimemo.h"
#include "facts/movie_facts.h"
#include "text/gps_position.h"

namespace avimemo_cli {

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

// Items joined by their next-item numbers, first item first.  A chain that
// runs into an item an earlier chain of the memo holds ends before it and
// names it: each item is in one chain only.
struct MemoChain {
  std::vector<uint16_t> items;
  uint16_t continuesAt = 0;  // the item of an earlier chain it runs into; 0: none
};

struct Memo {
  uint16_t itemCount = 0;
  int16_t charCode = 0;
  std::string text1, text2;          // bytes, as stored
  // Numbers 1 .. itemCount - itemsNotInFile, in order: every item for which
  // the file holds a segment or an entry other than zeros in the root's
  // table, and the items before them.
  std::vector<MemoItem> items;
  // The declared items after those: no segment, and zeros in the table or
  // no entry there, so that a count declared is no output of that length.
  uint32_t itemsNotInFile = 0;
  std::vector<MemoChain> chains;
};

struct MovieInfo {
  std::string path;
  // Read: the file is a RIFF "AVI " movie, and the values below are what the
  // walks read of it, up to where it is damaged, if it is.
  bool ok = false;
  std::string error;    // the reason in words when !ok: nothing could be read
  std::string warning;  // when ok: what is wrong with the movie; empty when nothing

  bool hasDate = false;
  std::string dateText;  // the "IDIT" bytes without trailing NULs
  // What GetAVIMemoFileInfo returned; hasShooting is false when it refused
  // the movie (a damaged one whose date the check walk read all the same).
  bool hasShooting = false;
  ShootingInfo shooting = {};

  bool hasArtist = false;
  std::string artist;  // the whole "IART" text (up to 256 bytes)

  bool hasGps = false;
  GpsAxis latitude, longitude;

  bool hasComment = false;
  int16_t commentCharCode = 0;
  std::string comment;  // bytes, as stored (up to 256)

  bool hasMemo = false;
  Memo memo;

  // The movie's own facts from its header and INFO lists; each value is
  // there only when its flag in facts says so.
  avimemo::MovieFacts facts;
};

}  // namespace avimemo_cli
