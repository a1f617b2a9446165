// The page's links to the movies and their pictures: paths as URL
// references that a browser resolves against the catalogue's folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace avimemo_catalogue {

// How a path is read: on Windows a drive ("C:/"), a share ("//server/") or
// a long-path prefix ("//?/") starts an absolute path and '\' separates as
// '/' does; on POSIX only '/' does either.
enum class PathStyle { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathStyle kNativeStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativeStyle = PathStyle::kPosix;
#endif

// path (UTF-8) as a URL reference: a relative path stays relative, each of
// its segments percent-encoded (':' too, so that no segment reads as a
// scheme); an absolute one becomes a file: URL ("file:///home/a%20b.avi",
// "file:///C:/a.avi", "file://server/share/a.avi").  Empty for an empty path.
std::string PathUrl(std::string_view path, PathStyle style = kNativeStyle);

// The path from the folder `from` to `to`, both taken absolute and normal,
// in UTF-8 with '/' separators ("../movies/a.avi"); `to` itself, absolute,
// when no relative path leads there (another drive).
std::string RelativeLink(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace avimemo_catalogue
