#include "reading/movie_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "core/byte_order.h"
#include "core/file.h"
#include "core/scratch.h"
#include "core/zeroed_array.h"
#include "facts/top_level_walk.h"
#include "reading/buffer_file.h"
#include "reading/export_lanes.h"
#include "reading/export_walks.h"
#include "reading/failure_words.h"
#include "reading/item_lister.h"
#include "reading/memo_shape.h"
#if defined(_WIN32)
#include "reading/wide_path.h"
#endif

namespace avimemo {
namespace {

// A movie opened by its path, read with positional reads.
class FileSource : public ByteSource {
 public:
  explicit FileSource(CFile& file) : file_(file) {}
  uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n) override {
    try {
      file_.Seek(static_cast<int64_t>(at), CFile::begin);
    } catch (const CFileException&) {
      return 0;
    }
    return file_.Read(out, n);
  }
  bool CanSeek() const override { return true; }
  bool Length(uint64_t* length) const override {
    *length = file_.GetLength();
    return true;
  }

 private:
  CFile& file_;
};

int LastOpenError() {
#if defined(_WIN32)
  return static_cast<int>(::GetLastError());
#else
  return errno;
#endif
}

std::string Bytes(const uint8_t* p, size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

// The buffers are mostly zeros behind a short text: passed over eight
// bytes at a time.
std::string WithoutTrailingNuls(const uint8_t* p, size_t n) {
  while (n >= 8) {
    uint64_t word;
    std::memcpy(&word, p + n - 8, 8);
    if (word != 0) break;
    n -= 8;
  }
  while (n > 0 && p[n - 1] == 0) --n;
  return Bytes(p, n);
}

std::string UpToFirstNul(const uint8_t* p, size_t n) {
  const void* nul = std::memchr(p, 0, n);
  return Bytes(p, nul != nullptr ? static_cast<const uint8_t*>(nul) - p : n);
}

GpsAxis Axis(char ref, const uint32_t (&rational)[6]) {
  GpsAxis axis;
  axis.ref = ref;
  std::memcpy(axis.rational, rational, sizeof rational);
  return axis;
}

bool IsEmpty(const GpsAxis& axis) {
  if (axis.ref != 0) return false;
  for (uint32_t v : axis.rational)
    if (v != 0) return false;
  return true;
}

constexpr int16_t kNoCharCode = -1;  // no code a reader writes

const InfoTag* FindTag(const std::vector<InfoTag>& tags, const char* tag) {
  for (const InfoTag& t : tags)
    if (std::memcmp(t.tag, tag, 4) == 0) return &t;
  return nullptr;
}

// The artist of an INFO list other than the one GetAVIMemoFileInfo reads
// (the first at the top level): a later one, or one inside "hdrl".
const InfoTag* ArtistElsewhere(const MovieFacts& facts) {
  bool passed = false;  // the list the export reads has been passed over
  auto other = [&passed](Place place) {
    if (!passed && place == Place::kTopLevel) {
      passed = true;
      return false;
    }
    return true;
  };
  if (facts.hasInfo && other(facts.infoPlace))
    if (const InfoTag* t = FindTag(facts.info, "IART")) return t;
  for (const InfoList& list : facts.laterInfo)
    if (other(list.place))
      if (const InfoTag* t = FindTag(list.tags, "IART")) return t;
  return nullptr;
}

}  // namespace

// What a reader keeps from one movie to the next.
struct MovieReader::Buffers {
  Buffers() : listing(bytes), rootEntries(AVIMEMO_MAX_ITEM_ENTRIES) {}

  MovieBytes bytes;
  EveryItemListing listing;
  ZeroedArray<ItemEntry> rootEntries;
  uint32_t lastReads = 0;
};

namespace {

// The lanes' requests and their targets: the tool's check walk, and the
// walks of GetAVIMemoFile, GetAVIMemoFileInfo, GetAVIZMetaRootFile and of
// every memo item.
struct Lanes {
  enum { kCheck, kComment, kShooting, kRoot, kItems };

