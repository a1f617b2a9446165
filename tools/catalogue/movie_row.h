// One movie as the page holds it: the values of the tool's object that the
// page shows, and the catalogue's links beside them.
#pragma once

#include <string>
#include <string_view>

#include "json_document.h"

namespace avimemo_catalogue {

// {"movie": {...}, "link": URL, "picture": URL} or, without a picture,
// {"movie": {...}, "link": URL, "noPicture": why}.  "movie" keeps those of
// the object's members that the page shows, whatever their values (a key
// the object lacks stays out: the page reads what is there), and leaves out
// the rest (the rationals, the date's fields, the INFO list, the hex forms).
// Of "Memo" it keeps the texts and the chains, each chain with all its
// keys; the items only when there are no chains to give their fields.
JsonNode MovieRow(const JsonNode& movie, std::string_view linkUrl, std::string_view pictureUrl,
                  std::string_view noPicture);

}  // namespace avimemo_catalogue
