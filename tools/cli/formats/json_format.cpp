// --json: one array, one object per input, SourceFile first; --jsonl: the
// same objects, one a line.
#include "avimemo.h"
#include "platform/codec.h"
#include "text/json_value.h"
#include "formats/report_format.h"
#include "formats/report_values.h"
#include "text/utf8.h"

namespace avimemo_cli {

namespace {

JsonValue OptionalString(bool present, const std::string& utf8) {
  return present ? JsonValue::String(utf8) : JsonValue::Null();
}

JsonValue HexOrNull(bool present, const std::string& bytes) {
  return present ? JsonValue::String(HexBytes(bytes)) : JsonValue::Null();
}

JsonValue Rationals(const GpsAxis& axis) {
  JsonValue list = JsonValue::Array();
  for (int k = 0; k < 3; ++k) {
    JsonValue pair = JsonValue::Array();
    pair.Push(JsonValue::Number(axis.rational[2 * k]));
    pair.Push(JsonValue::Number(axis.rational[2 * k + 1]));
    list.Push(pair);
  }
  return list;
}

JsonValue Degrees(const GpsAxis& axis) {
  double degrees;
  return DecimalDegrees(axis, degrees) ? JsonValue::RawNumber(FormatDecimal(degrees))
                                       : JsonValue::Null();
}

JsonValue Ref(const GpsAxis& axis) {
  return axis.ref == 0 ? JsonValue::Null()
                       : JsonValue::String(Latin1ToUtf8(std::string(1, axis.ref)));
}

class JsonFormat : public ReportFormat {
 public:
  JsonFormat(const FormatOptions& options, bool lines) : options_(options), lines_(lines) {}

  std::string Begin() override { return lines_ ? "" : "["; }

  std::string Movie(const MovieInfo& movie) override {
    JsonValue object = JsonValue::Object();
    object.Add("SourceFile", JsonValue::String(PathToUtf8(movie.path)));
    if (!movie.ok) {
      object.Add("Error", JsonValue::String(movie.error));
    } else {
      if (!movie.warning.empty()) object.Add("Warning", JsonValue::String(movie.warning));
      Fill(movie, object);
    }
    std::string out;
    if (lines_) {
      object.RenderLine(out);
      out += "\n";
      return out;
    }
    out = first_ ? "\n" : ",\n";
    first_ = false;
    object.Render(out, 0);
    return out;
  }

  std::string End() override {
    if (lines_) return "";
    return first_ ? "]\n" : "\n]\n";
  }

 private:
  void Fill(const MovieInfo& movie, JsonValue& object) const {
    const bool raw = options_.raw;
    LocalDateTime when;
    object.Add("DateTimeOriginal", ShootingDate(movie, when) ? JsonValue::String(FormatIso8601(when))
                                                             : JsonValue::Null());
    object.Add("DateTimeText", OptionalString(movie.hasDate, DecodeUntaggedText(movie.dateText)));
    if (raw) object.Add("DateTimeTextHex", HexOrNull(movie.hasDate, movie.dateText));
    if (movie.hasDate && movie.hasShooting) {
      const ShootingInfo& s = movie.shooting;
      JsonValue fields = JsonValue::Object();
      fields.Add("Year", JsonValue::Number(s.year));
      fields.Add("Month", JsonValue::Number(s.month));
      fields.Add("Day", JsonValue::Number(s.day));
      fields.Add("Hour", JsonValue::Number(s.hour));
      fields.Add("Minute", JsonValue::Number(s.minute));
      fields.Add("Second", JsonValue::Number(s.second));
      object.Add("DateFields", fields);
    } else {
      object.Add("DateFields", JsonValue::Null());
    }

    object.Add("Artist", OptionalString(movie.hasArtist, DecodeUntaggedText(movie.artist)));
    if (raw) object.Add("ArtistHex", HexOrNull(movie.hasArtist, movie.artist));

    object.Add("GPSLatitude", movie.hasGps ? Degrees(movie.latitude) : JsonValue::Null());
    object.Add("GPSLongitude", movie.hasGps ? Degrees(movie.longitude) : JsonValue::Null());
    object.Add("GPSLatitudeRef", movie.hasGps ? Ref(movie.latitude) : JsonValue::Null());
    object.Add("GPSLongitudeRef", movie.hasGps ? Ref(movie.longitude) : JsonValue::Null());
    object.Add("GPSLatitudeRational", movie.hasGps ? Rationals(movie.latitude) : JsonValue::Null());
    object.Add("GPSLongitudeRational",
               movie.hasGps ? Rationals(movie.longitude) : JsonValue::Null());

    if (movie.hasComment) {
      DecodedText text = CommentText(movie);
      object.Add("UserComment", JsonValue::String(text.text));
      object.Add("UserCommentCharCode", JsonValue::String(CharCodeName(movie.commentCharCode)));
      object.Add("UserCommentByteOrder", OptionalString(!text.byteOrder.empty(), text.byteOrder));
    } else {
      object.Add("UserComment", JsonValue::Null());
      object.Add("UserCommentCharCode", JsonValue::Null());
      object.Add("UserCommentByteOrder", JsonValue::Null());
    }
    if (raw) object.Add("UserCommentHex", HexOrNull(movie.hasComment, movie.comment));

    object.Add("Memo", movie.hasMemo ? Memo(movie.memo) : JsonValue::Null());
    Facts(movie.facts, object);
  }

  static JsonValue Decimal(bool present, double value) {
    return present ? JsonValue::RawNumber(SixDecimals(value)) : JsonValue::Null();
  }

  static JsonValue Count(bool present, long long value) {
    return present ? JsonValue::Number(value) : JsonValue::Null();
  }

