// Everything the tool reads out of one movie, before any formatting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "avimemo.h"
#include "gps_position.h"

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

// Items joined by their next-item numbers, first item first.
struct MemoChain {
  std::vector<uint16_t> items;
};

struct Memo {
  uint16_t itemCount = 0;
  int16_t charCode = 0;
  std::string text1, text2;          // bytes, as stored
  std::vector<MemoItem> items;       // numbers 1 .. itemCount, in order
  std::vector<MemoChain> chains;
};

struct MovieInfo {
  std::string path;
  bool ok = false;
  std::string error;  // the reason in words when !ok
  std::string warning;  // when ok: what was wrong with the file all the same

  bool hasDate = false;
  std::string dateText;  // the "IDIT" bytes without trailing NULs
  ShootingInfo shooting = {};  // what GetAVIMemoFileInfo returned

  bool hasArtist = false;
  std::string artist;  // the whole "IART" text (up to 256 bytes)

  bool hasGps = false;
  GpsAxis latitude, longitude;

  bool hasComment = false;
  int16_t commentCharCode = 0;
  std::string comment;  // bytes, as stored (up to 256)

  bool hasMemo = false;
  Memo memo;
};

}  // namespace avimemo_cli
