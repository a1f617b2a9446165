/*
 * Turns paths into the references that the page's links carry. PathUrl works on text alone: it
 * evens out the separators, tells drive, share, POSIX absolute and relative paths apart, and gives
 * each its prefix before percent-encoding the rest. RelativeLink works on filesystem paths and
 * returns plain, unencoded text, so its result has to pass through PathUrl before it can serve as
 * a URL.
 */
#include "file_url.h"

#include <system_error>

namespace avimemo_catalogue {

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Unreserved characters and '/' stay; every other byte, UTF-8 ones
// included, is %XX.
void AppendEncoded(std::string& out, std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : path) {
    // Unsigned, so that for bytes from 0x80 up the shift below stays an index into kHex: 0xC3
    // gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

std::string WithSlashes(std::string_view path, PathStyle style) {
  std::string out(path);
  if (style == PathStyle::kWindows)
    for (char& c : out)
      if (c == '\\') c = '/';
  return out;
}

}  // namespace

std::string PathUrl(std::string_view raw, PathStyle style) {
  std::string path = WithSlashes(raw, style);
  std::string out;
  if (style == PathStyle::kWindows) {
    // The long-path prefixes name the same files without it.
    if (path.compare(0, 8, "//?/UNC/") == 0)
      path = "//" + path.substr(8);
    else if (path.compare(0, 4, "//?/") == 0)
      path = path.substr(4);
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '/') {
      out = "file:///";
      // The drive goes in unencoded, because AppendEncoded would turn its ':' into "%3A".
      out += path.substr(0, 2);
      AppendEncoded(out, std::string_view(path).substr(2));
      return out;
    }
    if (path.compare(0, 2, "//") == 0) {
      out = "file:";
      AppendEncoded(out, path);
      return out;
    }
  }
  if (!path.empty() && path[0] == '/') {
    // "//x" on POSIX is "/x".
    size_t first = path.find_first_not_of('/');
    out = "file://";
    AppendEncoded(out, first == std::string::npos ? "/" : "/" + path.substr(first));
    return out;
  }
  AppendEncoded(out, path);
  return out;
}

std::string RelativeLink(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  // Normalizing is by text only: symbolic links are not followed. When absolute() fails, the path
  // as given is used.
  std::filesystem::path base = std::filesystem::absolute(from, error).lexically_normal();
  if (error) base = from.lexically_normal();
  std::filesystem::path target = std::filesystem::absolute(to, error).lexically_normal();
  if (error) target = to.lexically_normal();
  if (base.root_name() == target.root_name()) {
    const std::filesystem::path relative = target.lexically_relative(base);
    if (!relative.empty()) return relative.generic_u8string();
  }
  return target.generic_u8string();
}

}  // namespace avimemo_catalogue