  explicit Lanes(MovieBytes& bytes, EveryItemListing& listing, ItemEntry* rootEntries)
      : lanes(bytes) {
    // The check walk reads the texts, the root and every item's header into
    // buffers it does not keep.
    check.idit = checkDate;
    check.iart = checkArtist;
    check.ucmt = &checkCommentTarget;
    check.mnrt = checkMakerNote;
    check.root = &checkRoot;
    checkItem.itemNumber = 0;  // no segment: every header is read
    checkItem.buffer = &checkNone;
    checkItem.length = 1;
    check.item = &checkItem;
    check.gps = &checkGps;
    check.untilTheEnd = true;
    check.strict = true;
    comment.ucmt = &commentTarget;
    shooting.mnrt = shootingWalk.makerNote;
    shooting.idit = shootingWalk.date;
    shooting.iart = shootingWalk.artist;
    shooting.gps = &shootingWalk.gps;
    rootTarget = {&rootItemCount, &rootCharCode, &rootText1Length, rootText1,
                  &rootText2Length, rootText2, rootEntries, AVIMEMO_MAX_ITEM_ENTRIES};
    root.root = &rootTarget;
    items.item = &itemsTarget;
    items.memo.listing = &listing;
    items.memo.lister = ListEveryItem;
    for (LaneRequests* l : {&check, &comment, &shooting, &root, &items}) lanes.Add(*l);
  }

  LaneRequests check, comment, shooting, root, items;
  ExportLanes lanes;

  // What the check walk's readers write there is never looked at: only
  // how its walk ends.
  uint8_t checkDate[256], checkArtist[256], checkMakerNote[256];
  uint8_t checkComment[256];
  int16_t checkCommentCode = 0;
  UserCommentTarget checkCommentTarget{&checkCommentCode, checkComment};
  uint16_t checkCount = 0, checkLength1 = 0, checkLength2 = 0;
  int16_t checkCode = 0;
  uint8_t checkText1[kMemoTextCap], checkText2[kMemoTextCap];
  MemoRootTarget checkRoot{&checkCount, &checkCode, &checkLength1, checkText1,
                           &checkLength2, checkText2, nullptr, 0};
  uint8_t checkNone = 0;
  MemoItemTarget checkItem{};
  GpsRecord checkGps = {};

  int16_t commentCode = kNoCharCode;
  uint8_t commentText[256];
  UserCommentTarget commentTarget{&commentCode, commentText};

  ShootingWalk shootingWalk = {};

  uint16_t rootItemCount = 0, rootText1Length = 0, rootText2Length = 0;
  int16_t rootCharCode = kNoCharCode;
  uint8_t rootText1[kMemoTextCap], rootText2[kMemoTextCap];
  MemoRootTarget rootTarget{};

