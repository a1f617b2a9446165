#include "read_movie.h"

#include <cstring>
#include <vector>

#include "api/movie_readers.h"
#include "avimemo.h"
#include "camera_text.h"
#include "chunks/header_list.h"
#include "chunks/maker_note.h"
#include "chunks/user_comment.h"
#include "core/request.h"
#include "core/walker.h"
#include "failure_reason.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "memo_reader.h"
#include "strict_file.h"

namespace avimemo_cli {

namespace {

using avimemo::ChunkRequest;
using avimemo::MakeRequest;

constexpr int16_t kNoCharCode = -1;  // no code the library writes

std::string Bytes(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// The user comment as the check walk read it: a zero-filled buffer.
struct CheckedComment {
  int16_t code = kNoCharCode;
  uint8_t text[AVIMEMO_COMMENT_CAP] = {};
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
void ReadComment(const std::string& path, const CheckedComment& checked, MovieInfo& movie) {
  uint8_t ones[AVIMEMO_COMMENT_CAP];
  std::memset(ones, 0xFF, sizeof ones);
  int16_t code = kNoCharCode;
  GetAVIMemoFile(path.c_str(), &code, reinterpret_cast<char*>(ones));
  if (code == kNoCharCode) return;
  const uint8_t* zeros = checked.text;
  uint8_t again[AVIMEMO_COMMENT_CAP];
  size_t length = 0;
  if (checked.code != code || !CommonLength(zeros, ones, length)) {
    std::memset(again, 0x00, sizeof again);
    int16_t code2 = kNoCharCode;
    GetAVIMemoFile(path.c_str(), &code2, reinterpret_cast<char*>(again));
    zeros = again;
    CommonLength(zeros, ones, length);
  }
  movie.hasComment = true;
  movie.commentCharCode = code;
  movie.comment = Bytes(zeros, length);
}

void ReadShooting(const ShootingInfo& info, MovieInfo& movie) {
  movie.shooting = info;
  movie.latitude.ref = info.latitudeRef[0];
  movie.longitude.ref = info.longitudeRef[0];
  std::memcpy(movie.latitude.rational, info.latitude, sizeof info.latitude);
  std::memcpy(movie.longitude.rational, info.longitude, sizeof info.longitude);
  // GetAVIMemoFileInfo clears the position before its walk: all zero is none.
  movie.hasGps = !IsEmpty(movie.latitude) || !IsEmpty(movie.longitude);
}

// One walk over the whole RIFF body with every kind of request, on a file
// that refuses to seek past its end: it checks the structure that the other
// walks may stop short of, and brings the raw date, the whole artist and
// the user comment.
int32_t CheckWalk(const std::string& path, MovieInfo& movie, CheckedComment& comment) {
  uint8_t date[avimemo::kListTextCap] = {}, artist[avimemo::kListTextCap] = {};
  uint8_t makerNote[avimemo::kMakerNoteCap] = {};
  avimemo::UserCommentTarget commentTarget{&comment.code, comment.text};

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

  ChunkRequest requests[7];
  MakeRequest(requests[0], "IDIT", avimemo::REQ_IDIT, date);
  MakeRequest(requests[1], "IART", avimemo::REQ_IART, artist);
  MakeRequest(requests[2], "ucmt", avimemo::REQ_UCMT, &commentTarget);
  MakeRequest(requests[3], "mnrt", avimemo::REQ_MNRT, makerNote);
  MakeRequest(requests[4], "cmem", avimemo::REQ_MEMO_ROOT, &root);
  MakeRequest(requests[5], "cmem", avimemo::REQ_MEMO_ITEM, &items);
  // A kind that no chunk serves keeps the walk going to the end of the body.
  MakeRequest(requests[6], "none", 0, nullptr);

  StrictFile file;
  int32_t st = avimemo::ScanAviFileWith(file, path.c_str(), requests, 7, avimemo::MovieWalk());
  if (st != AVIMEMO_ST_OK) return st;
  movie.dateText = WithoutTrailingNuls(Bytes(date, sizeof date));
  movie.hasDate = !movie.dateText.empty();
  movie.artist = WithoutTrailingNuls(Bytes(artist, sizeof artist));
  movie.hasArtist = !movie.artist.empty();
  return AVIMEMO_ST_OK;
}

}  // namespace

MovieInfo ReadMovie(const std::string& path, MemoScratch& scratch) {
  MovieInfo movie;
  movie.path = path;
  auto fail = [&](int32_t st) {
    movie.ok = false;
    movie.error = FailureReason(st, path);
    return movie;
  };

  std::string problem = PathProblem(path);
  if (!problem.empty()) {
    movie.error = problem;
    return movie;
  }

  ShootingInfo info = {};
  int32_t st = GetAVIMemoFileInfo(path.c_str(), &info);
  if (st != AVIMEMO_ST_OK) return fail(st);
  ReadShooting(info, movie);

  CheckedComment comment;
  st = CheckWalk(path, movie, comment);
  if (st != AVIMEMO_ST_OK) return fail(st);

  ReadComment(path, comment, movie);
  st = ReadMemo(path, scratch, movie);
  if (st != AVIMEMO_ST_OK) return fail(st);
  movie.ok = true;
  return movie;
}

}  // namespace avimemo_cli
