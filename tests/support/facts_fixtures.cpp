// The patched movies of the facts reader's tests (fixtures.h): each is one of
// the committed ffmpeg movies, split into its top-level chunks by riffkit and
// put together again with one thing changed.
#include <cstring>

#include "fixtures.h"

namespace avimemo_test {

namespace {

using namespace riffkit;

void PutAt(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<uint8_t>(v >> (8 * k));
}

// list with child appended at its end, its size grown by the child's.
Bytes WithChild(Bytes list, const Bytes& child) {
  PutAt(list, 4, ReadLE32(list, 4) + static_cast<uint32_t>(child.size()));
  Append(list, child);
  return list;
}

bool IsList(const Bytes& chunk, const char* type) {
  return chunk.size() >= 12 && std::memcmp(chunk.data(), "LIST", 4) == 0 &&
         std::memcmp(chunk.data() + 8, type, 4) == 0;
}

// The movie's top-level chunks with every INFO list dropped.
std::vector<Bytes> WithoutInfo(const Bytes& movie) {
  std::vector<Bytes> kept;
  for (Bytes& c : TopLevelChunks(movie))
    if (!IsList(c, "INFO")) kept.push_back(std::move(c));
  return kept;
}

// chunks with extra put in after the first (hdrl).
Bytes AfterHeaderList(std::vector<Bytes> chunks, const Bytes& extra) {
  chunks.insert(chunks.begin() + 1, extra);
  return Avi(chunks);
}

Bytes InsideHeaderList(std::vector<Bytes> chunks, const Bytes& child) {
  chunks[0] = WithChild(chunks[0], child);
  return Avi(chunks);
}

// An INFO text as ffmpeg writes it: with its NUL, and a pad byte after an
// odd size.
Bytes InfoText(std::string_view tag, std::string_view text) {
  return PaddedChunk(tag, Cat({Raw(text), Fill(1)}));
}

}  // namespace

const std::vector<std::string>& FactsIditTexts() {
  static const std::vector<std::string> texts = {
      "Sat May 14 09:30:00 2011\n", "Sat May  4 09:30:00 2011\n", "2011:05:14 09:30:00",
      "2011/05/14 09:30:00",        "2011-05-14 09:30:00",        "2001/ 1/27  1:42PM",
      "2001/01/27 12:05AM",         "2001/01/27 12:05:07 PM",     "2011/5/4 9:3:7",
      "2011:05:14",                 "2011:05:14 09:30",           "2011-05-14T09:30:00",
      "2011:13:14 09:30:00",        "14.05.2011 09:30",
  };
  return texts;
}

std::vector<NamedFixture> FactsFixtures(const std::string& casesDir) {
  const Bytes mp3 = ReadFile(casesDir + "/mp3_audio.avi");
  const Bytes raw = ReadFile(casesDir + "/raw_video.avi");
  std::vector<NamedFixture> out;

  // A RIFF size that ends before the header list does: 0 as a recorder
  // that stopped leaves it, and sizes that end inside the header list.
  for (uint32_t size : {0u, 4u, 12u, 100u}) {
    Bytes b = mp3;
    SetRiffSize(b, size);
    out.push_back({"riff_size_" + std::to_string(size), b});
  }

  // ffmpeg's OpenDML header, as it fills it in for a movie over 1 GiB: the
  // placeholder JUNK becomes LIST odml, and dmlh's frame count adds the
  // MP3 stream's chunks (41) to the video's (27).
  {
    Bytes b = mp3;
    const size_t odml = Find(b, "odml");
    std::memcpy(b.data() + odml - 8, "LIST", 4);
    PutAt(b, odml + 12, 27 + 41);
    out.push_back({"odml_mp3_frames", b});
  }

  // A pipe writer's video stream length (ffmpeg's placeholder) and main
  // header total (0) in a movie that has its idx1.
  {
    Bytes b = raw;
    PutAt(b, Find(b, "strh") + 8 + 32, 0x40000000u);
    PutAt(b, Find(b, "avih") + 8 + 16, 0);
    out.push_back({"pipe_lengths_idx1", b});
  }

  // The artist in a second INFO list, or in an INFO list inside hdrl.
  const std::vector<Bytes> plain = WithoutInfo(raw);
  const Bytes title = InfoText("INAM", "Harbour");
  const Bytes artist = InfoText("IART", "Ada Lindqvist");
  {
    std::vector<Bytes> c = TopLevelChunks(raw);  // hdrl, INFO (the title), JUNK, movi, idx1
    c.insert(c.begin() + 2, Info({artist}));
    out.push_back({"iart_second_info", Avi(c)});
  }
  out.push_back({"iart_in_hdrl", InsideHeaderList(plain, Info({title, artist}))});

  // Windows-1252 texts: curly quotes, the euro sign, and 0x81, which that
  // code page leaves undefined.
  out.push_back({"info_cp1252",
                 AfterHeaderList(plain, Info({InfoText("ICMT", "\x93Harbour\x94 at 5 \x80, caf\xe9"),
                                              InfoText("INAM", "odd \x81 byte")}))});
  // A text longer than what is read of it.
  out.push_back({"info_long_text",
                 AfterHeaderList(plain, Info({title, InfoText("ICMT", std::string(5000, 'c'))}))});

  // Each IDIT text, by turns at the top level and inside hdrl.
  const std::vector<std::string>& texts = FactsIditTexts();
  for (size_t k = 0; k < texts.size(); ++k) {
    const Bytes idit = InfoText("IDIT", texts[k]);
    out.push_back({"idit_" + std::to_string(k + 1),
                   k % 2 == 0 ? AfterHeaderList(TopLevelChunks(raw), idit)
                              : InsideHeaderList(TopLevelChunks(raw), idit)});
  }
  return out;
}

}  // namespace avimemo_test
