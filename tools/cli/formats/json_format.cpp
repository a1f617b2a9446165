// --json: one array, one object per input, SourceFile first; --jsonl: the
// same objects, one a line.
#include "record/movie_json.h"
#include "formats/report_format.h"
#include "text/codec.h"
#include "text/utf8.h"

namespace avimemo_cli {

namespace {

class JsonFormat : public ReportFormat {
 public:
  JsonFormat(const FormatOptions& options, bool lines) : options_(options), lines_(lines) {}

  std::string Begin() const override { return lines_ ? "" : "["; }

  bool Movie(const MovieReading& movie, std::string& out) const override {
    {
      JsonWriter json(out, !lines_);
      // Most paths are UTF-8 already, and so their own display form.
      if (IsValidUtf8(movie.path))
        WriteMovieJson(movie, movie.path, options_.raw, json);
      else
        WriteMovieJson(movie, PathToUtf8(movie.path), options_.raw, json);
    }
    if (lines_) out += '\n';
    return true;
  }

  const char* Lead(bool first) const override {
    if (lines_) return "";
    return first ? "\n" : ",\n";
  }

  std::string End(bool anyMovie) const override {
    if (lines_) return "";
    return anyMovie ? "\n]\n" : "]\n";
  }

 private:
  FormatOptions options_;
  bool lines_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeJsonFormat(const FormatOptions& options) {
  return std::make_unique<JsonFormat>(options, false);
}

std::unique_ptr<ReportFormat> MakeJsonLinesFormat(const FormatOptions& options) {
  return std::make_unique<JsonFormat>(options, true);
}

}  // namespace avimemo_cli
