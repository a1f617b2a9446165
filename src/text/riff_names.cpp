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

}  // namespace

const char* InfoTagName(const char* tag) {
  for (const InfoName& n : kInfoNames)
    if (std::memcmp(n.tag, tag, 4) == 0) return n.name;
  return nullptr;
}

}  // namespace avimemo
