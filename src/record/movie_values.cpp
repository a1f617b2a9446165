/*
 * Turns a movie's stored bytes and numbers into the strings that are shown. Camera texts go
 * through DecodeCameraText with a character code, INFO texts and the artist through InfoTextToUtf8
 * with their cut flag. ChainFields hands back undecoded bytes, for which FieldText is the decoder.
 */
#include "record/movie_values.h"

#include <cstdio>
#include <iterator>

#include "api/avimemo.h"
#include "core/byte_order.h"
#include "facts/info_text.h"
#include "record/gps_position.h"
#include "text/utf8.h"

namespace avimemo {

bool ShootingDate(const MovieReading& movie, LocalDateTime& when) {
  return movie.hasDate && ParseDateText(movie.dateText, when);
}

std::string DecodedDateFields(const ShootingInfo& info) {
  // Room for the worst case: 44 fixed characters, six numbers of up to ten digits and the NUL make
  // 105.
  char buf[128];
  std::snprintf(buf, sizeof buf, "year %u, month %u, day %u, hour %u, minute %u, second %u",
                static_cast<unsigned>(info.year), static_cast<unsigned>(info.month),
                static_cast<unsigned>(info.day), static_cast<unsigned>(info.hour),
                static_cast<unsigned>(info.minute), static_cast<unsigned>(info.second));
  return buf;
}

DecodedText CommentText(const MovieReading& movie) {
  return DecodeCameraText(movie.comment, movie.commentCharCode);
}

std::string FieldText(const std::string& bytes, int16_t memoCharCode) {
  int16_t code = memoCharCode == AVIMEMO_CC_UNICODE ? AVIMEMO_CC_ASCII : memoCharCode;
  // A field has a length of its own: a NUL at its end is no padding.
  return DecodeCameraText(bytes, code, true).text;
}

std::vector<std::string> ChainFields(const Memo& memo, const MemoChain& chain) {
  std::vector<std::string> fields;
  // Items are numbered from 1, so item 1 is memo.items[0]; the chain must hold numbers from 1 to
  // the item count.
  for (uint16_t n : chain.items)
    for (const std::string& field : memo.items[n - 1].fields) fields.push_back(field);
  return fields;
}

std::vector<std::string> ChainFields(const Memo& memo) {
  std::vector<std::string> fields;
  for (const MemoChain& chain : memo.chains) {
    std::vector<std::string> more = ChainFields(memo, chain);
    fields.insert(fields.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
  }
  return fields;
}

std::string SixDecimals(double value) { return FormatDecimal(value, 6); }

std::string FourCcText(const uint8_t (&fourcc)[4]) {
  bool printable = true;
  for (uint8_t b : fourcc) printable = printable && b >= 0x20 && b <= 0x7E;
  if (printable) return std::string(reinterpret_cast<const char*>(fourcc), 4);
  char buf[16];
  // Read as little-endian: the bytes 01 00 00 00 give "0x00000001".
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(avimemo::ReadLE32(fourcc)));
  return buf;
}

std::string FourCcLine(const uint8_t (&fourcc)[4]) {
  // The hex form holds no blanks, so this shortens printable names alone. Four blanks leave
  // nothing and come out below as "0x20202020", so the line is not empty.
  std::string text = FourCcText(fourcc);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty()) return text;
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(avimemo::ReadLE32(fourcc)));
  return buf;
}

std::string InfoText(const avimemo::InfoTag& tag) {
  return avimemo::InfoTextToUtf8(tag.text, tag.cut);
}

std::string ArtistText(const MovieReading& movie) {
  return avimemo::InfoTextToUtf8(movie.artist, movie.artistCut);
}

}  // namespace avimemo
