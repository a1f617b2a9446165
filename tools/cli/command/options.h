// The command line of avimemo.
#pragma once

#include <string>
#include <vector>

namespace avimemo_cli {

enum class OutputKind { Text, Json, Csv, GeoJson, Gpx, JsonLines };

constexpr unsigned kMaxJobs = 1024;

// -@ FILE: a list of paths, taken where the option stands among the PATHs.
struct ListArg {
  std::string name;  // "-": standard input
  size_t at = 0;     // the PATHs given before it
};

struct Options {
  std::vector<std::string> paths;
  std::vector<ListArg> lists;  // in the order given
  bool nulSeparated = false;   // -0: the lists' paths end with NUL, not a newline
  bool recursive = false;
  std::vector<std::string> extensions{"avi"};  // lower case, without the dot
  OutputKind output = OutputKind::Text;
  bool raw = false;
  bool bom = false;  // --bom: a UTF-8 byte-order mark before the CSV
  bool strict = false;  // --strict: a movie read with a warning counts as unread
  unsigned jobs = 0;  // 0: one per processor
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// Parses the arguments as getopt_long does: short options may be combined
// ("-rq", "-rj4", "-qj 4"), a short option's value may follow it directly or
// as the next argument, a long option's after "=" or as the next argument,
// options and PATHs may come in any order, and "--" ends the options.
// Returns false with a message for a usage error.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

const char* HelpText();
const char* VersionText();

}  // namespace avimemo_cli
