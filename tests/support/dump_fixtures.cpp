// Writes every movie of the fixture catalogue to DIR/<name>.avi, e.g. as the
// seed corpus of a fuzzer:  dump_fixtures DIR
#include <cstdio>
#include <exception>
#include <filesystem>

#include "fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dump_fixtures DIR\n");
    return 2;
  }
  try {
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const avimemo_test::NamedFixture& f : avimemo_test::AllFixtures()) {
      riffkit::WriteFile((dir / (f.name + ".avi")).string(), f.bytes);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dump_fixtures: %s\n", e.what());
    return 1;
  }
  return 0;
}
