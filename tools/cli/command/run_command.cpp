#include "command/run_command.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_summary.h"
#include "batch/field_count.h"
#include "batch/file_list.h"
#include "batch/inputs.h"
#include "batch/movie_job.h"
#include "batch/progress.h"
#include "batch/worker_pool.h"
#include "command/options.h"
#include "command/output.h"
#include "formats/report_format.h"
#include "platform/address_space.h"
#include "text/codec.h"
#include "platform/file_handles.h"
#include "text/printable.h"

namespace avimemo_cli {

namespace {

// Null when the CSV's Field columns could not be counted for want of memory.
std::unique_ptr<ReportFormat> MakeFormat(const Options& options, bool namesEachMovie,
                                         unsigned jobs, const std::vector<ListSource>& lists) {
  FormatOptions f;
  f.raw = options.raw;
  f.manyInputs = namesEachMovie;
  f.bom = options.bom;
  switch (options.output) {
    case OutputKind::Json: return MakeJsonFormat(f);
    case OutputKind::GeoJson: return MakeGeoJsonFormat();
    case OutputKind::Gpx: return MakeGpxFormat();
    case OutputKind::JsonLines: return MakeJsonLinesFormat(f);
    case OutputKind::Csv: {
      // The header row names the Field columns: a walk of its own over the
      // inputs counts them first.
      InputWalk fieldWalk(options.paths, options.extensions, options.recursive, lists);
      if (!MostBarcodeFields(fieldWalk, jobs, f.fieldColumns)) return nullptr;
      return MakeCsvFormat(f);
    }
    case OutputKind::Text: break;
  }
  return MakeTextFormat(f);
}

std::string Counted(size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

void Note(const Options& options, const std::string& text) {
  if (!options.quiet) std::fprintf(stderr, "avimemo: %s\n", text.c_str());
}

// The lists of -@, opened before the batch starts.  With CSV they are read
// whole first: its Field columns are counted by a walk of their own, and a
// list on a pipe could be read only once.  Otherwise each is read as the
// batch reaches it.
class Lists {
 public:
  bool Open(const Options& options, std::string& error) {
    const char separator = options.nulSeparated ? '\0' : '\n';
    for (const ListArg& arg : options.lists) {
      std::unique_ptr<FileList> list = FileList::Open(arg.name, separator, error);
      if (!list) {
        error = "cannot read the list '" + arg.name + "': " + error;
        return false;
      }
      ListSource source;
      source.at = arg.at;
      if (options.output == OutputKind::Csv) {
        source.held = HoldList(*list);
      } else {
        source.stream = list.get();
        open_.push_back(std::move(list));
      }
      sources_.push_back(source);
    }
    return true;
  }

  // For the batch's own walk.
  const std::vector<ListSource>& sources() const { return sources_; }

  // Whether a second walk can go over the lists: when they are held, or are
  // regular files that it opens again.
  bool Countable() const {
    for (const std::unique_ptr<FileList>& list : open_)
      if (!list->Reopenable()) return false;
    return true;
  }

  // The lists for a second walk, opened again where they are not held; they
  // stay open as long as this.
  std::vector<ListSource> Again(const Options& options,
                                std::vector<std::unique_ptr<FileList>>& opened) const {
    std::vector<ListSource> again = sources_;
    const char separator = options.nulSeparated ? '\0' : '\n';
    for (ListSource& source : again) {
      if (source.held) continue;
      std::string error;
      std::unique_ptr<FileList> list = FileList::Open(source.stream->name(), separator, error);
      if (!list) {
        // Gone since: the second walk shows it as the first one will not.
        auto gone = std::make_shared<HeldList>();
        gone->name = source.stream->name();
        gone->error = error;
        source.held = gone;
      }
      source.stream = list.get();
      if (list) opened.push_back(std::move(list));
    }
    return again;
  }

 private:
  std::vector<std::unique_ptr<FileList>> open_;
  std::vector<ListSource> sources_;
};

// Counts the walk's inputs for the progress line, on a thread of its own.
class InputCount {
 public:
  InputCount(const Options& options, const Lists& lists, Progress& progress) {
    try {
      thread_ = std::thread([this, &options, &lists, &progress] {
        std::vector<std::unique_ptr<FileList>> opened;
        InputWalk walk(options.paths, options.extensions, options.recursive,
                       lists.Again(options, opened));
        Input input;
        size_t n = 0;
        while (!stop_.load() && walk.Next(input)) ++n;
        if (!stop_.load()) progress.SetTotal(n);
      });
    } catch (const std::exception&) {
      // No thread: the line goes without its total.
    }
  }
  ~InputCount() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

int RunCommand(int argc, char** argv) {
  ShareHeapWhenAddressSpaceIsLimited();
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "avimemo: %s\nTry 'avimemo --help' for more information.\n",
                 error.c_str());
    return kExitUsage;
  }
  if (options.help || options.version) {
    std::fputs(options.help ? HelpText() : VersionText(), stdout);
    return std::fflush(stdout) == 0 ? kExitAllRead : kExitSomeUnread;
  }

  Lists lists;
  if (!lists.Open(options, error)) {
    std::fprintf(stderr, "avimemo: %s\n", error.c_str());
    return kExitUsage;
  }
  InputWalk walk(options.paths, options.extensions, options.recursive, lists.sources());
  // How many movies a list names is not known before the first is written.
  const bool namesEachMovie = options.paths.size() > 1 || walk.AnyFolder() || walk.AnyList();
  const bool pathsAreInputs = !walk.AnyFolder() && !walk.AnyList();

  // On a terminal that also shows the report, the line is drawn between
  // report lines; JSON and CSV there get none, as they are for programs.
  const bool stdoutIsTerminal = IsTerminal(1);
  const bool progressWanted = !options.quiet && IsTerminal(2) &&
                              (!stdoutIsTerminal || options.output == OutputKind::Text);
  Progress progress(pathsAreInputs ? options.paths.size() : 0, progressWanted);
  const bool counting = progressWanted && !pathsAreInputs && lists.Countable();

  unsigned jobs = options.jobs != 0 ? options.jobs : ProcessorCount();
  if (pathsAreInputs && options.paths.size() < jobs)
    jobs = static_cast<unsigned>(options.paths.size());
  // A reader holds two file handles at most (one of a path deeper than one
  // open reaches holds its folder's beside the movie's); the walks hold two
  // at most, besides the lists each has open.
  const unsigned listHandles = static_cast<unsigned>(options.lists.size());
  const unsigned reserve = counting ? 4 + 2 * listHandles : 2 + listHandles;
  const unsigned handles = FileHandlesLeft(2 * jobs + reserve + kConverterHandles);
  if (handles < 2 * jobs + reserve) {
    const unsigned readers = handles >= reserve + 4 ? (handles - reserve) / 2 : 1;
    Note(options, Counted(handles, "file handle") + " left: reading " + Counted(readers, "file") +
                      " at a time, not " + std::to_string(jobs));
    jobs = readers;
  }
  // The converters of the report open files of their own when first used:
  // where the readers may take every handle, they are made now, before.
  if (handles < 2 * jobs + reserve + kConverterHandles) MakeConverters();

  std::unique_ptr<ReportFormat> format =
      MakeFormat(options, namesEachMovie, jobs, lists.sources());
  if (!format) {
    std::fprintf(stderr, "avimemo: out of memory: the CSV's Field columns could not be counted\n");
    return kExitUsage;
  }

  std::unique_ptr<InputCount> count;
  if (counting) count = std::make_unique<InputCount>(options, lists, progress);
  // JSON lines are for a reader that takes each as it comes.
  Output out(stdoutIsTerminal || options.output == OutputKind::JsonLines);
  BatchSummary summary;
  size_t inputs = 0, leftOut = 0;
  bool first = true;
  out.Write(format->Begin());
  // One movie named alone is read on this thread: starting a worker for it
  // would cost more than the read.
  const bool alone = pathsAreInputs && options.paths.size() == 1;
  const bool drawnHere = !progressWanted || alone;
  // The deliveries come one at a time, in input order, on whichever thread
  // holds the next movie.
  MovieJob job(
      *format,
      [&](const Outcome& movie, const char* text, size_t n) {
        ++inputs;
        summary.Count(movie);
        if (movie.leftOut) ++leftOut;
        if (!movie.read || (n > 0 && stdoutIsTerminal)) progress.Clear();
        if (!movie.read) {
          if (!out.Flush()) return false;
          try {
            std::fprintf(stderr, "avimemo: %s: %s\n", PathText(PathToUtf8(movie.path)).c_str(),
                         movie.error.c_str());
          } catch (const std::bad_alloc&) {
            // No memory to make the path printable: it goes as it is.
            std::fprintf(stderr, "avimemo: %s: %s\n", movie.path.c_str(), movie.error.c_str());
          }
        }
        if (n > 0) {
          if (!out.Write(format->Lead(first))) return false;
          first = false;
          if (!out.Write(text, n)) return false;
        }
        if (!out.MovieDone()) return false;
        if (!drawnHere) return true;
        progress.Update(inputs);
        return true;
      },
      [&](size_t delivered) { progress.Update(delivered); });
  // Without a progress line to draw, this thread is one of the readers, and
  // with one job the only one: no other thread is started.  With the line
  // it draws the line while the jobs read.  A list read as the batch
  // reaches it may be written as the batch goes: its paths are drawn one
  // at a time.
  const size_t chunk = walk.AnyList() && options.output != OutputKind::Csv ? 1 : kChunk;
  const PoolRun run = RunPool(walk, jobs, drawnHere, chunk, job);
  count.reset();
  out.Write(format->End(!first));
  out.Flush();
  progress.Clear();
  const std::string leftOutWords = format->LeftOut(leftOut);
  if (!out.failed() && !leftOutWords.empty()) Note(options, leftOutWords);

  if (run.threads < jobs)
    Note(options, "read with " + std::to_string(run.threads) + " of " + std::to_string(jobs) +
                      " jobs: no more threads could be started (" +
                      std::strerror(run.threadError) + ")");
  if (out.failed()) {
    if (out.quiet()) return kExitSomeUnread;
    std::fprintf(stderr, "avimemo: cannot write the output: %s\n", std::strerror(out.error()));
    return kExitSomeUnread;
  }
  if (run.outOfMemory) {
    std::fprintf(stderr, "avimemo: out of memory: the batch stopped after %zu inputs\n", inputs);
    return kExitUsage;
  }
  if (inputs == 0) Note(options, "no matching files");
  // The sum is a note too: with -q the error lines and the exit status say it.
  if (!options.quiet)
    for (const std::string& line : summary.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
  return summary.ExitStatus(options.strict);
}

}  // namespace avimemo_cli
