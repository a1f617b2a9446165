/*
 * Builds files from the inside out: the Put functions append integers in either byte order, Chunk
 * sets a tag and a little-endian size before a finished payload, and the RIFF lists and headers
 * are nested calls of it. Children are therefore complete before their parent's size is computed,
 * and a computed size that does not fit its field throws. Optional overrides replace one stored
 * field and leave the surrounding bytes alone. GPS payloads also depend on their place in the
 * file, so PlaceGps builds everything twice. Find, TopLevelChunks and the Read functions for
 * integers take finished files apart again.
 */
#include "riffkit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace riffkit {

namespace {

void PutTag(Bytes& out, std::string_view tag) {
  // A tag of another length would shift the size field and all that follows it.
  if (tag.size() != 4) throw std::invalid_argument("riffkit: tag must be 4 bytes");
  out.insert(out.end(), tag.begin(), tag.end());
}

uint32_t Size32(size_t n) {
  // The cast alone would silently drop the high bits of a larger size.
  if (n > 0xFFFFFFFFu) throw std::length_error("riffkit: size exceeds 32 bits");
  return static_cast<uint32_t>(n);
}

uint16_t Size16(size_t n, const char* what) {
  if (n > 0xFFFFu) throw std::length_error(std::string("riffkit: 16-bit overflow in ") + what);
  return static_cast<uint16_t>(n);
}

// The length field of a root text or table: its own 2 bytes plus the data.
Bytes RootField(std::optional<uint16_t> declared, const Bytes& data, const char* what) {
  Bytes out = Fill(2);  // not interpreted
  // Five bytes of data store 7; the two free bytes in front are not counted. Size16 runs only
  // without an override, so data over 65533 bytes needs a declared length.
  PutBE16(out, declared ? *declared : Size16(2 + data.size(), what));
  Append(out, data);
  return out;
}

}  // namespace

// ---- Primitive pieces -------------------------------------------------------

void PutLE16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLE32(Bytes& out, uint32_t v) {
  // Low half first: 0x11223344 is stored as 44 33 22 11.
  PutLE16(out, static_cast<uint16_t>(v));
  PutLE16(out, static_cast<uint16_t>(v >> 16));
}

void PutBE16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutBE32(Bytes& out, uint32_t v) {
  // High half first: 0x11223344 is stored as 11 22 33 44.
  PutBE16(out, static_cast<uint16_t>(v >> 16));
  PutBE16(out, static_cast<uint16_t>(v));
}

// more must be another vector than out, because a vector cannot insert a range of its own
// elements.
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes LE16(uint16_t v) { Bytes b; PutLE16(b, v); return b; }
Bytes LE32(uint32_t v) { Bytes b; PutLE32(b, v); return b; }
Bytes BE16(uint16_t v) { Bytes b; PutBE16(b, v); return b; }
Bytes BE32(uint32_t v) { Bytes b; PutBE32(b, v); return b; }

Bytes Str(const char* s) { return Raw(std::string_view(s)); }

Bytes Raw(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) Append(out, p);
  return out;
}

Bytes Fill(size_t n, uint8_t byte) { return Bytes(n, byte); }

Bytes Generate(size_t n, const std::function<uint8_t(size_t)>& byteAt) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = byteAt(i);
  return out;
}

Bytes Cut(const Bytes& b, size_t keep) {
  return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(keep, b.size())));
}

// The comparison comes before the subtraction, which would wrap for an n above the size.
Bytes DropLast(const Bytes& b, size_t n) { return Cut(b, n < b.size() ? b.size() - n : 0); }

// ---- RIFF structure ---------------------------------------------------------

Bytes ChunkSized(std::string_view tag, uint32_t declaredSize, const Bytes& payload) {
  // The payload is written whole whatever declaredSize says, so only the size field can disagree
  // with the contents.
  Bytes out;
  out.reserve(8 + payload.size());
  PutTag(out, tag);
  PutLE32(out, declaredSize);
  Append(out, payload);
  return out;
}

Bytes Chunk(std::string_view tag, const Bytes& payload) {
  return ChunkSized(tag, Size32(payload.size()), payload);
}

Bytes PaddedChunk(std::string_view tag, const Bytes& payload) {
  Bytes out = Chunk(tag, payload);
  // The pad byte lies outside the size field: a 5-byte payload declares 5 and takes 8 + 5 + 1 = 14
  // bytes.
  if (payload.size() % 2 != 0) out.push_back(0);
  return out;
}

