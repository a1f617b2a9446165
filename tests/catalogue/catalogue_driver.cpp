// Writes a catalogue from the tool's JSON lines, as the tool's --catalogue
// will, for the page's tests:
//
//   avimemo --jsonl -r DIR | catalogue_driver OUTDIR ROOT [--title T]
//                                [--page-bytes N] [--page-movies N]
//
// Each movie's picture is OUTDIR/thumbs/REL.jpg, REL being its SourceFile
// relative to ROOT without the extension, when the test put one there; its
// link is the path from OUTDIR to the SourceFile (relative ones are taken
// from the current folder, as the tool that printed them took them).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "catalogue_writer.h"
#include "file_url.h"
#include "json_document.h"

namespace fs = std::filesystem;
using namespace avimemo_catalogue;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: catalogue_driver OUTDIR ROOT [--title T] [--page-bytes N] "
               "[--page-movies N] < JSON-LINES\n");
  return 2;
}

std::string SourceFile(const JsonNode& movie) {
  const JsonNode* source = movie.Find("SourceFile");
  return source != nullptr && source->Is(JsonNode::Kind::kString) ? source->text : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const fs::path outdir = fs::absolute(fs::u8path(argv[1]));
  const fs::path root = fs::absolute(fs::u8path(argv[2])).lexically_normal();
  CatalogueOptions options;
  for (int i = 3; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    if (option == "--title") options.title = argv[i + 1];
    else if (option == "--page-bytes") options.pageBytes = std::strtoul(argv[i + 1], nullptr, 10);
    else if (option == "--page-movies") options.pageMovies = std::strtoul(argv[i + 1], nullptr, 10);
    else return Usage();
  }

  CatalogueWriter writer(outdir, options);
  if (!writer.Begin()) {
    std::fprintf(stderr, "catalogue_driver: %s\n", writer.Error().c_str());
    return 1;
  }
  std::ios::sync_with_stdio(false);
  int status = 0;
  std::string line;
  for (size_t number = 1; std::getline(std::cin, line); ++number) {
    if (line.empty()) continue;
    JsonNode movie;
    std::string error;
    fs::path source;
    if (ParseJson(line, movie, error)) source = fs::absolute(fs::u8path(SourceFile(movie)));

    std::string picture = fs::path(source).replace_extension(".jpg").lexically_relative(root)
                              .generic_u8string();
    if (picture.empty() || picture.compare(0, 2, "..") == 0 ||
        !fs::is_regular_file(outdir / kThumbsFolder / fs::u8path(picture)))
      picture.clear();
    const std::string link = RelativeLink(outdir, source);
    const std::string why = movie.Find("Error") != nullptr ? "The movie could not be read"
                                                           : "No picture was made";
    if (!writer.Add({line, link, picture, picture.empty() ? why : ""})) {
      std::fprintf(stderr, "catalogue_driver: line %zu: %s\n", number, writer.Error().c_str());
      status = 1;
    }
  }
  if (!writer.Finish()) {
    std::fprintf(stderr, "catalogue_driver: %s\n", writer.Error().c_str());
    return 1;
  }
  std::printf("%zu movies in %zu data pages\n", writer.Movies(), writer.Pages());
  return status;
}
