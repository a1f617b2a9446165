/*
 * Turns codec identifiers into display names by linear search of two constant tables, one keyed by
 * four characters, the other by a 16-bit tag. Both lookups hand back pointers to string literals,
 * so a caller has nothing to free, and a miss is a null pointer that it has to test for. Letters
 * of a video code are raised to upper case before the comparison; an audio tag has to match
 * exactly.
 */
#include "facts/codec_names.h"

namespace avimemo {

namespace {

struct VideoName {
  // Letters in upper case, padded with blanks to four: only the caller's bytes are raised, so a
  // lower-case letter here would never match.
  const char* fourcc;
  const char* name;
};

// No code appears twice, so the order of the entries does not affect the result.
const VideoName kVideoNames[] = {
    {"DIB ", "Uncompressed"},  {"RGB ", "Uncompressed"},  {"RAW ", "Uncompressed"},
    {"MJPG", "Motion JPEG"},   {"AVRN", "Motion JPEG"},   {"DMB1", "Motion JPEG"},
    {"XVID", "MPEG-4 Part 2"}, {"DIVX", "MPEG-4 Part 2"}, {"DX50", "MPEG-4 Part 2"},
    {"FMP4", "MPEG-4 Part 2"}, {"MP4V", "MPEG-4 Part 2"}, {"3IV2", "MPEG-4 Part 2"},
    {"DIV3", "MS MPEG-4 v3"},  {"MP43", "MS MPEG-4 v3"},  {"MP42", "MS MPEG-4 v2"},
    {"H264", "H.264"},         {"X264", "H.264"},         {"AVC1", "H.264"},
    {"HEVC", "H.265"},         {"H265", "H.265"},         {"HVC1", "H.265"},
    {"MPG1", "MPEG-1"},        {"MPG2", "MPEG-2"},        {"H263", "H.263"},
    {"DVSD", "DV"},            {"DV25", "DV"},            {"DV50", "DV"},
    {"CDVC", "DV"},            {"WMV1", "WMV7"},          {"WMV2", "WMV8"},
    {"WMV3", "WMV9"},          {"WVC1", "VC-1"},          {"VP80", "VP8"},
    {"VP90", "VP9"},           {"CVID", "Cinepak"},       {"IV32", "Indeo 3"},
    {"IV41", "Indeo 4"},       {"IV50", "Indeo 5"},       {"MSVC", "Microsoft Video 1"},
    {"CRAM", "Microsoft Video 1"}, {"MRLE", "Microsoft RLE"}, {"HFYU", "HuffYUV"},
    {"FFVH", "HuffYUV"},       {"FFV1", "FFV1"},          {"LAGS", "Lagarith"},
    {"MJP2", "Motion JPEG 2000"}, {"MPNG", "PNG"},        {"PNG1", "PNG"},
    {"TSCC", "TechSmith"},     {"ZMBV", "Zip Motion Blocks"}, {"YUY2", "YUV 4:2:2"},
    {"UYVY", "YUV 4:2:2"},     {"I420", "YUV 4:2:0"},     {"IYUV", "YUV 4:2:0"},
    {"YV12", "YUV 4:2:0"},
};

struct AudioName {
  uint16_t tag;
  const char* name;
};

const AudioName kAudioNames[] = {
    {0x0001, "PCM"},        {0x0002, "MS ADPCM"},       {0x0003, "IEEE float"},
    {0x0006, "A-law"},      {0x0007, "mu-law"},         {0x0011, "IMA ADPCM"},
    {0x0031, "GSM 6.10"},   {0x0050, "MPEG audio"},     {0x0055, "MP3"},
    {0x00FF, "AAC"},        {0x0160, "WMA v1"},         {0x0161, "WMA"},
    {0x0162, "WMA Pro"},    {0x0163, "WMA Lossless"},   {0x1610, "AAC"},
    {0x2000, "AC-3"},       {0x2001, "DTS"},            {0x674F, "Vorbis"},
    {0x6750, "Vorbis"},     {0x6751, "Vorbis"},         {0xF1AC, "FLAC"},
    {0xFFFE, "extensible"},
};

// ASCII letters only, whatever the locale; digits, blanks and bytes from 0x80 up pass unchanged.
char Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c); }

}  // namespace

const char* VideoCodecName(const uint8_t (&fourcc)[4]) {
  for (const VideoName& n : kVideoNames) {
    bool same = true;
    // Compared byte by byte because fourcc has no terminator.
    for (int k = 0; k < 4 && same; ++k) same = Upper(fourcc[k]) == n.fourcc[k];
    if (same) return n.name;
  }
  return nullptr;
}

// 0xFFFE yields just "extensible"; AudioCodec resolves the sub-format tag first when the record
// has one.
const char* AudioCodecName(uint16_t tag) {
  for (const AudioName& n : kAudioNames)
    if (n.tag == tag) return n.name;
  return nullptr;
}

}  // namespace avimemo
