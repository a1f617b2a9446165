// The shooting date text: which forms are dates, and how precise they are.
#include <gtest/gtest.h>

#include <string>

#include "text/date_text.h"

namespace avimemo {
namespace {

// Takes the place of the expected ISO string in rows whose text must be refused. No formatted date
// can equal it, so a date wrongly accepted and a date wrongly refused both fail the same string
// comparison.
const char kNotADate[] = "not a date";

// Parses and formats in one step, so the precision found shows in the length of the result:
// "2011/05/14 09:30" must come back as "2011-05-14T09:30", and an added ":00" would fail.
std::string Parsed(const std::string& text) {
  LocalDateTime when;
  return ParseDateText(text, when) ? FormatIso8601(when) : kNotADate;
}

TEST(ParseDateText, RecognisesEachFormAsPreciseAsItsText) {
  struct Case {
    // A std::string and not a char pointer, because some rows hold NUL bytes and need an explicit
    // length. That length must be kept in step with the literal: 19 characters and 5 NULs make 24,
    // while the 15 of the tab row also takes in the literal's own terminating NUL.
    std::string text;
    std::string iso;
  };
  const Case cases[] = {
      {"2011:05:14 09:30:00", "2011-05-14T09:30:00"},
      {"2011/05/14 09:30:00", "2011-05-14T09:30:00"},
      {"2011-05-14 09:30:00", "2011-05-14T09:30:00"},
      {"2011.05.14 09:30:00", "2011-05-14T09:30:00"},
      {"2011-05-14T09:30:00", "2011-05-14T09:30:00"},
      {"2011:05:14   09:30:00", "2011-05-14T09:30:00"},
      {"2011:5:4 9:30:00", "2011-05-04T09:30:00"},
      {"2011/05/14 09:30", "2011-05-14T09:30"},
      {"2011:05:14", "2011-05-14"},
      {"Sat May 14 09:30:00 2011", "2011-05-14T09:30:00"},
      {"Wed May  4 09:30:00 2011\n", "2011-05-04T09:30:00"},
      {"SAT MAY 14 09:30:00 2011", "2011-05-14T09:30:00"},
      // What surrounds the text: blanks, line ends, NUL padding.
      {"  2011:05:14 09:30:00\r\n", "2011-05-14T09:30:00"},
      {std::string("2011:05:14 09:30:00\0\0\0\0\0", 24), "2011-05-14T09:30:00"},
      {std::string("\0\t 2011:05:14\0", 15), "2011-05-14"},
      // Not one of the forms.
      {"", kNotADate},
      {std::string(" \0\n", 3), kNotADate},
      {std::string("2011:05:14\0 09:30", 17), kNotADate},
      {"2011:05:14 09:30:00 UTC", kNotADate},
      {"11:05:14 09:30:00", kNotADate},
      {"20110:05:14", kNotADate},
      {"2011:005:14", kNotADate},
      {"2011:05:14T", kNotADate},
      {"2011:05:14 09", kNotADate},
      {"2011:05:14 09:3", kNotADate},
      {"2011:05:14 09:30:", kNotADate},
      {"2011:05:14 09:30:0", kNotADate},
      {"2011:05:14 0930", kNotADate},
      {"2011 05 14", kNotADate},
      {"Sat May 14 09:30 2011", kNotADate},
      {"Sat May 14 09:30:00 11", kNotADate},
      {"Xyz May 14 09:30:00 2011", kNotADate},
      {"Sat Mai 14 09:30:00 2011", kNotADate},
      {"Saturday May 14 09:30:00 2011", kNotADate},
  };
  for (const Case& c : cases) {
    // PrintToString escapes NULs and line ends, which would otherwise be lost or break up the
    // trace.
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(c.iso, Parsed(c.text));
  }
}

// The rows use forms that the test above accepts, so a refusal here comes from the value of a
// field and not from the shape of the text.
TEST(ParseDateText, AcceptsOnlyRealCalendarDatesAndClockTimes) {
  struct Case {
    const char* text;
    bool real;
  };
  const Case cases[] = {
      {"2011:02:29", false},  // not a leap year
      {"2012:02:29", true},
      {"1900:02:29", false},  // a century, not a leap year
      {"2100:02:29", false},
      {"2000:02:29", true},   // a fourth century is one
      {"2400:02:29", true},
      {"Tue Feb 29 12:00:00 1900", false},
      {"Tue Feb 29 12:00:00 2000", true},
      {"2011:00:10", false},
      {"2011:13:01", false},
      {"2011:05:00", false},
      {"0000:05:14", false},
      {"0001:01:01", true},
      {"9999:12:31 23:59:59", true},
      {"2011:05:14 00:00:00", true},
      {"2011:05:14 23:59", true},
      {"2011:05:14 24:00", false},
      {"2011:05:14 24:00:00", false},
      {"2011:05:14 23:60", false},
      {"2011:05:14 23:59:60", false},  // no leap seconds
      {"2011:05:14 23:59:99", false},
      {"Sat May 14 24:00:00 2011", false},
      {"Sat May 14 09:30:60 2011", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocalDateTime when;
    EXPECT_EQ(c.real, ParseDateText(c.text, when));
  }
}

TEST(ParseDateText, KnowsTheLengthOfEveryMonth) {
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int year : {2011, 2012}) {
    for (int month = 1; month <= 12; ++month) {
      // February 2012 gives 28 + 1 = 29, so day 29 must pass and day 30 fail; in 2011 the same
      // pair is 28 and 29.
      const int last = lengths[month - 1] + (month == 2 && year == 2012 ? 1 : 0);
      for (int day : {last, last + 1}) {
        // std::to_string writes no leading zeros, so this yields texts such as "2011-2-28" and
        // relies on one-digit months being accepted.
        const std::string text = std::to_string(year) + "-" + std::to_string(month) + "-" +
                                 std::to_string(day);
        SCOPED_TRACE(text);
        LocalDateTime when;
        EXPECT_EQ(day == last, ParseDateText(text, when));
      }
    }
  }
}

TEST(ParseDateText, LeavesTheResultAloneWhenTheTextIsNoDate) {
  LocalDateTime when;
  // Each number differs from its counterpart in the text parsed below, so a single field written
  // before the refusal would change the formatted result.
  when.year = 1999, when.month = 12, when.day = 31;
  when.hour = 23, when.minute = 59, when.second = 58;
  when.hasTime = when.hasSeconds = true;
  // Well-formed up to the calendar check, so every field was parsed once.
  EXPECT_FALSE(ParseDateText("2011:02:30 09:30:00", when));
  EXPECT_EQ("1999-12-31T23:59:58", FormatIso8601(when));
}

}  // namespace
}  // namespace avimemo
