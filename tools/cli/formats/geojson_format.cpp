// --geojson: one FeatureCollection (RFC 7946) with a Point per movie that
// has a position.  Coordinates are longitude first, WGS 84 as GPS gives
// them, so there is no "crs" member.
#include "text/json_writer.h"
#include "formats/map_point.h"
#include "formats/report_format.h"

namespace avimemo_cli {

namespace {

// An absent text becomes null and a present but empty one an empty string, so a reader can tell
// them apart.
void Text(const MapText& text, JsonWriter& json) {
  text.present ? json.String(text.utf8) : json.Null();
}

// Begin leaves the features array open, Lead puts the commas between features, and End closes the
// array and the collection, so the pieces are valid JSON only when joined in that order.
class GeoJsonFormat : public MapFormat {
 public:
  std::string Begin() const override {
    return "{\n  \"type\": \"FeatureCollection\",\n  \"features\": [";
  }

  const char* Lead(bool first) const override { return first ? "\n    " : ",\n    "; }

  // Without a feature the brackets meet as an empty array on one line.
  std::string End(bool anyMovie) const override { return anyMovie ? "\n  ]\n}\n" : "]\n}\n"; }

 protected:
  void Point(const MapPoint& point, std::string& out) const override {
    JsonWriter json(out, true, 2);
    json.BeginObject();
    json.Key("type");
    json.String("Feature");
    json.Key("geometry");
    json.BeginObject();
    json.Key("type");
    json.String("Point");
    json.Key("coordinates");
    json.BeginArray(true);
    // The printed texts go in rather than the doubles, so no second formatting can change their
    // digits.
    json.Literal(point.longitudeText);
    json.Literal(point.latitudeText);
    json.EndArray();
    json.EndObject();
    json.Key("properties");
    json.BeginObject();
    json.Key("SourceFile");
    json.String(point.sourceFile);
    json.Key("DateTimeOriginal");
    // The key stays even without a date, so each feature has the same six properties.
    point.hasWhen ? json.String(FormatIso8601(point.when)) : json.Null();
    json.Key("Artist");
    Text(point.artist, json);
    json.Key("UserComment");
    Text(point.userComment, json);
    json.Key("MemoText1");
    Text(point.memoText1, json);
    json.Key("MemoText2");
    Text(point.memoText2, json);
    json.EndObject();
    json.EndObject();
  }
};

}  // namespace

std::unique_ptr<ReportFormat> MakeGeoJsonFormat() { return std::make_unique<GeoJsonFormat>(); }

}  // namespace avimemo_cli
