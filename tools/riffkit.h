// riffkit: composes RIFF movie files byte by byte for tests, fuzz seeds and
// the sample generator.  Every builder returns plain bytes, so a fixture is a
// nested expression:
//
//   Avi({SimpleHdrl("2011:05:14 09:30:00\n"),
//        Junk({UserComment(kAscii, "Harbour at dawn")})})
//
// Sizes are computed from the contents unless a *Sized variant or an
// override is used to make them lie.  No builder adds a RIFF pad byte after
// an odd-sized chunk (a writer that does not pad, which the library reads as
// well as one that does; a test that wants the pad byte appends it), except
// where the GPS and "egps" readers expect one (Gps, PaddedChunk).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace riffkit {

using Bytes = std::vector<uint8_t>;

// ---- Primitive pieces -------------------------------------------------------

void PutLE16(Bytes& out, uint16_t v);
void PutLE32(Bytes& out, uint32_t v);
void PutBE16(Bytes& out, uint16_t v);
void PutBE32(Bytes& out, uint32_t v);
void Append(Bytes& out, const Bytes& more);

Bytes LE16(uint16_t v);
Bytes LE32(uint32_t v);
Bytes BE16(uint16_t v);
Bytes BE32(uint32_t v);

// The characters of a C string, without its NUL.
Bytes Str(const char* s);
// Exactly the bytes of s; NULs inside are kept (Raw({"A\0B", 3})).
Bytes Raw(std::string_view s);
Bytes Cat(const std::vector<Bytes>& parts);
Bytes Fill(size_t n, uint8_t byte = 0);
// n bytes, byte i being byteAt(i): Generate(10, [](size_t i) { return i; }).
Bytes Generate(size_t n, const std::function<uint8_t(size_t)>& byteAt);
// The first keep bytes of b (a file cut short); all of b when it is shorter.
Bytes Cut(const Bytes& b, size_t keep);
// b without its last n bytes; empty when it has no more.
Bytes DropLast(const Bytes& b, size_t n);

// ---- RIFF structure ---------------------------------------------------------

// tag + LE32 payload size + payload; no pad byte.  tag must be 4 characters.
Bytes Chunk(std::string_view tag, const Bytes& payload);
// The same with a size field that says declaredSize whatever the payload is.
Bytes ChunkSized(std::string_view tag, uint32_t declaredSize, const Bytes& payload);
// Chunk plus one zero byte after an odd payload, as the "sgps" and "egps"
// readers expect inside the private area.
Bytes PaddedChunk(std::string_view tag, const Bytes& payload);
// "LIST" + size (4 + children) + type + children.
Bytes List(std::string_view type, const std::vector<Bytes>& children);
// "JUNK" around the camera's private sub-chunks.
Bytes Junk(const std::vector<Bytes>& subchunks);
// "RIFF" + size (4 + chunks) + form + chunks.
Bytes Riff(std::string_view form, const std::vector<Bytes>& chunks);
Bytes Avi(const std::vector<Bytes>& chunks);
// Overwrites the RIFF size field (bytes 4-7) of a built file.
void SetRiffSize(Bytes& file, uint32_t declaredSize);
// Reads of built bytes, for checks; throw std::out_of_range past the end.
uint16_t ReadBE16(const Bytes& b, size_t at);
uint32_t ReadBE32(const Bytes& b, size_t at);
uint32_t ReadLE32(const Bytes& b, size_t at);
// Offset of the first occurrence of tag at or after from; npos when none.
size_t Find(const Bytes& file, std::string_view tag, size_t from = 0);
// The top-level chunks of a RIFF file that another writer made, in file
// order, each with the pad byte that follows an odd size, so that Riff(form,
// TopLevelChunks(file)) gives the file back.  Throws std::invalid_argument
// when the file is no RIFF or a chunk runs past its end.
std::vector<Bytes> TopLevelChunks(const Bytes& file);

// ---- Header lists -----------------------------------------------------------

