/*
 * Turns the argument list into an Options, working from left to right in one pass. An argument
 * that is not an option becomes a path; an option sets a flag or has its value checked by a helper
 * first. The first mistake ends the pass with a message in error, and whatever was stored before
 * it stays in options. The help and version texts are only returned here, not printed.
 */
#include "options.h"

#include <cctype>
#include <cstdlib>

namespace avimemo_cli {

namespace {

// Leaves jobs untouched when it returns false.
bool ParseJobs(const std::string& text, unsigned& jobs) {
  // Four characters are enough for 1024 and keep strtoul far from overflow; leading zeros count,
  // so "0016" gives 16 but "01024" is refused.
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  unsigned long n = std::strtoul(text.c_str(), nullptr, 10);
  if (n < 1 || n > 1024) return false;
  jobs = static_cast<unsigned>(n);
  return true;
}

// "avi", ".AVI" and "avi,divx" are all accepted.
bool ParseExtensions(const std::string& text, std::vector<std::string>& out) {
  std::string item;
  // Runs one step past the end so that the last item is stored like those before a comma. An empty
  // text, or a trailing comma as in "avi,", therefore fails on an empty item, though "avi" is
  // already in out by then.
  for (size_t k = 0; k <= text.size(); ++k) {
    if (k == text.size() || text[k] == ',') {
      // Drops one dot only: ".avi" becomes "avi", "..avi" becomes ".avi".
      if (!item.empty() && item[0] == '.') item.erase(0, 1);
      if (item.empty()) return false;
      out.push_back(item);
      item.clear();
    } else {
      item += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
    }
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  bool extensionsGiven = false;
  bool formatGiven = false;
  bool onlyPaths = false;
  auto setFormat = [&](OutputKind kind, const std::string& arg) {
    // Repeating the same format is allowed; only a different one is an error.
    if (formatGiven && options.output != kind) {
      error = "'" + arg + "' cannot be combined with another output format";
      return false;
    }
    options.output = kind;
    formatGiven = true;
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" and an empty argument count as paths, as does everything after "--".
    if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
      options.paths.push_back(arg);
      continue;
    }
    // Takes the next argument whatever it looks like, so "--ext -r" makes "-r" the extension.
    // Advancing i keeps the loop from reading the value again as an option or path.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option '" + arg + "' needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--") {
      onlyPaths = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "-r" || arg == "--recursive") {
      options.recursive = true;
    } else if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--bom") {
      options.bom = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--json") {
      if (!setFormat(OutputKind::Json, arg)) return false;
    } else if (arg == "--csv") {
      if (!setFormat(OutputKind::Csv, arg)) return false;
    } else if (arg == "--ext" || arg.compare(0, 6, "--ext=") == 0) {
      if (arg == "--ext") {
        if (!value(v)) return false;
      } else {
        v = arg.substr(6);
      }
      // The first --ext replaces the extensions already in options; later ones add to the list.
      if (!extensionsGiven) options.extensions.clear();
      extensionsGiven = true;
      if (!ParseExtensions(v, options.extensions)) {
        error = "'--ext " + v + "': an extension may not be empty";
        return false;
      }
    } else if (arg == "-j" || arg == "--jobs" || arg.compare(0, 7, "--jobs=") == 0 ||
               (arg.size() > 2 && arg.compare(0, 2, "-j") == 0)) {
      if (arg == "-j" || arg == "--jobs") {
        if (!value(v)) return false;
      } else {
        // Here the value is attached: "-j8" is cut after 2 characters and "--jobs=8" after 7, both
        // leaving "8".
        v = arg[1] == 'j' ? arg.substr(2) : arg.substr(7);
      }
      if (!ParseJobs(v, options.jobs)) {
        error = "'-j " + v + "': the number of jobs is a whole number from 1 to 1024";
        return false;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // Checked after the loop, so --help needs no path, yet a bad option beside it still fails.
  if (!options.help && !options.version && options.paths.empty()) {
    error = "no movie or folder given";
    return false;
  }
  return true;
}

const char* HelpText() {
  return "Usage: avimemo [OPTIONS] PATH...\n"
         "Prints the camera metadata of AVI movies: shooting date and time, artist,\n"
         "GPS position, user comment and the camera's memo with its barcode fields.\n"
         "\n"
         "A PATH may be a movie or a folder; a folder's files whose names end in\n"
         ".avi (any case) are read, in the order of their names.\n"
         "\n"
         "Options:\n"
         "  -r, --recursive  descend into the folders' subfolders too\n"
         "  --ext EXT        take files ending in .EXT in folders instead of .avi;\n"
         "                   repeat it or separate with commas (--ext avi,divx)\n"
         "  --json           one JSON array with one object per input\n"
         "  --csv            a header row and one row per input\n"
         "  --raw            show the texts' bytes in hex as well\n"
         "  --bom            begin the CSV with a UTF-8 byte-order mark (for Excel)\n"
         "  -j, --jobs N     read N files at a time (default: one per processor);\n"
         "                   the output keeps the order of the input\n"
         "  --strict         a damaged movie, read with a warning, makes the exit status 1\n"
         "  -q, --quiet      no progress line on standard error\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "  --               every later argument is a PATH\n"
         "\n"
         "Exit status: 0 when every file was read (damaged ones with a warning),\n"
         "1 when any file or folder could not be read (or, with --strict, was\n"
         "damaged), 2 for a usage error.\n";
}

const char* VersionText() { return "avimemo " AVIMEMO_CLI_VERSION "\n"; }

}  // namespace avimemo_cli
