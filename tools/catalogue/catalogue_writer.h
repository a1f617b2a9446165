// The catalogue: a folder that a browser opens by itself, with no network.
//
//   OUTDIR/index.html            the page (its security policy lets only the
//   OUTDIR/catalogue.js          page's own script files run)
//   OUTDIR/catalogue.css
//   OUTDIR/data/manifest.js      the title, the number of movies and pages
//   OUTDIR/data/page-000000.js   the movies, a bounded number to a page,
//   OUTDIR/data/page-000001.js   so that a large catalogue loads page by page
//   OUTDIR/thumbs/...            one picture per movie, written by others
//   OUTDIR/movies.geojson        the movies' positions
//
// A caller makes one CatalogueWriter, calls Begin, Add for each movie in the
// order the page should list them, then Finish.  Memory stays that of one
// data page, whatever the number of movies.  The data files are scripts (a
// page opened from the file system may not fetch JSON), and hold every text
// as an escape that no script or markup can be made of.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "geojson_points.h"

namespace avimemo_catalogue {

inline constexpr const char* kThumbsFolder = "thumbs";
inline constexpr const char* kGeoJsonFile = "movies.geojson";

struct CatalogueMovie {
  // The movie's object, as `avimemo --json` (or --jsonl) prints it.
  std::string_view json;
  // Where the page links the movie: a path relative to OUTDIR with '/'
  // separators (RelativeLink in file_url.h gives one), or an absolute path,
  // which becomes a file: URL.  UTF-8.
  std::string_view link;
  // The movie's picture under OUTDIR/thumbs/, with '/' separators, UTF-8
  // ("a/clip.jpg" for OUTDIR/thumbs/a/clip.jpg); empty when there is none.
  std::string_view picture;
  // Without a picture: why, in words the page shows in its place.
  std::string_view noPicture;
};

struct CatalogueOptions {
  std::string title = "Movies";  // the page's heading and title, UTF-8
  // A data page is closed before a movie would take it past pageBytes or
  // past pageMovies movies; a movie larger than pageBytes has a page of its
  // own.
  size_t pageBytes = 256 * 1024;
  size_t pageMovies = 1000;
  // true: the caller writes OUTDIR/movies.geojson itself (the page links it
  // all the same); false: the writer builds it from the objects.
  bool geoJsonByCaller = false;
};

class CatalogueWriter {
 public:
  explicit CatalogueWriter(std::filesystem::path outdir, CatalogueOptions options = {});
  ~CatalogueWriter();
  CatalogueWriter(const CatalogueWriter&) = delete;
  CatalogueWriter& operator=(const CatalogueWriter&) = delete;

  // Makes OUTDIR, OUTDIR/thumbs and OUTDIR/data, writes the page's files and
  // removes an earlier catalogue's manifest, so that a catalogue left
  // unfinished says so instead of showing another's movies.
  bool Begin();

  // Adds one movie.  false when its json is no JSON object or its picture
  // path leaves thumbs/ (nothing is added; the writer goes on), or when a
  // file could not be written (every later call fails too).
  bool Add(const CatalogueMovie& movie);

  // Writes the last data page and the manifest, ends movies.geojson and
  // removes the data pages of an earlier, longer catalogue.
  bool Finish();

  // Why the last call that failed did.
  const std::string& Error() const { return error_; }
  size_t Movies() const { return movies_; }
  size_t Pages() const { return pages_; }

 private:
  bool Fail(const std::string& why);    // the catalogue cannot go on
  bool Misuse(const std::string& why);  // a call out of order, refused
  bool WritePage();
  void RemoveLaterPages();

  std::filesystem::path outdir_;
  CatalogueOptions options_;
  std::string error_;
  bool begun_ = false;
  bool broken_ = false;
  bool finished_ = false;
  size_t movies_ = 0;
  size_t pages_ = 0;
  std::string page_;  // the rows of the page being filled, each ending ",\n"
  size_t pageMovies_ = 0;
  std::FILE* geojson_ = nullptr;
  GeoJsonPoints points_;
};

}  // namespace avimemo_catalogue
