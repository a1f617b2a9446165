#include "fixtures.h"

#include <stdexcept>

namespace avimemo_test {

using namespace riffkit;

namespace {

Bytes Frame() { return Fill(32 * 24 * 3, 0x40); }

// N 35 39' 31.20", E 139 44' 43.50".
GpsDirectory Position() {
  return GpsPosition('N', Dms(35, 39, 3120, 100), 'E', Dms(139, 44, 4350, 100));
}

// An odd-sized directory: its pad byte must be consumed with it.
GpsDirectory OddPosition() {
  GpsDirectory dir = Position();
  dir.tail = Str("!");
  return dir;
}

Bytes Table(const std::vector<Bytes>& entries) { return Cat(entries); }

// A chunk or list followed by the pad byte that RIFF writers put after an
// odd size.
Bytes Padded(Bytes chunk) {
  if (chunk.size() % 2 != 0) chunk.push_back(0);
  return chunk;
}

Bytes Root(uint16_t items, const Segment& header = {}) {
  return MemoSegment(MemoRootBody(items, kAscii, "Survey point 7", "Tide low, wind NE",
                                  Str("v1.0"),
                                  Table({TableEntry(0, 1, 0, 2), TableEntry(0, 0xFF, 1, 0)})),
                     header);
}

}  // namespace

Bytes Movie(const std::vector<Bytes>& privateArea) {
  return Avi({SimpleHdrl(std::string(kFixtureDate) + std::string("\0", 1)),
              Info({Text("ISFT", "riffkit"), Text("IART", kFixtureArtist)}),
              Junk(privateArea), MoviAndIndex({Frame()})});
}

Bytes MemoPastItsJunk() {
  const Bytes memo = Memo({MemoSegment(MemoRootBody(3, kAscii, "past", "junk", {}, {})),
                           MemoSegment(MemoItemBody(Barcode2D({",,b"})), Segment().Next(1)),
                           MemoSegment(MemoItemBody(BarcodeMode3({"4"})), Segment().Next(3)),
                           MemoSegment(MemoItemBody(Barcode2D({})), Segment().Next(1))});
  // The memo's size field and payload, without its sub-tag.
  const Bytes behindTag(memo.begin() + 4, memo.end());
  return Avi({SimpleHdrl(std::string(kFixtureDate) + "\n"),
              Info({Text("IART", kFixtureArtist)}), ChunkSized("JUNK", 4, Str("cmem")),
              behindTag, Chunk("zdc2", Fill(3)), UserComment(kAscii, "behind"),
              MakerNote("behind too"), Chunk("idx1", Fill(16))});
}

Bytes InfoWithOddLastSubChunk() {
  return PlaceGps([](const GpsStarts& s) {
    return Avi({Junk({Chunk("thum", Str("q")), UserComment(kSjis, "\x93\xfa\x96\x7b"),
                      Egps(Str("odd egps!")), Gps(OddPosition(), s[0]),
                      Chunk("zdc2", Fill(10, 'z')), MakerNote("an odd maker note")}),
                Info({Text("ICMT", "a comment of 29 bytes, odd..."), Text("ISFT", "riffkit!"),
                      Cat({Text("IGNR", "pop"), Fill(1)})})});
  });
}

std::vector<NamedFixture> AllFixtures() {
  std::vector<NamedFixture> all;
  auto add = [&all](std::string name, Bytes bytes) {
    all.push_back({std::move(name), std::move(bytes)});
  };

  // User comment in each character code; the texts are bytes of that code.
  add("ucmt_ascii", Movie({UserComment(kAscii, "Harbour at dawn")}));
  add("ucmt_jis", Movie({UserComment(kJis, "\x1b$BF|K\\\x1b(B")}));
  add("ucmt_unicode", Movie({UserComment(kUnicode, {"\0H\0a\0r\0b\0o\0u\0r", 14})}));
  add("ucmt_sjis", Movie({UserComment(kSjis, "\x93\xfa\x96\x7b")}));
  add("ucmt_8859_1", Movie({UserComment(kLatin1, "Caf\xe9 au lait")}));
  add("ucmt_other", Movie({UserComment({"\0\0\0\0\0\0\0\0", 8}, "no code")}));

  // Header lists: avih, two stream lists and IDIT; INFO with every tag the
  // INFO reader passes over ahead of IART.
  add("hdrl_two_streams",
      Avi({Hdrl({Avih(), VideoStreamList(32, 24, 1, 10), VideoStreamList(16, 16, 1, 10),
                 Text("IDIT", "2011:05:14 09:30:00\n")}),
           MoviAndIndex({Frame()})}));
  add("info_all_tags",
      Avi({SimpleHdrl("2011:05:14 09:30:00\n"),
           Info({Text("INAM", "Harbour"), Text("IGNR", "Documentary"), Text("ICMT", "odd"),
                 Text("ICOP", "(c) 2011"), Text("ISFT", "riffkit"), Text("IART", kFixtureArtist)}),
           MoviAndIndex({Frame()})}));

  // Maker note and GPS, in both orders.
  add("mnrt", Movie({MakerNote("Lens 4.5-45mm f/2.8")}));
  add("sgps_before_mnrt", PlaceGps([](const GpsStarts& s) {
        return Movie({UserComment(kAscii, "gps first"), Gps(OddPosition(), s[0]),
                      MakerNote("Lens 4.5-45mm f/2.8")});
      }));
  add("sgps_after_mnrt", PlaceGps([](const GpsStarts& s) {
        return Movie({MakerNote("Lens 4.5-45mm f/2.8"), Gps(Position(), s[0])});
      }));

  // The sub-chunks that are only passed over, odd sizes included, ahead of
  // the ones that are read.
  add("skipped_private",
      Movie({Chunk("zdc2", Fill(5, 0xAA)), Chunk("thum", Fill(9, 0xD8)),
             Egps(Fill(7, 0x01)), UserComment(kAscii, "after the skipped ones"),
             MakerNote("note")}));

  // Memo chunks.
  add("cmem_root_only", Movie({Memo({Root(0)})}));
  add("cmem_barcode_chain",
      Movie({Memo({Root(2),
                   MemoSegment(MemoItemBody(Barcode2D({"4901234567894", "LOT-0815"})),
                               Segment().Next(2)),
                   MemoSegment(MemoItemBody(BarcodeMode3({"A-113"})))})}));
  add("cmem_root_extension",
      Movie({Memo({Root(1, Segment().Extension(Fill(4, 0xEE))),
                   MemoSegment(MemoItemBody(Barcode2D({"abc", "hello"})))})}));

  // A chain whose second item would take the field count past 65,535.
  add("cmem_chain_past_65535_fields",
      Movie({Memo({Root(2), MemoSegment(MemoItemBody(Barcode2D({}, "65534")), Segment().Next(2)),
                   MemoSegment(MemoItemBody(Barcode2D({"ab", "cd"})))})}));

  // What RIFF writers and editors add around the camera's data: a pad byte
  // after every odd size at the top level and in both lists, sub-chunks the
  // list readers do not know (a 22-byte JUNK in hdrl, as one writer puts
  // there), and an XMP packet after the index.
  add("riff_pad_bytes", PlaceGps([](const GpsStarts& s) {
        return Avi({Padded(Hdrl({Avih(), Padded(VideoStreamList(32, 24, 1, 10)),
                                 Chunk("JUNK", Fill(22)), Padded(Chunk("strd", Str("odd"))),
                                 Text("IDIT", std::string(kFixtureDate) + '\n')})),
                    Padded(Info({Padded(Text("INAM", "Harbour")), Padded(Text("IARL", "abcde")),
                                 Text("IART", kFixtureArtist)})),
                    Padded(Junk({UserComment(kAscii, "Harbour at dawn"), Gps(OddPosition(), s[0]),
                                 MakerNote("odd")})),
                    MoviAndIndex({Fill(32, 0x40)}),
                    Padded(Chunk("_PMX", Str("<x:xmpmeta />")))});
      }));

  add("info_odd_last_sub_chunk", InfoWithOddLastSubChunk());

  // Everything at once, in the order a camera writes it.
  add("everything", PlaceGps([](const GpsStarts& s) {
        return Movie({UserComment(kAscii, "Harbour at dawn"), Gps(OddPosition(), s[0]),
                      MakerNote("Lens 4.5-45mm f/2.8"), Chunk("zdc2", Fill(6)),
                      Chunk("thum", Fill(10)), Egps(Fill(3)),
                      Memo({Root(2),
                            MemoSegment(MemoItemBody(Barcode2D({"4901234567894", "LOT-0815"})),
                                        Segment().Next(2)),
                            MemoSegment(MemoItemBody(BarcodeMode3({"A-113"})))})});
      }));

  return all;
}

const NamedFixture& FixtureNamed(const std::string& name) {
  static const std::vector<NamedFixture> all = AllFixtures();
  for (const NamedFixture& f : all) {
    if (f.name == name) return f;
  }
  throw std::out_of_range("no fixture named " + name);
}

}  // namespace avimemo_test
