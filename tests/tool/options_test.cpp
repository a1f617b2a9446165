// The command line: short options combined as getopt takes them, values in
// every place they may stand, and the usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/options.h"

namespace avimemo_cli {
namespace {

// Whole command lines go through ParseOptions, and each outcome is compared with one literal
// string. Parsed puts the program's name in front, builds argv and flattens the resulting Options
// into text in a fixed order, or returns the message behind "error: ", so one table can hold
// successes and usage errors alike. An option at its default leaves no word in the text, so a row
// also fails when one of the printed options is set without being asked for. The range message
// stands here once because several rows end with it.
const std::string kJobsRange = "the number of jobs is a whole number from 1 to 1024";

// What was parsed, on one line; the error after "error: ".
std::string Parsed(std::vector<std::string> args) {
  // The name must go in before any pointer is taken: a later insertion could move the strings and
  // leave argv pointing at freed memory. The arguments come by value so that this copy can be
  // changed.
  args.insert(args.begin(), "avimemo");
  std::vector<char*> argv;
  // Taking the address of the first character gives a writable, NUL-terminated string even for an
  // empty argument, which the row with an empty --ext value needs.
  for (std::string& a : args) argv.push_back(&a[0]);
  Options o;
  std::string error;
  // The array has no closing null pointer as main's has, so the parser must stop by the count.
  if (!ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) return "error: " + error;
  std::string s;
  // The words come in this order whatever order the options had, which is why "-rq" and "-qr"
  // expect the same text.
  if (o.recursive) s += "r ";
  if (o.quiet) s += "q ";
  // Zero can stand for "not given" because an explicit "-j 0" is a usage error and never gets this
  // far.
  if (o.jobs != 0) s += "j" + std::to_string(o.jobs) + " ";
  if (o.output == OutputKind::Json) s += "json ";
  if (o.output == OutputKind::Csv) s += "csv ";
  if (o.output == OutputKind::JsonLines) s += "jsonl ";
  if (o.nulSeparated) s += "null ";
  if (o.raw) s += "raw ";
  if (o.strict) s += "strict ";
  if (o.help) s += "help ";
  if (o.version) s += "version ";
  // The extensions are printed even when none were given, so most rows also check the default,
  // avi.
  s += "ext=";
  for (size_t k = 0; k < o.extensions.size(); ++k) s += (k ? "," : "") + o.extensions[k];
  s += " paths=";
  for (size_t k = 0; k < o.paths.size(); ++k) s += (k ? "|" : "") + o.paths[k];
  // Each list with the number of PATHs before it.
  for (const ListArg& list : o.lists) s += " @" + std::to_string(list.at) + ":" + list.name;
  return s;
}

// In a combined word, the first option that takes a value takes the rest of the word: "-rj4x" is
// -r and then -j with "4x", and so the message quotes '-j 4x'. With nothing left in the word, the
// next argument is the value, even one that looks like an option, as in "-@ --json". A list's
// position counts the paths before it: in "a -@ l1 b --files-from=l2 c", l1 stands at 1 and l2 at
// 2.
TEST(ParseOptions, TakesOptionsAsGetoptDoesAndRefusesWhatIsNoneOrLacksItsValue) {
  struct Case {
    std::vector<std::string> args;
    std::string parsed;
  };
  // Help and version are accepted without a path, while an empty line or "-r" alone is an error.
  // Range errors name -j even when --jobs was typed, so "--jobs=" expects '-j ' with nothing after
  // it. In the last row "./-" is an ordinary file, which leaves standard input free for the list.
  const Case cases[] = {
      {{"a.avi"}, "ext=avi paths=a.avi"},
      {{"-r", "-q", "d"}, "r q ext=avi paths=d"},
      {{"-rq", "d"}, "r q ext=avi paths=d"},
      {{"-qr", "d"}, "r q ext=avi paths=d"},
      {{"-rj4", "d"}, "r j4 ext=avi paths=d"},
      {{"-qj", "4", "d"}, "q j4 ext=avi paths=d"},
      {{"-rqj16", "d"}, "r q j16 ext=avi paths=d"},
      {{"-j", "8", "d"}, "j8 ext=avi paths=d"},
      {{"-j8", "d"}, "j8 ext=avi paths=d"},
      {{"--jobs", "8", "d"}, "j8 ext=avi paths=d"},
      {{"--jobs=1024", "d"}, "j1024 ext=avi paths=d"},
      {{"-j", "2", "-j", "3", "d"}, "j3 ext=avi paths=d"},
      {{"--recursive", "--quiet", "--strict", "d"}, "r q strict ext=avi paths=d"},
      // Options and paths in any order; "--" ends the options, "-" is a path
      // (standard input's).
      {{"d", "-r", "e"}, "r ext=avi paths=d|e"},
      {{"--", "-r", "--json"}, "ext=avi paths=-r|--json"},
      {{"-", "-q"}, "q ext=avi paths=-"},
      {{"--json", "--raw", "d"}, "json raw ext=avi paths=d"},
      {{"--json", "--json", "d"}, "json ext=avi paths=d"},
      {{"--csv", "d"}, "csv ext=avi paths=d"},
      {{"--ext", ".DivX", "d"}, "ext=divx paths=d"},
      {{"--ext=avi,divx", "--ext", "MOV", "d"}, "ext=avi,divx,mov paths=d"},
      {{"-h"}, "help ext=avi paths="},
      {{"-qh"}, "q help ext=avi paths="},
      {{"--version"}, "version ext=avi paths="},
      // Lists stand where they are given among the PATHs; "-@ -" is standard input.
      {{"-@", "-"}, "ext=avi paths= @0:-"},
      {{"-@list", "--jsonl"}, "jsonl ext=avi paths= @0:list"},
      {{"a", "-@", "l1", "b", "--files-from=l2", "c"}, "ext=avi paths=a|b|c @1:l1 @2:l2"},
      {{"-r0@", "-", "d"}, "r null ext=avi paths=d @0:-"},
      {{"--null", "-@", "-", "--", "-@"}, "null ext=avi paths=-@ @0:-"},
      {{"-@", "--json"}, "ext=avi paths= @0:--json"},
      // Usage errors.
      {{}, "error: no movie or folder given"},
      {{"-r"}, "error: no movie or folder given"},
      {{"-x", "d"}, "error: unknown option '-x'"},
      {{"-rxq", "d"}, "error: unknown option '-x' in '-rxq'"},
      {{"--bogus", "d"}, "error: unknown option '--bogus'"},
      {{"--recursive=yes", "d"}, "error: option '--recursive' takes no value"},
      {{"-j"}, "error: option '-j' needs a value"},
      {{"-rj"}, "error: option '-j' needs a value"},
      {{"--jobs"}, "error: option '--jobs' needs a value"},
      {{"--ext"}, "error: option '--ext' needs a value"},
      {{"-j", "0", "d"}, "error: '-j 0': " + kJobsRange},
      {{"-j1025", "d"}, "error: '-j 1025': " + kJobsRange},
      {{"-rj4x", "d"}, "error: '-j 4x': " + kJobsRange},
      {{"--jobs=", "d"}, "error: '-j ': " + kJobsRange},
      {{"-j", "-1", "d"}, "error: '-j -1': " + kJobsRange},
      {{"--ext", "", "d"}, "error: '--ext ': an extension may not be empty"},
      {{"--ext", "avi,,mov", "d"}, "error: '--ext avi,,mov': an extension may not be empty"},
      {{"--json", "--csv", "d"}, "error: '--csv' cannot be combined with another output format"},
      {{"--json", "--jsonl", "d"}, "error: '--jsonl' cannot be combined with another output format"},
      {{"-@"}, "error: option '-@' needs a value"},
      {{"-@", "-", "-@", "-"}, "error: '-@ -': standard input can be read as a list only once"},
      {{"-0", "d"}, "error: '-0' is for the lists of -@, and none is given"},
      // Standard input holds one movie or one list.
      {{"-", "d", "-"}, "error: '-' is given twice: standard input can be read once (a file named - is ./-)"},
      {{"-", "-@", "-"}, "error: '-' and '-@ -' are both given: standard input can be read once (a file named - is ./-)"},
      {{"./-", "-@", "-"}, "ext=avi paths=./- @1:-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(c.parsed, Parsed(c.args));
  }
}

// This ties the help to kMaxJobs, but kJobsRange and the rows with 1024 and 1025 spell the limit
// out, so a change of the limit must reach them too.
TEST(HelpText, GivesTheRangeOfJobs) {
  EXPECT_NE(std::string(HelpText()).find("N from 1 to " + std::to_string(kMaxJobs)),
            std::string::npos);
}

}  // namespace
}  // namespace avimemo_cli