  MemoItemTarget itemsTarget{};
};

// The root as its lane read it, when the lane read all of it; else by the
// export's own walk, which shows what it wrote.
RootReading RootOf(Lanes& l, MovieBytes& bytes) {
  const LaneEnd end = l.lanes.End(Lanes::kRoot);
  const bool served = end.state == LaneEnd::State::kEnded && end.pending == 0;
  // A walk that ended without handing a memo to its reader wrote nothing;
  // one that did and was not served may have written part of the root.
  const bool untouched = end.state == LaneEnd::State::kEnded && end.ownReads == 0;
  RootReading out;
  if (untouched) return out;  // its walk met no memo: nothing written
  if (!served) return RootByItsWalk(bytes);
  out.itemCountWritten = out.charCodeWritten = true;
  out.text1LengthWritten = out.text2LengthWritten = true;
  out.itemCount = l.rootItemCount;
  out.charCode = l.rootCharCode;
  out.text1Length = l.rootText1Length;
  out.text2Length = l.rootText2Length;
  out.text1 = Bytes(l.rootText1, l.rootText1Length);
  out.text2 = Bytes(l.rootText2, l.rootText2Length);
  const ItemEntry* entries = l.rootTarget.itemEntries;
  out.entries.assign(entries, entries + std::min<uint32_t>(l.rootItemCount, AVIMEMO_MAX_ITEM_ENTRIES));
  return out;
}

void Assemble(Lanes& l, MovieBytes& bytes, EveryItemListing& listing, MovieReading& out) {
  ExportReading& ex = out.exports;

  // GetAVIMemoFile.
  const LaneEnd comment = l.lanes.End(Lanes::kComment);
  if (comment.state == LaneEnd::State::kLeft) {
    ex.comment = CommentByItsWalk(bytes);
  } else if (comment.pending == 0) {
    ex.comment.written = true;
    ex.comment.charCode = l.commentCode;
    ex.comment.text = Bytes(l.commentText, CommentLength(bytes, comment.servedAt));
  }

  // GetAVIMemoFileInfo.
  const LaneEnd shooting = l.lanes.End(Lanes::kShooting);
  ShootingWalk& walk = l.shootingWalk;
  ex.shooting.status =
      shooting.state == LaneEnd::State::kLeft ? ShootingByItsWalk(bytes, walk) : shooting.status;
  if (ex.shooting.status == ST_OK) FillShootingInfo(walk, &ex.shooting.record);
  std::memcpy(ex.shooting.date, walk.date, sizeof walk.date);
  std::memcpy(ex.shooting.artist, walk.artist, sizeof walk.artist);
  ex.shooting.gps = walk.gps;

  // GetAVIZMetaRootFile and the walks of every item.
  ex.root = RootOf(l, bytes);
  const LaneEnd items = l.lanes.End(Lanes::kItems);
  if (items.state == LaneEnd::State::kLeft) {
    ex.items = ItemsByTheirWalks(bytes);
  } else {
    ex.items.items = std::move(listing.read);
    ex.items.laterStatus = items.status;
  }

  // The check walk, for what is damaged.
  const LaneEnd checkEnd = l.lanes.End(Lanes::kCheck);
  CheckWalk check;
  if (checkEnd.state == LaneEnd::State::kLeft) {
    check = CheckByItsWalk(bytes);
  } else {
    check.status = checkEnd.status;
    check.ranOut = checkEnd.ranOut;
    check.endedBetween = checkEnd.endedBetween;
    check.gps = l.checkGps;
  }

  // What the tool shows: the texts GetAVIMemoFileInfo's walk read, whole;
  // where it read none, what the movie holds elsewhere (an IDIT at the top
  // level, an IART in an INFO list after the first or inside "hdrl").
  out.dateText = WithoutTrailingNuls(walk.date, sizeof walk.date);
  if (out.dateText.empty()) {
    for (const DateChunk& date : out.facts.dates) {
      out.dateText = WithoutTrailingNuls(reinterpret_cast<const uint8_t*>(date.text.data()),
                                         date.text.size());
      if (!out.dateText.empty()) break;
    }
  }
  out.hasDate = !out.dateText.empty();
  out.artist = UpToFirstNul(walk.artist, sizeof walk.artist);
  out.artistCut = out.artist.size() == sizeof walk.artist;
  if (out.artist.empty()) {
    if (const InfoTag* tag = ArtistElsewhere(out.facts)) {
      out.artist = UpToFirstNul(reinterpret_cast<const uint8_t*>(tag->text.data()),
                                tag->text.size());
      out.artistCut = tag->cut && out.artist.size() == tag->text.size();
    }
  }
  out.hasArtist = !out.artist.empty();
  out.hasShooting = ex.shooting.status == ST_OK;
  out.shooting = ex.shooting.record;
  // A movie GetAVIMemoFileInfo refuses keeps the position the check walk
  // read before the damage.
  const GpsRecord& gps = out.hasShooting ? walk.gps : check.gps;
  out.latitude = Axis(gps.latitudeRef[0], gps.latitude);
  out.longitude = Axis(gps.longitudeRef[0], gps.longitude);
  out.hasGps = !IsEmpty(out.latitude) || !IsEmpty(out.longitude);
  out.hasComment = ex.comment.written;
  out.commentCharCode = ex.comment.charCode;
  out.comment = ex.comment.text;
  const Status memoStatus = ShapeMemo(ex.root, ex.items, out);

  // The warning: where the check walk stopped, or what follows the body;
  // then what the exports' walks met that it had not said.
  const uint64_t length = bytes.Length();
  uint8_t header[8];
  bytes.ReadAt(0, header, 8);
  const uint32_t riffSize = ReadLE32(header + 4);
  if (check.status == ST_OK) {
    const uint64_t bodyEnd = 8 + static_cast<uint64_t>(riffSize);
    if (bodyEnd < length) {
      out.warning = LaterPartsWarning(bodyEnd, (riffSize & 1) != 0,
                                      [&bytes] { return bytes.Length(); },
                                      [&bytes](uint64_t at, uint8_t* o, uint32_t n) {
                                        return bytes.ReadAt(at, o, n);
                                      });
    }
  } else {
    out.warning = CheckWalkWarning(check.status, riffSize, length, check.endedBetween);
  }
  Status said[3] = {check.status, ST_OK, ST_OK};
  int saidCount = 1;
  for (Status st : {ex.shooting.status, memoStatus}) {
    if (st == ST_OK || std::find(said, said + saidCount, st) != said + saidCount) continue;
    said[saidCount++] = st;
    out.warning += (out.warning.empty() ? "" : "; ") + StatusWords(st);
  }
}

// How every export's walk ends on a file whose header is no RIFF "AVI "
// header: it reads "RIFF", the size and the form type, and stops at the
// first that is short or wrong.
Status HeaderStatus(const uint8_t* header, uint32_t got) {
  if (got < 4) return ST_READ_FAILED;
  if (!TagIs(header, "RIFF")) return ST_NOT_AVI;
  if (got < 12) return ST_READ_FAILED;
  return TagIs(header + 8, "AVI ") ? ST_OK : ST_NOT_AVI;
}

// What every export gives for a movie its walks cannot start on.
void NoWalk(Status status, ExportReading& ex) {
  ex.shooting.status = status;
  ex.items.laterStatus = status;
}

void ReadBytes(MovieBytes& bytes, EveryItemListing& listing, ItemEntry* rootEntries,
               MovieReading& out) {
  uint8_t header[12];
  const uint32_t got = bytes.ReadAt(0, header, sizeof header);
  out.error = HeaderProblem(header, got);
  if (!out.error.empty()) {
    NoWalk(HeaderStatus(header, got), out.exports);
    return;
  }
  out.ok = true;

  const uint64_t length = bytes.Length();
  const uint32_t riffSize = ReadLE32(header + 4);
  // The items a lane lists are its own movie's only.
  listing.read.clear();
  Lanes l(bytes, listing, rootEntries);
  l.lanes.Begin(riffSize);
  // The one walk: each top-level chunk to the lanes of the exports' walks
  // and to the readers of the movie's facts.
  BufferFile file(bytes);
  file.OpenAt(0);
  out.facts.fileLength = length;
  FactsReader facts(out.facts);
  TopLevelWalk walk(file, length, riffSize);
  ChunkHead head;
  bool factsRead = true;
  while (walk.Next(head)) {
    l.lanes.OnChunk(head.payload - 8, head.tag, head.size);
    // A reader of the facts that fails stops them; what they read is kept.
    if (factsRead) factsRead = facts.Visit(file, head) == ST_OK;
  }
  l.lanes.OnWalkEnd(walk.At());
  const uint64_t stoppedAt = walk.At();
  // A stream's length is known once the walk has met its end.
  out.facts.fileLength = bytes.Length();
  out.facts.riffSizeIgnored = walk.RiffSizeIgnored();
  if (factsRead && walk.Failed() == ST_OK) facts.Finish(file);
  Assemble(l, bytes, listing, out);
  // Where a chunk's header should stand inside the RIFF body, zeros: a file
  // made to its length beforehand and never written to its end.  (The
  // exports pass over them as chunks of size 0; silent audio is zeros too,
  // but a payload, not a header.)
  uint8_t next[8];
  const uint64_t bodyEnd = 8 + static_cast<uint64_t>(riffSize);
  if (stoppedAt < bodyEnd && bytes.ReadAt(stoppedAt, next, 8) == 8 &&
      std::all_of(next, next + 8, [](uint8_t b) { return b == 0; })) {
    out.warning += (out.warning.empty() ? "" : "; ") + ZerosWords(stoppedAt, bytes.Length());
  }
  // A video stream length that is no count of frames: which count stands.
  const std::string frames = VideoLengthWarning(out.facts);
  if (!frames.empty()) out.warning += (out.warning.empty() ? "" : "; ") + frames;
}

}  // namespace

MovieReader::MovieReader() : buffers_(new Buffers()) {}

MovieReader::~MovieReader() { delete buffers_; }

uint32_t MovieReader::LastReads() const { return buffers_->lastReads; }

void MovieReader::Read(ByteSource& source, const std::string& name, MovieReading& out) {
  // Assigned from an empty reading, the caller's keeps the room its texts
  // and lists had, for a reader that reads movie after movie into one.
  static const MovieReading kEmpty;
  out = kEmpty;
  out.path = name;
  buffers_->bytes.Reset(&source);
  const uint64_t failures = ScratchFailures();
  ReadBytes(buffers_->bytes, buffers_->listing, buffers_->rootEntries.data(), out);
  // A reader refused memory gives ST_ALLOC_FAILED as a movie's impossible
  // size does: when memory ran short, the reading is given up, for its
  // caller to make again or to report.
  if (ScratchFailures() != failures) {
    buffers_->bytes.Reset(nullptr);
    throw std::bad_alloc();
  }
  buffers_->lastReads = buffers_->bytes.Reads();
  buffers_->bytes.Reset(nullptr);
}

void MovieReader::Read(const std::string& path, MovieReading& out) {
  CFile file;
#if defined(_WIN32)
  const std::wstring wide = WidePath(path);
  const bool opened = file.OpenWide(wide.c_str()) != 0;
#else
  const bool opened = file.Open(path.c_str()) != 0;
#endif
  if (!opened) {
    const int openError = LastOpenError();
    out = MovieReading();
    out.path = path;
    out.error = OpenFailure(LookAtPath(path), openError);
    NoWalk(ST_OPEN_FAILED, out.exports);
    return;
  }
  FileSource source(file);
  Read(source, path, out);
}

}  // namespace avimemo
