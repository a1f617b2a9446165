/*
 * Writes one movie as a JSON object by walking the field table in its order: a scalar goes through
 * WriteScalar, a field of several values writes its own value. A movie that could not be read ends
 * after its error, before the table is fetched.
 */
#include "record/movie_json.h"

#include "record/movie_fields.h"

#include <cstring>
#include <vector>

namespace avimemo {

void WriteMovieJson(const MovieReading& movie, const std::string& sourceFile, bool raw,
                    JsonWriter& json) {
  json.BeginObject();
  json.Key("SourceFile");
  json.String(sourceFile);
  if (!movie.ok) {
    json.Key("Error");
    json.String(movie.error);
    json.EndObject();
    return;
  }
  if (!movie.warning.empty()) {
    json.Key("Warning");
    json.String(movie.warning);
  }
  size_t count = 0;
  const MovieField* fields = MovieFields(count);
  // The fields' names are the program's own: their lengths are had once.
  static const std::vector<size_t> kNameLengths = [fields, count] {
    std::vector<size_t> lengths;
    for (size_t k = 0; k < count; ++k) lengths.push_back(std::strlen(fields[k].name));
    return lengths;
  }();
  for (size_t k = 0; k < count; ++k) {
    const MovieField& f = fields[k];
    // Skipped before the key is written, so the field is absent, not null.
    if (f.raw && !raw) continue;
    json.PlainKey(f.name, kNameLengths[k]);
    if (f.scalar)
      WriteScalar(f.scalar(movie), json);
    else
      f.json(movie, raw, json);
  }
  json.EndObject();
}

}  // namespace avimemo