// The 56-byte AVI main header.
struct MainHeader {
  uint32_t microSecPerFrame = 100000;
  uint32_t maxBytesPerSec = 0;
  uint32_t paddingGranularity = 0;
  uint32_t flags = 0x10;  // has an index
  uint32_t totalFrames = 0;
  uint32_t initialFrames = 0;
  uint32_t streams = 1;
  uint32_t suggestedBufferSize = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};
Bytes Avih(const MainHeader& h = {});

// LIST "strl" of one uncompressed bottom-up video stream of 24-bit frames:
// "strh" (56 bytes) and "strf" (a 40-byte bitmap info header).
Bytes VideoStreamList(uint32_t width, uint32_t height, uint32_t frames,
                      uint32_t framesPerSecond);

// The same for frames coded with fourcc (handler and compression alike):
// "MJPG", "H264", or "\0\0\0\0" for uncompressed rows.  A negative
// height stores top-down rows; extra follows the 40-byte bitmap header.
Bytes CodedVideoStreamList(std::string_view fourcc, uint32_t width, int32_t height,
                           uint16_t bitCount = 24, uint32_t frames = 1, const Bytes& extra = {});

Bytes Hdrl(const std::vector<Bytes>& children);
// "avih", one 32x24 video stream list and "IDIT" holding idit.
Bytes SimpleHdrl(std::string_view idit);
Bytes Info(const std::vector<Bytes>& children);
// A chunk whose payload is the bytes of text: Text("IART", "Someone").
Bytes Text(std::string_view tag, std::string_view text);

// LIST "movi" of the frames, each as a chunk named frameTag, followed by the
// matching "idx1" (key frames, offsets from the "movi" list type).
Bytes MoviAndIndex(const std::vector<Bytes>& frames, std::string_view frameTag = "00db");

// ---- Camera private sub-chunks (inside JUNK) --------------------------------

// The five character-code prefixes, 8 bytes each, NULs included.
inline constexpr std::string_view kAscii{"ASCII\0\0\0", 8};
inline constexpr std::string_view kJis{"JIS\0\0\0\0\0", 8};
inline constexpr std::string_view kUnicode{"UNICODE\0", 8};
inline constexpr std::string_view kSjis{"S-JIS\0\0\0", 8};
inline constexpr std::string_view kLatin1{"8859-1\0\0", 8};

// "ucmt": 8-byte prefix + text.  The prefix is taken as given (any length),
// so a test can store a short or odd one.
Bytes UserComment(std::string_view prefix, std::string_view text);
// "mnrt": the text as it is.
Bytes MakerNote(std::string_view text);

// "sgps": a big-endian directory of 12-byte entries.  Entries 20 and 22 hold
// the absolute file position of a 24-byte rational array, so the payload
// depends on where it lands in the file: Gps takes the payload's start (the
// file position right after its size field), and PlaceGps finds it.
struct Rational {
  uint32_t num;
  uint32_t den;
};
using Triple = std::array<Rational, 3>;  // degrees, minutes, seconds
Triple Dms(uint32_t degrees, uint32_t minutes, uint32_t secondsNum, uint32_t secondsDen = 1);

struct GpsEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  uint32_t value;
  int array = -1;  // >= 0: value becomes payloadStart + offset of arrays[array]
};
// Tag 19/21 style: type ASCII, count 2, value = letter and three NULs.
GpsEntry LetterEntry(uint16_t tag, char letter);
// Tag 20/22 style: type RATIONAL, count 3, pointing at arrays[index].
GpsEntry ArrayEntry(uint16_t tag, int index);

struct GpsDirectory {
  std::vector<GpsEntry> entries;
  std::vector<Triple> arrays;     // laid out right after the entries
  Bytes tail;                     // after the arrays
  std::optional<uint16_t> count;  // n as stored; default entries.size()
  bool pad = true;                // pad byte after an odd payload
};
// Latitude ref/value and longitude ref/value: tags 19, 20, 21, 22.
GpsDirectory GpsPosition(char latRef, const Triple& lat, char lonRef, const Triple& lon);
// Offset of arrays[index] from the payload start.
uint32_t GpsArrayOffset(const GpsDirectory& dir, int index);
Bytes GpsPayload(const GpsDirectory& dir, uint32_t payloadStart);
Bytes Gps(const GpsDirectory& dir, uint32_t payloadStart);

