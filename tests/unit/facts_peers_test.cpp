// The facts reader on real movies against three independent readers: every
// movie of tests/fixtures/facts/cases/ (written by ffmpeg) and the patched
// ones built from them (facts_fixtures.cpp), each read here and held against
// what ffprobe, ExifTool and MediaInfo read of it (NAME.peers.json beside the
// movies).  Where the peers disagree, or all three are wrong, the value
// followed is named at its check.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facts/info_text.h"
#include "facts/movie_facts.h"
#include "fault_file.h"
#include "fixtures.h"
#include "json_reading.h"
#include "riffkit.h"
#include "temp_file.h"

namespace {

using avimemo::MovieFacts;
using avimemo_test::Json;

const std::string kCases = std::string(AVIMEMO_SOURCE_DIR) + "/tests/fixtures/facts/cases";

struct Case {
  std::string name;
  riffkit::Bytes movie;
  Json peers;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* name :
       {"audio_only", "extensible_audio", "mp3_audio", "pipe_raw", "raw_video", "sixteen_audio"})
    cases.push_back({name, riffkit::ReadFile(kCases + "/" + name + ".avi"), Json()});
  for (avimemo_test::NamedFixture& f : avimemo_test::FactsFixtures(kCases))
    cases.push_back({f.name, std::move(f.bytes), Json()});
  for (Case& c : cases) c.peers = Json::ParseFile(kCases + "/" + c.name + ".peers.json");
  return cases;
}

struct Read {
  avimemo::Status status = avimemo::ST_OK;
  MovieFacts facts;
  avimemo_test::FaultFile file;
};

void ReadFacts(const riffkit::Bytes& movie, Read& r) {
  avimemo_test::TempFile f(movie);
  r.status = avimemo::ReadMovieFacts(r.file, f.c_str(), r.facts);
}

// The first stream of ffprobe's of that type, and all of them.
std::vector<const Json*> ProbeStreams(const Json& peers, const char* type) {
  std::vector<const Json*> found;
  const Json& streams = peers["ffprobe"]["streams"];
  for (size_t k = 0; k < streams.size(); ++k)
    if (streams[k]["codec_type"].Text() == type) found.push_back(&streams[k]);
  return found;
}

std::vector<const Json*> MediaInfoTracks(const Json& peers, const char* type) {
  std::vector<const Json*> found;
  const Json& tracks = peers["mediainfo"];
  for (size_t k = 0; k < tracks.size(); ++k)
    if (tracks[k]["@type"].Text() == type) found.push_back(&tracks[k]);
  return found;
}

double Fraction(const std::string& text) {
  unsigned num = 0, den = 0;
  if (std::sscanf(text.c_str(), "%u/%u", &num, &den) != 2 || den == 0) return NAN;
  return static_cast<double>(num) / den;
}

// The movies on which the peers' duration or frame count is wrong, and the
// one followed instead.
enum class Truth { kFfprobe, kMediaInfo };

Truth LengthTruth(const std::string& name) {
  // ffprobe takes the pipe writer's placeholder length (42,949,672.96 s) and
  // estimates its duration from the bit rate where there is no index, and
  // reads 0.2535 s of 0.25 s of PCM; ExifTool gives 0 s and 0 frames for the
  // pipe's movies, and 0.60475 s for the PCM.  MediaInfo counts idx1, and
  // gives nothing where there is none.
  if (name == "pipe_raw" || name == "pipe_lengths_idx1" || name == "audio_only")
    return Truth::kMediaInfo;
  return Truth::kFfprobe;
}

// The INFO texts as ffprobe names them.
std::map<std::string, std::string> ProbeNamed(const MovieFacts& f) {
  static const std::map<std::string, std::string> kNames = {
      {"IART", "artist"}, {"ICMT", "comment"}, {"INAM", "title"}, {"ICRD", "date"}};
  std::map<std::string, std::string> texts;
  auto take = [&](const std::vector<avimemo::InfoTag>& tags) {
    for (const avimemo::InfoTag& t : tags) {
      const auto name = kNames.find(t.tag);
      texts.emplace(name == kNames.end() ? t.tag : name->second,
                    avimemo::InfoTextToUtf8(t.text, t.cut));
    }
  };
  take(f.info);
  for (const avimemo::InfoList& l : f.laterInfo) take(l.tags);
  return texts;
}

