/*
 * Writes a movie catalogue to a folder as script pages of rows, a GeoJSON file and a manifest.
 * Calls must run Begin, then Add per movie, then Finish. Add turns a movie's JSON into a row held
 * in memory, and WritePage flushes the rows to a numbered file when a limit is reached. GeoJSON
 * features go straight to a file that stays open from Begin to Finish. Begin deletes the old
 * manifest and Finish writes the new one last, so a run that stops between them leaves no manifest
 * naming incomplete pages.
 */
#include "catalogue_writer.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "file_url.h"
#include "json_document.h"
#include "movie_row.h"
#include "page_assets.h"
#include "script_json.h"

namespace avimemo_catalogue {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFolder = "data";
constexpr const char* kManifestFile = "manifest.js";
constexpr size_t kPageDigits = 6;

// Pads to six digits, so index 12 gives "page-000012.js". PageNumber parses this same shape, so
// the two must change together.
std::string PageName(size_t index) {
  std::string digits = std::to_string(index);
  if (digits.size() < kPageDigits) digits.insert(0, kPageDigits - digits.size(), '0');
  return "page-" + digits + ".js";
}

// The number of a data page's file name, or false for any other name.
bool PageNumber(const std::string& name, size_t& index) {
  if (name.size() != 5 + kPageDigits + 3 || name.compare(0, 5, "page-") != 0 ||
      name.compare(5 + kPageDigits, 3, ".js") != 0)
    return false;
  // Six digits at most reach this sum, so it stays below 1000000 and cannot overflow.
  index = 0;
  for (size_t i = 5; i < 5 + kPageDigits; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    index = index * 10 + static_cast<size_t>(name[i] - '0');
  }
  return true;
}

std::string Shown(const fs::path& path) { return path.u8string(); }

std::FILE* Open(const fs::path& path) {
#ifdef _WIN32
  // The path is wide on Windows, and binary mode keeps each "\n" a single byte.
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

bool WriteAll(std::FILE* file, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Writes the whole file; the reason in error when it cannot.
bool WriteFile(const fs::path& path, std::string_view bytes, std::string& error) {
  std::FILE* file = Open(path);
  if (file == nullptr) {
    error = Shown(path) + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(file, bytes);
  // Saved before fclose, which may set errno itself and hide why the write failed.
  const int writeErrno = errno;
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
  // after a successful fwrite.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = Shown(path) + ": " + std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}

// A picture path must name a file below thumbs/: no empty, "." or ".."
// segment, no root and no drive.
bool InsideThumbs(std::string_view picture) {
  // Empty means the movie has no picture, which Add accepts.
  if (picture.empty()) return true;
  std::string path(picture);
  if (kNativeStyle == PathStyle::kWindows) {
    for (char& c : path)
      if (c == '\\') c = '/';
    if (path.find(':') != std::string::npos) return false;
  }
  // Checks each piece between slashes: "a/../b.jpg" fails at "..", while "/a.jpg" and "a/" fail on
  // an empty piece.
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('/', start);
    const std::string_view segment =
        std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

CatalogueWriter::CatalogueWriter(fs::path outdir, CatalogueOptions options)
    : outdir_(std::move(outdir)), options_(std::move(options)) {}

CatalogueWriter::~CatalogueWriter() {
  if (geojson_ != nullptr) std::fclose(geojson_);
}

// Ends the catalogue for good: once broken_ is set, Add and Finish return false and leave this
// first reason in error_.
bool CatalogueWriter::Fail(const std::string& why) {
  error_ = why;
  broken_ = true;
  return false;
}

// Reports a call out of order without setting broken_, so a catalogue in progress can go on.
bool CatalogueWriter::Misuse(const std::string& why) {
  error_ = why;
  return false;
}

bool CatalogueWriter::Begin() {
  if (begun_) return Misuse("the catalogue was begun already");
  // Set before any work, so a Begin that failed cannot be tried again on the same object.
  begun_ = true;
  std::error_code ec;
  for (const fs::path& folder : {outdir_, outdir_ / kThumbsFolder, outdir_ / kDataFolder}) {
    fs::create_directories(folder, ec);
    if (ec) return Fail(Shown(folder) + ": " + ec.message());
  }
  const fs::path manifest = outdir_ / kDataFolder / kManifestFile;
  // A manifest that does not exist is no error here; ec is set only when removal fails.
  fs::remove(manifest, ec);
  if (ec) return Fail(Shown(manifest) + ": " + ec.message());

  std::string error;
  for (size_t i = 0; i < kPageAssetCount; ++i) {
    const PageAsset& asset = kPageAssets[i];
    const std::string_view bytes(reinterpret_cast<const char*>(asset.bytes), asset.size);
    if (!WriteFile(outdir_ / asset.name, bytes, error)) return Fail(error);
  }
  if (!options_.geoJsonByCaller) {
    const fs::path path = outdir_ / kGeoJsonFile;
    geojson_ = Open(path);
    if (geojson_ == nullptr || !WriteAll(geojson_, points_.Begin()))
      return Fail(Shown(path) + ": " + std::strerror(errno));
  }
  return true;
}

bool CatalogueWriter::Add(const CatalogueMovie& movie) {
  if (broken_) return false;
  if (!begun_ || finished_) return Misuse("a movie was added outside Begin and Finish");

  JsonNode object;
  std::string error;
  // Input errors set error_ but not broken_, and come before any row or count changes, so the
  // caller can skip this movie and add the next.
  if (!ParseJson(movie.json, object, error)) {
    error_ = "the movie's JSON is not valid: " + error;
    return false;
  }
  if (!object.Is(JsonNode::Kind::kObject)) {
    error_ = "the movie's JSON is no object";
    return false;
  }
  if (!InsideThumbs(movie.picture)) {
    error_ = "the picture path " + std::string(movie.picture) + " leaves " + kThumbsFolder + "/";
    return false;
  }

  const std::string picture =
      movie.picture.empty() ? std::string() : kThumbsFolder + ("/" + PathUrl(movie.picture));
  std::string row;
  AppendScriptJson(row, MovieRow(object, PathUrl(movie.link), picture, movie.noPicture));
  // WritePage cuts exactly these two bytes off the last row, so the separator's length matters
  // there.
  row += ",\n";

  // The full page is flushed before the new row joins it: with pageMovies 2, the third Add writes
  // the first two. Requiring a row already held lets one larger than pageBytes have a page to
  // itself, and keeps WritePage from an empty page_, where size() - 2 would wrap.
  if (pageMovies_ > 0 &&
      (pageMovies_ >= options_.pageMovies || page_.size() + row.size() > options_.pageBytes) &&
      !WritePage())
    return false;
  page_ += row;
  ++pageMovies_;
  ++movies_;

  if (geojson_ != nullptr) {
    const std::string feature = points_.Movie(object);
    if (!WriteAll(geojson_, feature))
      return Fail(Shown(outdir_ / kGeoJsonFile) + ": " + std::strerror(errno));
  }
  return true;
}

bool CatalogueWriter::WritePage() {
  std::string text = "AvimemoCatalogue.page(" + std::to_string(pages_) + ",[\n";
  // The last row without its comma.
  text.append(page_, 0, page_.size() - 2);
  text += "\n]);\n";
  std::string error;
  if (!WriteFile(outdir_ / kDataFolder / PageName(pages_), text, error)) return Fail(error);
  // Serves as both the next page's number and the count so far, so it advances only once the file
  // is written.
  ++pages_;
  page_.clear();
  pageMovies_ = 0;
  return true;
}

bool CatalogueWriter::Finish() {
  if (broken_) return false;
  if (!begun_ || finished_) return Misuse("the catalogue was not begun, or finished already");
  finished_ = true;
  if (pageMovies_ > 0 && !WritePage()) return false;

  if (geojson_ != nullptr) {
    const bool written = WriteAll(geojson_, points_.End());
    const bool closed = std::fclose(geojson_) == 0;
    // Cleared even when the close failed, so the destructor does not close the file a second time.
    geojson_ = nullptr;
    if (!written || !closed) return Fail(Shown(outdir_ / kGeoJsonFile) + ": " + std::strerror(errno));
  }
  // Needs the final pages_, so it comes after the last WritePage.
  RemoveLaterPages();

  std::string manifest = "AvimemoCatalogue.manifest({\"title\":";
  AppendScriptString(manifest, options_.title);
  manifest += ",\"movies\":" + std::to_string(movies_) + ",\"pages\":" + std::to_string(pages_) +
              ",\"geojson\":";
  // The name is written even when geoJsonByCaller kept Begin from opening that file.
  AppendScriptString(manifest, kGeoJsonFile);
  manifest += "});\n";
  std::string error;
  if (!WriteFile(outdir_ / kDataFolder / kManifestFile, manifest, error)) return Fail(error);
  return true;
}

// Pages past the last one are an earlier catalogue's; the manifest names
// only this one's, so they would never load, but they would take room.
void CatalogueWriter::RemoveLaterPages() {
  std::error_code ec;
  // Collected first, because deleting entries during the walk could affect what the iterator
  // visits.
  std::vector<fs::path> later;
  for (fs::directory_iterator it(outdir_ / kDataFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    size_t index;
    if (PageNumber(it->path().filename().u8string(), index) && index >= pages_)
      later.push_back(it->path());
  }
  // Failures are ignored: a leftover page takes room but does not fail the catalogue.
  for (const fs::path& path : later) fs::remove(path, ec);
}

}  // namespace avimemo_catalogue
