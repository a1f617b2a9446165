// The layouts of the fixture builder, where a slip would quietly corrupt
// every fixture built on it.
#include <gtest/gtest.h>

#include <string>

#include "riffkit.h"

using namespace riffkit;

namespace {

// Copies by iterator range, so embedded NULs survive and later comparisons cover the full length
// instead of stopping at the first zero byte.
std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Each expected string is the whole record: name, comma, field count, then per field its decimal
// length, a comma and the content. Nothing separates one field's content from the next length,
// which is why "abc" runs straight into "5,hello".
TEST(RiffWriter, BarcodeRecordsAreLaidOutFieldAfterField) {
  struct Case {
    const char* what;
    Bytes built;
    std::string expected;
  };
  // A count or length given explicitly replaces the computed text and leaves the content alone:
  // "9" stands before the two bytes "ab", and "7" before two fields. The NUL case passes lengths
  // by hand because a literal would otherwise end at the zero: 16 bytes of name and comma, "1,",
  // "4," and 4 content bytes make 24.
  const Case cases[] = {
      {"worked example", Barcode2D({"abc", "hello"}), "BARCODE_2D_DATA,2,3,abc5,hello"},
      {"mode 3, one field", BarcodeMode3({"A-113"}), "BARCODE_MODE3_DATA,1,5,A-113"},
      {"no fields", Barcode2D({}), "BARCODE_2D_DATA,0"},
      {"lying count and length", Barcode2D({BarcodeField::Lying("9", "ab"), ""}, "7"),
       "BARCODE_2D_DATA,7,9,ab0,"},
      {"content with comma and NUL", Barcode2D({std::string("a,\0b", 4)}),
       std::string("BARCODE_2D_DATA,1,4,a,\0b", 24)},
  };
  for (const Case& c : cases) EXPECT_EQ(AsString(c.built), c.expected) << c.what;
  EXPECT_EQ(Barcode2D({"abc", "hello"}).size(), 30u);  // the 30-byte worked example
}

// A size field leaves out its own 8-byte tag and size. The list therefore declares 4 for its type
// plus 11 for the child, 15 in all, while occupying 23 bytes.
TEST(RiffWriter, ListAndRiffSizesCountTypeAndChildrenWithoutPad) {
  Bytes idit = Chunk("IDIT", Str("odd"));  // 11 bytes, no pad
  ASSERT_EQ(idit.size(), 11u);
  Bytes list = List("hdrl", {idit});
  EXPECT_EQ(AsString(Bytes(list.begin(), list.begin() + 4)), "LIST");
  EXPECT_EQ(ReadLE32(list, 4), 4u + 11u);
  EXPECT_EQ(list.size(), 8u + 4u + 11u);

  Bytes file = Avi({list, Junk({})});
  EXPECT_EQ(ReadLE32(file, 4), file.size() - 8);
  EXPECT_EQ(AsString(Bytes(file.begin() + 8, file.begin() + 12)), "AVI ");
  // Overwrites only the declared size; the file keeps its bytes, so header and content can be made
  // to disagree. ChunkSized does the same at build time, with 99 declared over 3 bytes.
  SetRiffSize(file, 4);
  EXPECT_EQ(ReadLE32(file, 4), 4u);
  EXPECT_EQ(ReadLE32(ChunkSized("JUNK", 99, Fill(3)), 4), 99u);
}

// The plain segment is a 20-byte header and 5 body bytes, so L is 25 - 2 = 23. H reaches the end
// of the header when counted from offset 10: 10 + 10 = 20, or 10 + 14 = 24 with a 4-byte
// extension.
TEST(RiffWriter, MemoSegmentLengthsCountFromOffsetTwo) {
  Bytes body = Str("12345");
  Bytes plain = MemoSegment(body, Segment().Next(0x0102));
  ASSERT_EQ(plain.size(), 25u);
  EXPECT_EQ(ReadBE16(plain, 2), plain.size() - 2);  // L
  EXPECT_EQ(ReadBE16(plain, 16), 0x0102);           // next item
  EXPECT_EQ(ReadBE16(plain, 18), 10);               // H: header ends at 20
  EXPECT_EQ(AsString(Bytes(plain.begin() + 20, plain.end())), "12345");

  Bytes extended = MemoSegment(body, Segment().Extension(Fill(4, 0xEE)));
  ASSERT_EQ(extended.size(), 29u);
  EXPECT_EQ(ReadBE16(extended, 2), 27);
  EXPECT_EQ(ReadBE16(extended, 18), 14);  // header ends at 24
  // Checks both sides of the boundary: 23 is the last extension byte and 24 the first body byte.
  EXPECT_EQ(extended[23], 0xEE);
  EXPECT_EQ(extended[24], '1');

  // Overridden lengths change the two fields only, so the segment is still 25 bytes long.
  Bytes lying = MemoSegment(body, Segment().Length(40).HeaderLength(3));
  EXPECT_EQ(ReadBE16(lying, 2), 40);
  EXPECT_EQ(ReadBE16(lying, 18), 3);
  EXPECT_EQ(lying.size(), 25u);
}

TEST(RiffWriter, MemoRootFieldsSitAtTheirOffsets) {
  const std::string t1 = "first", t2 = "second!";
  Bytes skipped = Fill(3, 0x55);
  Bytes table = Cat({TableEntry(0, 1, 0, 2), TableEntry(1, 2, 3, 4)});
  Bytes seg = MemoSegment(MemoRootBody(2, kSjis, t1, t2, skipped, table),
                          Segment().Extension(Fill(6, 0xEE)));
  // The extension pushes the whole body back by 6, so every body offset below carries e.
  const size_t e = 6;
  // Each length counts its own two bytes: T1 is 2 + 5 = 7, T2 is 2 + 7 = 9 and K is 2 + 3 = 5. Two
  // free bytes follow each of these blocks, which puts T1 at 38, T2 at 47, K at 58 and N at 65.
  const size_t T1 = 2 + t1.size(), T2 = 2 + t2.size(), K = 2 + skipped.size(),
               N = 2 + table.size();
  EXPECT_EQ(ReadBE16(seg, 20 + e), 2);  // C
  EXPECT_EQ(AsString(Bytes(seg.begin() + 22 + e, seg.begin() + 30 + e)), std::string(kSjis));
  EXPECT_EQ(ReadBE16(seg, 32 + e), T1);
  EXPECT_EQ(AsString(Bytes(seg.begin() + 34 + e, seg.begin() + 32 + e + T1)), t1);
  EXPECT_EQ(ReadBE16(seg, 34 + e + T1), T2);
  EXPECT_EQ(AsString(Bytes(seg.begin() + 36 + e + T1, seg.begin() + 34 + e + T1 + T2)), t2);
  EXPECT_EQ(ReadBE16(seg, 36 + e + T1 + T2), K);
  EXPECT_EQ(seg[38 + e + T1 + T2], 0x55);
  EXPECT_EQ(ReadBE16(seg, 38 + e + T1 + T2 + K), N);
  EXPECT_EQ(ReadBE32(seg, 40 + e + T1 + T2 + K), 0x00010002u);
  EXPECT_EQ(seg.size(), 38 + e + T1 + T2 + K + N);  // the fields fill the segment
  EXPECT_EQ(ReadBE16(seg, 2), seg.size() - 2);

  // The false lengths must not move anything: T2 is still found at 37, as the real length of "x"
  // dictates, although T1 reads 0.
  RootLengths lie;
  lie.t1 = 0;
  lie.n = 1;
  Bytes lied = MemoSegment(MemoRootBody(0, kAscii, "x", "", {}, {}, lie));
  EXPECT_EQ(ReadBE16(lied, 32), 0);
  // text1 "x" ends at 35; then free, T2 = 2, free, K = 2, free: N at 45.
  EXPECT_EQ(ReadBE16(lied, 37), 2);
  EXPECT_EQ(ReadBE16(lied, 45), 1);
}

// The body is a 4-byte big-endian length followed by the data, 4 + 30 = 34. A false length of 31
// is stored as given, and the two extra bytes go behind the data without being counted.
TEST(RiffWriter, MemoItemBodyDeclaresItsDataLength) {
  Bytes data = Barcode2D({"abc", "hello"});
  Bytes body = MemoItemBody(data);
  EXPECT_EQ(ReadBE32(body, 0), 30u);
  EXPECT_EQ(body.size(), 34u);
  Bytes lying = MemoItemBody(data, 31, Str("zz"));
  EXPECT_EQ(ReadBE32(lying, 0), 31u);
  EXPECT_EQ(lying.size(), 36u);
}

TEST(RiffWriter, GpsArraysArePointedAtByAbsoluteFilePosition) {
  GpsDirectory dir = GpsPosition('N', Dms(12, 34, 567, 10), 'E', Dms(98, 7, 65, 10));
  dir.tail = Str("!");  // makes the payload odd: 2 + 48 + 48 + 1
  // The arrays are addressed from the start of the file, so the payload depends on where its
  // sub-chunk lands. The builder gets that position as s[0] and has to pass it on to Gps.
  Bytes file = PlaceGps([&](const GpsStarts& s) {
    return Avi({Junk({UserComment(kAscii, "x"), Gps(dir, s[0]), MakerNote("after")})});
  });

  size_t tag = Find(file, "sgps");
  ASSERT_NE(tag, std::string::npos);
  const uint32_t start = static_cast<uint32_t>(tag + 8);
  ASSERT_EQ(ReadLE32(file, tag + 4), 99u);
  EXPECT_EQ(file[start + 99], 0);  // pad byte, then the next sub-chunk
  EXPECT_EQ(AsString(Bytes(file.begin() + start + 100, file.begin() + start + 104)), "mnrt");

  // A 2-byte count comes first, then 12-byte entries with the tag at +0 and the value at +8.
  // Values therefore sit at 10, 22, 34 and 46.
  EXPECT_EQ(ReadBE16(file, start), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadBE16(file, start + 2 + 12 * i), 19 + i);
  EXPECT_EQ(file[start + 10], 'N');  // tag 19's value: the letter first
  EXPECT_EQ(ReadBE32(file, start + 10) & 0x00FFFFFFu, 0u);
  EXPECT_EQ(file[start + 34], 'E');
  // Subtracting start turns the stored file positions into payload offsets: 2 + 4 * 12 = 50 for
  // latitude, and 24 bytes later, 74, for longitude.
  const uint32_t lat = ReadBE32(file, start + 22), lon = ReadBE32(file, start + 46);
  EXPECT_EQ(lat - start, 50u);
  EXPECT_EQ(lon - start, 74u);
  const uint32_t expected[2][6] = {{12, 1, 34, 1, 567, 10}, {98, 1, 7, 1, 65, 10}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(ReadBE32(file, lat + 4 * k), expected[0][k]) << k;
    EXPECT_EQ(ReadBE32(file, lon + 4 * k), expected[1][k]) << k;
  }

  // An explicit start: the payload at 512 with its latitude array 40 bytes on.
  GpsDirectory at512;
  at512.entries = {ArrayEntry(20, 0)};
  at512.arrays = {Dms(1, 2, 3)};
  at512.tail = Fill(12);
  // One entry makes the directory 2 + 12 = 14 bytes, so its array begins at 512 + 14 = 526.
  Bytes payload = GpsPayload(at512, 512);
  EXPECT_EQ(ReadBE32(payload, 10), 512u + 14u);
}

// Index offsets count from the "movi" type, not from the start of the buffer, so moviType is added
// before each lookup. Each 16-byte entry holds its offset at +8 and its size at +12; two of them
// give the 32.
TEST(RiffWriter, MoviIndexOffsetsPointAtTheFrames) {
  Bytes both = MoviAndIndex({Fill(3, 1), Fill(4, 2)});
  const size_t moviType = 8;  // "movi" follows the list's tag and size
  size_t idx = Find(both, "idx1");
  ASSERT_NE(idx, std::string::npos);
  EXPECT_EQ(ReadLE32(both, idx + 4), 32u);
  for (int i = 0; i < 2; ++i) {
    uint32_t offset = ReadLE32(both, idx + 8 + 16 * i + 8);
    uint32_t size = ReadLE32(both, idx + 8 + 16 * i + 12);
    EXPECT_EQ(AsString(Bytes(both.begin() + moviType + offset,
                             both.begin() + moviType + offset + 4)),
              "00db");
    EXPECT_EQ(ReadLE32(both, moviType + offset + 4), size);
  }
}

}  // namespace
