// The tool's reading of a movie's own facts: the header list, its stream
// lists, OpenDML's frame total and the first INFO list, on movies built here
// with the parts that matter, damaged ones too, and what that reading costs.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facts/movie_facts.h"
#include "core/file.h"
#include "fault_file.h"
#include "riffkit.h"
#include "temp_file.h"

namespace {

using avimemo::MovieFacts;
using avimemo_test::FaultFile;
using avimemo_test::TempFile;
using namespace riffkit;
using namespace std::string_view_literals;

constexpr std::string_view kZeros = "\0\0\0\0"sv;

Bytes StreamHeader(const char* type, std::string_view handler, uint32_t scale, uint32_t rate,
                   uint32_t length) {
  Bytes b = Cat({Str(type), Raw(handler)});
  PutLE32(b, 0);  // flags
  PutLE32(b, 0);  // priority, language
  PutLE32(b, 0);  // initial frames
  PutLE32(b, scale);
  PutLE32(b, rate);
  PutLE32(b, 0);  // start
  PutLE32(b, length);
  Append(b, Fill(20));  // buffer size, quality, sample size, frame rectangle
  return Chunk("strh", b);
}

Bytes Bitmap(int32_t width, int32_t height, std::string_view compression) {
  Bytes b;
  PutLE32(b, 40);
  PutLE32(b, static_cast<uint32_t>(width));
  PutLE32(b, static_cast<uint32_t>(height));
  PutLE16(b, 1);
  PutLE16(b, 24);
  Append(b, Raw(compression));
  Append(b, Fill(20));
  return Chunk("strf", b);
}

Bytes Wave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes b;
  PutLE16(b, tag);
  PutLE16(b, channels);
  PutLE32(b, rate);
  PutLE32(b, rate * channels * bits / 8);
  PutLE16(b, static_cast<uint16_t>(channels * bits / 8));
  PutLE16(b, bits);
  return Chunk("strf", b);
}

Bytes MainHeader(uint32_t microSecPerFrame, uint32_t frames, uint32_t width, uint32_t height) {
  riffkit::MainHeader h;
  h.microSecPerFrame = microSecPerFrame;
  h.totalFrames = frames;
  h.width = width;
  h.height = height;
  return Avih(h);
}

Bytes Video(uint32_t scale = 1001, uint32_t rate = 30000, uint32_t length = 90) {
  return List("strl", {StreamHeader("vids", "XVID", scale, rate, length), Bitmap(64, 48, "FMP4")});
}

Bytes Audio(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  return List("strl", {StreamHeader("auds", kZeros, 1, rate, 0), Wave(tag, channels, rate, bits)});
}

Bytes Odml(uint32_t frames) {
  Bytes b;
  PutLE32(b, frames);
  Append(b, Fill(244));
  return List("odml", {Chunk("dmlh", b)});
}

Bytes Movi() { return List("movi", {Chunk("00dc", Fill(1000, 0x55))}); }

struct Read {
  avimemo::Status status;
  MovieFacts facts;
  FaultFile file;
};

void ReadFacts(const Bytes& movie, Read& r) {
  TempFile f(movie);
  r.status = avimemo::ReadMovieFacts(r.file, f.c_str(), r.facts);
}

std::string InfoOf(const MovieFacts& facts, const char* tag) {
  for (const avimemo::InfoTag& t : facts.info)
    if (std::string(t.tag) == tag) return t.text;
  return "(none)";
}

