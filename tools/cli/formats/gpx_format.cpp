// --gpx: a GPX 1.1 file with a waypoint per movie that has a position.
#include <cstdio>

#include "formats/map_point.h"
#include "formats/report_format.h"
#include "text/utf8.h"

namespace avimemo_cli {

namespace {

// Text for XML 1.0 content or attribute values: the five markup characters
// as entities, a carriage return as a reference (a parser would turn a bare
// one into a line feed), and every character XML 1.0 does not allow (the C0
// controls but tab and line feed, U+FFFE, U+FFFF, lone surrogates) and every
// byte that is no UTF-8 as U+FFFD.
std::string XmlText(const std::string& utf8) {
  return MapCodePoints(utf8, [](uint32_t cp, std::string& out) {
    switch (cp) {
      case '&': out += "&amp;"; return;
      case '<': out += "&lt;"; return;
      case '>': out += "&gt;"; return;
      case '"': out += "&quot;"; return;
      case '\'': out += "&apos;"; return;
      case '\r': out += "&#13;"; return;
      case '\t': case '\n': out += static_cast<char>(cp); return;
      default: break;
    }
    const bool allowed = cp >= 0x20 && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE &&
                         cp != 0xFFFF && cp <= 0x10FFFF;
    AppendCodePoint(out, allowed ? cp : kReplacementChar);
  });
}

// xsd:dateTime wants seconds: a time without them is the minute's start.
// The camera's clock is local time of no known zone, so none is written
// (which xsd:dateTime allows) rather than a "Z" that would claim UTC; a
// date without a time gives no <time>.
bool WaypointTime(const LocalDateTime& when, std::string& out) {
  if (!when.hasTime || when.year < 1) return false;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", when.year, when.month, when.day,
                when.hour, when.minute, when.hasSeconds ? when.second : 0);
  out = buf;
  return true;
}

// The last part of the path.
std::string FileName(const std::string& path) {
#if defined(_WIN32)
  const size_t slash = path.find_last_of("/\\");
#else
  const size_t slash = path.rfind('/');
#endif
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AddLine(std::string& text, const MapText& line) {
  if (!line.present || line.utf8.empty()) return;
  if (!text.empty()) text += '\n';
  text += line.utf8;
}

class GpxFormat : public MapFormat {
 public:
  std::string Begin() const override {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"avimemo " AVIMEMO_CLI_VERSION "\""
           " xmlns=\"http://www.topografix.com/GPX/1/1\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
           " http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
  }

  std::string End(bool) const override { return "</gpx>\n"; }

 protected:
  void Point(const MapPoint& point, std::string& out) const override {
    // GPX's longitudes run from -180 up to but not including 180: the
    // meridian of 180 degrees east, as printed, is written as 180 west.
    const std::string lon = point.longitude == 180 ? "-180" : point.longitudeText;
    out += "  <wpt lat=\"" + point.latitudeText + "\" lon=\"" + lon + "\">\n";
    // The children in the order the schema gives them.
    std::string time;
    if (point.hasWhen && WaypointTime(point.when, time)) out += "    <time>" + time + "</time>\n";
    out += "    <name>" + XmlText(FileName(point.sourceFile)) + "</name>\n";
    std::string desc;
    AddLine(desc, point.userComment);
    AddLine(desc, point.memoText1);
    AddLine(desc, point.memoText2);
    if (!desc.empty()) out += "    <desc>" + XmlText(desc) + "</desc>\n";
    out += "  </wpt>\n";
  }
};

}  // namespace

std::unique_ptr<ReportFormat> MakeGpxFormat() { return std::make_unique<GpxFormat>(); }

}  // namespace avimemo_cli
