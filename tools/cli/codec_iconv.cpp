#include <iconv.h>

#include <cerrno>
#include <vector>

#include "codec.h"
#include "utf8.h"

namespace avimemo_cli {

namespace {

const char* IconvName(Codec codec) {
  switch (codec) {
    case Codec::Ascii: return "ASCII";
    case Codec::Latin1: return "ISO-8859-1";
    case Codec::ShiftJis: return "CP932";  // the Shift_JIS that cameras and Windows write
    case Codec::Utf16Be: return "UTF-16BE";
    case Codec::Utf16Le: return "UTF-16LE";
  }
  return "ASCII";
}

// iconv_t is not safe to share between threads; each worker keeps its own.
class Converter {
 public:
  explicit Converter(Codec codec) : cd_(iconv_open("UTF-8", IconvName(codec))) {
    if (cd_ == reinterpret_cast<iconv_t>(-1) && codec == Codec::ShiftJis)
      cd_ = iconv_open("UTF-8", "SHIFT_JIS");
  }
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

iconv_t ConverterFor(Codec codec) {
  thread_local Converter ascii(Codec::Ascii), latin1(Codec::Latin1), sjis(Codec::ShiftJis),
      utf16be(Codec::Utf16Be), utf16le(Codec::Utf16Le);
  Converter* c = &ascii;
  switch (codec) {
    case Codec::Ascii: c = &ascii; break;
    case Codec::Latin1: c = &latin1; break;
    case Codec::ShiftJis: c = &sjis; break;
    case Codec::Utf16Be: c = &utf16be; break;
    case Codec::Utf16Le: c = &utf16le; break;
  }
  return c->ok() ? c->get() : reinterpret_cast<iconv_t>(-1);
}

}  // namespace

void DecodeBytes(Codec codec, const uint8_t* data, size_t n, std::string& out) {
  const size_t unit = (codec == Codec::Utf16Be || codec == Codec::Utf16Le) ? 2 : 1;
  iconv_t cd = ConverterFor(codec);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter for this set on this system: nothing is guessed.
    for (size_t k = 0; k < n; k += unit) AppendCodePoint(out, kReplacementChar);
    return;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state

  std::vector<char> chunk(4 * n + 16);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
  size_t inLeft = n;
  while (inLeft > 0) {
    char* dst = chunk.data();
    size_t dstLeft = chunk.size();
    size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(chunk.data(), chunk.size() - dstLeft);
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ: a unit that does not decode; EINVAL: the text ends inside a
    // character.  Either way one unit is replaced and passed.
    AppendCodePoint(out, kReplacementChar);
    size_t skip = unit < inLeft ? unit : inLeft;
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace avimemo_cli

namespace avimemo_cli {

std::string PathToUtf8(const std::string& nativePath) { return RepairUtf8(nativePath); }

}  // namespace avimemo_cli
