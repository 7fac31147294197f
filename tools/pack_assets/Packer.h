#pragma once
// Packs the asset sources of one package into a manifest, the built-in copy and
// a CDN tree.
//
// Sources:   <source>/<tag>/<file...>  ->  location "Assets/RawResources/<tag>/<file...>"
// Built-in:  <dir>/<package>.version            the version text
//            <dir>/<package>_<version>.json     manifest of every asset
//            <dir>/files/<sha256>               only the assets of the built-in tags
// CDN:       <root>/<appId>/<assetVersion>/<package>.version, <package>_<version>.json, <sha256>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/assets/Manifest.h"

namespace assets::pack {

struct Packed {
  assets::Manifest manifest;
  std::map<std::string, std::string> sourceOf;  // sha256 -> a source file with that content
};

// Hashes every file under `sourceDir`. Hidden files (".gitkeep") are skipped.
std::optional<Packed> Scan(const std::string& sourceDir, const std::string& package,
                           const std::string& version, std::string* error);

// Writes the built-in copy into `dir`, holding files only for `tags`. Files and manifests left over from
// earlier runs are removed, so the copy always matches the sources.
bool WriteBuiltin(const Packed& packed, const std::set<std::string>& tags, const std::string& dir,
                  std::string* error);

// Adds this version to a CDN tree; other versions already there stay.
bool WriteCdn(const Packed& packed, const std::string& root, const std::string& appId, int assetVersion,
              std::string* error);

// A version file holds one version text (surrounding white space ignored).
std::optional<std::string> ReadVersionFile(const std::string& path, std::string* error);
// A tag list has one tag a line; blank lines and lines starting with '#' are skipped.
std::optional<std::set<std::string>> ReadTagList(const std::string& path, std::string* error);

// The command line; returns the exit code (0 done, 1 failed, 2 bad usage).
int Main(int argc, char** argv);

}  // namespace assets::pack