TEST(MovieFacts, ReadsTheHeadersStreamsAndInfoAndPassesOverTheFrames) {
  const Bytes movie = Avi({List("hdrl", {MainHeader(33367, 90, 64, 48), Video(),
                                         Audio(0x0001, 2, 48000, 16), Audio(0x0055, 1, 22050, 0)}),
                           Info({PaddedChunk("INAM", Raw("Dawn\0"sv)), Text("ICMT", "two streams"),
                                 Text("ISFT", "writer 1.0")}),
                           Movi(), Chunk("idx1", Fill(16))});
  Read r;
  ReadFacts(movie, r);
  ASSERT_EQ(avimemo::ST_OK, r.status);
  const MovieFacts& f = r.facts;
  uint32_t frames = 0, width = 0, height = 0;
  double rate = 0, seconds = 0;
  uint8_t codec[4];
  ASSERT_TRUE(avimemo::FrameCount(f, frames) && avimemo::FrameRate(f, rate) &&
              avimemo::Duration(f, seconds) && avimemo::ImageSize(f, width, height) &&
              avimemo::VideoCodec(f, codec));
  EXPECT_EQ(90u, frames);
  EXPECT_DOUBLE_EQ(30000.0 / 1001, rate);
  EXPECT_DOUBLE_EQ(90 * 1001 / 30000.0, seconds);
  EXPECT_EQ(64u, width);
  EXPECT_EQ(48u, height);
  EXPECT_EQ(0, std::memcmp(codec, "XVID", 4));  // the handler, not the compression
  EXPECT_EQ(0, std::memcmp(f.compression, "FMP4", 4));
  ASSERT_EQ(2u, f.audio.size());
  EXPECT_EQ(0x0001, f.audio[0].formatTag);
  EXPECT_EQ(2, f.audio[0].channels);
  EXPECT_EQ(48000u, f.audio[0].sampleRate);
  EXPECT_EQ(16, f.audio[0].bitsPerSample);
  EXPECT_EQ(0x0055, f.audio[1].formatTag);
  EXPECT_EQ(22050u, f.audio[1].sampleRate);
  // The odd-sized title and its pad byte leave the next tags in step.
  ASSERT_EQ(3u, f.info.size());
  EXPECT_EQ(std::string("Dawn\0", 5), InfoOf(f, "INAM"));
  EXPECT_EQ("two streams", InfoOf(f, "ICMT"));
  EXPECT_EQ("writer 1.0", InfoOf(f, "ISFT"));
  // Nothing of the frames is read.
  EXPECT_LT(r.file.bytesRead, 600u);
  EXPECT_TRUE(r.file.ClosedAtEnd());
}

