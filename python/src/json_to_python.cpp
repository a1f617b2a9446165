/*
 * Parses a byte range by recursive descent and builds the Python objects directly as it goes.
 * Value looks at the next byte and hands over to Object, Array, String or Number, which move one
 * shared cursor forward and come back to Value for what they contain. Each of these returns a new
 * reference, or nullptr with a Python exception set, and a container drops what it has built when
 * a part fails. Member names written without escapes go through one table of interned strings
 * shared by all parses, which has no lock of its own and relies on the GIL.
 */
#include "json_to_python.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace avimemo_python {

namespace {

// The member names of the objects repeat from one movie to the next: each
// is made once and kept.  Only short names are kept, and at most kSlots of
// them (the INFO tags of a movie may be any four bytes).
class KeyCache {
 public:
  // Returns a new reference or nullptr. A nullptr without an exception only means that the name is
  // not kept (too long, table half full, or eight probes met other names); with an exception set,
  // the decoding failed. The caller has to tell the two apart with PyErr_Occurred.
  PyObject* Get(const char* p, size_t n) {
    if (n > kLongest) return nullptr;
    // FNV-1a over the bytes; the unsigned arithmetic wraps on purpose.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(p[i])) * 16777619u;
    for (size_t probe = 0; probe < 8; ++probe) {
      // The mask stands for a modulo, so kSlots must stay a power of two. Probing is linear and
      // wraps: after slot 1023 comes slot 0.
      Slot& s = slots_[(h + probe) & (kSlots - 1)];
      if (s.key == nullptr) {
        // Names are never removed, so an empty slot proves that the name is not in the table.
        // Filling stops at 512 names, which keeps the probes short.
        if (used_ >= kSlots / 2) return nullptr;
        PyObject* key = PyUnicode_DecodeUTF8(p, static_cast<Py_ssize_t>(n), "surrogatepass");
        if (key == nullptr) return nullptr;
        // Interning may replace the pointer with an equal string that already exists, so the key
        // is stored only after it.
        PyUnicode_InternInPlace(&key);
        s.key = key;
        s.length = n;
        std::memcpy(s.bytes, p, n);
        ++used_;
      }
      // A slot filled just above matches here too. The table keeps its own reference and the
      // caller gets another.
      if (s.length == n && std::memcmp(s.bytes, p, n) == 0) {
        Py_INCREF(s.key);
        return s.key;
      }
    }
    return nullptr;
  }

 private:
  static constexpr size_t kLongest = 30;
  static constexpr size_t kSlots = 1024;
  struct Slot {
    PyObject* key = nullptr;
    size_t length = 0;
    char bytes[kLongest];
  };
  Slot slots_[kSlots];
  size_t used_ = 0;
};

KeyCache& Keys() {
  static KeyCache* cache = new KeyCache();  // lives as long as the interpreter
  return *cache;
}

class Parser {
 public:
  Parser(const char* p, size_t n) : p_(p), end_(p + n) {}

  PyObject* Document() {
    PyObject* value = Value(0);
    if (value == nullptr) return nullptr;
    Blanks();
    // Blanks may follow the value, but nothing else may.
    if (p_ != end_) {
      Py_DECREF(value);
      return Fail("extra data after the value");
    }
    return value;
  }

 private:
  static constexpr int kDeepest = 64;

  PyObject* Fail(const char* what) {
    // An exception already set is kept, so callers may call Fail after an inner failure without
    // hiding its cause.
    if (!PyErr_Occurred()) PyErr_Format(PyExc_ValueError, "not JSON: %s", what);
    return nullptr;
  }

  void Blanks() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Take(char c) {
    Blanks();
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }

