// --csv: a header row, then one row per input: the scalar values, the
// barcode fields one cell each, and what went wrong.
#include <iterator>
#include <vector>

#include "platform/codec.h"
#include "text/csv_cell.h"
#include "formats/report_format.h"
#include "formats/report_values.h"
#include "text/utf8.h"

namespace avimemo_cli {

namespace {

// A column: its name in the header row and its value for a movie that was
// read.  A movie that could not be read has its path and why; its other
// cells are empty.
struct Column {
  const char* name;
  std::string (*value)(const MovieInfo& movie);
};

std::string DateTimeOriginal(const MovieInfo& movie) {
  LocalDateTime when;
  return ShootingDate(movie, when) ? FormatIso8601(when) : std::string();
}

std::string Untagged(bool has, const std::string& bytes) {
  return has ? DecodeUntaggedText(bytes) : std::string();
}

std::string Degrees(const MovieInfo& movie, const GpsAxis& axis) {
  double degrees;
  return movie.hasGps && DecimalDegrees(axis, degrees) ? FormatDecimal(degrees) : std::string();
}

std::string Comment(const MovieInfo& movie) {
  return movie.hasComment ? CommentText(movie).text : std::string();
}

std::string MemoText(const MovieInfo& movie, const std::string& bytes) {
  return movie.hasMemo ? DecodeCameraText(bytes, movie.memo.charCode).text : std::string();
}

std::string Hex(bool has, const std::string& bytes) { return has ? HexBytes(bytes) : std::string(); }

std::string Decimal(bool (*get)(const avimemo::MovieFacts&, double&), const MovieInfo& movie) {
  double value = 0;
  return get(movie.facts, value) ? SixDecimals(value) : std::string();
}

std::string Size(const MovieInfo& movie, bool width) {
  uint32_t w = 0, h = 0;
  return avimemo::ImageSize(movie.facts, w, h) ? std::to_string(width ? w : h) : std::string();
}

// The first audio stream's value, when its format record holds it.
std::string Audio(const MovieInfo& movie, long long (*get)(const avimemo::AudioStreamFacts&)) {
  if (movie.facts.audio.empty() || !movie.facts.audio[0].hasFormat) return std::string();
  const long long v = get(movie.facts.audio[0]);
  return v < 0 ? std::string() : std::to_string(v);
}

std::string Info(const MovieInfo& movie, const char* tag) {
  const avimemo::InfoTag* t = FindInfo(movie.facts, tag);
  return t ? InfoText(*t) : std::string();
}

// The columns before the barcode fields.
const Column kValues[] = {
    {"DateTimeOriginal", DateTimeOriginal},
    {"DateTimeText", [](const MovieInfo& m) { return Untagged(m.hasDate, m.dateText); }},
    {"Artist", [](const MovieInfo& m) { return Untagged(m.hasArtist, m.artist); }},
    {"GPSLatitude", [](const MovieInfo& m) { return Degrees(m, m.latitude); }},
    {"GPSLongitude", [](const MovieInfo& m) { return Degrees(m, m.longitude); }},
    {"UserComment", Comment},
    {"UserCommentCharCode",
     [](const MovieInfo& m) {
       return m.hasComment ? std::string(CharCodeName(m.commentCharCode)) : std::string();
     }},
    {"MemoText1", [](const MovieInfo& m) { return MemoText(m, m.memo.text1); }},
    {"MemoText2", [](const MovieInfo& m) { return MemoText(m, m.memo.text2); }},
    {"MemoCharCode",
     [](const MovieInfo& m) {
       return m.hasMemo ? std::string(CharCodeName(m.memo.charCode)) : std::string();
     }},
    {"MemoItemsNotInFile",
     [](const MovieInfo& m) {
       return m.hasMemo ? std::to_string(m.memo.itemsNotInFile) : std::string();
     }},
    {"Duration", [](const MovieInfo& m) { return Decimal(avimemo::Duration, m); }},
    {"FrameRate", [](const MovieInfo& m) { return Decimal(avimemo::FrameRate, m); }},
    {"FrameCount",
     [](const MovieInfo& m) {
       uint32_t n = 0;
       return avimemo::FrameCount(m.facts, n) ? std::to_string(n) : std::string();
     }},
    {"ImageWidth", [](const MovieInfo& m) { return Size(m, true); }},
    {"ImageHeight", [](const MovieInfo& m) { return Size(m, false); }},
    {"VideoCodec", [](const MovieInfo& m) { return VideoCodecText(m.facts); }},
    {"Compression",
     [](const MovieInfo& m) {
       return m.facts.hasBitmap ? FourCcText(m.facts.compression) : std::string();
     }},
    {"AudioCodec",
     [](const MovieInfo& m) {
       return Audio(m, [](const avimemo::AudioStreamFacts& a) -> long long { return a.formatTag; });
     }},
    {"NumChannels",
     [](const MovieInfo& m) {
       return Audio(m, [](const avimemo::AudioStreamFacts& a) -> long long { return a.channels; });
     }},
    {"SampleRate",
     [](const MovieInfo& m) {
       return Audio(m, [](const avimemo::AudioStreamFacts& a) -> long long { return a.sampleRate; });
     }},
    {"BitsPerSample",
     [](const MovieInfo& m) {
       return Audio(m, [](const avimemo::AudioStreamFacts& a) -> long long {
         return a.hasBitsPerSample ? a.bitsPerSample : -1;
       });
     }},
    {"AudioStreams",
     [](const MovieInfo& m) {
       return m.facts.hasHeaderList ? std::to_string(m.facts.audio.size()) : std::string();
     }},
    {"Title", [](const MovieInfo& m) { return Info(m, "INAM"); }},
    {"Comment", [](const MovieInfo& m) { return Info(m, "ICMT"); }},
    {"DateCreated", [](const MovieInfo& m) { return Info(m, "ICRD"); }},
    {"Software", [](const MovieInfo& m) { return Info(m, "ISFT"); }},
    {"Copyright", [](const MovieInfo& m) { return Info(m, "ICOP"); }},
    {"Genre", [](const MovieInfo& m) { return Info(m, "IGNR"); }},
    {"ArchivalLocation", [](const MovieInfo& m) { return Info(m, "IARL"); }},
};

// With --raw, after the barcode fields: the bytes of the texts, in hex.
const Column kHexValues[] = {
    {"DateTimeTextHex", [](const MovieInfo& m) { return Hex(m.hasDate, m.dateText); }},
    {"ArtistHex", [](const MovieInfo& m) { return Hex(m.hasArtist, m.artist); }},
    {"UserCommentHex", [](const MovieInfo& m) { return Hex(m.hasComment, m.comment); }},
    {"MemoText1Hex", [](const MovieInfo& m) { return Hex(m.hasMemo, m.memo.text1); }},
    {"MemoText2Hex", [](const MovieInfo& m) { return Hex(m.hasMemo, m.memo.text2); }},
};

std::string Line(const std::vector<std::string>& cells) {
  std::string row;
  for (size_t k = 0; k < cells.size(); ++k) row += (k ? "," : "") + CsvCell(cells[k]);
  return row + "\n";
}

class CsvFormat : public ReportFormat {
 public:
  explicit CsvFormat(const FormatOptions& options) : options_(options) {}

