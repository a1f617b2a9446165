// A reader of the JSON the peers' readings are committed in (the facts
// tests): objects, arrays, strings, numbers, true, false and null.
//
//   const Json j = Json::Parse(text);
//   j["ffprobe"]["streams"][0]["codec_tag"].Text()
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace avimemo_test {

class Json {
 public:
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  // Throws std::runtime_error for text that is no JSON.
  static Json Parse(const std::string& text);
  static Json ParseFile(const std::string& path);

  Kind kind() const { return kind_; }
  bool Has(const std::string& key) const { return kind_ == kObject && object_.count(key) != 0; }
  // A missing key or index gives null.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t index) const;
  size_t size() const { return kind_ == kArray ? array_.size() : object_.size(); }

  // The value; throws std::runtime_error when it is of another kind.
  const std::string& Text() const;
  double Number() const;
  // A number, or a string that holds one (as ffprobe and MediaInfo write them).
  double NumberOrText() const;

 private:
  Kind kind_ = kNull;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> array_;
  std::map<std::string, Json> object_;

  friend class JsonParser;
};

}  // namespace avimemo_test