  bool Word(const char* word, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  // The depth is the number of containers already open, which bounds the C++ recursion: 64 nested
  // ones are read, the 65th fails.
  PyObject* Value(int depth) {
    Blanks();
    if (p_ == end_) return Fail("a value is missing");
    switch (*p_) {
      case '{': return depth < kDeepest ? Object(depth + 1) : Fail("nested too deeply");
      case '[': return depth < kDeepest ? Array(depth + 1) : Fail("nested too deeply");
      case '"': return String(false);
      // What follows the word is not looked at here: in "truex" the x is left for the caller,
      // which finds neither a comma nor a closing bracket nor the end, and fails.
      case 't': if (Word("true", 4)) Py_RETURN_TRUE; break;
      case 'f': if (Word("false", 5)) Py_RETURN_FALSE; break;
      case 'n': if (Word("null", 4)) Py_RETURN_NONE; break;
      default: return Number();
    }
    return Fail("an unknown word");
  }

  PyObject* Object(int depth) {
    ++p_;  // {
    PyObject* dict = PyDict_New();
    if (dict == nullptr) return nullptr;
    // The empty object is settled before the loop, so after a comma another name is required and
    // {"a":1,} fails.
    if (Take('}')) return dict;
    do {
      Blanks();
      if (p_ == end_ || *p_ != '"') {
        Py_DECREF(dict);
        return Fail("a member name is missing");
      }
      PyObject* key = String(true);
      // Fails for a bad name as well as for a missing colon; in the first case Fail leaves the
      // exception of String in place.
      if (key == nullptr || !Take(':')) {
        Py_XDECREF(key);
        Py_DECREF(dict);
        return Fail("':' is missing");
      }
      PyObject* value = Value(depth);
      // The dict takes references of its own, so both of ours are released whether or not this
      // succeeds. A repeated name keeps its first position and gets the last value.
      const int st = value == nullptr ? -1 : PyDict_SetItem(dict, key, value);
      Py_DECREF(key);
      Py_XDECREF(value);
      if (st != 0) {
        Py_DECREF(dict);
        return nullptr;
      }
    } while (Take(','));
    if (!Take('}')) {
      Py_DECREF(dict);
      return Fail("'}' is missing");
    }
    return dict;
  }

  PyObject* Array(int depth) {
    ++p_;  // [
    PyObject* list = PyList_New(0);
    if (list == nullptr) return nullptr;
    if (Take(']')) return list;
    do {
      PyObject* value = Value(depth);
      const int st = value == nullptr ? -1 : PyList_Append(list, value);
      Py_XDECREF(value);
      if (st != 0) {
        Py_DECREF(list);
        return nullptr;
      }
    } while (Take(','));
    if (!Take(']')) {
      Py_DECREF(list);
      return Fail("']' is missing");
    }
    return list;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The four hex digits after "\u", at p_; -1 when they are not.
  int32_t Unit() {
    if (end_ - p_ < 4) return -1;
    int32_t u = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = Hex(p_[k]);
      if (d < 0) return -1;
      u = u * 16 + d;
    }
    // The cursor moves only when all four digits are good.
    p_ += 4;
    return u;
  }

  // A code point as UTF-8; a lone surrogate in the three bytes that the
  // "surrogatepass" decoder takes back.
  static void Append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Without a backslash the string is made straight from the input. From the first backslash on,
  // the text is gathered as UTF-8 in a std::string and decoded once at the end. The flag only
  // decides whether the cache of names is asked, and names with escapes never reach it.
  PyObject* String(bool key) {
    ++p_;  // "
    const char* start = p_;
    unsigned char high = 0;  // any byte of 0x80 or more
    while (p_ != end_ && *p_ != '"' && *p_ != '\\') high |= static_cast<unsigned char>(*p_++);
    if (p_ == end_) return Fail("a string does not end");
    if (*p_ == '"') {  // no escape: the bytes as they are
      const size_t n = static_cast<size_t>(p_ - start);
      ++p_;
      if (key) {
        if (PyObject* cached = Keys().Get(start, n)) return cached;
        // Without an exception the cache merely declined, and the name is made below like any
        // other string.
        if (PyErr_Occurred()) return nullptr;
      }
      if (high < 0x80) {  // ASCII: copied as it is
        // A string made for a highest character of 127 stores one byte per character, so the bytes
        // can be copied in without decoding.
        PyObject* text = PyUnicode_New(static_cast<Py_ssize_t>(n), 127);
        if (text != nullptr) std::memcpy(PyUnicode_DATA(text), start, n);
        return text;
      }
      return PyUnicode_DecodeUTF8(start, static_cast<Py_ssize_t>(n), nullptr);
    }
    std::string text(start, p_);
    for (;;) {
      if (p_ == end_) return Fail("a string does not end");
      const char c = *p_++;
      if (c == '"') break;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (p_ == end_) return Fail("a string does not end");
      switch (*p_++) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          int32_t u = Unit();
          if (u < 0) return Fail("a \\u escape without four hex digits");
          // A high surrogate and a low one after it make one code point.
          if (u >= 0xD800 && u < 0xDC00 && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
            const char* back = p_;
            p_ += 2;
            const int32_t low = Unit();
            if (low >= 0xDC00 && low < 0xE000) {
              u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            } else {
              p_ = back;
            }
          }
          Append(text, static_cast<uint32_t>(u));
          break;
        }
        default: return Fail("an unknown escape");
      }
    }
    // The strict decoder would refuse the lone surrogates that Append may have written.
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                "surrogatepass");
  }

  // As json.loads reads numbers: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?
  PyObject* Number() {
    const char* start = p_;
    auto digits = [this] {
      const char* from = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ != from;
    };
    if (p_ != end_ && *p_ == '-') ++p_;
    // A leading zero is the whole integer part: of 012 only the 0 is read, and the caller fails on
    // the rest.
    if (p_ != end_ && *p_ == '0')
      ++p_;
    else if (!digits())
      return Fail("an unknown word");
    bool real = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return Fail("a number without digits after its point");
      real = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return Fail("a number without digits in its exponent");
      real = true;
    }
    const size_t n = static_cast<size_t>(p_ - start);
    // The 18 characters include the sign, so the value stays below 10^18 and neither the sum nor
    // the negation can overflow.
    if (!real && n <= 18) {  // fits a long long whatever its digits
      const bool negative = *start == '-';
      long long value = 0;
      for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) value = value * 10 + (*d - '0');
      return PyLong_FromLongLong(negative ? -value : value);
    }
    const std::string text(start, n);  // NUL-terminated for the converters
    if (!real) return PyLong_FromString(text.c_str(), nullptr, 10);
    // With no overflow exception given, a number too large, such as 1e999, becomes an infinity. A
    // result of -1.0 is also the error mark, so only PyErr_Occurred decides.
    const double d = PyOS_string_to_double(text.c_str(), nullptr, nullptr);  // as float()
    if (d == -1.0 && PyErr_Occurred()) return nullptr;
    return PyFloat_FromDouble(d);
  }

  const char* p_;
  const char* const end_;
};

}  // namespace

PyObject* JsonToPython(const char* p, size_t n) { return Parser(p, n).Document(); }

}  // namespace avimemo_python
