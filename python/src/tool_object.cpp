/*
 * Builds a movie's JSON object by appending to a single JsonWriter that every helper receives by
 * reference, so the order of the calls is the order of the members. ToolObjectJson writes the
 * path, then either the error alone or an optional warning and what Fill adds. Fill goes through
 * the shooting data and GPS, then the comment and memo, and hands the stream facts to Facts. Every
 * key Fill reaches is written whether or not the movie has the value, with null for what is
 * absent, so each branch that skips a value must still write null after its key.
 */
#include "tool_object.h"

#include <vector>

#include "avimemo.h"
#include "camera_text.h"
#include "codec.h"
#include "date_text.h"
#include "gps_position.h"
#include "json_writer.h"
#include "report_values.h"
#include "utf8.h"

namespace avimemo_python {

namespace {

using avimemo_cli::GpsAxis;
using avimemo_cli::MovieInfo;

// The value write() writes, or null.
template <typename Write>
void OrNull(JsonWriter& w, bool present, Write write) {
  // The callback runs only when the value is present, so it may read members that mean something
  // only then.
  if (present)
    write();
  else
    w.Null();
}

// The text is an argument, so the caller's decoding runs even when present is false and its result
// is then dropped.
void OptionalString(JsonWriter& w, bool present, const std::string& utf8) {
  if (present)
    w.String(utf8);
  else
    w.Null();
}

void Count(JsonWriter& w, bool present, long long value) {
  if (present)
    w.Number(value);
  else
    w.Null();
}

void Decimal(JsonWriter& w, bool present, double value) {
  if (present)
    w.RawNumber(avimemo_cli::SixDecimals(value));
  else
    w.Null();
}

void Degrees(JsonWriter& w, const GpsAxis& axis) {
  double degrees;
  // degrees has no value until DecimalDegrees returns true, so a movie with GPS data can still
  // show null for one axis.
  if (avimemo_cli::DecimalDegrees(axis, degrees))
    w.RawNumber(avimemo_cli::FormatDecimal(degrees));
  else
    w.Null();
}

void Ref(JsonWriter& w, const GpsAxis& axis) {
  // One byte becomes one character: 0xE9 goes out as the two UTF-8 bytes C3 A9. A zero byte means
  // no reference and gives null.
  OptionalString(w, axis.ref != 0, avimemo_cli::Latin1ToUtf8(std::string(1, axis.ref)));
}

void Rationals(JsonWriter& w, const GpsAxis& axis) {
  w.BeginArray();
  // The six numbers are taken as three pairs: k = 1 writes rational[2] and rational[3]. Nothing is
  // divided, so a zero in a pair is written as it stands.
  for (int k = 0; k < 3; ++k) {
    w.BeginArray().Number(axis.rational[2 * k]).Number(axis.rational[2 * k + 1]).EndArray();
  }
  w.EndArray();
}

void Strings(JsonWriter& w, const std::vector<std::string>& texts) {
  w.BeginArray();
  for (const std::string& t : texts) w.String(t);
  w.EndArray();
}

template <size_t N, size_t M>
void Text(JsonWriter& w, const char (&key)[N], const char (&orderKey)[M], const std::string& bytes,
          int16_t code) {
  const avimemo_cli::DecodedText text = avimemo_cli::DecodeCameraText(bytes, code);
  w.Key(key).String(text.text);
  w.Key(orderKey);
  OptionalString(w, !text.byteOrder.empty(), text.byteOrder);
}

void Memo(JsonWriter& w, const avimemo_cli::Memo& memo) {
  w.BeginObject();
  w.Key("ItemCount").Number(memo.itemCount);
  w.Key("CharCode").String(avimemo_cli::CharCodeName(memo.charCode));
  Text(w, "Text1", "Text1ByteOrder", memo.text1, memo.charCode);
  Text(w, "Text2", "Text2ByteOrder", memo.text2, memo.charCode);
  // Each item's fields decoded once: the chains show them again.
  std::vector<std::vector<std::string>> fields(memo.items.size());
  // Filled for every item, barcode or not, so that fields[k] always belongs to memo.items[k]; the
  // chains below rely on that match.
  for (size_t k = 0; k < memo.items.size(); ++k)
    for (const std::string& f : memo.items[k].fields)
      fields[k].push_back(avimemo_cli::FieldText(f, memo.charCode));
  w.Key("Items").BeginArray();
  for (size_t k = 0; k < memo.items.size(); ++k) {
    const avimemo_cli::MemoItem& item = memo.items[k];
    w.BeginObject();
    w.Key("Item").Number(item.number);
    w.Key("Primary").Number(item.entry.primary);
    w.Key("Secondary").Number(item.entry.secondary);
    w.Key("Found").Bool(item.found);
    w.Key("NextItem");
    Count(w, item.found, item.nextItem);
    w.Key("Barcode");
    OrNull(w, item.found, [&] { w.Bool(item.barcode); });
    w.Key("FieldCount");
    // Depends on barcode, not found: a found item without a barcode shows Barcode false, with
    // FieldCount and Fields null.
    Count(w, item.barcode, item.fieldCount);
    w.Key("Fields");
    OrNull(w, item.barcode, [&] { Strings(w, fields[k]); });
    w.EndObject();
  }
  w.EndArray();
  w.Key("ItemsNotInFile").Number(memo.itemsNotInFile);
  w.Key("Chains").BeginArray();
  for (const avimemo_cli::MemoChain& chain : memo.chains) {
    w.BeginObject();
    w.Key("Items").BeginArray();
    for (uint16_t n : chain.items) w.Number(n);
    w.EndArray();
    // As ChainFields lays them out: the fields of the chain's items in order.
    w.Key("Fields").BeginArray();
    // Chain entries count items from 1, so entry 3 reads fields[2]. Each must lie between 1 and
    // memo.items.size().
    for (uint16_t n : chain.items)
      for (const std::string& text : fields[n - 1]) w.String(text);
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
}

// The audio stream's four values, each null when its format record lacks it.
void Audio(JsonWriter& w, const avimemo::AudioStreamFacts* a) {
  // Arguments are evaluated before Count is entered, so the conditional expressions below are what
  // keep a null a from being dereferenced.
  const bool format = a != nullptr && a->hasFormat;
  w.Key("AudioCodec");
  Count(w, format, format ? a->formatTag : 0);
  w.Key("NumChannels");
  Count(w, format, format ? a->channels : 0);
  w.Key("SampleRate");
  Count(w, format, format ? a->sampleRate : 0);
  const bool bits = format && a->hasBitsPerSample;
  w.Key("BitsPerSample");
  Count(w, bits, bits ? a->bitsPerSample : 0);
}

void Facts(JsonWriter& w, const avimemo::MovieFacts& f) {
  // The zeros are placeholders: the values are passed on even when a lookup fails, and the flag
  // beside each turns it into null.
  double seconds = 0, rate = 0;
  uint32_t frames = 0, width = 0, height = 0;
  const bool hasSeconds = avimemo::Duration(f, seconds);
  const bool hasRate = avimemo::FrameRate(f, rate);
  const bool hasFrames = avimemo::FrameCount(f, frames);
  w.Key("Duration");
  Decimal(w, hasSeconds, seconds);
  w.Key("FrameRate");
  Decimal(w, hasRate, rate);
  w.Key("FrameCount");
  Count(w, hasFrames, frames);
  const bool size = avimemo::ImageSize(f, width, height);
  w.Key("ImageWidth");
  Count(w, size, width);
  w.Key("ImageHeight");
  Count(w, size, height);
  const std::string codec = avimemo_cli::VideoCodecText(f);
  w.Key("VideoCodec");
  OptionalString(w, !codec.empty(), codec);
  w.Key("Compression");
  OptionalString(w, f.hasBitmap, avimemo_cli::FourCcText(f.compression));
  // The first stream appears twice, here among the movie's own members and again as the first
  // element of AudioStreams. With no streams the four members are null, and so is AudioStreams,
  // not an empty array.
  Audio(w, f.audio.empty() ? nullptr : &f.audio[0]);
  w.Key("AudioStreams");
  if (f.audio.empty()) {
    w.Null();
  } else {
    w.BeginArray();
    for (const avimemo::AudioStreamFacts& a : f.audio) {
      w.BeginObject();
      Audio(w, &a);
      w.EndObject();
    }
    w.EndArray();
  }
  w.Key("Info");
  if (f.hasInfo) {
    w.BeginObject();
    for (const avimemo::InfoTag& tag : f.info) w.Name(tag.tag).String(avimemo_cli::InfoText(tag));
    w.EndObject();
  } else {
    w.Null();
  }
}

void Fill(JsonWriter& w, const MovieInfo& movie) {
  avimemo_cli::LocalDateTime when;
  w.Key("DateTimeOriginal");
  // ShootingDate fills when while the arguments are evaluated, before the callback that formats it
  // can run.
  OrNull(w, avimemo_cli::ShootingDate(movie, when),
         [&] { w.String(avimemo_cli::FormatIso8601(when)); });
  w.Key("DateTimeText");
  OptionalString(w, movie.hasDate, avimemo_cli::DecodeUntaggedText(movie.dateText));
  w.Key("DateFields");
  if (movie.hasDate && movie.hasShooting) {
    const ShootingInfo& s = movie.shooting;
    w.BeginObject();
    w.Key("Year").Number(s.year);
    w.Key("Month").Number(s.month);
    w.Key("Day").Number(s.day);
    w.Key("Hour").Number(s.hour);
    w.Key("Minute").Number(s.minute);
    w.Key("Second").Number(s.second);
    w.EndObject();
  } else {
    w.Null();
  }

  w.Key("Artist");
  OptionalString(w, movie.hasArtist, avimemo_cli::DecodeUntaggedText(movie.artist));

  const bool gps = movie.hasGps;
  w.Key("GPSLatitude");
  OrNull(w, gps, [&] { Degrees(w, movie.latitude); });
  w.Key("GPSLongitude");
  OrNull(w, gps, [&] { Degrees(w, movie.longitude); });
  w.Key("GPSLatitudeRef");
  OrNull(w, gps, [&] { Ref(w, movie.latitude); });
  w.Key("GPSLongitudeRef");
  OrNull(w, gps, [&] { Ref(w, movie.longitude); });
  w.Key("GPSLatitudeRational");
  OrNull(w, gps, [&] { Rationals(w, movie.latitude); });
  w.Key("GPSLongitudeRational");
  OrNull(w, gps, [&] { Rationals(w, movie.longitude); });

  if (movie.hasComment) {
    const avimemo_cli::DecodedText text = avimemo_cli::CommentText(movie);
    w.Key("UserComment").String(text.text);
    w.Key("UserCommentCharCode").String(avimemo_cli::CharCodeName(movie.commentCharCode));
    w.Key("UserCommentByteOrder");
    OptionalString(w, !text.byteOrder.empty(), text.byteOrder);
  } else {
    w.Key("UserComment").Null();
    w.Key("UserCommentCharCode").Null();
    w.Key("UserCommentByteOrder").Null();
  }

  w.Key("Memo");
  OrNull(w, movie.hasMemo, [&] { Memo(w, movie.memo); });
  Facts(w, movie.facts);
}

}  // namespace

std::string ToolObjectJson(const MovieInfo& movie) {
  JsonWriter w;
  w.BeginObject();
  w.Key("SourceFile").String(avimemo_cli::PathToUtf8(movie.path));
  // A failed reading ends with SourceFile and Error; none of Fill's keys appear, not even as null.
  if (!movie.ok) {
    w.Key("Error").String(movie.error);
  } else {
    if (!movie.warning.empty()) w.Key("Warning").String(movie.warning);
    Fill(w, movie);
  }
  w.EndObject();
  return w.Take();
}

}  // namespace avimemo_python