TEST(FactsAgainstPeers, TheVideoFactsAreThePeersReading) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(c.movie, r);
    ASSERT_EQ(avimemo::ST_OK, r.status);
    const MovieFacts& f = r.facts;
    const std::vector<const Json*> video = ProbeStreams(c.peers, "video");
    const std::vector<const Json*> mediaVideo = MediaInfoTracks(c.peers, "Video");
    const Truth truth = LengthTruth(c.name);

    double seconds = 0;
    const bool hasSeconds = avimemo::Duration(f, seconds);
    const Json& general = MediaInfoTracks(c.peers, "General")[0]->operator[]("Duration");
    if (truth == Truth::kMediaInfo) {
      ASSERT_EQ(general.kind() != Json::kNull, hasSeconds);
      if (hasSeconds) {
        EXPECT_NEAR(general.NumberOrText(), seconds, 0.0005);
      }
    } else {
      ASSERT_TRUE(hasSeconds);
      EXPECT_NEAR(c.peers["ffprobe"]["format"]["duration"].NumberOrText(), seconds, 0.0005);
    }

    uint32_t frames = 0;
    const bool hasFrames = avimemo::FrameCount(f, frames);
    if (video.empty()) {
      EXPECT_FALSE(hasFrames);
    } else if (truth == Truth::kMediaInfo) {
      const Json& count = (*mediaVideo[0])["FrameCount"];
      ASSERT_EQ(count.kind() != Json::kNull, hasFrames);
      if (hasFrames) {
        EXPECT_EQ(count.NumberOrText(), frames);
        EXPECT_EQ(avimemo::FrameSource::kIndex, avimemo::FrameCountSource(f));
      }
      EXPECT_TRUE(avimemo::VideoLengthUnusable(f));
    } else {
      ASSERT_TRUE(hasFrames);
      EXPECT_EQ((*video[0])["nb_frames"].NumberOrText(), frames);
      EXPECT_FALSE(avimemo::VideoLengthUnusable(f));
    }

    double rate = 0;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(!video.empty(), avimemo::FrameRate(f, rate));
    ASSERT_EQ(!video.empty(), avimemo::ImageSize(f, width, height));
    uint8_t codec[4];
    ASSERT_EQ(!video.empty(), avimemo::VideoCodec(f, codec));
    if (video.empty()) continue;
    const Json& v = *video[0];
    EXPECT_DOUBLE_EQ(Fraction(v["r_frame_rate"].Text()), rate);
    EXPECT_EQ(v["width"].Number(), width);
    EXPECT_EQ(v["height"].Number(), height);
    // ExifTool's VideoCodec is the handler; for uncompressed frames it and
    // ffprobe show zeros, and the reader names them "DIB " (the handler of
    // the tool's own sample, uncompressed too).
    const std::string handler = c.peers["exiftool"]["VideoCodec"].Text();
    EXPECT_EQ(handler.empty() ? "DIB " : handler, std::string(reinterpret_cast<char*>(codec), 4));
    ASSERT_TRUE(f.hasBitCount);
    EXPECT_EQ(c.peers["exiftool"]["BitDepth"].Number(), f.bitCount);
    // ffprobe's ratio from vprp; MediaInfo's is the same as a decimal.
    ASSERT_TRUE(f.hasAspect);
    EXPECT_EQ(v["display_aspect_ratio"].Text(),
              std::to_string(f.aspectX) + ":" + std::to_string(f.aspectY));
    // MediaInfo's bit rate from the stream's bytes (rounded to bits); it
    // reads nothing of the movies whose RIFF size ends in the header list.
    double bits = 0;
    const bool hasBits = avimemo::VideoBitRate(f, bits);
    EXPECT_EQ(f.hasIndex, hasBits);
    if (!mediaVideo.empty() && (*mediaVideo[0]).Has("BitRate") && hasBits) {
      EXPECT_NEAR((*mediaVideo[0])["BitRate"].NumberOrText(), bits, 1.0);
    }
  }
}

