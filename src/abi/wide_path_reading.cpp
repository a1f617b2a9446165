#include "abi/wide_path_reading.h"

#include <cstdint>

#include "text/utf8.h"

#if defined(_WIN32)
#include <windows.h>

#include "core/file.h"
#include "reading/failure_words.h"
#endif

namespace avimemo {

namespace {

bool IsHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The UTF-8 form of path; *whole: no surrogate stood alone.
std::string Utf8Of(const AvimemoReadWideChar* path, bool* whole) {
  std::string out;
  *whole = true;
  if (path == nullptr) return out;
  for (size_t i = 0; path[i] != 0; ++i) {
    uint32_t u = static_cast<uint16_t>(path[i]);
    if (IsHigh(u) && IsLow(static_cast<uint16_t>(path[i + 1]))) {
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<uint16_t>(path[i + 1]) - 0xDC00);
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      u = kReplacementChar;
      *whole = false;
    }
    AppendCodePoint(out, u);
  }
  return out;
}

#if defined(_WIN32)
// The movie opened here, read with positional reads.
class OpenFileSource : public ByteSource {
 public:
  explicit OpenFileSource(CFile& file) : file_(file) {}
  uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n) override {
    try {
      file_.Seek(static_cast<int64_t>(at), CFile::begin);
    } catch (const CFileException&) {
      return 0;
    }
    return file_.Read(out, n);
  }
  bool CanSeek() const override { return true; }
  bool Length(uint64_t* length) const override {
    *length = file_.GetLength();
    return true;
  }

 private:
  CFile& file_;
};
#endif

}  // namespace

std::string WidePathText(const AvimemoReadWideChar* path) {
  bool whole;
  return Utf8Of(path, &whole);
}

void ReadWidePath(MovieReader& reader, const AvimemoReadWideChar* path, const std::string& text,
                  MovieReading& out) {
#if defined(_WIN32)
  // By the wide name itself: a name with a lone surrogate is a name on
  // Windows, and its UTF-8 form (with U+FFFD) would name another file.
  CFile file;
  if (path == nullptr || file.OpenWide(path) == 0) {
    const int openError =
        path == nullptr ? ERROR_FILE_NOT_FOUND : static_cast<int>(::GetLastError());
    out = MovieReading();
    out.path = text;
    out.error = OpenFailure(LookAtPath(text), openError);
    return;
  }
  OpenFileSource source(file);
  reader.Read(source, text, out);
#else
  bool whole;
  const std::string utf8 = Utf8Of(path, &whole);
  if (!whole) {
    out = MovieReading();
    out.path = text;
    out.error = "no such file";
    return;
  }
  reader.Read(utf8, out);
#endif
}

}  // namespace avimemo
