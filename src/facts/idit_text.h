// The date of an IDIT chunk, read from the text forms that writers use:
//   ctime                 "Sat May 14 09:30:00 2011\n" (and "Sat May  4 ...")
//   colons                "2011:05:14 09:30:00"
//   slashes or dashes     "2011/05/14 09:30:00", "2011-05-14 09:30:00"
//   12-hour clock         "2001/01/27 01:42:10 PM", "2001/01/27 1:42PM"
//   padded fields         "2001/ 1/27  1:42PM"
// A date alone, or a time without seconds, is a date too.  Leading and
// trailing blanks, line ends and NULs are passed over; anything else after
// the date is no date.
#pragma once

#include <optional>
#include <string_view>

namespace avimemo {

struct IditDate {
  int year = 0, month = 0, day = 0;
  bool hasTime = false;
  int hour = 0, minute = 0;
  bool hasSeconds = false;
  int second = 0;
};

// The date the text holds, or none when it is in no form above or names no
// real day or time (month 13, 31 April, 25 o'clock).  12 AM is midnight.
std::optional<IditDate> ParseIditText(std::string_view text);

}  // namespace avimemo
