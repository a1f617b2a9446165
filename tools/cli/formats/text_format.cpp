// The readable report: one "Name : value" line per value the movie holds,
// as the field table's report lines give them.
#include "record/movie_fields.h"
#include "formats/report_format.h"
#include "text/codec.h"
#include "text/printable.h"

namespace avimemo_cli {

namespace {

class TextFormat : public ReportFormat {
 public:
  explicit TextFormat(const FormatOptions& options) : options_(options) {}

  bool Movie(const MovieReading& movie, std::string& out) const override {
    if (!movie.ok) return true;  // its error line goes to standard error
    if (options_.manyInputs) out += "======== " + PathText(PathToUtf8(movie.path)) + "\n";
    ReportLines lines(out, options_.raw);
    if (!movie.warning.empty()) lines.Line("Warning", movie.warning);
    const size_t named = out.size();
    bool camera = true;
    size_t count = 0;
    const MovieField* fields = MovieFields(count);
    for (size_t k = 0; k < count; ++k) {
      const MovieField& f = fields[k];
      if (camera && f.section != Section::Camera) {
        camera = false;
        if (out.size() == named) lines.Line("Camera Metadata", "none");
      }
      if ((f.raw && !options_.raw) || !f.report) continue;
      f.report(movie, lines);
    }
    return true;
  }

 private:
  FormatOptions options_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatOptions& options) {
  return std::make_unique<TextFormat>(options);
}

}  // namespace avimemo_cli
