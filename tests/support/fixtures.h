// A catalogue of well-formed movies, one for each kind of chunk the library
// reads, shared by the sweeps over all inputs and written out as fuzz seeds
// (dump_fixtures).  Add new cases to AllFixtures() in fixtures.cpp.
//
// Beside it, the movies of the suites that run outside this executable,
// written by dump_fixtures for them: the tool's (tool_fixtures.cpp) and the
// Windows test host's (host_fixtures.cpp).  Those suites hold what must be
// read out of each movie; the movies themselves are laid out only here.
#pragma once

#include <string>
#include <vector>

#include "riffkit.h"

namespace avimemo_test {

struct NamedFixture {
  std::string name;  // also the file name stem: letters, digits, '_'
  riffkit::Bytes bytes;
};

std::vector<NamedFixture> AllFixtures();

// The fixture of that name; throws std::out_of_range when there is none.
const NamedFixture& FixtureNamed(const std::string& name);

// What the movies of the catalogue share, for tests that build variants.
inline constexpr const char* kFixtureDate = "2011:05:14 09:30:00";
inline constexpr const char* kFixtureArtist = "Ada Lindqvist";

// hdrl with kFixtureDate, INFO with ISFT and kFixtureArtist, a JUNK holding
// the given private sub-chunks, then one frame in movi and idx1.
riffkit::Bytes Movie(const std::vector<riffkit::Bytes>& privateArea);

// The movies of tests/cli.
std::vector<NamedFixture> ToolFixtures();

// A movie at a path relative to the folder it is written to ('/'-separated,
// UTF-8), for sets that need folders and names of any characters.
struct PathFixture {
  std::string path;
  riffkit::Bytes bytes;
};

// The movies of tests/catalogue (catalogue_fixtures.cpp).
std::vector<PathFixture> CatalogueFixtures();

// The movies of tests/host; three of them are built from ffmpegMovie, the
// bytes of tests/fixtures/ffmpeg/artist_host_test.avi.
std::vector<NamedFixture> HostFixtures(const riffkit::Bytes& ffmpegMovie);

}  // namespace avimemo_test
