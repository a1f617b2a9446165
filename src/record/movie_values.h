// The values of a movie as the output formats show them.
#pragma once

#include <string>
#include <vector>

#include "text/camera_text.h"
#include "text/date_text.h"
#include "reading/movie_reading.h"
#include "text/riff_names.h"

namespace avimemo {

// The date text, when it forms a real date in a known form.
bool ShootingDate(const MovieReading& movie, LocalDateTime& when);

// "year 2011, month 13, ..." as GetAVIMemoFileInfo decoded the fixed
// positions; shown when the text is no real date.
std::string DecodedDateFields(const ShootingInfo& info);

DecodedText CommentText(const MovieReading& movie);

// A barcode field: single-byte characters, decoded by the memo's character
// code unless that is UNICODE (two-byte), in which case as ASCII.
std::string FieldText(const std::string& bytes, int16_t memoCharCode);

// The barcode fields of the chain's items, in the chain's order, as bytes.
std::vector<std::string> ChainFields(const Memo& memo, const MemoChain& chain);

// The barcode fields of every chain, one chain after the other, as bytes:
// every item is in exactly one chain, so these hold all the fields of the
// memo's items, each once.
std::vector<std::string> ChainFields(const Memo& memo);

// A number with six decimals at most, trailing zeros dropped ("0.6",
// "23.976024"): seconds and frame rates as other movie tools print them.
std::string SixDecimals(double value);

// A FourCC: four printable ASCII characters as they stand (a trailing blank
// too: "DIB "); any other value as the number it is, "0x00000001".
std::string FourCcText(const uint8_t (&fourcc)[4]);

// The same for the report, whose line should not end in a blank: a FourCC's
// trailing blanks, the padding of a shorter name, are dropped ("DIB").
std::string FourCcLine(const uint8_t (&fourcc)[4]);

// An INFO text in UTF-8 (facts/info_text.h: UTF-8 when valid, else
// Windows-1252; trailing NULs dropped; a character the cut of a text read
// short of its size splits is dropped).
std::string InfoText(const avimemo::InfoTag& tag);

// The movie's artist, decoded as an INFO text.
std::string ArtistText(const MovieReading& movie);

}  // namespace avimemo