// Where writers put the INFO list, and which one counts.
TEST(MovieFacts, TakesTheFirstInfoListWhereverItStandsAndTheFirstOfEachTag) {
  const Bytes hdrl = List("hdrl", {MainHeader(40000, 2, 32, 24), Video(1, 25, 2)});
  struct Case {
    const char* name;
    Bytes movie;
    std::string title;
  } cases[] = {
      {"inside hdrl",
       Avi({List("hdrl", {MainHeader(40000, 2, 32, 24), Info({Text("INAM", "in")}), Video(1, 25, 2)}),
            Info({Text("INAM", "top")}), Movi()}),
       "in"},
      {"before hdrl", Avi({Info({Text("INAM", "first")}), hdrl, Info({Text("INAM", "second")}), Movi()}),
       "first"},
      {"after the frames", Avi({hdrl, Movi(), Chunk("idx1", Fill(16)), Info({Text("INAM", "late")})}),
       "late"},
      {"a tag twice", Avi({hdrl, Info({Text("INAM", "one"), Text("INAM", "two")}), Movi()}), "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(c.movie, r);
    EXPECT_EQ(avimemo::ST_OK, r.status);
    ASSERT_TRUE(r.facts.hasInfo);
    EXPECT_EQ(1u, r.facts.info.size());
    EXPECT_EQ(c.title, InfoOf(r.facts, "INAM"));
    EXPECT_EQ(25u, r.facts.rate);  // the header list is read wherever INFO is
  }
}

// OpenDML: the main header counts the first RIFF's frames, dmlh all of them,
// and the video stream's length all of them too.
TEST(MovieFacts, OpenDmlTotalFramesStandForTheFirstRiffsCount) {
  Read r;
  ReadFacts(Avi({List("hdrl", {MainHeader(40000, 10, 32, 24), Video(1, 25, 30), Odml(30)}), Movi()}), r);
  uint32_t frames = 0;
  double seconds = 0;
  ASSERT_TRUE(avimemo::FrameCount(r.facts, frames) && avimemo::Duration(r.facts, seconds));
  EXPECT_EQ(30u, frames);
  EXPECT_DOUBLE_EQ(1.2, seconds);
  // A stream header of length 0 leaves the duration to the OpenDML total.
  Read zero;
  ReadFacts(Avi({List("hdrl", {MainHeader(40000, 10, 32, 24), Video(1, 25, 0), Odml(30)}), Movi()}), zero);
  ASSERT_TRUE(avimemo::Duration(zero.facts, seconds));
  EXPECT_DOUBLE_EQ(1.2, seconds);
}

// Damaged or odd headers give what they hold and nothing they do not.
TEST(MovieFacts, DamagedHeadersGiveWhatTheyHold) {
  const Bytes avih = MainHeader(40000, 8, 32, 24);
  const Bytes shortStrh = Chunk("strh", Cat({Str("vids"), Str("MJPG"), Fill(12)}));  // 20 bytes
  struct Case {
    const char* name;
    Bytes hdrl;
    bool rate, duration, size;
    double expectRate, expectSeconds;
    uint32_t expectWidth, expectHeight;
  } cases[] = {
      // No timing in the stream header: the main header's figures.
      {"truncated strh", List("hdrl", {avih, List("strl", {shortStrh, Bitmap(16, 16, "MJPG")})}),
       true, true, true, 25, 0.32, 16, 16},
      // No format record: the size comes from the main header.
      {"strl without strf", List("hdrl", {avih, List("strl", {StreamHeader("vids", "MJPG", 1, 5, 4)})}),
       true, true, true, 5, 0.8, 32, 24},
      {"zero scale", List("hdrl", {avih, Video(0, 25, 4)}), true, true, true, 25, 0.32, 64, 48},
      {"zero rate", List("hdrl", {avih, Video(1, 0, 4)}), true, true, true, 25, 0.32, 64, 48},
      {"zero everywhere", List("hdrl", {MainHeader(0, 8, 0, 0), Video(0, 0, 4)}), false, false, true,
       0, 0, 64, 48},
      {"top-down frames", List("hdrl", {avih, List("strl", {StreamHeader("vids", "DIB ", 1, 5, 4),
                                                             Bitmap(16, -12, kZeros)})}),
       true, true, true, 5, 0.8, 16, 12},
      // A stream list that declares far more than the header list holds.
      {"strl of 0xFFFFFFFF", List("hdrl", {avih, ChunkSized("LIST", 0xFFFFFFFFu, Cat({Str("strl"),
                                                                         StreamHeader("vids", "MJPG", 1, 5, 4)}))}),
       true, true, true, 5, 0.8, 32, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(Avi({c.hdrl, Movi()}), r);
    EXPECT_EQ(avimemo::ST_OK, r.status);
    double rate = 0, seconds = 0;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(c.rate, avimemo::FrameRate(r.facts, rate));
    ASSERT_EQ(c.duration, avimemo::Duration(r.facts, seconds));
    ASSERT_EQ(c.size, avimemo::ImageSize(r.facts, width, height));
    if (c.rate) {
      EXPECT_DOUBLE_EQ(c.expectRate, rate);
    }
    if (c.duration) {
      EXPECT_NEAR(c.expectSeconds, seconds, 1e-12);
    }
    EXPECT_EQ(c.expectWidth, width);
    EXPECT_EQ(c.expectHeight, height);
  }
}

TEST(MovieFacts, DamagedAudioAndInfoChunksGiveWhatTheyHold) {
  const Bytes avih = MainHeader(40000, 8, 32, 24);
  // An audio format record of 14 bytes (no bits per sample), one of 6 (no
  // format at all), a stream list without one.
  Bytes wave14 = Wave(0x0001, 1, 8000, 8);
  wave14 = Chunk("strf", Bytes(wave14.begin() + 8, wave14.begin() + 8 + 14));
  const Bytes audio = Avi({List("hdrl", {avih,
                                         List("strl", {StreamHeader("auds", kZeros, 1, 8000, 0), wave14}),
                                         List("strl", {StreamHeader("auds", kZeros, 1, 8000, 0),
                                                       Chunk("strf", Fill(6, 1))}),
                                         List("strl", {StreamHeader("auds", kZeros, 1, 8000, 0)})}),
                           Movi()});
  Read r;
  ReadFacts(audio, r);
  ASSERT_EQ(3u, r.facts.audio.size());
  EXPECT_TRUE(r.facts.audio[0].hasFormat);
  EXPECT_EQ(8000u, r.facts.audio[0].sampleRate);
  EXPECT_FALSE(r.facts.audio[0].hasBitsPerSample);
  EXPECT_FALSE(r.facts.audio[1].hasFormat);
  EXPECT_FALSE(r.facts.audio[2].hasFormat);

  // A file that ends inside the video's format record: its size and
  // compression are not there, the main header's size stands in.
  const Bytes whole = Avi({List("hdrl", {avih, Video()})});
  const size_t strf = Find(whole, "strf");
  for (size_t keep : {strf + 8 + 10, strf + 8 + 19}) {
    Read c;
    ReadFacts(Cut(whole, keep), c);
    EXPECT_TRUE(c.facts.hasVideoTiming);
    EXPECT_FALSE(c.facts.hasBitmap);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(avimemo::ImageSize(c.facts, width, height));
    EXPECT_EQ(32u, width);
  }

  // An INFO tag declaring 0xFFFFFFFF at the end of a cut file gives the
  // bytes that are there; tags of no printable name are passed over.
  Bytes cut = Avi({List("hdrl", {avih}),
                   Info({Chunk("\x01\x02\x03\x04", Raw("hidden")), Text("INAM", "kept"),
                         ChunkSized("ICMT", 0xFFFFFFFFu, Raw("the rest"))})});
  Read i;
  ReadFacts(cut, i);
  EXPECT_EQ(avimemo::ST_OK, i.status);
  ASSERT_EQ(2u, i.facts.info.size());
  EXPECT_EQ("kept", InfoOf(i.facts, "INAM"));
  EXPECT_EQ("the rest", InfoOf(i.facts, "ICMT"));
  EXPECT_EQ(0xFFFFFFFFu, i.facts.info[1].declared);
}

TEST(MovieFacts, RefusesWhatIsNoMovieAndLeavesAnOpenFileOpen) {
  Read none;
  none.status = avimemo::ReadMovieFacts(none.file, "/nonexistent/avimemo/x.avi", none.facts);
  EXPECT_EQ(avimemo::ST_OPEN_FAILED, none.status);
  Read text;
  ReadFacts(Raw("RIFF\x04\0\0\0WAVE"sv), text);
  EXPECT_EQ(avimemo::ST_NOT_AVI, text.status);
  EXPECT_FALSE(text.facts.hasHeaderList);

  // A file handed over open is read as it is and stays open for its owner.
  TempFile f(Avi({List("hdrl", {MainHeader(40000, 8, 32, 24)}), Movi()}));
  FaultFile file;
  ASSERT_TRUE(file.Open(f.c_str()));
  MovieFacts facts;
  EXPECT_EQ(avimemo::ST_OK, avimemo::ReadMovieFacts(file, "/not/this/path", facts));
  EXPECT_TRUE(facts.hasMainHeader);
  EXPECT_TRUE(file.IsOpen());
}

// A sparse movie whose INFO tag declares 1 GiB, and whose frames take 3 GiB:
// the reading costs the tag's capped prefix and no more.
TEST(MovieFacts, AGigabyteInfoTagCostsItsCappedPrefix) {
  const uint32_t declared = 1u << 30;
  const uint64_t moviSize = 3ull << 30;
  Bytes head = Cat({Str("RIFF"), LE32(0xFFFFFFF0u), Str("AVI "),
                    List("hdrl", {MainHeader(40000, 8, 32, 24), Video(1, 25, 8)})});
  const uint64_t infoAt = head.size();
  Append(head, Cat({Str("LIST"), LE32(declared + 12), Str("INFO"), Str("ICMT"), LE32(declared)}));
  const Bytes text = Fill(avimemo::kInfoTextCap + 100, 'c');
  Append(head, text);
  const uint64_t moviAt = infoAt + 8 + 4 + 8 + declared;
  TempFile f(head);
  {
    const int fd = ::open(f.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const Bytes movi = Cat({Str("LIST"), LE32(static_cast<uint32_t>(moviSize - 8)), Str("movi")});
    ASSERT_EQ(static_cast<ssize_t>(movi.size()),
              ::pwrite(fd, movi.data(), movi.size(), static_cast<off_t>(moviAt)));
    ASSERT_EQ(0, ::ftruncate(fd, static_cast<off_t>(moviAt + moviSize)));
    ::close(fd);
  }
  FaultFile file;
  MovieFacts facts;
  ASSERT_EQ(avimemo::ST_OK, avimemo::ReadMovieFacts(file, f.c_str(), facts));
  ASSERT_EQ(1u, facts.info.size());
  EXPECT_EQ(std::string(avimemo::kInfoTextCap, 'c'), facts.info[0].text);
  EXPECT_EQ(declared, facts.info[0].declared);
  EXPECT_EQ(25u, facts.rate);
  // The headers, the prefix, and the chunk headers on the way to the end.
  EXPECT_LT(file.bytesRead, avimemo::kInfoTextCap + 1024);
}

// idx1 entries: n chunks of each id, interleaved, each declaring size bytes.
Bytes Index(const std::vector<std::string>& ids, uint32_t n, uint32_t size) {
  Bytes b;
  for (uint32_t k = 0; k < n; ++k) {
    for (const std::string& id : ids) {
      Append(b, Raw(id));
      PutLE32(b, 0x10);
      PutLE32(b, 4 + k * 16);
      PutLE32(b, size);
    }
  }
  return Chunk("idx1", b);
}

// The frame count and where it came from, and the duration.
struct Counted {
  bool frames;
  uint32_t count;
  avimemo::FrameSource source;
  bool duration;
  double seconds;
  avimemo::LengthFault fault;  // why the stream header's length gave way
};

Counted CountOf(const MovieFacts& f) {
  Counted c{};
  c.frames = avimemo::FrameCount(f, c.count);
  c.source = avimemo::FrameCountSource(f);
  c.duration = avimemo::Duration(f, c.seconds);
  c.fault = avimemo::VideoLengthFault(f);
  return c;
}

// Which count of frames stands: the stream header's length unless it is a
// placeholder or more than the file holds, then OpenDML's total, idx1, and
// for a length of 0 the main header's.
TEST(MovieFacts, AnUnusableStreamLengthGivesWayToTheIndexOrToNothing) {
  using S = avimemo::FrameSource;
  using L = avimemo::LengthFault;
  const Bytes index = Index({"00dc", "01wb"}, 40, 10);
  const Bytes audio = Audio(0x0001, 1, 8000, 16);
  struct Case {
    const char* name;
    Bytes movie;
    Counted want;
  } cases[] = {
      {"a length as written", Avi({List("hdrl", {MainHeader(40000, 0, 32, 24), Video(1, 25, 40), audio}),
                                   Movi(), index}),
       {true, 40, S::kStreamHeader, true, 1.6, L::kNone}},
      {"ffmpeg's placeholder, idx1 there",
       Avi({List("hdrl", {MainHeader(40000, 0, 32, 24), Video(1, 25, 0x40000000), audio}), Movi(), index}),
       {true, 40, S::kIndex, true, 1.6, L::kPlaceholder}},
      {"0xFFFFFFFF, no idx1",
       Avi({List("hdrl", {MainHeader(40000, 40, 32, 24), Video(1, 25, 0xFFFFFFFF)}), Movi()}),
       {false, 0, S::kNone, false, 0, L::kPlaceholder}},
      // 1,000 frames need 8,000 bytes at least: the file has fewer.
      {"more than the file holds, the main header agreeing",
       Avi({List("hdrl", {MainHeader(40000, 1000, 32, 24), Video(1, 25, 1000)}), Movi()}),
       {false, 0, S::kNone, false, 0, L::kPastTheFile}},
      {"more than the file holds, OpenDML's total there",
       Avi({List("hdrl", {MainHeader(40000, 10, 32, 24), Video(1, 25, 1000), Odml(30)}), Movi()}),
       {true, 30, S::kOpenDml, true, 1.2, L::kPastTheFile}},
      {"a length of 0, idx1 there",
       Avi({List("hdrl", {MainHeader(40000, 7, 32, 24), Video(1, 25, 0)}), Movi(), index}),
       {true, 40, S::kIndex, true, 1.6, L::kNone}},
      {"a length of 0, no idx1", Avi({List("hdrl", {MainHeader(40000, 7, 32, 24), Video(1, 25, 0)}), Movi()}),
       {true, 7, S::kMainHeader, true, 0.28, L::kNone}},
      // No frames; the audio stream's duration from its 40 chunks in idx1
      // (a sample size of 0: its length counts chunks of 1 / 8000 s).
      {"audio only, its length a placeholder",
       Avi({List("hdrl", {MainHeader(0, 0, 0, 0),
                          List("strl", {StreamHeader("auds", kZeros, 1, 8000, 0x40000000),
                                        Wave(0x0001, 1, 8000, 16)})}),
            Movi(), Index({"00wb"}, 40, 10)}),
       {false, 0, S::kNone, true, 40 / 8000.0, L::kNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(c.movie, r);
    ASSERT_EQ(avimemo::ST_OK, r.status);
    const Counted got = CountOf(r.facts);
    EXPECT_EQ(c.want.frames, got.frames);
    EXPECT_EQ(c.want.count, got.count);
    EXPECT_EQ(c.want.source, got.source);
    EXPECT_EQ(c.want.fault, got.fault);
    ASSERT_EQ(c.want.duration, got.duration);
    if (c.want.duration) {
      EXPECT_DOUBLE_EQ(c.want.seconds, got.seconds);
    }
  }
}

// idx1 is counted per stream: frames ("dc", "db") of the video's number,
// "wb" chunks of each audio stream's, nothing of "pc", "rec " or streams it
// does not know; an audio stream whose length is unusable takes its samples
// from the bytes its entries give.
TEST(MovieFacts, TheIndexIsCountedPerStream) {
  Bytes audioHeader = StreamHeader("auds", kZeros, 1, 8000, 0xFFFFFFFF);
  audioHeader[8 + 44] = 2;  // sample size: 2 bytes a sample
  const Bytes movie =
      Avi({List("hdrl", {MainHeader(40000, 0, 32, 24), Video(1, 25, 0),
                         List("strl", {audioHeader, Wave(0x0001, 1, 8000, 16)})}),
           Movi(), Cat({Index({"00dc", "01wb", "00db", "00pc", "rec ", "02wb", "01dc"}, 5, 800)})});
  Read r;
  ReadFacts(movie, r);
  ASSERT_TRUE(r.facts.hasIndex);
  EXPECT_EQ(10u, r.facts.videoIndex.chunks);
  EXPECT_EQ(8000u, r.facts.videoIndex.bytes);
  ASSERT_EQ(1u, r.facts.audio.size());
  EXPECT_EQ(5u, r.facts.audio[0].index.chunks);
  double seconds = 0, bits = 0;
  ASSERT_TRUE(avimemo::AudioDuration(r.facts, r.facts.audio[0], seconds));
  EXPECT_DOUBLE_EQ(5 * 800 / 2 / 8000.0, seconds);
  ASSERT_TRUE(avimemo::VideoBitRate(r.facts, bits));
  EXPECT_DOUBLE_EQ(8000 * 8 / 0.4, bits);
}

// A large idx1 costs its bytes, kIndexBlock at a time, and no memory that
// grows with it; one larger than kIndexCap, or cut short, is not counted.
TEST(MovieFacts, TheIndexIsReadInBoundedBlocks) {
  const Bytes hdrl = List("hdrl", {MainHeader(40000, 0, 32, 24), Video(1, 25, 0x40000000)});
  const Bytes index = Index({"00dc"}, 100000, 0);  // 1.6 MB
  Read r;
  ReadFacts(Avi({hdrl, Movi(), index}), r);
  const Counted got = CountOf(r.facts);
  EXPECT_EQ(100000u, got.count);
  EXPECT_EQ(avimemo::FrameSource::kIndex, got.source);
  for (uint32_t n : r.file.readSizes) EXPECT_LE(n, avimemo::kIndexBlock);
  EXPECT_LT(r.file.bytesRead, index.size() + 1024);

  // Cut by the end of the file: no count, and no duration.
  Read cut;
  ReadFacts(Cut(Avi({hdrl, Movi(), index}), 2000), cut);
  EXPECT_FALSE(cut.facts.hasIndex);
  EXPECT_FALSE(CountOf(cut.facts).frames);

  // A sparse movie whose idx1 holds one entry more than kIndexCap allows.
  const uint64_t size = avimemo::kIndexCap + 16;
  Bytes head = Cat({Str("RIFF"), LE32(static_cast<uint32_t>(size + 4 + hdrl.size() + 8)), Str("AVI "),
                    hdrl, Str("idx1"), LE32(static_cast<uint32_t>(size))});
  TempFile f(head);
  ASSERT_EQ(0, ::truncate(f.c_str(), static_cast<off_t>(head.size() + size)));
  FaultFile file;
  MovieFacts facts;
  ASSERT_EQ(avimemo::ST_OK, avimemo::ReadMovieFacts(file, f.c_str(), facts));
  EXPECT_FALSE(facts.hasIndex);
  EXPECT_LT(file.bytesRead, 1024u);
}

// The extensible wave format names its codec by a GUID: the standard one
// built on a format tag gives that tag, any other none.
TEST(MovieFacts, AnExtensibleFormatGivesItsSubFormatTag) {
  auto extensible = [](uint16_t cbSize, const Bytes& guid) {
    Bytes b;
    PutLE16(b, 0xFFFE);
    PutLE16(b, 6);
    PutLE32(b, 48000);
    PutLE32(b, 48000 * 6 * 3);
    PutLE16(b, 18);
    PutLE16(b, 24);
    PutLE16(b, cbSize);
    PutLE16(b, 24);      // valid bits
    PutLE32(b, 0x3F);    // 5.1
    Append(b, guid);
    return List("strl", {StreamHeader("auds", kZeros, 1, 48000, 0), Chunk("strf", b)});
  };
  const Bytes tail = Raw("\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"sv);
  const Bytes pcm = Cat({LE32(0x0001), tail}), ac3 = Cat({LE32(0x2000), tail});
  const Bytes other = Cat({LE32(0x0001), Fill(12, 0x42)});
  Read r;
  ReadFacts(Avi({List("hdrl", {MainHeader(0, 0, 0, 0), extensible(22, pcm), extensible(22, ac3),
                               extensible(22, other), extensible(0, pcm)}), Movi()}), r);
  ASSERT_EQ(4u, r.facts.audio.size());
  const uint16_t want[] = {0x0001, 0x2000, 0xFFFE, 0xFFFE};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    uint16_t tag = 0;
    ASSERT_TRUE(avimemo::AudioCodec(r.facts.audio[k], tag));
    EXPECT_EQ(want[k], tag);
    EXPECT_EQ(0xFFFE, r.facts.audio[k].formatTag);
    EXPECT_EQ(48000u * 18, r.facts.audio[k].avgBytesPerSec);
  }
}

}  // namespace