TEST(FactsAgainstPeers, EachAudioStreamIsThePeersReading) {
  size_t streamsSeen = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(c.movie, r);
    const MovieFacts& f = r.facts;
    const std::vector<const Json*> audio = ProbeStreams(c.peers, "audio");
    const std::vector<const Json*> media = MediaInfoTracks(c.peers, "Audio");
    ASSERT_EQ(audio.size(), f.audio.size());
    for (size_t k = 0; k < audio.size(); ++k) {
      SCOPED_TRACE(k);
      const avimemo::AudioStreamFacts& a = f.audio[k];
      const Json& p = *audio[k];
      uint16_t tag = 0;
      ASSERT_TRUE(avimemo::AudioCodec(a, tag));
      // ffprobe's codec tag: the extensible record's sub-format (MediaInfo's
      // codec id is the sub-format's GUID).
      EXPECT_EQ(std::stoul(p["codec_tag"].Text(), nullptr, 16), tag);
      EXPECT_EQ(p["channels"].Number(), a.channels);
      EXPECT_EQ(p["sample_rate"].NumberOrText(), a.sampleRate);
      // ffprobe's audio bit rate is AvgBytesPerSec x 8 on these streams.
      ASSERT_TRUE(a.hasByteRate);
      EXPECT_EQ(p["bit_rate"].NumberOrText(), a.avgBytesPerSec * 8.0);
      // The record's bits per sample: MediaInfo's (16 for the AC-3 record,
      // where ffprobe gives its decoder's 0), else ffprobe's.
      ASSERT_TRUE(a.hasBitsPerSample);
      const bool mediaBits = k < media.size() && (*media[k]).Has("BitDepth");
      EXPECT_EQ(mediaBits ? (*media[k])["BitDepth"].NumberOrText() : p["bits_per_sample"].Number(),
                a.bitsPerSample);
      // The stream's own duration: MediaInfo's (to the millisecond), or
      // ffprobe's where MediaInfo reads nothing.
      double seconds = 0;
      ASSERT_TRUE(avimemo::AudioDuration(f, a, seconds));
      if (k < media.size()) {
        EXPECT_NEAR((*media[k])["Duration"].NumberOrText(), seconds, 0.0005);
      } else if (p.Has("duration")) {
        EXPECT_NEAR(p["duration"].NumberOrText(), seconds, 0.0000005);
      }
      ++streamsSeen;
    }
    // ExifTool shows the last stream's record, its format tag as stored.
    if (!f.audio.empty()) {
      EXPECT_EQ(c.peers["exiftool"]["Encoding"].Number(), f.audio.back().formatTag);
      EXPECT_EQ(c.peers["exiftool"]["AvgBytesPerSec"].Number(), f.audio.back().avgBytesPerSec);
    }
  }
  EXPECT_GE(streamsSeen, 6u);
}

TEST(FactsAgainstPeers, InfoTextsAreThePeersReadingOfEveryList) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(c.movie, r);
    std::map<std::string, std::string> mine = ProbeNamed(r.facts);
    std::map<std::string, std::string> theirs;
    const Json& tags = c.peers["ffprobe"]["format"]["tags"];
    for (const char* name : {"artist", "comment", "title"})
      if (tags.Has(name)) theirs[name] = tags[name].Text();
    if (c.name == "info_cp1252") {
      // ffprobe and MediaInfo garble Windows-1252; ExifTool reads it.
      theirs["comment"] = c.peers["exiftool"]["Comment"].Text();
      theirs["title"] = c.peers["exiftool"]["Title"].Text();
    }
    if (c.name == "info_long_text") {
      // The peers read the whole 5,000 bytes; the reader its first 4,096.
      ASSERT_EQ(5000u, theirs["comment"].size());
      theirs["comment"].resize(avimemo::kInfoTextCap);
      ASSERT_EQ(2u, r.facts.info.size());
      EXPECT_TRUE(r.facts.info[1].cut);
      EXPECT_FALSE(r.facts.info[0].cut);
    }
    EXPECT_EQ(theirs, mine);
  }
  // Where the artist stands: ffprobe reads both; ExifTool and MediaInfo
  // (as "Director") read the second list but not the one inside hdrl.
  Read second, inside;
  for (const Case& c : Cases()) {
    if (c.name == "iart_second_info") ReadFacts(c.movie, second);
    if (c.name == "iart_in_hdrl") ReadFacts(c.movie, inside);
  }
  ASSERT_EQ(1u, second.facts.laterInfo.size());
  EXPECT_EQ(avimemo::Place::kTopLevel, second.facts.laterInfo[0].place);
  ASSERT_NE(nullptr, avimemo::FindInfoTag(second.facts, "IART"));
  EXPECT_EQ("Ada Lindqvist", avimemo::InfoTextToUtf8(avimemo::FindInfoTag(second.facts, "IART")->text, false));
  EXPECT_EQ(avimemo::Place::kHeaderList, inside.facts.infoPlace);
  ASSERT_NE(nullptr, avimemo::FindInfoTag(inside.facts, "IART"));
}

// A RIFF size that ends inside the header list hides none of it; the
// other movies are read within the body their size gives.
TEST(FactsAgainstPeers, ARiffSizeShortOfTheHeaderListIsPassedOver) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Read r;
    ReadFacts(c.movie, r);
    EXPECT_EQ(c.name.rfind("riff_size_", 0) == 0, r.facts.riffSizeIgnored);
    EXPECT_TRUE(r.facts.hasHeaderList);
    // Every movie but the pipe's has its idx1, and it is read.
    EXPECT_EQ(c.name != "pipe_raw", r.facts.hasIndex);
  }
}

}  // namespace