  std::string Begin() override {
    std::vector<std::string> names{"SourceFile"};
    for (const Column& c : kValues) names.push_back(c.name);
    Numbered(names, "Field", "");
    if (options_.raw) {
      for (const Column& c : kHexValues) names.push_back(c.name);
      Numbered(names, "Field", "Hex");
    }
    names.push_back("Warning");
    names.push_back("Error");
    return (options_.bom ? "\xEF\xBB\xBF" : "") + Line(names);
  }

  std::string Movie(const MovieInfo& movie) override {
    std::vector<std::string> cells{PathToUtf8(movie.path)};
    const size_t columns = 1 + std::size(kValues) + options_.fieldColumns +
                           (options_.raw ? std::size(kHexValues) + options_.fieldColumns : 0);
    if (!movie.ok) {
      cells.resize(columns + 1);  // and the empty warning
      cells.push_back(movie.error);
      return Line(cells);
    }
    for (const Column& c : kValues) cells.push_back(c.value(movie));
    std::vector<std::string> fields = movie.hasMemo ? ChainFields(movie.memo)
                                                    : std::vector<std::string>();
    std::string warning = movie.warning;
    if (fields.size() > options_.fieldColumns) {
      // Only when the movie changed after the fields were counted.
      warning += (warning.empty() ? "" : "; ") + std::to_string(fields.size()) +
                 " barcode fields, more than the " + std::to_string(options_.fieldColumns) +
                 " Field columns: the file changed while it was read?";
      fields.resize(options_.fieldColumns);
    }
    for (size_t k = 0; k < options_.fieldColumns; ++k)
      cells.push_back(k < fields.size() ? FieldText(fields[k], movie.memo.charCode) : "");
    if (options_.raw) {
      for (const Column& c : kHexValues) cells.push_back(c.value(movie));
      for (size_t k = 0; k < options_.fieldColumns; ++k)
        cells.push_back(k < fields.size() ? HexBytes(fields[k]) : "");
    }
    cells.push_back(warning);
    cells.push_back(std::string());
    return Line(cells);
  }

 private:
  void Numbered(std::vector<std::string>& names, const char* stem, const char* suffix) const {
    for (size_t k = 1; k <= options_.fieldColumns; ++k)
      names.push_back(stem + std::to_string(k) + suffix);
  }

  FormatOptions options_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatOptions& options) {
  return std::make_unique<CsvFormat>(options);
}

}  // namespace avimemo_cli
