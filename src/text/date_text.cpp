/*
 * Reads a date text in one of two forms, numbers with the year first or the ctime style, and
 * formats a date as ISO 8601. ParseDateText trims the text, tries ParseNumeric, then ParseCtime,
 * and leaves the ranges to IsReal, since the parsers check just the shape. Each parser moves its
 * own Cursor forward through the text and does not go back. The caller's value is set only when
 * all of this succeeds.
 */
#include "text/date_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace avimemo {

namespace {

// Keeps a reference, so the text must outlive the cursor. Number and Blanks keep what they have
// consumed even when they return false; a parser must then give up, not try another form from
// there.
class Cursor {
 public:
  explicit Cursor(const std::string& s) : s_(s) {}
  bool AtEnd() const { return pos_ == s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  bool Take(char c) {
    // Peek gives NUL at the end too; the AtEnd test tells that from a NUL in the text.
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }
  bool TakeOneOf(const char* set) {
    if (AtEnd() || std::strchr(set, Peek()) == nullptr) return false;
    ++pos_;
    return true;
  }
  // Between minDigits and maxDigits decimal digits.
  bool Number(int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // Further digits are left for the next step: with a limit of 4, "20110514" gives 2011 and the
    // parser then fails at the missing separator. The small limits also keep value from
    // overflowing.
    while (count < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (Peek() - '0');
      ++pos_;
      ++count;
    }
    return count >= minDigits;
  }
  bool Blanks(int atLeast) {
    int count = 0;
    while (Take(' ')) ++count;
    return count >= atLeast;
  }
  bool Word(std::string& word) {
    word.clear();
    while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek()))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(Peek())));
      ++pos_;
    }
    return !word.empty();
  }

 private:
  const std::string& s_;
  size_t pos_ = 0;
};

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool IsReal(const LocalDateTime& t) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
  // The month has to be checked before this, because DaysInMonth uses it as an index. 2011-02-29
  // fails here, 2012-02-29 passes.
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
  // No test for negative values: Number reads digits without a sign.
  if (t.hasTime && (t.hour > 23 || t.minute > 59)) return false;
  if (t.hasSeconds && t.second > 59) return false;
  return true;
}

std::string Trimmed(const std::string& text) {
  auto junk = [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0, end = text.size();
  while (begin < end && junk(text[begin])) ++begin;
  while (end > begin && junk(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// HH:MM or HH:MM:SS
bool ParseClock(Cursor& c, LocalDateTime& t) {
  // The hour may have one digit, the minute needs two: "9:05" is read, "9:5" is not.
  if (!c.Number(1, 2, t.hour) || !c.Take(':') || !c.Number(2, 2, t.minute)) return false;
  t.hasTime = true;
  // A second colon makes the seconds compulsory, so "09:30:" is refused.
  if (c.Take(':')) {
    if (!c.Number(2, 2, t.second)) return false;
    t.hasSeconds = true;
  }
  return true;
}

bool ParseNumeric(const std::string& s, LocalDateTime& t) {
  Cursor c(s);
  // The two separators need not be the same: "2011:05/14" is read as well.
  if (!c.Number(4, 4, t.year) || !c.TakeOneOf(":/-.") || !c.Number(1, 2, t.month) ||
      !c.TakeOneOf(":/-.") || !c.Number(1, 2, t.day))
    return false;
  if (c.AtEnd()) return true;
  if (!c.Take('T') && !c.Blanks(1)) return false;
  // Nothing may follow the clock; a zone such as "Z" or "+09:00" makes the text fail.
  return ParseClock(c, t) && c.AtEnd();
}

int MonthNumber(const std::string& name) {
  static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int m = 0; m < 12; ++m)
    if (name == names[m]) return m + 1;
  return 0;
}

bool IsWeekday(const std::string& name) {
  static const char* names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// "Sat May 14 09:30:00 2011" (the day may be blank-padded: "May  4").
bool ParseCtime(const std::string& s, LocalDateTime& t) {
  Cursor c(s);
  std::string word;
  // The weekday must be a known short name but is not compared with the date.
  if (!c.Word(word) || !IsWeekday(word) || !c.Blanks(1)) return false;
  if (!c.Word(word) || (t.month = MonthNumber(word)) == 0 || !c.Blanks(1)) return false;
  if (!c.Number(1, 2, t.day) || !c.Blanks(1)) return false;
  // Unlike the numeric form, this one requires the seconds.
  if (!ParseClock(c, t) || !t.hasSeconds || !c.Blanks(1)) return false;
  return c.Number(4, 4, t.year) && c.AtEnd();
}

}  // namespace

bool ParseDateText(const std::string& text, LocalDateTime& out) {
  const std::string s = Trimmed(text);
  LocalDateTime t;
  if (!ParseNumeric(s, t)) {
    // The failed attempt may have left fields or flags set, which must not mix with the second
    // form's.
    t = LocalDateTime();
    if (!ParseCtime(s, t)) return false;
  }
  if (!IsReal(t)) return false;
  out = t;
  return true;
}

std::string FormatIso8601(const LocalDateTime& w) {
  // A four-digit year needs at most 19 characters and the NUL, as in "2011-05-14T09:30:00".
  char buf[40];
  if (!w.hasTime)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", w.year, w.month, w.day);
  else if (!w.hasSeconds)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d", w.year, w.month, w.day, w.hour,
                  w.minute);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", w.year, w.month, w.day,
                  w.hour, w.minute, w.second);
  return buf;
}

}  // namespace avimemo
