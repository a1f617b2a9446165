/*
 * Builds movies.geojson piece by piece: Begin gives the opening, Movie one feature or nothing, End
 * the closing, and the caller joins them in that order. Movie takes its values from a parsed
 * object and writes texts through AppendScriptString, so the file is plain ASCII like the data
 * pages. The one state kept between calls is whether a feature has been given out yet, which
 * decides the separator, so one object serves one file.
 */
#include "geojson_points.h"

#include <charconv>
#include <string_view>

#include "script_json.h"

namespace avimemo_catalogue {

namespace {

// The member's number when its letter is one of the two and it lies within
// limit.
const JsonNode* Axis(const JsonNode& movie, std::string_view key, std::string_view refKey,
                     char positive, char negative, double limit) {
  // Returns the node and not the parsed double, so that the coordinate is written with the digits
  // it was read with. The letter only admits the value; the sign is the number's own.
  const JsonNode* value = movie.Find(key);
  const JsonNode* ref = movie.Find(refKey);
  if (value == nullptr || !value->Is(JsonNode::Kind::kNumber) || ref == nullptr ||
      !ref->Is(JsonNode::Kind::kString) || ref->text.size() != 1 ||
      (ref->text[0] != positive && ref->text[0] != negative))
    return nullptr;
  // from_chars reads the JSON number whatever the locale's decimal point.
  double degrees = 0;
  const char* end = value->text.data() + value->text.size();
  const std::from_chars_result read = std::from_chars(value->text.data(), end, degrees);
  // A number too large for a double, such as 1e999, sets ec and is refused.
  if (read.ec != std::errc() || read.ptr != end) return nullptr;
  return degrees >= -limit && degrees <= limit ? value : nullptr;
}

// A value that is missing or no string is written as null, so that every feature has the same
// property names.
void AppendProperty(std::string& out, std::string_view key, const JsonNode* value) {
  out += ",";
  AppendScriptString(out, key);
  out += ":";
  if (value != nullptr && value->Is(JsonNode::Kind::kString))
    AppendScriptString(out, value->text);
  else
    out += "null";
}

}  // namespace

std::string GeoJsonPoints::Begin() const { return "{\"type\":\"FeatureCollection\",\"features\":["; }

std::string GeoJsonPoints::Movie(const JsonNode& movie) {
  // The member's presence is enough, whatever its value.
  if (movie.Find("Error") != nullptr) return std::string();
  const JsonNode* latitude = Axis(movie, "GPSLatitude", "GPSLatitudeRef", 'N', 'S', 90);
  const JsonNode* longitude = Axis(movie, "GPSLongitude", "GPSLongitudeRef", 'E', 'W', 180);
  if (latitude == nullptr || longitude == nullptr) return std::string();

  const JsonNode* memo = movie.Find("Memo");
  // A text inside Memo comes before the one beside it, even when it is null. Find gives nullptr on
  // a Memo that is no object, which leads to the plain key.
  const auto memoText = [&](std::string_view inMemo, std::string_view plain) {
    const JsonNode* text = memo != nullptr ? memo->Find(inMemo) : nullptr;
    return text != nullptr ? text : movie.Find(plain);
  };

  // The separator goes before the feature, and first_ changes only once a feature is certain. A
  // movie without a position therefore leaves no stray comma.
  std::string out = first_ ? "\n" : ",\n";
  first_ = false;
  out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[";
  // GeoJSON puts longitude before latitude.
  out += longitude->text + "," + latitude->text + "]},\"properties\":{\"SourceFile\":";
  const JsonNode* source = movie.Find("SourceFile");
  AppendScriptString(out, source != nullptr && source->Is(JsonNode::Kind::kString) ? source->text
                                                                                    : "");
  AppendProperty(out, "DateTimeOriginal", movie.Find("DateTimeOriginal"));
  AppendProperty(out, "Artist", movie.Find("Artist"));
  AppendProperty(out, "UserComment", movie.Find("UserComment"));
  AppendProperty(out, "MemoText1", memoText("Text1", "MemoText1"));
  AppendProperty(out, "MemoText2", memoText("Text2", "MemoText2"));
  out += "}}";
  return out;
}

std::string GeoJsonPoints::End() const { return "\n]}\n"; }

}  // namespace avimemo_catalogue
