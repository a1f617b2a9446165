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

// A memo that runs past the end of its "JUNK" chunk: the chunk declares
// only the four bytes of the memo's sub-tag, so the memo's size field and
// segments lie behind it at the top level, with a few sub-chunks after
// them.  Its items chain 2 -> 3 -> 1 -> 1: item 2 holds the field "4",
// item 3 is a barcode record of no fields, item 1 holds ",,b" and names
// itself as its next item.
riffkit::Bytes MemoPastItsJunk();

// A "JUNK" chunk with a comment, an odd-sized "thum", "egps", "sgps" and a
// maker note, then an "INFO" list (the last chunk of the file) whose last
// sub-chunk, "IGNR", has an odd size and is followed by its pad byte: the
// list's last eight bytes are IGNR's size field, its three bytes and the
// pad byte.
riffkit::Bytes InfoWithOddLastSubChunk();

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

// The movies of the facts reader's tests that are not committed as they
// are: the ffmpeg movies of tests/fixtures/facts/cases/ (casesDir) with
// sizes, lengths and lists patched as other writers and damage leave them.
// The peers' readings of each lie in that folder as NAME.peers.json.
std::vector<NamedFixture> FactsFixtures(const std::string& casesDir);

// The IDIT texts of the movies idit_1 ... idit_N of FactsFixtures, in order.
const std::vector<std::string>& FactsIditTexts();

}  // namespace avimemo_test
