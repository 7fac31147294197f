#pragma once
// Checks that keep every path the package builds or opens inside its own folder.

#include <string>
#include <string_view>

namespace assets {

// The prefix of every asset location: "Assets/RawResources/" + package + "/" + file.
inline constexpr std::string_view kLocationPrefix = "Assets/RawResources/";

// A relative path of non-empty '/'-separated parts, none of them "." or "..",
// with no backslash or NUL. `why` gets the reason on failure.
bool IsSafeRelativePath(std::string_view path, std::string* why = nullptr);

// kLocationPrefix followed by a safe relative path of at least two parts.
bool IsValidLocation(std::string_view location, std::string* why = nullptr);

// Version texts become file names, so they are limited to letters, digits,
// '-', '.' and '_' (1 to 64 characters, not "." or "..").
bool IsValidVersionText(std::string_view version);

// `root` + "/" + `rel` when `rel` is a safe relative path, else empty.
std::string JoinInside(const std::string& root, std::string_view rel);

// The real-path check before opening: `path` exists and, with every symlink
// resolved, still lies inside the real path of `root`.
bool RealPathInside(const std::string& root, const std::string& path, std::string* why = nullptr);

}  // namespace assets
