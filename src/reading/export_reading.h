// What each export that takes a path would give for a movie, as the reading
// holds it: the values the differential tests hold the exports to, and
// what the tool shows of the camera's data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/avimemo.h"
#include "chunks/gps.h"
#include "core/status.h"
#include "memo/memo_root.h"

namespace avimemo {

// GetAVIMemoFile: the character code and the text bytes it writes, or
// nothing (its walk found no comment, or failed on it).
struct CommentReading {
  bool written = false;
  int16_t charCode = 0;
  std::string text;  // exactly the bytes written: at most 256, NULs included
};

// GetAVIMemoFileInfo: its status, the record when it is ST_OK, and the texts
// and position its walk read, whole (the record keeps 14 bytes of the
// artist and decodes 19 of the date).
struct ShootingReading {
  Status status = ST_OK;
  ShootingInfo record = {};
  uint8_t date[256] = {};    // the IDIT bytes, zeros after them
  uint8_t artist[256] = {};  // the IART bytes, zeros after them
  GpsRecord gps = {};        // what the walk's "sgps" sub-chunks held, zeros for none
};

// GetAVIZMetaRootFile(Ex): what it writes, each with whether it wrote it
// (the reader writes in this order and stops at a failure).
struct RootReading {
  bool itemCountWritten = false, charCodeWritten = false;
  uint16_t itemCount = 0;
  int16_t charCode = 0;
  bool text1LengthWritten = false, text2LengthWritten = false;
  uint16_t text1Length = 0, text2Length = 0;  // as last written (declared, then capped)
  std::string text1, text2;                   // the bytes written, at most 2048 each
  std::vector<ItemEntry> entries;             // those written, entry 0 first
  bool served = false;                        // every field read: the request was served
};

// One item segment as the walk for that item alone reads it (what
// GetAVIZMetaRootFileBC's walk for it gives).
struct ItemWalk {
  // The walk read the segment and served its request; when it did not (the
  // segment runs past the memo), it goes on as a walk for an item the memo
  // lacks, and ends with ItemWalks::laterStatus.
  bool served = false;
  Status status = ST_OK;    // the walk failed in the segment: its status
  bool found = false;       // the segment's header was read
  uint16_t nextItem = 0;    // when found
  bool laidOut = false;     // its data block is a barcode record laid out in full
  uint16_t fieldCount = 0;  // when laidOut: the fields it declares
  std::vector<std::string> fields;  // when laidOut: the fields begun, as bytes
};

// The walks for memo items: items 1 .. items.size(), and how the walk for
// any item after them ends (none is found).
struct ItemWalks {
  std::vector<ItemWalk> items;
  Status laterStatus = ST_OK;
};

struct ExportReading {
  CommentReading comment;
  ShootingReading shooting;
  RootReading root;
  ItemWalks items;
};

}  // namespace avimemo
