// The shooting date text of the "IDIT" chunk, in the forms movies carry.
#pragma once

#include <string>

namespace avimemo {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  bool hasTime = false;     // hour and minute known
  bool hasSeconds = false;  // second known too
};

// Recognises, after dropping surrounding blanks, line ends and NULs:
//   "2011:05:14 09:30:00"   the camera's form; '/', '-' or '.' may stand for
//                           ':' in the date, 'T' for the blank
//   "2011/05/14 09:30"      without seconds
//   "2011:05:14"            the date alone
//   "Sat May 14 09:30:00 2011"   the C library's ctime form
// and returns true only when the fields form a real calendar date and clock
// time.  Nothing is filled in that the text does not hold.
bool ParseDateText(const std::string& text, LocalDateTime& out);

// ISO 8601 local time without a zone: "2011-05-14T09:30:00", "...T09:30"
// or "2011-05-14", as precise as the text was.
std::string FormatIso8601(const LocalDateTime& when);

}  // namespace avimemo