Bytes List(std::string_view type, const std::vector<Bytes>& children) {
  Bytes body;
  PutTag(body, type);
  Append(body, Cat(children));
  return Chunk("LIST", body);
}

Bytes Junk(const std::vector<Bytes>& subchunks) { return Chunk("JUNK", Cat(subchunks)); }

Bytes Riff(std::string_view form, const std::vector<Bytes>& chunks) {
  Bytes body;
  PutTag(body, form);
  Append(body, Cat(chunks));
  return Chunk("RIFF", body);
}

Bytes Avi(const std::vector<Bytes>& chunks) { return Riff("AVI ", chunks); }

void SetRiffSize(Bytes& file, uint32_t declaredSize) {
  // Only the length is checked, not the tag; the four bytes after the first four are overwritten
  // in place, so the file keeps its length.
  if (file.size() < 8) throw std::invalid_argument("riffkit: no RIFF header to patch");
  Bytes size = LE32(declaredSize);
  std::copy(size.begin(), size.end(), file.begin() + 4);
}

uint16_t ReadBE16(const Bytes& b, size_t at) {
  // The first test guards the subtraction in the second, and writing it as a subtraction keeps at
  // + 2 from overflowing.
  if (at > b.size() || 2 > b.size() - at) throw std::out_of_range("riffkit: read past end");
  return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

uint32_t ReadBE32(const Bytes& b, size_t at) {
  // Each half does its own bounds check, so a value that crosses the end throws too.
  return static_cast<uint32_t>(ReadBE16(b, at)) << 16 | ReadBE16(b, at + 2);
}

uint32_t ReadLE32(const Bytes& b, size_t at) {
  if (at > b.size() || 4 > b.size() - at) throw std::out_of_range("riffkit: read past end");
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

size_t Find(const Bytes& file, std::string_view tag, size_t from) {
  // Moves on by single bytes and so also matches inside payloads and at odd offsets. The sum in
  // the condition lets a file shorter than the tag end the loop at once.
  for (size_t i = from; i + tag.size() <= file.size(); ++i) {
    if (std::memcmp(file.data() + i, tag.data(), tag.size()) == 0) return i;
  }
  return std::string_view::npos;
}

std::vector<Bytes> TopLevelChunks(const Bytes& file) {
  if (file.size() < 12 || Find(file, "RIFF") != 0) {
    throw std::invalid_argument("riffkit: no RIFF file to split");
  }
  std::vector<Bytes> chunks;
  // Skips "RIFF", its size and the form. The declared RIFF size is not consulted; the walk runs to
  // the end of the bytes.
  size_t at = 12;
  while (at < file.size()) {
    if (8 > file.size() - at) throw std::invalid_argument("riffkit: file ends in a chunk header");
    const size_t size = ReadLE32(file, at + 4);
    const size_t left = file.size() - at - 8;
    // An odd size needs one byte more for its pad: size 5 with 5 bytes left throws, with 6 left it
    // passes. The first test keeps left - size from wrapping.
    if (size > left || size % 2 > left - size) {
      throw std::invalid_argument("riffkit: chunk runs past the end");
    }
    const size_t whole = 8 + size + size % 2;
    chunks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                        file.begin() + static_cast<std::ptrdiff_t>(at + whole));
    at += whole;
  }
  return chunks;
}

// ---- Header lists -----------------------------------------------------------

Bytes Avih(const MainHeader& h) {
  Bytes body;
  // The list is in the order of storage: ten 4-byte fields and 16 reserved bytes make the 56 of
  // the header.
  for (uint32_t v : {h.microSecPerFrame, h.maxBytesPerSec, h.paddingGranularity, h.flags,
                     h.totalFrames, h.initialFrames, h.streams, h.suggestedBufferSize,
                     h.width, h.height}) {
    PutLE32(body, v);
  }
  Append(body, Fill(16));  // reserved
  return Chunk("avih", body);
}

// Each row's 3 * width bytes are rounded up to a multiple of 4: at width 33, 99 becomes 100, so 24
// rows make a frame of 2400 bytes. That one figure serves as buffer size, sample size and image
// size.
Bytes VideoStreamList(uint32_t width, uint32_t height, uint32_t frames,
                      uint32_t framesPerSecond) {
  // Rows of 24-bit pixels are padded to 4 bytes.
  const uint32_t frameBytes = ((width * 3 + 3) / 4 * 4) * height;

  Bytes strh = Str("vids");
  Append(strh, Str("DIB "));
  PutLE32(strh, 0);                // flags
  PutLE16(strh, 0);                // priority
  PutLE16(strh, 0);                // language
  PutLE32(strh, 0);                // initial frames
  PutLE32(strh, 1);                // scale
  PutLE32(strh, framesPerSecond);  // rate: rate / scale frames a second
  PutLE32(strh, 0);                // start
  PutLE32(strh, frames);           // length
  PutLE32(strh, frameBytes);       // suggested buffer size
  PutLE32(strh, 0xFFFFFFFFu);      // quality: default
  PutLE32(strh, frameBytes);       // sample size
  PutLE16(strh, 0);                // frame rectangle
  PutLE16(strh, 0);
  // The rectangle has 16-bit fields, so a dimension above 65535 loses its high bits here while
  // "strf" keeps it whole.
  PutLE16(strh, static_cast<uint16_t>(width));
  PutLE16(strh, static_cast<uint16_t>(height));

  Bytes strf;
  PutLE32(strf, 40);      // header size
  PutLE32(strf, width);
  PutLE32(strf, height);  // positive: bottom-up rows
  PutLE16(strf, 1);       // planes
  PutLE16(strf, 24);      // bits per pixel
  PutLE32(strf, 0);       // uncompressed RGB
  PutLE32(strf, frameBytes);
  PutLE32(strf, 2835);    // 72 dpi in pixels per metre
  PutLE32(strf, 2835);
  PutLE32(strf, 0);       // colours used
  PutLE32(strf, 0);       // colours important

  return List("strl", {Chunk("strh", strh), Chunk("strf", strf)});
}

Bytes CodedVideoStreamList(std::string_view fourcc, uint32_t width, int32_t height,
                           uint16_t bitCount, uint32_t frames, const Bytes& extra) {
  Bytes strh = Str("vids");
  // fourcc goes in unchecked here and in "strf"; anything but 4 bytes would shift the fields
  // behind it.
  Append(strh, Raw(fourcc));
  Append(strh, Fill(12));     // flags, priority, language, initial frames
  PutLE32(strh, 1);           // scale
  PutLE32(strh, 10);          // rate: 10 frames a second
  PutLE32(strh, 0);           // start
  PutLE32(strh, frames);      // length
  // The zero runs keep the header at its fixed length: 8 + 12 + 16 + 20 = 56 bytes.
  Append(strh, Fill(20));     // buffer size, quality, sample size, frame rectangle

  Bytes strf;
  // Stays 40 even when extra follows; only the chunk's own size counts the extra bytes.
  PutLE32(strf, 40);
  PutLE32(strf, width);
  // A negative height keeps its two's complement bits: -24 is stored as 0xFFFFFFE8.
  PutLE32(strf, static_cast<uint32_t>(height));
  PutLE16(strf, 1);
  PutLE16(strf, bitCount);
  Append(strf, Raw(fourcc));
  Append(strf, Fill(20));     // image size, resolution, colours
  Append(strf, extra);
  return List("strl", {Chunk("strh", strh), Chunk("strf", strf)});
}

Bytes Hdrl(const std::vector<Bytes>& children) { return List("hdrl", children); }

Bytes SimpleHdrl(std::string_view idit) {
  MainHeader h;
  // The main header repeats the stream's 32x24, and its default of 100000 microseconds a frame
  // matches the 10 frames a second passed below.
  h.width = 32;
  h.height = 24;
  return Hdrl({Avih(h), VideoStreamList(32, 24, 0, 10), Text("IDIT", idit)});
}

Bytes Info(const std::vector<Bytes>& children) { return List("INFO", children); }

Bytes Text(std::string_view tag, std::string_view text) { return Chunk(tag, Raw(text)); }

Bytes MoviAndIndex(const std::vector<Bytes>& frames, std::string_view frameTag) {
  std::vector<Bytes> chunks;
  Bytes index;
  uint32_t offset = 4;  // counted from the list type "movi"
  for (const Bytes& f : frames) {
    PutTag(index, frameTag);
    PutLE32(index, 0x10);  // key frame
    PutLE32(index, offset);
    PutLE32(index, Size32(f.size()));
    chunks.push_back(Chunk(frameTag, f));
    // The offset advances by the whole chunk, while the index stores the payload size alone.
    // Frames of 10 and 6 bytes make chunks of 18 and 14, so their offsets are 4 and 22.
    offset += Size32(chunks.back().size());
  }
  // "idx1" stands beside the "movi" list, not inside it, so the result is two chunks in one run of
  // bytes.
  return Cat({List("movi", chunks), Chunk("idx1", index)});
}

// ---- Camera private sub-chunks ----------------------------------------------

Bytes UserComment(std::string_view prefix, std::string_view text) {
  return Chunk("ucmt", Cat({Raw(prefix), Raw(text)}));
}

Bytes MakerNote(std::string_view text) { return Text("mnrt", text); }

Triple Dms(uint32_t degrees, uint32_t minutes, uint32_t secondsNum, uint32_t secondsDen) {
  // Degrees and minutes are whole numbers over 1; only the seconds can carry a fraction, 30.5
  // being 305 over 10.
  return Triple{{{degrees, 1}, {minutes, 1}, {secondsNum, secondsDen}}};
}

// 'N' (0x4E) becomes 0x4E000000, and the count of 2 takes in the letter and one NUL. The -1 makes
// GpsPayload store the value as it is.
GpsEntry LetterEntry(uint16_t tag, char letter) {
  // Stored big-endian, so the letter is the value's first byte on disk.
  return GpsEntry{tag, 2, 2, static_cast<uint32_t>(static_cast<uint8_t>(letter)) << 24, -1};
}

// The 0 only holds the place: GpsPayload writes the array's position instead of it when index is
// not negative.
GpsEntry ArrayEntry(uint16_t tag, int index) { return GpsEntry{tag, 5, 3, 0, index}; }

GpsDirectory GpsPosition(char latRef, const Triple& lat, char lonRef, const Triple& lon) {
  GpsDirectory dir;
  dir.entries = {LetterEntry(19, latRef), ArrayEntry(20, 0), LetterEntry(21, lonRef),
                 ArrayEntry(22, 1)};
  // The order must match the indexes above: 0 is the latitude, 1 the longitude.
  dir.arrays = {lat, lon};
  return dir;
}

uint32_t GpsArrayOffset(const GpsDirectory& dir, int index) {
  // Two count bytes, 12 for each entry, 24 for each earlier array: with four entries the arrays
  // start at 50 and 74. The real number of entries is used, so an overridden count does not move
  // them.
  return Size32(2 + 12 * dir.entries.size() + 24 * static_cast<size_t>(index));
}

Bytes GpsPayload(const GpsDirectory& dir, uint32_t payloadStart) {
  Bytes out;
  PutBE16(out, dir.count ? *dir.count : Size16(dir.entries.size(), "GPS entry count"));
  for (const GpsEntry& e : dir.entries) {
    PutBE16(out, e.tag);
    PutBE16(out, e.type);
    PutBE32(out, e.count);
    // Positions are 32-bit and wrap like the reader's subtraction does.
    PutBE32(out, e.array < 0 ? e.value : payloadStart + GpsArrayOffset(dir, e.array));
  }
  // The arrays must follow the entries directly, as GpsArrayOffset reckons; the tail comes last so
  // that it moves none of them.
  for (const Triple& t : dir.arrays) {
    for (const Rational& r : t) {
      PutBE32(out, r.num);
      PutBE32(out, r.den);
    }
  }
  Append(out, dir.tail);
  return out;
}

Bytes Gps(const GpsDirectory& dir, uint32_t payloadStart) {
  Bytes payload = GpsPayload(dir, payloadStart);
  return dir.pad ? PaddedChunk("sgps", payload) : Chunk("sgps", payload);
}

Bytes PlaceGps(const std::function<Bytes(const GpsStarts&)>& build) {
  // build runs twice and has to give the same layout both times; this first result serves only to
  // locate the tags.
  Bytes draft = build(GpsStarts{});
  GpsStarts starts;
  for (size_t at = Find(draft, "sgps"); at != std::string_view::npos;
       at = Find(draft, "sgps", at + 4)) {
    // The payload begins after the tag and its size field: a tag at 100 gives a start of 108.
    starts.at.push_back(Size32(at + 8));
  }
  Bytes file = build(starts);
  // The starts hold only if the second build put every tag where the draft had it, so the total
  // length and each tag's position are compared.
  bool same = file.size() == draft.size();
  for (uint32_t start : starts.at) same = same && Find(file, "sgps", start - 8) == start - 8;
  if (!same) throw std::logic_error("riffkit: layout changed with the GPS payload starts");
  return file;
}

Bytes Egps(const Bytes& payload) { return PaddedChunk("egps", payload); }

// ---- Memo chunk -------------------------------------------------------------

Bytes MemoSegment(const Bytes& body, const Segment& h) {
  Bytes out;
  // Another length would move the next-item number and the header length away from bytes 16 and
  // 18.
  if (h.unused.size() != 12) throw std::invalid_argument("riffkit: segment bytes 4-15 are 12");
  PutBE16(out, h.lead);
  // The length leaves out the two lead bytes before it. An extension of 4 and a body of 100 give
  // 18 + 4 + 100 = 122 in a segment of 124 bytes.
  PutBE16(out, h.length ? *h.length
                        : Size16(18 + h.extension.size() + body.size(), "segment length"));
  Append(out, h.unused);
  PutBE16(out, h.next);
  // With the same extension of 4 this is 14; the body is not counted.
  PutBE16(out, h.headerLen ? *h.headerLen : Size16(10 + h.extension.size(), "header length"));
  Append(out, h.extension);
  Append(out, body);
  return out;
}

Bytes MemoRootBody(uint16_t itemCount, std::string_view charCode, std::string_view text1,
                   std::string_view text2, const Bytes& skipped, const Bytes& table,
                   const RootLengths& lie) {
  Bytes out;
  PutBE16(out, itemCount);
  // Cutting and then padding makes the name exactly 8 bytes, so the first root field starts at
  // byte 10 whatever charCode holds.
  Bytes name = Raw(charCode.substr(0, 8));
  name.resize(8, 0);
  Append(out, name);
  // An overridden length does not move the fields after it; a reader that trusts it will look for
  // the next one in the wrong place.
  Append(out, RootField(lie.t1, Raw(text1), "T1"));
  Append(out, RootField(lie.t2, Raw(text2), "T2"));
  Append(out, RootField(lie.k, skipped, "K"));
  Append(out, RootField(lie.n, table, "N"));
  return out;
}

Bytes TableEntry(uint8_t flag, uint8_t primary, uint8_t secondaryFlag, uint8_t secondary) {
  return Bytes{flag, primary, secondaryFlag, secondary};
}

Bytes MemoItemBody(const Bytes& data, std::optional<uint32_t> declaredSize,
                   const Bytes& trailing) {
  // Trailing bytes stay outside the size: 3 of data and 2 trailing declare 3 in a body of 9 bytes.
  Bytes out = BE32(declaredSize ? *declaredSize : Size32(data.size()));
  Append(out, data);
  Append(out, trailing);
  return out;
}

BarcodeField BarcodeField::Lying(std::string lengthText, std::string content) {
  // The constructor takes the real content; only the length text is replaced, so the two can
  // disagree.
  BarcodeField f(std::move(content));
  f.lengthText = std::move(lengthText);
  return f;
}

Bytes BarcodeRecord(std::string_view name, const std::vector<BarcodeField>& fields,
                    std::optional<std::string> countText) {
  std::string out(name);
  // For a name X, fields "AB" and "123" give X,2,2,AB3,123 and no fields give X,0 without a
  // closing comma. A content may itself hold commas or digits, since its length tells where it
  // ends.
  out += ',';
  out += countText ? *countText : std::to_string(fields.size());
  if (!fields.empty()) out += ',';
  // Each content runs straight into the next field's length digits.
  for (const BarcodeField& f : fields) {
    out += f.lengthText ? *f.lengthText : std::to_string(f.content.size());
    out += ',';
    out += f.content;
  }
  return Raw(out);
}

Bytes Barcode2D(const std::vector<BarcodeField>& fields, std::optional<std::string> countText) {
  return BarcodeRecord("BARCODE_2D_DATA", fields, std::move(countText));
}

Bytes BarcodeMode3(const std::vector<BarcodeField>& fields,
                   std::optional<std::string> countText) {
  return BarcodeRecord("BARCODE_MODE3_DATA", fields, std::move(countText));
}

Bytes Memo(const std::vector<Bytes>& segments) { return Chunk("cmem", Cat(segments)); }

// ---- Output -----------------------------------------------------------------

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("riffkit: cannot create " + path);
  // An empty vector may have a null data pointer, so fwrite is not called for it.
  size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  // fclose flushes what is still buffered, so a write error may show only here. It runs before the
  // test below, which closes the file on the failing path too.
  bool closed = std::fclose(f) == 0;
  if (written != bytes.size() || !closed) {
    throw std::runtime_error("riffkit: cannot write " + path);
  }
}

Bytes ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error("riffkit: cannot open " + path);
  Bytes out;
  uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    out.insert(out.end(), buffer, buffer + n);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and must
  // be asked before the stream is closed.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw std::runtime_error("riffkit: cannot read " + path);
  return out;
}

}  // namespace riffkit
