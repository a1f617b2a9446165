#include "reading/read_movie.h"

#include <cstring>
#include <new>
#include <vector>

#include "api/export_readings.h"
#include "api/movie_readers.h"
#include "avimemo.h"
#include "reading/buffered_movie.h"
#include "reading/camera_text.h"
#include "chunks/gps.h"
#include "chunks/header_list.h"
#include "chunks/maker_note.h"
#include "facts/movie_facts.h"
#include "chunks/user_comment.h"
#include "core/request.h"
#include "core/walker.h"
#include "reading/damage_warning.h"
#include "reading/failure_reason.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "reading/memo_reader.h"
#include "platform/native_path.h"
#include "reading/strict_file.h"

namespace avimemo_cli {

namespace {

using avimemo::ChunkRequest;

constexpr int16_t kNoCharCode = -1;  // no code the library writes

std::string Bytes(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// What the exports GetAVIMemoFile and GetAVIMemoFileInfo read, read on the
// tool's file.
void CommentOf(const avimemo::MovieSource& movie, int16_t* code, uint8_t* text) {
  avimemo::ReadMovieComment(movie, code, reinterpret_cast<char*>(text));
}

int32_t ShootingInfoOf(const avimemo::MovieSource& movie, ShootingInfo* info) {
  return avimemo::ReadShootingInfo(movie, info);
}

// What the check walk read: a zero-filled comment buffer and the GPS
// position of the last "sgps" sub-chunk it met.
struct CheckedValues {
  int16_t commentCode = kNoCharCode;
  uint8_t comment[AVIMEMO_COMMENT_CAP] = {};
  avimemo::GpsRecord gps = {};
};

// Where the buffers of two reads of one comment, one filled with 0x00 and
// one with 0xFF before the read, part: the comment is what both reads wrote.
// Returns false when what lies beyond does not look like the two fillings.
bool CommonLength(const uint8_t* zeros, const uint8_t* ones, size_t& length) {
  length = 0;
  while (length < AVIMEMO_COMMENT_CAP && zeros[length] == ones[length]) ++length;
  for (size_t i = length; i < AVIMEMO_COMMENT_CAP; ++i)
    if (zeros[i] != 0x00 || ones[i] != 0xFF) return false;
  return true;
}

// The user comment through the export.  The export does not say how long the
// text is and adds no NUL, so its answer in a buffer filled with 0xFF is laid
// beside the check walk's in one filled with 0x00.  When the two do not read
// as one comment (the check walk reads every "ucmt" sub-chunk it meets, the
// export only the first), the export is asked once more, into zeros.
void ReadComment(const avimemo::MovieSource& source, const CheckedValues& checked,
                 int32_t checkStatus, MovieInfo& movie) {
  uint8_t ones[AVIMEMO_COMMENT_CAP];
  std::memset(ones, 0xFF, sizeof ones);
  int16_t code = kNoCharCode;
  CommentOf(source, &code, ones);
  // The check walk went well and found a comment where this walk found
  // none: this one lacked the memory for it.
  if (code == kNoCharCode && checked.commentCode != kNoCharCode && checkStatus == AVIMEMO_ST_OK)
    throw std::bad_alloc();
  if (code == kNoCharCode) return;
  const uint8_t* zeros = checked.comment;
  uint8_t again[AVIMEMO_COMMENT_CAP];
  size_t length = 0;
  if (checked.commentCode != code || !CommonLength(zeros, ones, length)) {
    std::memset(again, 0x00, sizeof again);
    int16_t code2 = kNoCharCode;
    CommentOf(source, &code2, again);
    zeros = again;
    CommonLength(zeros, ones, length);
  }
  movie.hasComment = true;
  movie.commentCharCode = code;
  movie.comment = Bytes(zeros, length);
}

void TakePosition(const char (&latRef)[2], const uint32_t (&lat)[6], const char (&lonRef)[2],
                  const uint32_t (&lon)[6], MovieInfo& movie) {
  movie.latitude.ref = latRef[0];
  movie.longitude.ref = lonRef[0];
  std::memcpy(movie.latitude.rational, lat, sizeof lat);
  std::memcpy(movie.longitude.rational, lon, sizeof lon);
  // Both walks start from a cleared position: all zero is none.
  movie.hasGps = !IsEmpty(movie.latitude) || !IsEmpty(movie.longitude);
}

// The date fields and the position through GetAVIMemoFileInfo.  A movie it
// refuses keeps the position the check walk read before the damage.
int32_t ReadShooting(const avimemo::MovieSource& source, const CheckedValues& checked,
                     MovieInfo& movie) {
  ShootingInfo info = {};
  const int32_t st = ShootingInfoOf(source, &info);
  if (st != AVIMEMO_ST_OK) {
    const avimemo::GpsRecord& g = checked.gps;
    TakePosition(g.latitudeRef, g.latitude, g.longitudeRef, g.longitude, movie);
    return st;
  }
  movie.hasShooting = true;
  movie.shooting = info;
  TakePosition(info.latitudeRef, info.latitude, info.longitudeRef, info.longitude, movie);
  return st;
}

// One walk over the whole RIFF body with every kind of request, on a file
// that refuses to seek past its end: it checks the structure that the other
// walks may stop short of, and brings the raw date, the whole artist, the
// user comment and the position.  What its readers wrote before a failure
// is kept.
int32_t CheckWalk(const NativePath& path, StrictFile& file, MovieInfo& movie,
                  CheckedValues& checked) {
  uint8_t date[avimemo::kListTextCap] = {}, artist[avimemo::kListTextCap] = {};
  uint8_t makerNote[avimemo::kMakerNoteCap] = {};
  avimemo::UserCommentTarget commentTarget{&checked.commentCode, checked.comment};

  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = 0;
  uint8_t text1[AVIMEMO_MEMO_TEXT_CAP], text2[AVIMEMO_MEMO_TEXT_CAP];
  // Its item table is read but not kept: no entry is written.
  avimemo::MemoRootTarget root{&count, &code, &length1, text1, &length2, text2, nullptr, 0};
  // Item 0 matches no segment, so every item segment's header is read, and
  // nothing is written through buffer or offsets.
  uint8_t unused = 0;
  avimemo::MemoItemTarget items{};
  items.itemNumber = 0;
  items.buffer = &unused;
  items.length = 1;
  items.offsets = nullptr;

  const ChunkRequest requests[7] = {
      {avimemo::REQ_IDIT, date},
      {avimemo::REQ_IART, artist},
      {avimemo::REQ_UCMT, &commentTarget},
      {avimemo::REQ_MNRT, makerNote},
      {avimemo::REQ_MEMO_ROOT, &root},
      {avimemo::REQ_MEMO_ITEM, &items},
      // A kind that no chunk serves keeps the walk going to the end of the body.
      {0, nullptr},
  };

  avimemo::ReaderContext context;
  context.gps = &checked.gps;
  const int32_t st =
      avimemo::ScanAviFileWith(file, path.Movie(), requests, 7, avimemo::MovieWalk(&context));
  movie.dateText = WithoutTrailingNuls(Bytes(date, sizeof date));
  movie.hasDate = !movie.dateText.empty();
  movie.artist = WithoutTrailingNuls(Bytes(artist, sizeof artist));
  movie.hasArtist = !movie.artist.empty();
  return st;
}

// What the file holds after its first RIFF body, when anything.
std::string LaterParts(BufferedMovie& file, const FileTrace& trace) {
  const uint64_t bodyEnd = RiffBodyEnd(trace);
  if (bodyEnd >= trace.length) return std::string();
  auto read = [&file](uint64_t at, uint8_t* out, uint32_t n) -> uint32_t {
    return file.ReadAt(at, out, n);
  };
  return LaterPartsWarning(bodyEnd, (RiffSize(trace) & 1) != 0, trace.length, read);
}

// The check walk hands every reader the chunks the other walks hand theirs,
// with the same sizes: when it went well, a later walk refused for a size
// that cannot be had was refused memory that ran out meanwhile, not by the
// movie.  The read is given up (std::bad_alloc), for the batch to make it
// again when memory is back, rather than shown with values missing.
int32_t GivenUpWithoutMemory(int32_t checkStatus, int32_t status) {
  if (checkStatus == AVIMEMO_ST_OK && status == AVIMEMO_ST_ALLOC_FAILED) throw std::bad_alloc();
  return status;
}

// Adds what a walk's failing status says, unless a walk before it failed
// the same way.
void Warn(int32_t status, std::vector<int32_t>& said, MovieInfo& movie) {
  if (status == AVIMEMO_ST_OK) return;
  for (int32_t s : said)
    if (s == status) return;
  said.push_back(status);
  movie.warning += (movie.warning.empty() ? "" : "; ") + StatusWords(status);
}

}  // namespace

MovieInfo ReadMovie(const std::string& path, MemoScratch& scratch) {
  MovieInfo movie;
  movie.path = path;
  const NativePath native(path);
  const PathFacts facts = LookAtPath(native);
  movie.error = PathProblem(facts);
  if (!movie.error.empty()) return movie;

  // The movie's one open, made by the check walk's open of its file; every
  // walk opens a file of its own on it (buffered_movie.h), and the movie is
  // closed when the reading returns.
  BufferedMovie held(native.Movie());
  StrictFile file(held);
  CheckedValues checked;
  const int32_t checkStatus = CheckWalk(native, file, movie, checked);
  const FileTrace trace = file.Trace();
  movie.error = trace.opened ? HeaderProblem(trace, facts) : OpenFailure(facts, trace.openError);
  if (!movie.error.empty()) {
    movie.hasDate = movie.hasArtist = false;
    return movie;
  }
  movie.ok = true;
  movie.warning = checkStatus == AVIMEMO_ST_OK ? LaterParts(held, trace)
                                               : CheckWalkWarning(checkStatus, trace);

  // The exports' walks stop at the same damage, or before it; a status
  // that the check walk did not give adds its own words.
  MovieFile walks(held);
  const avimemo::MovieSource source{native.Movie(), &walks};
  std::vector<int32_t> said{checkStatus};
  Warn(GivenUpWithoutMemory(checkStatus, ReadShooting(source, checked, movie)), said, movie);
  ReadComment(source, checked, checkStatus, movie);
  Warn(GivenUpWithoutMemory(checkStatus, ReadMemo(source, scratch, movie)), said, movie);
  GivenUpWithoutMemory(checkStatus, scratch.listing.rootStatus);
  // What stops this walk short the check walk has said already: the facts
  // keep what was read before it.
  avimemo::ReadMovieFacts(walks, native.Movie(), movie.facts);
  return movie;
}

}  // namespace avimemo_cli
