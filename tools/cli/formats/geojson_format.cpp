// --geojson: one FeatureCollection (RFC 7946) with a Point per movie that
// has a position.  Coordinates are longitude first, WGS 84 as GPS gives
// them, so there is no "crs" member.
#include "text/json_value.h"
#include "formats/map_point.h"
#include "formats/report_format.h"

namespace avimemo_cli {

namespace {

JsonValue Text(const MapText& text) {
  return text.present ? JsonValue::String(text.utf8) : JsonValue::Null();
}

class GeoJsonFormat : public MapFormat {
 public:
  std::string Begin() override {
    return "{\n  \"type\": \"FeatureCollection\",\n  \"features\": [";
  }

  std::string End() override { return first_ ? "]\n}\n" : "\n  ]\n}\n"; }

 protected:
  std::string Point(const MapPoint& point) override {
    JsonValue coordinates = JsonValue::Array();
    coordinates.Push(JsonValue::RawNumber(point.longitudeText));
    coordinates.Push(JsonValue::RawNumber(point.latitudeText));
    JsonValue geometry = JsonValue::Object();
    geometry.Add("type", JsonValue::String("Point"));
    geometry.Add("coordinates", coordinates);

    JsonValue properties = JsonValue::Object();
    properties.Add("SourceFile", JsonValue::String(point.sourceFile));
    properties.Add("DateTimeOriginal", point.hasWhen ? JsonValue::String(FormatIso8601(point.when))
                                                     : JsonValue::Null());
    properties.Add("Artist", Text(point.artist));
    properties.Add("UserComment", Text(point.userComment));
    properties.Add("MemoText1", Text(point.memoText1));
    properties.Add("MemoText2", Text(point.memoText2));

    JsonValue feature = JsonValue::Object();
    feature.Add("type", JsonValue::String("Feature"));
    feature.Add("geometry", geometry);
    feature.Add("properties", properties);

    std::string out = first_ ? "\n    " : ",\n    ";
    first_ = false;
    feature.Render(out, 2);
    return out;
  }

 private:
  bool first_ = true;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeGeoJsonFormat() { return std::make_unique<GeoJsonFormat>(); }

}  // namespace avimemo_cli
