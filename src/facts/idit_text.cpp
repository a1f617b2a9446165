/*
 * Parses a date by trying the numeric layout first and the ctime layout second, each over the same
 * trimmed text. The small parsers push a shared Scan cursor forward and fill an IditDate as they
 * go, so one that fails can leave both half changed, and the second attempt starts with fresh
 * ones. Layout and range are separate steps: only a text that matched to its end is checked for
 * being a real day and time.
 */
#include "facts/idit_text.h"

namespace avimemo {

namespace {

// A cursor over the text.
struct Scan {
  std::string_view s;
  size_t at = 0;

  bool End() const { return at >= s.size(); }
  // NUL stands for the end, so callers can compare without a bounds check. A NUL inside the text
  // looks the same, which is why the layouts finish with End().
  char Peek() const { return End() ? '\0' : s[at]; }
  void Blanks() {
    while (!End() && s[at] == ' ') ++at;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at;
    return true;
  }
  // One to max digits, after blanks that pad the field.
  bool Number(int& value, int maxDigits) {
    Blanks();
    int digits = 0;
    value = 0;
    while (digits < maxDigits && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (s[at++] - '0');
      ++digits;
    }
    // One more digit means the field is too long: "123" read with maxDigits 2 fails instead of
    // leaving the 3 behind.
    return digits > 0 && !(Peek() >= '0' && Peek() <= '9');
  }
  // Three letters of a name, any case.
  bool Word(char (&w)[4]) {
    for (int k = 0; k < 3; ++k) {
      char c = Peek();
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c < 'A' || c > 'Z') return false;
      w[k] = c;
      ++at;
    }
    w[3] = '\0';
    return true;
  }
};

bool IsTrailing(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0'; }

std::string_view Trimmed(std::string_view s) {
  // The two ends stop where they meet, so a text of blanks alone becomes empty and matches neither
  // layout.
  size_t b = 0, e = s.size();
  while (b < e && IsTrailing(s[b])) ++b;
  while (e > b && IsTrailing(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// 1 to 12, or 0 for no month; w has to be in upper case, as Word leaves it.
int MonthNamed(const char (&w)[4]) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m)
    if (std::string_view(w) == kMonths[m]) return m + 1;
  return 0;
}

bool IsWeekday(const char (&w)[4]) {
  for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"})
    if (std::string_view(w) == d) return true;
  return false;
}

// month indexes the table, so it has to be 1 to 12 already. February has 29 days in 2000 and 28 in
// 1900.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool Real(const IditDate& d) {
  // The month is tested before DaysIn uses it; the order matters.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return false;
  if (!d.hasTime) return true;
  return d.hour <= 23 && d.minute <= 59 && d.second <= 59;
}

// "hh:mm[:ss]", each field padded or not.
bool Clock(Scan& c, IditDate& d) {
  if (!c.Number(d.hour, 2)) return false;
  c.Blanks();
  if (!c.Take(':') || !c.Number(d.minute, 2)) return false;
  d.hasTime = true;
  // Blanks are given back when no seconds follow, because Ctime still needs to see one before the
  // year.
  const size_t back = c.at;
  c.Blanks();
  if (c.Take(':')) {
    if (!c.Number(d.second, 2)) return false;
    d.hasSeconds = true;
  } else {
    c.at = back;
  }
  return true;
}

// "AM" or "PM" after the clock, with a blank before it or none.
bool Meridiem(Scan& c, IditDate& d) {
  const size_t back = c.at;
  c.Blanks();
  const char m = c.Peek();
  if ((m != 'A' && m != 'P' && m != 'a' && m != 'p') || c.at + 1 >= c.s.size() ||
      (c.s[c.at + 1] != 'M' && c.s[c.at + 1] != 'm')) {
    // A missing AM or PM is no failure; the caller's End() judges what is left.
    c.at = back;
    return true;
  }
  c.at += 2;
  if (d.hour < 1 || d.hour > 12) return false;
  // 12 AM gives 12 % 12 = 0, 12 PM gives 0 + 12 = 12, and 1 PM gives 13.
  d.hour = d.hour % 12 + (m == 'P' || m == 'p' ? 12 : 0);
  return true;
}

// "Www Mmm dd hh:mm:ss yyyy"
bool Ctime(Scan& c, IditDate& d) {
  char w[4];
  if (!c.Word(w) || !IsWeekday(w) || c.Peek() != ' ') return false;
  c.Blanks();
  if (!c.Word(w) || (d.month = MonthNamed(w)) == 0 || c.Peek() != ' ') return false;
  if (!c.Number(d.day, 2) || c.Peek() != ' ' || !Clock(c, d) || c.Peek() != ' ') return false;
  return c.Number(d.year, 4) && c.End();
}

// "yyyy:mm:dd[ hh:mm[:ss][ AM|PM]]", the date's separators one of : / -
bool Numeric(Scan& c, IditDate& d) {
  // The year takes exactly four digits, so "11:05:14" is refused with the cursor at 2.
  if (!c.Number(d.year, 4) || c.at != 4) return false;
  const char sep = c.Peek();
  if (sep != ':' && sep != '/' && sep != '-') return false;
  ++c.at;
  if (!c.Number(d.month, 2)) return false;
  c.Blanks();
  // The second separator has to repeat the first: "2011/05-14" is refused.
  if (!c.Take(sep) || !c.Number(d.day, 2)) return false;
  if (c.End()) return true;
  if (c.Peek() != ' ') return false;
  return Clock(c, d) && Meridiem(c, d) && c.End();
}

}  // namespace

std::optional<IditDate> ParseIditText(std::string_view text) {
  const std::string_view s = Trimmed(text);
  IditDate d;
  Scan c{s};
  if (!Numeric(c, d)) {
    d = IditDate();
    c = Scan{s};
    if (!Ctime(c, d)) return std::nullopt;
  }
  if (!Real(d)) return std::nullopt;
  return d;
}

}  // namespace avimemo
