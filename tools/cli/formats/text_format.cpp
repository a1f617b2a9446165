// The readable report: one "Name : value" line per value the movie holds.
#include <cstdio>

#include "avimemo.h"
#include "platform/codec.h"
#include "formats/report_format.h"
#include "formats/report_values.h"
#include "text/utf8.h"

namespace avimemo_cli {

namespace {

class TextFormat : public ReportFormat {
 public:
  explicit TextFormat(const FormatOptions& options) : options_(options) {}

  std::string Movie(const MovieInfo& movie) override {
    if (!movie.ok) return std::string();  // its error line goes to standard error
    out_.clear();
    if (options_.manyInputs) out_ += "======== " + PathText(PathToUtf8(movie.path)) + "\n";
    if (!movie.warning.empty()) Line("Warning", movie.warning);
    const size_t named = out_.size();
    Date(movie);
    if (movie.hasArtist) {
      Line("Artist", Printable(DecodeUntaggedText(movie.artist)));
      Raw("Artist Bytes", movie.artist);
    }
    if (movie.hasGps) {
      Position("GPS Latitude", movie.latitude);
      Position("GPS Longitude", movie.longitude);
    }
    if (movie.hasComment) {
      DecodedText text = CommentText(movie);
      Line("User Comment", Printable(text.text));
      Line("User Comment Code", CharCodeName(movie.commentCharCode));
      if (!text.byteOrder.empty()) Line("User Comment Order", text.byteOrder);
      Raw("User Comment Bytes", movie.comment);
    }
    if (movie.hasMemo) Memo(movie.memo);
    if (out_.size() == named) Line("Camera Metadata", "none");
    Facts(movie.facts, movie.hasArtist);
    return out_;
  }

 private:
  void Line(const std::string& name, const std::string& value) {
    char label[32];
    std::snprintf(label, sizeof label, "%-22s: ", name.c_str());
    out_ += label;
    out_ += value;
    out_ += '\n';
  }

  void Raw(const std::string& name, const std::string& bytes) {
    if (options_.raw) Line(name, HexBytes(bytes));
  }

  void Date(const MovieInfo& movie) {
    if (!movie.hasDate) return;
    LocalDateTime when;
    if (ShootingDate(movie, when))
      Line("Date/Time Original", FormatIso8601(when));
    else if (movie.hasShooting)
      Line("Date/Time Original", "not a date: " + DecodedDateFields(movie.shooting));
    else
      Line("Date/Time Original", "not a date");
    Line("Date/Time Text", Printable(DecodeUntaggedText(movie.dateText)));
    Raw("Date/Time Bytes", movie.dateText);
  }

  void Position(const std::string& name, const GpsAxis& axis) {
    double degrees;
    if (DecimalDegrees(axis, degrees)) {
      Line(name, FormatDms(axis) + " (" + FormatDecimal(degrees) + ")");
      return;
    }
    char buf[160];
    const uint32_t* r = axis.rational;
    std::snprintf(buf, sizeof buf, "%u/%u %u/%u %u/%u", r[0], r[1], r[2], r[3], r[4], r[5]);
    std::string ref = axis.ref == 0 ? std::string("no reference letter")
                                    : "reference " + Printable(Latin1ToUtf8(std::string(1, axis.ref)));
    Line(name, std::string("not a position: ") + buf + ", " + ref);
  }

  // The movie's own facts, then its INFO texts; the artist only when it has
  // no line above (an INFO list that the library's walk does not reach).
  void Facts(const avimemo::MovieFacts& f, bool artistShown) {
    double value = 0;
    uint32_t n = 0, width = 0, height = 0;
    if (avimemo::Duration(f, value)) Line("Duration", SixDecimals(value) + " s");
    if (avimemo::FrameRate(f, value)) Line("Frame Rate", SixDecimals(value));
    if (avimemo::FrameCount(f, n)) Line("Frame Count", std::to_string(n));
    if (avimemo::ImageSize(f, width, height))
      Line("Image Size", std::to_string(width) + "x" + std::to_string(height));
    const std::string codec = VideoCodecText(f);
    if (!codec.empty()) Line("Video Codec", Printable(codec));
    if (f.hasBitmap && FourCcText(f.compression) != codec)
      Line("Compression", Printable(FourCcText(f.compression)));
    for (size_t k = 0; k < f.audio.size(); ++k) {
      const avimemo::AudioStreamFacts& a = f.audio[k];
      const std::string stem = f.audio.size() == 1 ? "Audio" : "Audio " + std::to_string(k + 1);
      if (!a.hasFormat) {
        Line(stem + " Codec", "no format");
        continue;
      }
      char tag[16];
      std::snprintf(tag, sizeof tag, "0x%04x", static_cast<unsigned>(a.formatTag));
      const char* name = AudioFormatName(a.formatTag);
      Line(stem + " Codec", name ? std::string(tag) + " (" + name + ")" : std::string(tag));
      Line(stem + " Channels", std::to_string(a.channels));
      Line(stem + " Sample Rate", std::to_string(a.sampleRate));
      if (a.hasBitsPerSample) Line(stem + " Bits Per Sample", std::to_string(a.bitsPerSample));
    }
    for (const avimemo::InfoTag& tag : f.info) {
      if (artistShown && std::string(tag.tag) == "IART") continue;
      const char* name = InfoTagName(tag.tag);
      Line(name ? name : Printable(tag.tag), Printable(InfoText(tag)));
    }
  }

  void Memo(const avimemo_cli::Memo& memo) {
    Line("Memo Item Count", std::to_string(memo.itemCount));
    Line("Memo Character Code", CharCodeName(memo.charCode));
    MemoText("Memo Text 1", memo.text1, memo.charCode);
    MemoText("Memo Text 2", memo.text2, memo.charCode);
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
      Line("Memo Item " + std::to_string(item.number), value);
    }
    if (memo.itemsNotInFile > 0)
      Line("Items Not In File", std::to_string(memo.itemsNotInFile));
    int chainNumber = 0;
    for (const MemoChain& chain : memo.chains) {
      std::string items;
      for (uint16_t n : chain.items) items += (items.empty() ? "" : ", ") + std::to_string(n);
      Line("Chain " + std::to_string(++chainNumber), "items " + items);
      int fieldNumber = 0;
      for (const std::string& field : ChainFields(memo, chain)) {
        Line("  Field " + std::to_string(++fieldNumber), Printable(FieldText(field, memo.charCode)));
        Raw("  Field Bytes", field);
      }
    }
  }

  void MemoText(const std::string& name, const std::string& bytes, int16_t code) {
    DecodedText text = DecodeCameraText(bytes, code);
    Line(name, Printable(text.text));
    if (!text.byteOrder.empty()) Line(name + " Order", text.byteOrder);
    Raw(name + " Bytes", bytes);
  }

  FormatOptions options_;
  std::string out_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatOptions& options) {
  return std::make_unique<TextFormat>(options);
}

}  // namespace avimemo_cli
