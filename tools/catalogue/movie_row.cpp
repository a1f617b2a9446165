/*
 * Builds the row that the page gets for one movie from the tool's full object. MovieRow picks the
 * members listed in kShownKeys, passes each through WithoutHex, or Memo for the memo, and sets the
 * links beside them. The input tree is only read: the row is made of copies and does not depend on
 * it afterwards.
 */
#include "movie_row.h"

#include <utility>

namespace avimemo_catalogue {

namespace {

// What the rows, the details and the filter of the page use.
constexpr std::string_view kShownKeys[] = {
    "SourceFile",  "DateTimeOriginal", "DateTimeText", "Duration",     "FrameRate",
    "ImageWidth",  "ImageHeight",      "VideoCodec",   "AudioCodec",   "NumChannels",
    "SampleRate",  "Artist",           "UserComment",  "GPSLatitude",  "GPSLongitude",
    "MemoText1",   "MemoText2",        "Memo",         "Warning",      "Error",
};

constexpr std::string_view kShownMemoKeys[] = {"ItemCount", "Text1", "Text2", "Chains"};

// The size is compared first, because the subtraction would wrap for a text shorter than the tail.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

JsonNode String(std::string_view text) {
  JsonNode node;
  node.kind = JsonNode::Kind::kString;
  node.text = std::string(text);
  return node;
}

// An object without its members named ...Hex, at any depth.
JsonNode WithoutHex(const JsonNode& value) {
  // Copies the whole value, calling itself for each element and member. Only member names are
  // tested, so a string that ends in "Hex" stays.
  JsonNode out;
  out.kind = value.kind;
  out.text = value.text;
  for (const JsonNode& e : value.elements) out.elements.push_back(WithoutHex(e));
  for (const auto& [key, member] : value.members)
    if (!EndsWith(key, "Hex")) out.members.emplace_back(key, WithoutHex(member));
  return out;
}

JsonNode Memo(const JsonNode& memo) {
  // A memo that is no object, such as null, goes to the page as it is.
  if (!memo.Is(JsonNode::Kind::kObject)) return memo;
  JsonNode out;
  out.kind = JsonNode::Kind::kObject;
  for (std::string_view key : kShownMemoKeys)
    if (const JsonNode* member = memo.Find(key))
      out.members.emplace_back(std::string(key), WithoutHex(*member));
  const JsonNode* items = memo.Find("Items");
  // The presence of "Chains" decides, not its content: even an empty list keeps the items out.
  if (items != nullptr && memo.Find("Chains") == nullptr)
    out.members.emplace_back("Items", WithoutHex(*items));
  return out;
}

}  // namespace

JsonNode MovieRow(const JsonNode& movie, std::string_view linkUrl, std::string_view pictureUrl,
                  std::string_view noPicture) {
  JsonNode shown;
  shown.kind = JsonNode::Kind::kObject;
  // The row's members follow the order of kShownKeys, not the object's, and a name that occurs
  // twice gives one member.
  for (std::string_view key : kShownKeys) {
    const JsonNode* member = movie.Find(key);
    if (member == nullptr) continue;
    // An unparsed date's text only where there is no date to show.
    if (key == "DateTimeText") {
      const JsonNode* date = movie.Find("DateTimeOriginal");
      // A DateTimeOriginal that is null counts as no date, so the text stays in.
      if (date != nullptr && !date->Is(JsonNode::Kind::kNull)) continue;
    }
    shown.members.emplace_back(std::string(key),
                               key == "Memo" ? Memo(*member) : WithoutHex(*member));
  }

  JsonNode row;
  row.kind = JsonNode::Kind::kObject;
  row.members.emplace_back("movie", std::move(shown));
  row.members.emplace_back("link", String(linkUrl));
  // The row has exactly one of the two members; noPicture is written even when its text is empty.
  if (!pictureUrl.empty())
    row.members.emplace_back("picture", String(pictureUrl));
  else
    row.members.emplace_back("noPicture", String(noPicture));
  return row;
}

}  // namespace avimemo_catalogue