  // The audio stream's four values, each null when its format record lacks it.
  static void AddAudio(const avimemo::AudioStreamFacts* a, JsonValue& object) {
    const bool format = a != nullptr && a->hasFormat;
    object.Add("AudioCodec", Count(format, format ? a->formatTag : 0));
    object.Add("NumChannels", Count(format, format ? a->channels : 0));
    object.Add("SampleRate", Count(format, format ? a->sampleRate : 0));
    const bool bits = format && a->hasBitsPerSample;
    object.Add("BitsPerSample", Count(bits, bits ? a->bitsPerSample : 0));
  }

  // The movie's facts; the first audio stream's values plain, as scripts
  // of other tools expect them, and every audio stream in AudioStreams.
  static void Facts(const avimemo::MovieFacts& f, JsonValue& object) {
    double seconds = 0, rate = 0;
    uint32_t frames = 0, width = 0, height = 0;
    const bool hasSeconds = avimemo::Duration(f, seconds);
    const bool hasRate = avimemo::FrameRate(f, rate);
    const bool hasFrames = avimemo::FrameCount(f, frames);
    object.Add("Duration", Decimal(hasSeconds, seconds));
    object.Add("FrameRate", Decimal(hasRate, rate));
    object.Add("FrameCount", Count(hasFrames, frames));
    const bool size = avimemo::ImageSize(f, width, height);
    object.Add("ImageWidth", Count(size, width));
    object.Add("ImageHeight", Count(size, height));
    const std::string codec = VideoCodecText(f);
    object.Add("VideoCodec", OptionalString(!codec.empty(), codec));
    object.Add("Compression", OptionalString(f.hasBitmap, FourCcText(f.compression)));
    AddAudio(f.audio.empty() ? nullptr : &f.audio[0], object);
    if (f.audio.empty()) {
      object.Add("AudioStreams", JsonValue::Null());
    } else {
      JsonValue streams = JsonValue::Array();
      for (const avimemo::AudioStreamFacts& a : f.audio) {
        JsonValue stream = JsonValue::Object();
        AddAudio(&a, stream);
        streams.Push(stream);
      }
      object.Add("AudioStreams", streams);
    }
    if (f.hasInfo) {
      JsonValue info = JsonValue::Object();
      for (const avimemo::InfoTag& tag : f.info) info.Add(tag.tag, JsonValue::String(InfoText(tag)));
      object.Add("Info", info);
    } else {
      object.Add("Info", JsonValue::Null());
    }
  }

  JsonValue Memo(const avimemo_cli::Memo& memo) const {
    JsonValue m = JsonValue::Object();
    m.Add("ItemCount", JsonValue::Number(memo.itemCount));
    m.Add("CharCode", JsonValue::String(CharCodeName(memo.charCode)));
    AddText(m, "Text1", memo.text1, memo.charCode);
    AddText(m, "Text2", memo.text2, memo.charCode);
    JsonValue items = JsonValue::Array();
    for (const MemoItem& item : memo.items) {
      JsonValue i = JsonValue::Object();
      i.Add("Item", JsonValue::Number(item.number));
      i.Add("Primary", JsonValue::Number(item.entry.primary));
      i.Add("Secondary", JsonValue::Number(item.entry.secondary));
      i.Add("Found", JsonValue::Bool(item.found));
      i.Add("NextItem", item.found ? JsonValue::Number(item.nextItem) : JsonValue::Null());
      i.Add("Barcode", item.found ? JsonValue::Bool(item.barcode) : JsonValue::Null());
      i.Add("FieldCount", item.barcode ? JsonValue::Number(item.fieldCount) : JsonValue::Null());
      i.Add("Fields", item.barcode ? Fields(item.fields, memo.charCode, false) : JsonValue::Null());
      if (options_.raw)
        i.Add("FieldsHex", item.barcode ? Fields(item.fields, memo.charCode, true) : JsonValue::Null());
      items.Push(i);
    }
    m.Add("Items", items);
    m.Add("ItemsNotInFile", JsonValue::Number(memo.itemsNotInFile));
    JsonValue chains = JsonValue::Array();
    for (const MemoChain& chain : memo.chains) {
      JsonValue c = JsonValue::Object();
      JsonValue numbers = JsonValue::Array();
      for (uint16_t n : chain.items) numbers.Push(JsonValue::Number(n));
      c.Add("Items", numbers);
      c.Add("Fields", Fields(ChainFields(memo, chain), memo.charCode, false));
      chains.Push(c);
    }
    m.Add("Chains", chains);
    return m;
  }

  void AddText(JsonValue& m, const std::string& key, const std::string& bytes, int16_t code) const {
    DecodedText text = DecodeCameraText(bytes, code);
    m.Add(key, JsonValue::String(text.text));
    m.Add(key + "ByteOrder", OptionalString(!text.byteOrder.empty(), text.byteOrder));
    if (options_.raw) m.Add(key + "Hex", JsonValue::String(HexBytes(bytes)));
  }

  static JsonValue Fields(const std::vector<std::string>& fields, int16_t code, bool hex) {
    JsonValue list = JsonValue::Array();
    for (const std::string& f : fields)
      list.Push(JsonValue::String(hex ? HexBytes(f) : FieldText(f, code)));
    return list;
  }

  FormatOptions options_;
  bool lines_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeJsonFormat(const FormatOptions& options) {
  return std::make_unique<JsonFormat>(options, false);
}

std::unique_ptr<ReportFormat> MakeJsonLinesFormat(const FormatOptions& options) {
  return std::make_unique<JsonFormat>(options, true);
}

}  // namespace avimemo_cli