// Payload starts of the "sgps" sub-chunks in file order; 0 for any not yet
// known.
struct GpsStarts {
  std::vector<uint32_t> at;
  uint32_t operator[](size_t i) const { return i < at.size() ? at[i] : 0; }
};
// Calls build with all starts 0, finds each "sgps" tag in the result, and
// calls build again with the real payload starts.  The layout must not
// depend on the starts (it does not: only entry values change), and nothing
// but the sub-chunk tags may spell "sgps".
Bytes PlaceGps(const std::function<Bytes(const GpsStarts&)>& build);

// "egps" with its pad byte; "zdc2" and "thum" are plain chunks.
Bytes Egps(const Bytes& payload);

// ---- Memo chunk "cmem" ------------------------------------------------------

// The 20-byte segment header and what follows it.  Setters chain:
// MemoSegment(body, Segment().Next(2).Extension(Fill(4)))
struct Segment {
  uint16_t lead = 0;                  // bytes 0-1, not interpreted
  Bytes unused = Bytes(12, 0);        // bytes 4-15, not interpreted: 12 bytes
  uint16_t next = 0;                  // next-item number, bytes 16-17
  Bytes extension;                    // header bytes after the first 20
  std::optional<uint16_t> length;     // L; default 18 + extension + body
  std::optional<uint16_t> headerLen;  // H; default 10 + extension

  Segment& Lead(uint16_t v) { lead = v; return *this; }
  Segment& Unused(Bytes v) { unused = std::move(v); return *this; }
  Segment& Next(uint16_t v) { next = v; return *this; }
  Segment& Extension(Bytes v) { extension = std::move(v); return *this; }
  Segment& Length(uint16_t v) { length = v; return *this; }
  Segment& HeaderLength(uint16_t v) { headerLen = v; return *this; }
};
Bytes MemoSegment(const Bytes& body, const Segment& header = {});

// Overrides of the root body's four length fields (each counts its own two
// bytes and the data after them).
struct RootLengths {
  std::optional<uint16_t> t1, t2, k, n;
};
// C, 8-byte name, 2 free, T1 + text1, 2 free, T2 + text2, 2 free, K +
// skipped, 2 free, N + table.  charCode is padded with NULs (or cut) to 8.
Bytes MemoRootBody(uint16_t itemCount, std::string_view charCode, std::string_view text1,
                   std::string_view text2, const Bytes& skipped, const Bytes& table,
                   const RootLengths& lie = {});
// One 4-byte item table entry.
Bytes TableEntry(uint8_t flag, uint8_t primary, uint8_t secondaryFlag, uint8_t secondary);

// BE32 D + data + trailing; D defaults to the data's size.
Bytes MemoItemBody(const Bytes& data, std::optional<uint32_t> declaredSize = std::nullopt,
                   const Bytes& trailing = {});

// One barcode field: its length digits default to its size in decimal;
// Lying gives any text in their place (wrong, empty or not digits at all).
struct BarcodeField {
  BarcodeField(const char* c) : content(c) {}
  BarcodeField(std::string c) : content(std::move(c)) {}
  static BarcodeField Lying(std::string lengthText, std::string content);
  std::string content;
  std::optional<std::string> lengthText;
};
// name "," count "," then per field: length "," content.  countText
// replaces the count digits.
Bytes BarcodeRecord(std::string_view name, const std::vector<BarcodeField>& fields,
                    std::optional<std::string> countText = std::nullopt);
Bytes Barcode2D(const std::vector<BarcodeField>& fields,
                std::optional<std::string> countText = std::nullopt);
Bytes BarcodeMode3(const std::vector<BarcodeField>& fields,
                   std::optional<std::string> countText = std::nullopt);

// "cmem" whose payload is the segments end to end.
Bytes Memo(const std::vector<Bytes>& segments);

// ---- Output -----------------------------------------------------------------

// Writes the bytes to path; throws std::runtime_error on failure.
void WriteFile(const std::string& path, const Bytes& bytes);
// The whole file at path; throws std::runtime_error when it cannot be read.
Bytes ReadFile(const std::string& path);

}  // namespace riffkit
