// Paths as the page's links: relative ones stay relative and cannot read as
// a scheme, absolute ones become file: URLs, each byte that a URL may not
// hold percent-encoded.
#include "file_url.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace avimemo_catalogue {
namespace {

TEST(FileUrl, PathUrl) {
  const struct {
    PathStyle style;
    const char* path;
    const char* url;
  } cases[] = {
      {PathStyle::kPosix, "../movies/a/clip.avi", "../movies/a/clip.avi"},
      {PathStyle::kPosix, "odd names/take #1 100%.avi", "odd%20names/take%20%231%20100%25.avi"},
      {PathStyle::kPosix, "javascript:alert(1).avi", "javascript%3Aalert%281%29.avi"},
      {PathStyle::kPosix, "<img src=x>\"'.avi", "%3Cimg%20src%3Dx%3E%22%27.avi"},
      {PathStyle::kPosix, "\xe6\x9d\xb1\xe4\xba\xac.avi", "%E6%9D%B1%E4%BA%AC.avi"},
      {PathStyle::kPosix, "a?b&c.avi", "a%3Fb%26c.avi"},
      {PathStyle::kPosix, "C:/x.avi", "C%3A/x.avi"},          // a folder named "C:"
      {PathStyle::kPosix, "back\\slash.avi", "back%5Cslash.avi"},
      {PathStyle::kPosix, "/home/ada/a b.avi", "file:///home/ada/a%20b.avi"},
      {PathStyle::kPosix, "//home/ada.avi", "file:///home/ada.avi"},
      {PathStyle::kPosix, "", ""},
      {PathStyle::kWindows, "..\\movies\\clip.avi", "../movies/clip.avi"},
      {PathStyle::kWindows, "C:\\DCIM\\100CAMERA\\a b.avi", "file:///C:/DCIM/100CAMERA/a%20b.avi"},
      {PathStyle::kWindows, "d:/x.avi", "file:///d:/x.avi"},
      {PathStyle::kWindows, "\\\\server\\share\\x.avi", "file://server/share/x.avi"},
      {PathStyle::kWindows, "\\\\?\\C:\\long\\x.avi", "file:///C:/long/x.avi"},
      {PathStyle::kWindows, "\\\\?\\UNC\\server\\share\\x.avi", "file://server/share/x.avi"},
      {PathStyle::kWindows, "C:x.avi", "C%3Ax.avi"},  // relative to a drive's folder
  };
  for (const auto& c : cases) EXPECT_EQ(PathUrl(c.path, c.style), c.url) << c.path;
}

TEST(FileUrl, RelativeLink) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / "archive";
  const struct {
    fs::path from, to;
    std::string link;
  } cases[] = {
      {base / "catalogue", base / "DCIM" / "clip.avi", "../DCIM/clip.avi"},
      {base / "catalogue", base / "catalogue" / "a" / "clip.avi", "a/clip.avi"},
      {base / "catalogue" / "", base / "x" / ".." / "clip.avi", "../clip.avi"},
      {base / "a" / "b" / "c", base / "clip.avi", "../../../clip.avi"},
  };
  for (const auto& c : cases) EXPECT_EQ(RelativeLink(c.from, c.to), c.link) << c.to;
  // Relative paths are taken from the current folder.
  EXPECT_EQ(RelativeLink(fs::current_path() / "out", "movies/clip.avi"), "../movies/clip.avi");
}

}  // namespace
}  // namespace avimemo_catalogue
