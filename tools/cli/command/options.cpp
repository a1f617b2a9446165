/*
 * Turns the argument list into an Options value, or into a message for a usage error. One pass
 * over the arguments sorts them into paths and options; each option is looked up in a table whose
 * rows hold the function that stores it. Those functions share a small state that refers to the
 * caller's Options and error text. Checks that depend on several arguments wait until the pass is
 * over, as paths and options may come in any order. On failure the Options keep whatever was
 * stored before the error.
 */
#include "command/options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace avimemo_cli {

namespace {

// What the option functions work on: the caller's own objects, held by reference, and two flags.
// The flags are needed because the defaults look like given values: extensions starts as "avi" and
// output as Text.
struct Parse {
  Options& options;
  std::string& error;
  bool extensionsGiven = false;
  bool formatGiven = false;
};

// Naming the same format twice is accepted, but a second, different one is refused, so "--json
// --csv" fails with a message that names --csv.
bool SetFormat(Parse& p, OutputKind kind, const char* name) {
  if (p.formatGiven && p.options.output != kind) {
    p.error = std::string("'--") + name + "' cannot be combined with another output format";
    return false;
  }
  p.options.output = kind;
  p.formatGiven = true;
  return true;
}

bool SetJobs(Parse& p, const std::string& text) {
  // At most four characters, so strtoul cannot overflow. Text that fails the test leaves n at 0
  // and is refused by the range check: "0008" gives 8, while "00008", "+4" and an empty value are
  // errors.
  bool digits = !text.empty() && text.size() <= 4;
  for (char c : text) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  const unsigned long n = digits ? std::strtoul(text.c_str(), nullptr, 10) : 0;
  if (n < 1 || n > kMaxJobs) {
    p.error = "'-j " + text + "': the number of jobs is a whole number from 1 to " +
              std::to_string(kMaxJobs);
    return false;
  }
  p.options.jobs = static_cast<unsigned>(n);
  return true;
}

// "avi", ".AVI" and "avi,divx" are all accepted; the first --ext replaces
// the default, later ones add to it.
bool SetExtensions(Parse& p, const std::string& text) {
  if (!p.extensionsGiven) p.options.extensions.clear();
  p.extensionsGiven = true;
  std::string item;
  // The loop runs one step past the end so that the last item is closed as if by a comma:
  // "avi,divx" stores avi at k = 3 and divx at k = 8. An empty text or a trailing comma therefore
  // meets the empty-item error.
  for (size_t k = 0; k <= text.size(); ++k) {
    if (k == text.size() || text[k] == ',') {
      // One leading dot is dropped before the emptiness test, so "." alone is refused too.
      if (!item.empty() && item[0] == '.') item.erase(0, 1);
      if (item.empty()) {
        p.error = "'--ext " + text + "': an extension may not be empty";
        return false;
      }
      p.options.extensions.push_back(item);
      item.clear();
    } else {
      item += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
    }
  }
  return true;
}

bool AddList(Parse& p, const std::string& name) {
  for (const ListArg& list : p.options.lists)
    if (name == "-" && list.name == "-") {
      p.error = "'-@ -': standard input can be read as a list only once";
      return false;
    }
  // The count of paths so far marks the list's place among them: in "a.avi -@ l b.avi" the list
  // gets 1, between the two paths.
  p.options.lists.push_back(ListArg{name, p.options.paths.size()});
  return true;
}

// One row of the option table. apply stores the option and returns true, or sets the error and
// returns false, which ends the parse; value is empty for an option that takes none.
struct OptionSpec {
  char letter;       // the short form, 0 for none
  const char* name;  // the long form without "--"
  bool takesValue;
  bool (*apply)(Parse& p, const std::string& value);
};

// In the plain switches the assignment is also the return value, so they report success. A new
// option needs a row here and its lines in HelpText.
const OptionSpec kOptions[] = {
    {'r', "recursive", false, [](Parse& p, const std::string&) { return p.options.recursive = true; }},
    {0, "ext", true, SetExtensions},
    {0, "json", false, [](Parse& p, const std::string&) { return SetFormat(p, OutputKind::Json, "json"); }},
    {0, "csv", false, [](Parse& p, const std::string&) { return SetFormat(p, OutputKind::Csv, "csv"); }},
    {0, "geojson", false, [](Parse& p, const std::string&) { return SetFormat(p, OutputKind::GeoJson, "geojson"); }},
    {0, "gpx", false, [](Parse& p, const std::string&) { return SetFormat(p, OutputKind::Gpx, "gpx"); }},
    {0, "jsonl", false, [](Parse& p, const std::string&) { return SetFormat(p, OutputKind::JsonLines, "jsonl"); }},
    {'@', "files-from", true, AddList},
    {'0', "null", false, [](Parse& p, const std::string&) { return p.options.nulSeparated = true; }},
    {0, "raw", false, [](Parse& p, const std::string&) { return p.options.raw = true; }},
    {0, "bom", false, [](Parse& p, const std::string&) { return p.options.bom = true; }},
    {'j', "jobs", true, SetJobs},
    {0, "strict", false, [](Parse& p, const std::string&) { return p.options.strict = true; }},
    {'q', "quiet", false, [](Parse& p, const std::string&) { return p.options.quiet = true; }},
    {'h', "help", false, [](Parse& p, const std::string&) { return p.options.help = true; }},
    {0, "version", false, [](Parse& p, const std::string&) { return p.options.version = true; }},
};

const OptionSpec* ByLetter(char letter) {
  for (const OptionSpec& o : kOptions)
    if (o.letter != 0 && o.letter == letter) return &o;
  return nullptr;
}

// The whole name must match; a shortened one such as "--rec" is unknown.
const OptionSpec* ByName(const std::string& name) {
  for (const OptionSpec& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  Parse p{options, error};
  bool onlyPaths = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The size test comes first so that an empty argument, which counts as a path, is never
    // indexed.
    if (onlyPaths || arg.size() < 2 || arg[0] != '-') {
      options.paths.push_back(arg);  // "-" too: standard input
      continue;
    }
    if (arg == "--") {
      onlyPaths = true;
      continue;
    }
    // Moves the outer loop's i onto the value, so that it is not parsed again as an argument. The
    // value is taken whatever it looks like: "-j -q" hands "-q" to SetJobs, which refuses it.
    auto nextValue = [&](const std::string& shown, std::string& value) {
      if (i + 1 >= argc) {
        error = "option '" + shown + "' needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    if (arg[1] == '-') {
      const size_t equals = arg.find('=');
      // Cuts at the first "=": for "--ext=avi" equals is 5, the name is the 3 characters from 2,
      // and any later "=" stays in the value.
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const OptionSpec* o = ByName(name);
      if (o == nullptr) {
        error = "unknown option '--" + name + "'";
        return false;
      }
      std::string value;
      if (equals != std::string::npos) {
        if (!o->takesValue) {
          error = "option '--" + name + "' takes no value";
          return false;
        }
        value = arg.substr(equals + 1);
      } else if (o->takesValue && !nextValue(arg, value)) {
        return false;
      }
      if (!o->apply(p, value)) return false;
      continue;
    }
    // A cluster of short options; one that takes a value takes the rest of
    // the cluster, or the next argument when the cluster ends with it.
    for (size_t k = 1; k < arg.size(); ++k) {
      const OptionSpec* o = ByLetter(arg[k]);
      if (o == nullptr) {
        error = "unknown option '-" + std::string(1, arg[k]) + "'";
        if (arg.size() > 2) error += " in '" + arg + "'";
        return false;
      }
      std::string value;
      if (o->takesValue) {
        if (k + 1 < arg.size())
          value = arg.substr(k + 1);
        else if (!nextValue("-" + std::string(1, arg[k]), value))
          return false;
        // Ends the cluster; without this the "4" of "-rj4" would be looked up as an option.
        k = arg.size();
      }
      if (!o->apply(p, value)) return false;
    }
  }
  // Help and version need no input, and a list alone is enough.
  if (!options.help && !options.version && options.paths.empty() && options.lists.empty()) {
    error = "no movie or folder given";
    return false;
  }
  // Standard input holds one thing, read once: a movie or a list.
  const size_t dashes = std::count(options.paths.begin(), options.paths.end(), "-");
  const bool dashList = std::any_of(options.lists.begin(), options.lists.end(),
                                    [](const ListArg& list) { return list.name == "-"; });
  // Two lists on standard input were already refused by AddList, so what is left is a repeated "-"
  // path or one beside such a list.
  if (dashes > 1 || (dashes == 1 && dashList)) {
    error = std::string(dashes > 1 ? "'-' is given twice" : "'-' and '-@ -' are both given") +
            ": standard input can be read once (a file named - is ./-)";
    return false;
  }
  if (options.nulSeparated && options.lists.empty() && !options.help && !options.version) {
    error = "'-0' is for the lists of -@, and none is given";
    return false;
  }
  return true;
}

// The limit of 1024 jobs is written out in this text and must follow kMaxJobs.
const char* HelpText() {
  return "Usage: avimemo [OPTIONS] PATH...\n"
         "       avimemo [OPTIONS] -@ LIST [PATH...]\n"
         "Prints the camera metadata of AVI movies: shooting date and time, artist,\n"
         "GPS position, user comment and the camera's memo with its barcode fields.\n"
         "\n"
         "A PATH may be a movie or a folder; a folder's regular files whose names\n"
         "end in .avi (any case) are read, in the order of their names.  A PATH\n"
         "of - reads a movie from standard input (./- names a file called -).\n"
         "\n"
         "Options (short ones may be combined: -rqj4):\n"
         "  -r, --recursive  descend into the folders' subfolders too, but for\n"
         "                   hidden ones (names starting with '.') not named as a PATH\n"
         "  --ext EXT        take files ending in .EXT in folders instead of .avi;\n"
         "                   repeat it or separate with commas (--ext avi,divx)\n"
         "  --json           one JSON array with one object per input\n"
         "  --csv            a header row and one row per input\n"
         "  --geojson        a GeoJSON FeatureCollection, a Point per movie with a\n"
         "                   position\n"
         "  --gpx            a GPX 1.1 file, a waypoint per movie with a position\n"
         "  --jsonl          one JSON object per input on a line of its own, each\n"
         "                   written out as soon as its input is read\n"
         "  --raw            show the texts' bytes in hex as well\n"
         "  --bom            begin the CSV with a UTF-8 byte-order mark (for Excel)\n"
         "  -@, --files-from LIST\n"
         "                   take the PATHs listed in the file LIST, one a line (LIST\n"
         "                   -: standard input), where -@ stands among the PATHs; a\n"
         "                   list is read as the batch reaches it (with --csv: first)\n"
         "  -0, --null       the lists' PATHs end with a NUL byte, not a newline\n"
         "  -j, --jobs N     read N files at a time, N from 1 to 1024 (default: one\n"
         "                   per processor); the output keeps the order of the input\n"
         "  --strict         a file read with a warning counts as not read\n"
         "  -q, --quiet      no progress line, notes or summary on standard error\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "  --               every later argument is a PATH\n"
         "\n"
         "Exit status: 0 when every file was read (with warnings or not), 1 when a\n"
         "file or folder could not be read (with --strict: or was read with a\n"
         "warning) or the output could not be written, 2 for a usage error or when\n"
         "the batch cannot start.\n";
}

// The literals are joined at compile time, so the macro must expand to a string literal.
const char* VersionText() { return "avimemo " AVIMEMO_CLI_VERSION "\n"; }

}  // namespace avimemo_cli
