// movies.geojson: one GeoJSON FeatureCollection (RFC 7946) with a Point for
// each movie whose object gives a position a map can show (a latitude
// lettered N or S within 90 degrees, a longitude lettered E or W within 180),
// built from the objects' decimal degrees as the tool's --geojson builds it
// from the movies.
#pragma once

#include <string>

#include "json_document.h"

namespace avimemo_catalogue {

class GeoJsonPoints {
 public:
  std::string Begin() const;
  // The movie's feature, with the separator it needs; empty without a
  // position.
  std::string Movie(const JsonNode& movie);
  std::string End() const;

 private:
  bool first_ = true;
};

}  // namespace avimemo_catalogue
