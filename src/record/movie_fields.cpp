/*
 * Describes a movie's reading as one table of named fields that JSON, CSV and the text report can
 * draw on. An entry holds either a function that returns one Scalar or one that writes JSON of its
 * own, the latter with CSV columns beside it where flat values are wanted. A report function may
 * write several lines and so cover neighbouring entries that have none. The helpers before the
 * table test the reading's flags and give null, or no line, where a value is absent. MovieFields
 * hands the table out whole; FieldValue looks up a single name in it.
 */
#include "record/movie_fields.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "api/avimemo.h"
#include "facts/codec_names.h"
#include "record/movie_values.h"
#include "record/gps_position.h"
#include "text/printable.h"
#include "text/utf8.h"

namespace avimemo {

// A Literal carries its digits already formatted, as SixDecimals and FormatDecimal give them, so
// it must be valid JSON as it stands. Nothing here checks it.
void WriteScalar(const Scalar& value, JsonWriter& json) {
  switch (value.kind) {
    case Scalar::Kind::Null: json.Null(); return;
    case Scalar::Kind::String: json.String(value.text); return;
    case Scalar::Kind::Literal: json.Literal(value.text); return;
  }
}

// Names up to 22 bytes are padded so that the values line up: "Artist" gets 16 blanks before the
// colon. A longer name pushes its value to the right, and beyond 29 bytes the 32-byte buffer cuts
// the end of the label, so keep new names short.
void ReportLines::Line(const std::string& name, const std::string& value) {
  char label[32];
  std::snprintf(label, sizeof label, "%-22s: ", name.c_str());
  out_ += label;
  out_ += value;
  out_ += '\n';
}

// The test for raw output sits here, so the line functions call this without asking whether bytes
// are wanted.
void ReportLines::Raw(const std::string& name, const std::string& bytes) {
  if (raw_) Line(name, HexBytes(bytes));
}

namespace {

// Present but empty text stays an empty string; only an absent value becomes null. The second
// argument is worked out before the flag is looked at, so callers must pass something that can be
// evaluated on a movie without the value.
Scalar Text(bool present, const std::string& utf8) {
  return present ? Scalar::String(utf8) : Scalar::None();
}

Scalar Hex(bool present, const std::string& bytes) {
  return present ? Scalar::String(HexBytes(bytes)) : Scalar::None();
}

Scalar Count(bool present, long long value) {
  return present ? Scalar::Number(value) : Scalar::None();
}

// The number is fixed as text here, so JSON and CSV take the same digits from the Scalar.
Scalar Decimal(bool present, double value) {
  return present ? Scalar::Literal(SixDecimals(value)) : Scalar::None();
}

// ---- The date ---------------------------------------------------------------

Scalar DateTimeOriginal(const MovieReading& m) {
  LocalDateTime when;
  return ShootingDate(m, when) ? Scalar::String(FormatIso8601(when)) : Scalar::None();
}

// There are three outcomes once the movie has a date text: a valid date, fields the export decoded
// that form no date, and a text for which the export gave nothing. The middle one shows the
// decoded fields, so that the reader sees why no date came out.
void DateTimeOriginalLine(const MovieReading& m, ReportLines& out) {
  if (!m.hasDate) return;
  LocalDateTime when;
  if (ShootingDate(m, when))
    out.Line("Date/Time Original", FormatIso8601(when));
  else if (m.hasShooting)
    out.Line("Date/Time Original", "not a date: " + DecodedDateFields(m.shooting));
  else
    out.Line("Date/Time Original", "not a date");
}

void DateFields(const MovieReading& m, bool, JsonWriter& json) {
  // Both flags are needed: hasShooting alone says that the export accepted the movie, not that a
  // date text was there. The numbers below are the export's own and are not tested by
  // ShootingDate, so they can be present while DateTimeOriginal is null.
  if (!m.hasDate || !m.hasShooting) return json.Null();
  const ShootingInfo& s = m.shooting;
  json.BeginObject();
  json.Key("Year"), json.Number(s.year);
  json.Key("Month"), json.Number(s.month);
  json.Key("Day"), json.Number(s.day);
  json.Key("Hour"), json.Number(s.hour);
  json.Key("Minute"), json.Number(s.minute);
  json.Key("Second"), json.Number(s.second);
  json.EndObject();
}

// ---- The position -----------------------------------------------------------

Scalar Degrees(const MovieReading& m, const GpsAxis& axis, Axis which) {
  // DecimalDegrees leaves this unset when it fails, and it is not called without a position. The
  // condition below therefore has to come before the value is used.
  double degrees;
  return m.hasGps && DecimalDegrees(axis, which, degrees) ? Scalar::Literal(FormatDecimal(degrees))
                                                   : Scalar::None();
}

// The letter is given whatever it is, even one that does not belong to the axis and for which
// Degrees gives null. It is a single byte from the movie, so it is converted from Latin-1 to be
// valid UTF-8 even above 0x7F.
Scalar Ref(const MovieReading& m, const GpsAxis& axis) {
  return m.hasGps && axis.ref != 0 ? Scalar::String(Latin1ToUtf8(std::string(1, axis.ref)))
                                   : Scalar::None();
}

// Gives the stored pairs undivided, also where a denominator of 0 leaves no degrees. 35 degrees,
// 40 minutes and 56.7 seconds may stand as [[35,1],[40,1],[567,10]].
void Rationals(const MovieReading& m, const GpsAxis& axis, JsonWriter& json) {
  if (!m.hasGps) return json.Null();
  json.BeginArray(true);
  for (int k = 0; k < 3; ++k) {
    json.BeginArray(true);
    // Pair k lies at 2k and 2k + 1, so the seconds, k = 2, are entries 4 and 5.
    json.Number(axis.rational[2 * k]);
    json.Number(axis.rational[2 * k + 1]);
    json.EndArray();
  }
  json.EndArray();
}

// Shows both notations for a valid axis, and otherwise the rationals and the letter that could not
// be turned into degrees.
void PositionLine(const MovieReading& m, const std::string& name, const GpsAxis& axis, Axis which,
                  ReportLines& out) {
  if (!m.hasGps) return;
  double degrees;
  if (DecimalDegrees(axis, which, degrees)) {
    out.Line(name, FormatDms(axis, which) + " (" + FormatDecimal(degrees) + ")");
    return;
  }
  // Six numbers of at most ten digits with five separators take 65 characters, so the buffer
  // cannot cut them.
  char buf[160];
  const uint32_t* r = axis.rational;
  std::snprintf(buf, sizeof buf, "%u/%u %u/%u %u/%u", r[0], r[1], r[2], r[3], r[4], r[5]);
  std::string ref = axis.ref == 0 ? std::string("no reference letter")
                                  : "reference " + Printable(Latin1ToUtf8(std::string(1, axis.ref)));
  // The first operand has to be a std::string, because two character pointers cannot be added.
  out.Line(name, std::string("not a position: ") + buf + ", " + ref);
}

// ---- The user comment -------------------------------------------------------

Scalar ByteOrder(const MovieReading& m) {
  // Null stands both for a movie without a comment and for a comment whose decoding reports no
  // byte order.
  if (!m.hasComment) return Scalar::None();
  DecodedText text = CommentText(m);
  return Text(!text.byteOrder.empty(), text.byteOrder);
}

// Writes the lines of all the user comment fields from one decoding. That is why the table's
// entries for the character code, the byte order and the bytes have no report function of their
// own.
void CommentLines(const MovieReading& m, ReportLines& out) {
  if (!m.hasComment) return;
  DecodedText text = CommentText(m);
  out.Line("User Comment", Printable(text.text));
  out.Line("User Comment Code", CharCodeName(m.commentCharCode));
  if (!text.byteOrder.empty()) out.Line("User Comment Order", text.byteOrder);
  out.Raw("User Comment Bytes", m.comment);
}

// ---- The memo ---------------------------------------------------------------

void JsonFields(const std::vector<std::string>& fields, int16_t code, bool hex, JsonWriter& json) {
  json.BeginArray(true);
  // The hex form gives the bytes as stored and ignores the code, which matters only for decoding.
  for (const std::string& f : fields) json.String(hex ? HexBytes(f) : FieldText(f, code));
  json.EndArray();
}

// Builds its keys from one stem: "Text1" also gives "Text1ByteOrder" and, when raw values are
// wanted, "Text1Hex". The byte order key is written even when its value is null, so the set of
// keys depends on raw alone.
void JsonMemoText(const char* key, const std::string& bytes, int16_t code, bool raw,
                  JsonWriter& json) {
  DecodedText text = DecodeCameraText(bytes, code);
  const std::string name = key;
  json.Key(name), json.String(text.text);
  json.Key(name + "ByteOrder");
  WriteScalar(Text(!text.byteOrder.empty(), text.byteOrder), json);
  // The comma keeps key and value in one statement under the if. Split into two statements without
  // braces, the value would be written without its key when raw is false.
  if (raw) json.Key(name + "Hex"), json.String(HexBytes(bytes));
}

// Writes the items first, each with its own fields, then the chains, each with the fields of its
// items taken together. Keys stay in place with null where a value is unknown; only the hex keys
// and ContinuesAt are left out.
void MemoJson(const MovieReading& movie, bool raw, JsonWriter& json) {
  if (!movie.hasMemo) return json.Null();
  const Memo& memo = movie.memo;
  json.BeginObject();
  json.Key("ItemCount"), json.Number(memo.itemCount);
  json.Key("CharCode"), json.String(CharCodeName(memo.charCode));
  JsonMemoText("Text1", memo.text1, memo.charCode, raw, json);
  JsonMemoText("Text2", memo.text2, memo.charCode, raw, json);
  json.Key("Items");
  json.BeginArray(false);
  for (const MemoItem& item : memo.items) {
    json.BeginObject();
    json.Key("Item"), json.Number(item.number);
    json.Key("Primary"), json.Number(item.entry.primary);
    json.Key("Secondary"), json.Number(item.entry.secondary);
    json.Key("Found"), json.Bool(item.found);
    json.Key("NextItem");
    // Null means that no segment was found and the link is unknown, while 0 means that the segment
    // names no next item. Both arms of the conditional are calls returning void, which is why it
    // can stand as a statement.
    item.found ? json.Number(item.nextItem) : json.Null();
    json.Key("Barcode");
    item.found ? json.Bool(item.barcode) : json.Null();
    json.Key("FieldCount");
    // This is the count the record declares; Fields below holds those actually read, so the two
    // can differ.
    item.barcode ? json.Number(item.fieldCount) : json.Null();
    json.Key("Fields");
    item.barcode ? JsonFields(item.fields, memo.charCode, false, json) : json.Null();
    if (raw) {
      json.Key("FieldsHex");
      item.barcode ? JsonFields(item.fields, memo.charCode, true, json) : json.Null();
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("ItemsNotInFile"), json.Number(memo.itemsNotInFile);
  json.Key("Chains");
  json.BeginArray(false);
  for (const MemoChain& chain : memo.chains) {
    json.BeginObject();
    json.Key("Items");
    json.BeginArray(true);
    for (uint16_t n : chain.items) json.Number(n);
    json.EndArray();
    // Only a chain that runs into an item of an earlier chain has one.
    if (chain.continuesAt != 0) json.Key("ContinuesAt"), json.Number(chain.continuesAt);
    json.Key("Fields");
    // The fields belong to the chain as a whole, so they are asked of ChainFields and not gathered
    // from the Fields written above.
    JsonFields(ChainFields(memo, chain), memo.charCode, false, json);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// The report's counterpart of JsonMemoText, with the same decoding and the same three parts,
// except that the byte order line is left out when there is none.
void MemoTextLines(ReportLines& out, const std::string& name, const std::string& bytes,
                   int16_t code) {
  DecodedText text = DecodeCameraText(bytes, code);
  out.Line(name, Printable(text.text));
  if (!text.byteOrder.empty()) out.Line(name + " Order", text.byteOrder);
  out.Raw(name + " Bytes", bytes);
}

// Follows MemoJson's order: the counts and texts, the items, then the chains with their fields. An
// item line tells only about its segment; the field texts appear once, under their chain.
void MemoLines(const MovieReading& movie, ReportLines& out) {
  if (!movie.hasMemo) return;
  const Memo& memo = movie.memo;
  out.Line("Memo Item Count", std::to_string(memo.itemCount));
  out.Line("Memo Character Code", CharCodeName(memo.charCode));
  MemoTextLines(out, "Memo Text 1", memo.text1, memo.charCode);
  MemoTextLines(out, "Memo Text 2", memo.text2, memo.charCode);
  for (const MemoItem& item : memo.items) {
    std::string value = "primary " + std::to_string(item.entry.primary) + ", secondary " +
                        std::to_string(item.entry.secondary);
    if (!item.found) {
      value += ", no item segment";
    } else {
      value += ", next item " + (item.nextItem == 0 ? std::string("none")
                                                    : std::to_string(item.nextItem));
      if (item.barcode)
        value += ", barcode record, " + std::to_string(item.fieldCount) +
                 (item.fieldCount == 1 ? " field" : " fields");
      else
        value += ", no barcode record";
    }
    out.Line("Memo Item " + std::to_string(item.number), value);
  }
  if (memo.itemsNotInFile > 0) out.Line("Items Not In File", std::to_string(memo.itemsNotInFile));
  // Chains are numbered from 1 by their place in the list. This number is not an item number.
  int chainNumber = 0;
  for (const MemoChain& chain : memo.chains) {
    std::string items;
    // The separator is chosen while the text is still without the new number, so items 1 and 3
    // give "1, 3" with no leading comma.
    for (uint16_t n : chain.items) items += (items.empty() ? "" : ", ") + std::to_string(n);
    if (chain.continuesAt != 0) items += ", continues at item " + std::to_string(chain.continuesAt);
    out.Line("Chain " + std::to_string(++chainNumber), "items " + items);
    // Field numbers start again at 1 in each chain.
    int fieldNumber = 0;
    for (const std::string& field : ChainFields(memo, chain)) {
      out.Line("  Field " + std::to_string(++fieldNumber), Printable(FieldText(field, memo.charCode)));
      out.Raw("  Field Bytes", field);
    }
  }
}

// A movie without a memo gives null, but a memo whose text is empty gives an empty string.
Scalar MemoText(const MovieReading& m, const std::string& bytes) {
  return m.hasMemo ? Scalar::String(DecodeCameraText(bytes, m.memo.charCode).text) : Scalar::None();
}

// The memo is a nested object in JSON, so these flat columns carry the parts that fit one cell
// each. The second member is true for the hex columns alone, as raw is for the table's own hex
// entries. Items and chains have no column.
const Column kMemoColumns[] = {
    {"MemoText1", false, [](const MovieReading& m) { return MemoText(m, m.memo.text1); },
     Csv::kValues},
    {"MemoText2", false, [](const MovieReading& m) { return MemoText(m, m.memo.text2); },
     Csv::kValues},
    {"MemoCharCode", false,
     [](const MovieReading& m) { return Text(m.hasMemo, CharCodeName(m.memo.charCode)); },
     Csv::kValues},
    {"MemoItemsNotInFile", false,
     [](const MovieReading& m) { return Count(m.hasMemo, m.memo.itemsNotInFile); }, Csv::kValues},
    {"MemoText1Hex", true, [](const MovieReading& m) { return Hex(m.hasMemo, m.memo.text1); },
     Csv::kValues},
    {"MemoText2Hex", true, [](const MovieReading& m) { return Hex(m.hasMemo, m.memo.text2); },
     Csv::kValues},
};

// ---- The movie's own facts --------------------------------------------------

Scalar Duration(const MovieReading& m) {
  // The start value matters: seconds is passed to Decimal even when there is no duration, and
  // reading it unset would be undefined. The qualified call below names the function over
  // MovieFacts in avimemo itself, not this one of the same name. FrameRate and FrameCount are
  // built alike.
  double seconds = 0;
  const bool has = avimemo::Duration(m.facts, seconds);
  return Decimal(has, seconds);
}

Scalar FrameRate(const MovieReading& m) {
  double rate = 0;
  const bool has = avimemo::FrameRate(m.facts, rate);
  return Decimal(has, rate);
}

Scalar FrameCount(const MovieReading& m) {
  uint32_t frames = 0;
  const bool has = avimemo::FrameCount(m.facts, frames);
  return Count(has, frames);
}

// Width and height come from one call and one flag, so they are either both present or both null.
Scalar ImageSide(const MovieReading& m, bool width) {
  uint32_t w = 0, h = 0;
  const bool has = avimemo::ImageSize(m.facts, w, h);
  return Count(has, width ? w : h);
}

Scalar VideoCodec(const MovieReading& m) {
  // Needs no start value, since it is read only after the call has returned true.
  uint8_t fourcc[4];
  return avimemo::VideoCodec(m.facts, fourcc) ? Scalar::String(FourCcText(fourcc)) : Scalar::None();
}

// The common name of the video's codec; null for a FourCC with none.
const char* NameOfVideoCodec(const MovieReading& m) {
  uint8_t fourcc[4];
  return avimemo::VideoCodec(m.facts, fourcc) ? avimemo::VideoCodecName(fourcc) : nullptr;
}

// Gives the bitmap header's own four bytes even when they equal the video codec; only the report
// leaves out the repetition.
Scalar Compression(const MovieReading& m) {
  return m.facts.hasBitmap ? Scalar::String(FourCcText(m.facts.compression)) : Scalar::None();
}

// A bitmap header may be there without a bit count, so both flags are tested.
Scalar BitDepth(const MovieReading& m) {
  const bool has = m.facts.hasBitmap && m.facts.hasBitCount;
  return Count(has, m.facts.bitCount);
}

// Bits a second, to the bit: a count, as other tools give it.
bool VideoBitrateOf(const MovieReading& m, long long& bits) {
  // JSON, CSV and the report all take the rate from here, so they round alike: 1234567.5 becomes
  // 1234568.
  double perSecond = 0;
  if (!avimemo::VideoBitRate(m.facts, perSecond)) return false;
  bits = std::llround(perSecond);
  return true;
}

Scalar VideoBitrate(const MovieReading& m) {
  long long bits = 0;
  const bool has = VideoBitrateOf(m, bits);
  return Count(has, bits);
}

// "4:3", as the video properties header holds it.
std::string AspectText(const avimemo::MovieFacts& f) {
  // The two numbers are not reduced, so 640 and 480 would read 640:480.
  return std::to_string(f.aspectX) + ":" + std::to_string(f.aspectY);
}

// Covers the codec, its name, the compression, the bit depth, the bit rate and the aspect ratio.
// The table gives this function to VideoCodec and no report function to the others, which keeps
// each line from being written twice.
void VideoLines(const MovieReading& m, ReportLines& out) {
  const avimemo::MovieFacts& f = m.facts;
  uint8_t fourcc[4];
  // Kept for the compression test below, where fourcc may be compared only if it was filled.
  const bool codec = avimemo::VideoCodec(f, fourcc);
  if (codec) {
    const char* name = avimemo::VideoCodecName(fourcc);
    out.Line("Video Codec", Printable(FourCcLine(fourcc)) + (name ? std::string(" (") + name + ")" : ""));
  }
  // The compression only where it is not the codec.
  if (f.hasBitmap && !(codec && std::memcmp(fourcc, f.compression, 4) == 0))
    out.Line("Compression", Printable(FourCcLine(f.compression)));
  if (f.hasBitmap && f.hasBitCount) out.Line("Bit Depth", std::to_string(f.bitCount));
  long long bits = 0;
  if (VideoBitrateOf(m, bits)) out.Line("Video Bit Rate", std::to_string(bits) + " bit/s");
  if (f.hasAspect) out.Line("Display Aspect Ratio", AspectText(f));
}

// The first audio stream's values plain, as scripts of other tools expect
// them; every audio stream in AudioStreams.
using AudioValue = Scalar (*)(const avimemo::AudioStreamFacts*);

// A null pointer stands for a movie without audio streams, so the functions below serve both
// FirstAudio and the loop over all streams.
bool HasFormat(const avimemo::AudioStreamFacts* a) { return a != nullptr && a->hasFormat; }

// The codec: an extensible record's sub-format tag, else the format tag.
Scalar AudioCodec(const avimemo::AudioStreamFacts* a) {
  uint16_t tag = 0;
  const bool has = a != nullptr && avimemo::AudioCodec(*a, tag);
  return Count(has, tag);
}
Scalar AudioCodecName(const avimemo::AudioStreamFacts* a) {
  uint16_t tag = 0;
  // Null covers no stream, no codec and a tag without a known name; AudioCodec still gives the
  // number in the last case.
  const char* name = a != nullptr && avimemo::AudioCodec(*a, tag) ? avimemo::AudioCodecName(tag)
                                                                 : nullptr;
  return name ? Scalar::String(name) : Scalar::None();
}
// The format tag as stored: 0xFFFE for the extensible record.
Scalar Encoding(const avimemo::AudioStreamFacts* a) {
  // The test is repeated because Count's second argument is evaluated even when the first is
  // false, and a may be null then.
  return Count(HasFormat(a), HasFormat(a) ? a->formatTag : 0);
}
Scalar NumChannels(const avimemo::AudioStreamFacts* a) {
  return Count(HasFormat(a), HasFormat(a) ? a->channels : 0);
}
Scalar SampleRate(const avimemo::AudioStreamFacts* a) {
  return Count(HasFormat(a), HasFormat(a) ? a->sampleRate : 0);
}
Scalar AvgBytesPerSec(const avimemo::AudioStreamFacts* a) {
  // The byte rate has a flag of its own: a stream can have a format without it. The bits per
  // sample below are handled the same way.
  const bool has = HasFormat(a) && a->hasByteRate;
  return Count(has, has ? a->avgBytesPerSec : 0);
}
Scalar BitsPerSample(const avimemo::AudioStreamFacts* a) {
  const bool bits = HasFormat(a) && a->hasBitsPerSample;
  return Count(bits, bits ? a->bitsPerSample : 0);
}

// Sets the keys of each object in AudioStreams and their order. The first stream's plain fields
// are separate entries in kFields, so a value added here appears among those only if it gets an
// entry there too.
const struct {
  const char* name;
  AudioValue value;
} kAudioValues[] = {{"AudioCodec", AudioCodec},         {"AudioCodecName", AudioCodecName},
                    {"Encoding", Encoding},             {"NumChannels", NumChannels},
                    {"SampleRate", SampleRate},         {"AvgBytesPerSec", AvgBytesPerSec},
                    {"BitsPerSample", BitsPerSample}};

// Turns a function over one stream into one over the whole reading. The stream function is a
// template argument because the table holds plain function pointers, which cannot carry a captured
// value.
template <AudioValue value>
Scalar FirstAudio(const MovieReading& m) {
  return value(m.facts.audio.empty() ? nullptr : &m.facts.audio[0]);
}

// Null when there is no stream. The unnamed bool is the raw flag of the common signature, unused
// because no audio value has a hex form.
void AudioStreamsJson(const MovieReading& m, bool, JsonWriter& json) {
  if (m.facts.audio.empty()) return json.Null();
  json.BeginArray(false);
  for (const avimemo::AudioStreamFacts& a : m.facts.audio) {
    json.BeginObject();
    for (const auto& v : kAudioValues) {
      json.Key(v.name);
      WriteScalar(v.value(&a), json);
    }
    // The stream's own: the movie's Duration is the video's.
    double seconds = 0;
    const bool has = avimemo::AudioDuration(m.facts, a, seconds);
    json.Key("Duration");
    WriteScalar(Decimal(has, seconds), json);
    json.EndObject();
  }
  json.EndArray();
}

const Column kAudioColumns[] = {
    {"AudioStreams", false,
     [](const MovieReading& m) {
       // A movie with a header list but no audio gives 0, and one without a header list gives
       // null, since its streams are unknown. The JSON writes null in both cases.
       return Count(m.facts.hasHeaderList, static_cast<long long>(m.facts.audio.size()));
     },
     Csv::kValues},
};

// Pads to four digits, so tag 1 reads 0x0001.
std::string TagText(uint16_t tag) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(tag));
  return text;
}

std::string NamedTag(uint16_t tag) {
  const char* name = avimemo::AudioCodecName(tag);
  return name ? TagText(tag) + " (" + name + ")" : TagText(tag);
}

// Each label within the report's column: "Audio 16 Bytes/Second" is the
// longest.
void AudioLines(const MovieReading& m, ReportLines& out) {
  const avimemo::MovieFacts& f = m.facts;
  for (size_t k = 0; k < f.audio.size(); ++k) {
    const avimemo::AudioStreamFacts& a = f.audio[k];
    // A single stream is plain "Audio"; with two, the stems are "Audio 1" and "Audio 2".
    const std::string stem = f.audio.size() == 1 ? "Audio" : "Audio " + std::to_string(k + 1);
    uint16_t codec = 0;
    // A stream without a codec still gets one line, so the numbering in the report shows no gap.
    if (!avimemo::AudioCodec(a, codec)) {
      out.Line(stem + " Codec", "no format");
      continue;
    }
    out.Line(stem + " Codec", NamedTag(codec));
    // Written only where the two tags differ: an extensible record whose sub-format is 1 shows
    // 0x0001 as its codec and 0xfffe as its encoding.
    if (codec != a.formatTag) out.Line(stem + " Encoding", NamedTag(a.formatTag));
    out.Line(stem + " Channels", std::to_string(a.channels));
    out.Line(stem + " Sample Rate", std::to_string(a.sampleRate));
    if (a.hasByteRate) out.Line(stem + " Bytes/Second", std::to_string(a.avgBytesPerSec));
    if (a.hasBitsPerSample) out.Line(stem + " Bits/Sample", std::to_string(a.bitsPerSample));
    double seconds = 0;
    if (avimemo::AudioDuration(f, a, seconds)) out.Line(stem + " Duration", SixDecimals(seconds) + " s");
  }
}

// ---- The INFO lists ---------------------------------------------------------

void InfoTexts(const std::vector<avimemo::InfoTag>& tags, JsonWriter& json) {
  // A list without tags gives an empty object; null for a missing list is the caller's task.
  json.BeginObject();
  for (const avimemo::InfoTag& tag : tags) json.Key(tag.tag), json.String(InfoText(tag));
  json.EndObject();
}

// The texts the list holds fewer bytes of than their chunks declare, each
// with the size declared; null when none is cut.
void InfoCut(const std::vector<avimemo::InfoTag>& tags, JsonWriter& json) {
  // The object is opened at the first cut text, so this also says whether there is one to close.
  // Opening it earlier would leave an empty object where null is wanted.
  bool any = false;
  for (const avimemo::InfoTag& tag : tags) {
    if (!tag.cut) continue;
    if (!any) json.BeginObject();
    any = true;
    json.Key(tag.tag), json.Number(tag.declared);
  }
  any ? json.EndObject() : json.Null();
}

void InfoJson(const MovieReading& m, bool, JsonWriter& json) {
  if (!m.facts.hasInfo) return json.Null();
  InfoTexts(m.facts.info, json);
}

void InfoCutJson(const MovieReading& m, bool, JsonWriter& json) {
  // Null here means no list, while InfoCut gives null for a list with no cut text. The Info field
  // tells the two apart.
  if (!m.facts.hasInfo) return json.Null();
  InfoCut(m.facts.info, json);
}

// Later lists stay separate, each with its own texts and cuts, so a tag repeated in several lists
// is not lost from the JSON.
void LaterInfoJson(const MovieReading& m, bool, JsonWriter& json) {
  if (m.facts.laterInfo.empty()) return json.Null();
  json.BeginArray(false);
  for (const avimemo::InfoList& list : m.facts.laterInfo) {
    json.BeginObject();
    json.Key("Info");
    InfoTexts(list.tags, json);
    json.Key("InfoCut");
    InfoCut(list.tags, json);
    json.EndObject();
  }
  json.EndArray();
}

// Every tag's first text over all the lists, the first list first: what
// the CSV's columns and the report show.
template <typename Visit>
void EachFirstInfoTag(const avimemo::MovieFacts& f, Visit visit) {
  auto take = [&](const std::vector<avimemo::InfoTag>& tags) {
    for (const avimemo::InfoTag& tag : tags) {
      // Compares addresses, not names: a tag is visited only if it is the very element FindInfoTag
      // returns for its name. The loop must therefore run over references into f; with copies no
      // address would match and nothing would be visited.
      if (avimemo::FindInfoTag(f, tag.tag) != &tag) continue;
      visit(tag);
    }
  };
  take(f.info);
  for (const avimemo::InfoList& list : f.laterInfo) take(list.tags);
}

// The tag is a template argument, so that each column becomes a plain function pointer. Such an
// argument must name an object with static storage, not a string literal, hence the arrays below.
template <const char* tag>
Scalar InfoColumn(const MovieReading& m) {
  const avimemo::InfoTag* t = avimemo::FindInfoTag(m.facts, tag);
  return t ? Scalar::String(InfoText(*t)) : Scalar::None();
}

constexpr char kINAM[] = "INAM", kICMT[] = "ICMT", kICRD[] = "ICRD", kISFT[] = "ISFT",
               kICOP[] = "ICOP", kIGNR[] = "IGNR", kIARL[] = "IARL";

// The tags of the texts shown that are cut, blank-separated.
Scalar InfoCutColumn(const MovieReading& m) {
  std::string tags;
  EachFirstInfoTag(m.facts, [&tags](const avimemo::InfoTag& tag) {
    // Cut texts of INAM and ICMT give "INAM ICMT".
    if (tag.cut) tags += (tags.empty() ? "" : " ") + std::string(tag.tag);
  });
  // An empty string says that there is a list and nothing in it is cut; null says that there is no
  // list.
  return Text(m.facts.hasInfo, tags);
}

// Each text column shows what FindInfoTag returns over the movie's facts, so a tag given twice
// still fills one cell. Other tags have no column and are found in the JSON and the report.
const Column kInfoColumns[] = {
    {"Title", false, InfoColumn<kINAM>, Csv::kValues},
    {"Comment", false, InfoColumn<kICMT>, Csv::kValues},
    {"DateCreated", false, InfoColumn<kICRD>, Csv::kValues},
    {"Software", false, InfoColumn<kISFT>, Csv::kValues},
    {"Copyright", false, InfoColumn<kICOP>, Csv::kValues},
    {"Genre", false, InfoColumn<kIGNR>, Csv::kValues},
    {"ArchivalLocation", false, InfoColumn<kIARL>, Csv::kValues},
    {"InfoCut", false, InfoCutColumn, Csv::kEnd},
};

// The INFO texts, each tag once; the artist only when it has no line above
// (an INFO list that the library's walk does not reach).
void InfoLines(const MovieReading& m, ReportLines& out) {
  EachFirstInfoTag(m.facts, [&](const avimemo::InfoTag& tag) {
    if (m.hasArtist && std::strcmp(tag.tag, "IART") == 0) return;
    const char* name = InfoTagName(tag.tag);
    std::string text = Printable(InfoText(tag));
    // A text of 256 bytes whose chunk declares 300 ends in "(cut: 256 of 300 bytes)".
    if (tag.cut)
      text += " (cut: " + std::to_string(tag.text.size()) + " of " + std::to_string(tag.declared) +
              " bytes)";
    // A tag without a known name is its own label. It comes from the movie, so it passes through
    // Printable as the text does.
    out.Line(name ? name : Printable(tag.tag), text);
  });
}

// ---- The table --------------------------------------------------------------

using Report = void (*)(const MovieReading&, ReportLines&);

// Makes an entry with a single value: scalar is set, json and the columns are empty. The
// initialiser goes by position, so its order must follow the members of MovieField.
constexpr MovieField Scalar_(const char* name, Section section, Scalar (*value)(const MovieReading&),
                             Csv csv, Report report, bool raw = false) {
  return MovieField{name, section, raw, value, nullptr, csv, nullptr, 0, report};
}

// Makes an entry that writes its own JSON. The size is deduced from the array, so columnCount
// cannot disagree with it. The entry's csv is kNone because each column says for itself where it
// goes.
template <size_t n>
constexpr MovieField Several(const char* name, Section section,
                             void (*json)(const MovieReading&, bool, JsonWriter&),
                             const Column (&columns)[n], Report report) {
  return MovieField{name, section, false, nullptr, json, Csv::kNone, columns, n, report};
}

// For fields without columns; having four arguments instead of five selects it.
constexpr MovieField Several(const char* name, Section section,
                             void (*json)(const MovieReading&, bool, JsonWriter&), Report report) {
  return MovieField{name, section, false, nullptr, json, Csv::kNone, nullptr, 0, report};
}

constexpr Section kCamera = Section::Camera, kFacts = Section::Facts;
constexpr Csv kCsv = Csv::kValues, kCsvAtEnd = Csv::kEnd, kNotCsv = Csv::kNone;
constexpr bool kRaw = true;

// Exactly one of scalar and json is set in each entry. A null report means either that another
// entry writes the line, as ImageWidth does for ImageHeight, or that the report has no line for
// it, as with DateFields. The lambdas capture nothing, so they convert to the function pointers
// the table holds. When adding a field, keep its name distinct from the other names, since
// FieldValue takes the first match.
const MovieField kFields[] = {
    Scalar_("DateTimeOriginal", kCamera, DateTimeOriginal, kCsv, DateTimeOriginalLine),
    Scalar_("DateTimeText", kCamera,
            [](const MovieReading& m) { return Text(m.hasDate, DecodeUntaggedText(m.dateText)); },
            kCsv,
            [](const MovieReading& m, ReportLines& out) {
              if (m.hasDate) out.Line("Date/Time Text", Printable(DecodeUntaggedText(m.dateText)));
            }),
    Scalar_("DateTimeTextHex", kCamera, [](const MovieReading& m) { return Hex(m.hasDate, m.dateText); },
            kCsv,
            [](const MovieReading& m, ReportLines& out) {
              // Two conditions apply: the date must be there, and Raw itself writes only when
              // bytes were asked for.
              if (m.hasDate) out.Raw("Date/Time Bytes", m.dateText);
            },
            kRaw),
    Several("DateFields", kCamera, DateFields, nullptr),
    Scalar_("Artist", kCamera,
            [](const MovieReading& m) { return Text(m.hasArtist, ArtistText(m)); }, kCsv,
            [](const MovieReading& m, ReportLines& out) {
              if (m.hasArtist) out.Line("Artist", Printable(ArtistText(m)));
            }),
    Scalar_("ArtistHex", kCamera, [](const MovieReading& m) { return Hex(m.hasArtist, m.artist); },
            kCsv,
            [](const MovieReading& m, ReportLines& out) {
              if (m.hasArtist) out.Raw("Artist Bytes", m.artist);
            },
            kRaw),
    Scalar_("GPSLatitude", kCamera, [](const MovieReading& m) { return Degrees(m, m.latitude, Axis::Latitude); }, kCsv,
            [](const MovieReading& m, ReportLines& out) {
              PositionLine(m, "GPS Latitude", m.latitude, Axis::Latitude, out);
            }),
    Scalar_("GPSLongitude", kCamera, [](const MovieReading& m) { return Degrees(m, m.longitude, Axis::Longitude); },
            kCsv,
            [](const MovieReading& m, ReportLines& out) {
              PositionLine(m, "GPS Longitude", m.longitude, Axis::Longitude, out);
            }),
    Scalar_("GPSLatitudeRef", kCamera, [](const MovieReading& m) { return Ref(m, m.latitude); },
            kNotCsv, nullptr),
    Scalar_("GPSLongitudeRef", kCamera, [](const MovieReading& m) { return Ref(m, m.longitude); },
            kNotCsv, nullptr),
    Several("GPSLatitudeRational", kCamera,
            [](const MovieReading& m, bool, JsonWriter& json) { Rationals(m, m.latitude, json); },
            nullptr),
    Several("GPSLongitudeRational", kCamera,
            [](const MovieReading& m, bool, JsonWriter& json) { Rationals(m, m.longitude, json); },
            nullptr),
    Scalar_("UserComment", kCamera,
            [](const MovieReading& m) { return Text(m.hasComment, CommentText(m).text); }, kCsv,
            CommentLines),
    Scalar_("UserCommentCharCode", kCamera,
            [](const MovieReading& m) { return Text(m.hasComment, CharCodeName(m.commentCharCode)); },
            kCsv, nullptr),
    Scalar_("UserCommentByteOrder", kCamera, ByteOrder, kNotCsv, nullptr),
    // Its report line is among CommentLines'.
    Scalar_("UserCommentHex", kCamera, [](const MovieReading& m) { return Hex(m.hasComment, m.comment); },
            kCsv, nullptr, kRaw),
    Several("Memo", kCamera, MemoJson, kMemoColumns, MemoLines),
    Scalar_("Duration", kFacts, Duration, kCsv,
            [](const MovieReading& m, ReportLines& out) {
              double value = 0;
              if (avimemo::Duration(m.facts, value)) out.Line("Duration", SixDecimals(value) + " s");
            }),
    Scalar_("FrameRate", kFacts, FrameRate, kCsv,
            [](const MovieReading& m, ReportLines& out) {
              double value = 0;
              if (avimemo::FrameRate(m.facts, value)) out.Line("Frame Rate", SixDecimals(value));
            }),
    Scalar_("FrameCount", kFacts, FrameCount, kCsv,
            [](const MovieReading& m, ReportLines& out) {
              uint32_t n = 0;
              if (avimemo::FrameCount(m.facts, n)) out.Line("Frame Count", std::to_string(n));
            }),
    Scalar_("ImageWidth", kFacts, [](const MovieReading& m) { return ImageSide(m, true); }, kCsv,
            [](const MovieReading& m, ReportLines& out) {
              // One line serves both sides, so ImageHeight below has no report function.
              uint32_t width = 0, height = 0;
              if (avimemo::ImageSize(m.facts, width, height))
                out.Line("Image Size", std::to_string(width) + "x" + std::to_string(height));
            }),
    Scalar_("ImageHeight", kFacts, [](const MovieReading& m) { return ImageSide(m, false); }, kCsv,
            nullptr),
    // The video's report lines, its codec's name in its line.
    Scalar_("VideoCodec", kFacts, VideoCodec, kCsv, VideoLines),
    Scalar_("VideoCodecName", kFacts,
            [](const MovieReading& m) {
              // Tested before use, since a std::string cannot be built from a null pointer.
              const char* name = NameOfVideoCodec(m);
              return name ? Scalar::String(name) : Scalar::None();
            },
            kCsvAtEnd, nullptr),
    Scalar_("Compression", kFacts, Compression, kCsv, nullptr),
    Scalar_("BitDepth", kFacts, BitDepth, kCsvAtEnd, nullptr),
    Scalar_("VideoBitrate", kFacts, VideoBitrate, kCsvAtEnd, nullptr),
    Scalar_("DisplayAspectRatio", kFacts,
            [](const MovieReading& m) { return Text(m.facts.hasAspect, AspectText(m.facts)); },
            kCsvAtEnd, nullptr),
    Scalar_("AudioCodec", kFacts, FirstAudio<AudioCodec>, kCsv, nullptr),
    Scalar_("AudioCodecName", kFacts, FirstAudio<AudioCodecName>, kCsvAtEnd, nullptr),
    Scalar_("Encoding", kFacts, FirstAudio<Encoding>, kCsvAtEnd, nullptr),
    Scalar_("NumChannels", kFacts, FirstAudio<NumChannels>, kCsv, nullptr),
    Scalar_("SampleRate", kFacts, FirstAudio<SampleRate>, kCsv, nullptr),
    Scalar_("AvgBytesPerSec", kFacts, FirstAudio<AvgBytesPerSec>, kCsvAtEnd, nullptr),
    Scalar_("BitsPerSample", kFacts, FirstAudio<BitsPerSample>, kCsv, nullptr),
    Several("AudioStreams", kFacts, AudioStreamsJson, kAudioColumns, AudioLines),
    Several("Info", kFacts, InfoJson, kInfoColumns, InfoLines),
    Several("InfoCut", kFacts, InfoCutJson, nullptr),
    Several("LaterInfo", kFacts, LaterInfoJson, nullptr),
};

}  // namespace

const MovieField* MovieFields(size_t& count) {
  // The table has static storage, so the pointer stays valid as long as the program runs.
  count = std::size(kFields);
  return kFields;
}

Scalar FieldValue(const MovieReading& movie, const char* name) {
  // Goes through the table in order, looking at an entry's own name and then at its columns.
  // "InfoCut" is therefore answered by Info's column, which comes before the entry of that name,
  // and "AudioStreams" gives the number of streams.
  for (const MovieField& f : kFields) {
    if (f.scalar && std::strcmp(f.name, name) == 0) return f.scalar(movie);
    for (size_t k = 0; k < f.columnCount; ++k)
      if (std::strcmp(f.columns[k].name, name) == 0) return f.columns[k].value(movie);
  }
  // An unknown name and a field with only JSON, such as "Memo", end here. The caller cannot tell
  // this null from that of a value the movie lacks.
  return Scalar::None();
}

}  // namespace avimemo
