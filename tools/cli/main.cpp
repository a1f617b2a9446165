// avimemo: camera metadata of AVI movies for people and scripts.
#include <cstdio>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "codec.h"
#include "field_columns.h"
#include "inputs.h"
#include "options.h"
#include "ordered_batch.h"
#include "progress.h"
#include "report_format.h"
#include "report_values.h"

using namespace avimemo_cli;

namespace {

constexpr int kExitAllRead = 0;
constexpr int kExitSomeUnread = 1;
constexpr int kExitUsage = 2;

void Write(const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

std::unique_ptr<ReportFormat> MakeFormat(const Options& options, const std::vector<Input>& inputs,
                                         unsigned jobs) {
  FormatOptions f;
  f.raw = options.raw;
  f.manyInputs = inputs.size() > 1;
  f.bom = options.bom;
  switch (options.output) {
    case OutputKind::Json: return MakeJsonFormat(f);
    case OutputKind::Csv:
      f.fieldColumns = MostBarcodeFields(inputs, jobs);
      return MakeCsvFormat(f);
    case OutputKind::Text: break;
  }
  return MakeTextFormat(f);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // The output is UTF-8 and byte for byte the same as on other systems.
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "avimemo: %s\nTry 'avimemo --help' for more information.\n",
                 error.c_str());
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(HelpText(), stdout);
    return kExitAllRead;
  }
  if (options.version) {
    std::fputs(VersionText(), stdout);
    return kExitAllRead;
  }

  const std::vector<Input> inputs =
      CollectInputs(options.paths, options.extensions, options.recursive);
  unsigned jobs = options.jobs;
  if (jobs == 0) jobs = std::thread::hardware_concurrency();
  if (jobs == 0) jobs = 1;

  std::unique_ptr<ReportFormat> format = MakeFormat(options, inputs, jobs);
  // On a terminal that also shows the report, the line is drawn between
  // report lines; JSON and CSV there get none, as they are for programs.
  const bool stdoutIsTerminal = IsTerminal(1);
  const bool progressWanted = !options.quiet && IsTerminal(2) &&
                              (!stdoutIsTerminal || options.output == OutputKind::Text);
  Progress progress(inputs.size(), progressWanted);

  size_t unread = 0, unreadFolders = 0, warned = 0;
  Write(format->Begin());
  ReadInOrder(
      inputs, jobs,
      [&](MovieInfo& movie) {
        std::string text = format->Movie(movie);
        if (!movie.ok || (!text.empty() && stdoutIsTerminal)) progress.Clear();
        if (!movie.ok) {
          ++(movie.folder ? unreadFolders : unread);
          std::fflush(stdout);
          std::fprintf(stderr, "avimemo: %s: %s\n", PathText(PathToUtf8(movie.path)).c_str(),
                       movie.error.c_str());
        } else if (!movie.warning.empty()) {
          ++warned;
        }
        Write(text);
        if (stdoutIsTerminal) std::fflush(stdout);
      },
      [&](size_t delivered) { progress.Update(delivered); });
  Write(format->End());
  std::fflush(stdout);
  progress.Clear();

  if (inputs.empty() && !options.quiet) std::fputs("avimemo: no matching files\n", stderr);
  auto say = [](size_t n, const char* what, const char* happened) {
    if (n > 0) std::fprintf(stderr, "avimemo: %zu %s%s %s\n", n, what, n == 1 ? "" : "s", happened);
  };
  say(unread, "file", "could not be read");
  say(warned, "file", "read with warnings");
  say(unreadFolders, "folder", "could not be read");
  if (unread > 0 || unreadFolders > 0 || (options.strict && warned > 0)) return kExitSomeUnread;
  return kExitAllRead;
}
