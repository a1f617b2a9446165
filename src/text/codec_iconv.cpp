#include <iconv.h>

#include <cerrno>
#include <vector>

#include "text/codec.h"
#include "text/utf8.h"

namespace avimemo {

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

// iconv_t is not safe to share between threads; each thread keeps its own,
// made when a text of its character set is first decoded there: a movie
// without texts in Shift_JIS or UTF-16 loads no converter for them.
class Converter {
 public:
  Converter() = default;
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  iconv_t For(Codec codec) {
    if (!made_) {
      made_ = true;
      cd_ = iconv_open("UTF-8", IconvName(codec));
      if (!ok() && codec == Codec::ShiftJis) cd_ = iconv_open("UTF-8", "SHIFT_JIS");
    }
    return cd_;
  }

 private:
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  bool made_ = false;
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

constexpr Codec kCodecs[] = {Codec::Ascii, Codec::Latin1, Codec::ShiftJis, Codec::Utf16Be,
                             Codec::Utf16Le};
constexpr size_t kCodecCount = sizeof kCodecs / sizeof kCodecs[0];
// kCodecs lists the codes in their order: a code is its converter's index.
static_assert(static_cast<size_t>(Codec::Utf16Le) + 1 == kCodecCount, "every codec listed");

iconv_t ConverterFor(Codec codec) {
  thread_local Converter converters[kCodecCount];
  return converters[static_cast<size_t>(codec)].For(codec);
}

}  // namespace

void MakeConverters() {
  for (Codec codec : kCodecs) ConverterFor(codec);
}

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

}  // namespace avimemo

namespace avimemo {

std::string PathToUtf8(const std::string& nativePath) { return RepairUtf8(nativePath); }

}  // namespace avimemo
