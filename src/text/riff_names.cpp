#include "text/riff_names.h"

#include <cstring>

namespace avimemo {

namespace {

struct InfoName {
  const char* tag;
  const char* name;
};

// The tags of the RIFF INFO list that writers and editors use, with the names
// other movie tools give them.
const InfoName kInfoNames[] = {
    {"IARL", "Archival Location"}, {"IART", "Artist"},        {"ICMS", "Commissioned"},
    {"ICMT", "Comment"},           {"ICOP", "Copyright"},     {"ICRD", "Date Created"},
    {"ICRP", "Cropped"},           {"IDIM", "Dimensions"},    {"IDPI", "Dots Per Inch"},
    {"IENG", "Engineer"},          {"IGNR", "Genre"},         {"IKEY", "Keywords"},
    {"ILGT", "Lightness"},         {"IMED", "Medium"},        {"INAM", "Title"},
    {"IPLT", "Num Colors"},        {"IPRD", "Product"},       {"ISBJ", "Subject"},
    {"ISFT", "Software"},          {"ISHP", "Sharpness"},     {"ISRC", "Source"},
    {"ISRF", "Source Form"},       {"ITCH", "Technician"},    {"ILNG", "Language"},
    {"ISMP", "Time Code"},         {"IDIT", "Date Time Original"},
    {"ITRK", "Track Number"},
};

struct FormatName {
  uint16_t tag;
  const char* name;
};

const FormatName kFormatNames[] = {
    {0x0001, "PCM"},      {0x0002, "MS ADPCM"},   {0x0003, "IEEE float"},
    {0x0006, "A-law"},    {0x0007, "mu-law"},     {0x0011, "IMA ADPCM"},
    {0x0050, "MPEG audio"}, {0x0055, "MP3"},      {0x00FF, "AAC"},
    {0x0161, "WMA"},      {0x2000, "AC-3"},       {0x2001, "DTS"},
    {0xFFFE, "extensible"},
};

}  // namespace

const char* InfoTagName(const char* tag) {
  for (const InfoName& n : kInfoNames)
    if (std::memcmp(n.tag, tag, 4) == 0) return n.name;
  return nullptr;
}

const char* AudioFormatName(uint16_t formatTag) {
  for (const FormatName& n : kFormatNames)
    if (n.tag == formatTag) return n.name;
  return nullptr;
}

}  // namespace avimemo
