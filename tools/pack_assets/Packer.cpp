/*
 * Turns a source folder into a manifest and writes it, with the asset contents, as a built-in copy
 * or a CDN tree. Main reads the options, Scan hashes the files into a Packed, and WriteBuiltin and
 * WriteCdn only read from that. Contents are stored under their SHA-256, so equal files are stored
 * once and a name tells which bytes belong in it. Both writers store contents first, then the
 * manifest, and the version file last, so a run that fails midway does not announce a new version
 * with files missing.
 */
#include "tools/pack_assets/Packer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/assets/PathGuard.h"
#include "platform/assets/Sha256.h"

namespace fs = std::filesystem;

namespace assets::pack {
namespace {

// Returns false so that a bool function can set the reason and leave in one statement; functions
// that return an optional call it and then return nullopt. A null error is allowed and drops the
// text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Binary mode keeps the bytes unchanged, which the hashes and sizes rely on. An empty file gives
// an empty string; nullopt means that it could not be opened or read.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  // For "\t1.0 \n", b is 1 and e is 3, so the result is the three characters "1.0". Blank text has
  // already returned, so e is a real position here.
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Writes through a temporary file in the same folder so a reader never sees half a file.
bool WriteFileAtomic(const fs::path& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return Fail(error, "cannot create " + path.parent_path().string() + ": " + ec.message());
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees a write that fails only at this
    // point, as on a full disk. A failed open ends up there too.
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      return Fail(error, "cannot write " + tmp.string());
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return Fail(error, "cannot move " + tmp.string() + " to " + path.string());
  }
  return true;
}

// Leaves a file alone when it already holds the same bytes, so rebuilds keep timestamps.
bool WriteIfChanged(const fs::path& path, const std::string& bytes, std::string* error) {
  // A missing or unreadable file gives nullopt and so leads to a write.
  if (auto old = ReadFile(path); old && *old == bytes) return true;
  return WriteFileAtomic(path, bytes, error);
}

// Puts the content named sha at dest. A file already there is kept only if its own hash matches,
// so a damaged copy is written again.
bool CopyContent(const Packed& packed, const std::string& sha, const fs::path& dest, std::string* error) {
  std::error_code ec;
  if (fs::is_regular_file(dest, ec)) {
    if (auto have = Sha256File(dest.string()); have && *have == sha) return true;
  }
  auto src = packed.sourceOf.find(sha);
  if (src == packed.sourceOf.end()) return Fail(error, "no source for " + sha);
  auto bytes = ReadFile(src->second);
  if (!bytes) return Fail(error, "cannot read " + src->second);
  // The source is read a second time here, after Scan hashed it. An edit in between would
  // otherwise store bytes under a hash that does not fit them.
  if (Sha256Hex(*bytes) != sha) return Fail(error, src->second + " changed while packing");
  return WriteFileAtomic(dest, *bytes, error);
}

std::string VersionFileName(const std::string& package) {
  return package + ".version";
}

}  // namespace

// Works in two passes: the walk collects and checks paths, then the files are read and hashed in
// sorted order. A bad path or an unreadable file fails the whole scan, while hidden files,
// symlinks and files outside a tag folder are left out.
std::optional<Packed> Scan(const std::string& sourceDir, const std::string& package,
                           const std::string& version, std::string* error) {
  if (!IsValidVersionText(version)) {
    Fail(error, "bad version text \"" + version + "\"");
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_directory(sourceDir, ec)) {
    Fail(error, "no source folder " + sourceDir);
    return std::nullopt;
  }
  struct Found {
    std::string location, tag;
    fs::path path;
  };
  std::vector<Found> found;
  fs::path root(sourceDir);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    if (!name.empty() && name.front() == '.') {
      // Skipping the entry alone would still let the walk go down into a hidden folder and pack
      // what it holds.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Has to come before the test for a regular file, which follows links and would accept a link
    // to a file.
    if (it->is_symlink()) {
      std::cerr << "pack_assets: skipping symlink " << p.string() << "\n";
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    // With root "src", the file src/ui/icons/a.png gives rel "ui/icons/a.png"; the first slash is
    // at 2, so the tag is "ui". generic_string uses '/' on every platform, which this search and
    // the location depend on.
    std::string rel = p.lexically_relative(root).generic_string();
    size_t slash = rel.find('/');
    if (slash == std::string::npos) {
      std::cerr << "pack_assets: skipping " << p.string() << " (not inside a tag folder)\n";
      continue;
    }
    std::string location = std::string(kLocationPrefix) + rel;
    std::string why;
    if (!IsValidLocation(location, &why)) {
      Fail(error, "bad asset path " + p.string() + ": " + why);
      return std::nullopt;
    }
    found.push_back({location, rel.substr(0, slash), p});
  }
  // An error during the walk ends the loop early. Failing here keeps a partial listing from
  // becoming a manifest.
  if (ec) {
    Fail(error, "cannot list " + sourceDir + ": " + ec.message());
    return std::nullopt;
  }
  // The order of a folder walk is not specified. Sorting lets the same sources give the same
  // manifest, so WriteIfChanged can leave it alone.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.location < b.location; });

  Packed packed;
  packed.manifest.package = package;
  packed.manifest.version = version;
  for (const auto& f : found) {
    auto bytes = ReadFile(f.path);
    if (!bytes) {
      Fail(error, "cannot read " + f.path.string());
      return std::nullopt;
    }
    ManifestEntry e;
    e.location = f.location;
    e.tag = f.tag;
    e.file = Sha256Hex(*bytes);
    e.size = static_cast<int64_t>(bytes->size());
    e.kind = KindOfFile(f.path.filename().string());
    // emplace keeps the first path for a hash. Two files with equal bytes share one source, yet
    // each is added to the manifest under its own location.
    packed.sourceOf.emplace(e.file, f.path.string());
    packed.manifest.Add(std::move(e));
  }
  return packed;
}

bool WriteBuiltin(const Packed& packed, const std::set<std::string>& tags, const std::string& dir,
                  std::string* error) {
  const auto& m = packed.manifest;
  fs::path out(dir);
  fs::path files = out / "files";
  std::error_code ec;
  fs::create_directories(files, ec);
  if (ec) return Fail(error, "cannot create " + files.string() + ": " + ec.message());

  std::set<std::string> keep;
  std::set<std::string> tagsWithAssets;
  for (const auto& e : m.entries()) {
    tagsWithAssets.insert(e.tag);
    // Decided by content, not by location: if equal files lie under tags a and b and only a is
    // built in, their shared content is kept.
    if (tags.count(e.tag)) keep.insert(e.file);
  }
  for (const auto& t : tags) {
    if (!tagsWithAssets.count(t)) std::cerr << "pack_assets: built-in tag \"" << t << "\" has no assets\n";
  }
  for (const auto& sha : keep) {
    if (!CopyContent(packed, sha, files / sha, error)) return false;
  }
  // Stale content and manifests of other versions would make the copy claim
  // files it should not have.
  for (auto& f : fs::directory_iterator(files, ec)) {
    // Names in this folder are bare hashes, so a name outside keep is content that the chosen tags
    // no longer need.
    if (!keep.count(f.path().filename().string())) fs::remove_all(f.path(), ec);
  }
  std::string manifestName = Manifest::FileName(m.package, m.version);
  std::string prefix = m.package + "_";
  for (auto& f : fs::directory_iterator(out, ec)) {
    std::string name = f.path().filename().string();
    // For package "ui" at version "2" this removes ui_1.json and keeps ui_2.json and ui.version.
    // The size is tested before substr, since size() - 5 would wrap around for a shorter name.
    if (f.is_regular_file() && name != manifestName && name.rfind(prefix, 0) == 0 && name.size() > 5 &&
        name.substr(name.size() - 5) == ".json") {
      fs::remove(f.path(), ec);
    }
  }
  if (!WriteIfChanged(out / manifestName, m.ToJson(), error)) return false;
  return WriteIfChanged(out / VersionFileName(m.package), m.version, error);
}

bool WriteCdn(const Packed& packed, const std::string& root, const std::string& appId, int assetVersion,
              std::string* error) {
  const auto& m = packed.manifest;
  // The id becomes a single folder below root. "a/b" is refused because it would add a level to
  // the tree.
  if (!IsSafeRelativePath(appId) || appId.find('/') != std::string::npos)
    return Fail(error, "bad app id \"" + appId + "\"");
  // Also catches an --asset-version that is not a number, which Main passes on as -1.
  if (assetVersion < 0) return Fail(error, "bad asset version");
  fs::path out = fs::path(root) / appId / std::to_string(assetVersion);
  std::set<std::string> all;
  for (const auto& e : m.entries())
    all.insert(e.file);
  for (const auto& sha : all) {
    // CopyContent leaves content that is already present and intact, so a new version adds only
    // the files that changed.
    if (!CopyContent(packed, sha, out / sha, error)) return false;
  }
  if (!WriteIfChanged(out / Manifest::FileName(m.package, m.version), m.ToJson(), error)) return false;
  return WriteIfChanged(out / VersionFileName(m.package), m.version, error);
}

std::optional<std::string> ReadVersionFile(const std::string& path, std::string* error) {
  auto text = ReadFile(path);
  if (!text) {
    Fail(error, "cannot read " + path);
    return std::nullopt;
  }
  // A final newline has to go before the check, as the version becomes part of the manifest's file
  // name.
  std::string v = Trim(*text);
  if (!IsValidVersionText(v)) {
    Fail(error, "bad version text \"" + v + "\" in " + path);
    return std::nullopt;
  }
  return v;
}

// A file without a single tag gives an empty set, not an error; WriteBuiltin then keeps no
// contents at all.
std::optional<std::set<std::string>> ReadTagList(const std::string& path, std::string* error) {
  auto text = ReadFile(path);
  if (!text) {
    Fail(error, "cannot read " + path);
    return std::nullopt;
  }
  std::set<std::string> tags;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    // Also drops the '\r' that getline leaves on lines ending in "\r\n", and lets a '#' line be
    // indented.
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    tags.insert(line);
  }
  return tags;
}

int Main(int argc, char** argv) {
  const char* kUsage =
      "usage: pack_assets --source DIR (--version V | --version-file F) [--package NAME]\n"
      "                   [--builtin DIR [--tags FILE]] [--cdn ROOT [--app-id ID] [--asset-version N]]\n";
  // Defaults and given values share one map, so an option on the command line replaces its
  // default, and the last one wins when it is repeated.
  std::map<std::string, std::string> opt = {
      {"--package", "DefaultPackage"}, {"--app-id", "20291"}, {"--asset-version", "49"}};
  static const std::set<std::string> kKnown = {"--source",  "--version", "--version-file",
                                               "--package", "--builtin", "--tags",
                                               "--cdn",     "--app-id",  "--asset-version"};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Each option takes a value, so a known option at the very end is bad usage too.
    if (!kKnown.count(a) || i + 1 >= argc) {
      std::cerr << "pack_assets: bad argument " << a << "\n" << kUsage;
      return 2;
    }
    opt[a] = argv[++i];
  }
  if (!opt.count("--source") || (!opt.count("--version") && !opt.count("--version-file")) ||
      (!opt.count("--builtin") && !opt.count("--cdn"))) {
    std::cerr << kUsage;
    return 2;
  }
  std::string error;
  std::string version;
  // --version wins when both forms are given; the version file is then not read.
  if (opt.count("--version")) {
    version = opt["--version"];
  } else {
    auto v = ReadVersionFile(opt["--version-file"], &error);
    if (!v) {
      std::cerr << "pack_assets: " << error << "\n";
      return 1;
    }
    version = *v;
  }
  // stoi throws for text that is not a number or does not fit an int. The -1 then stays and makes
  // WriteCdn fail, while a run without --cdn does not use it.
  int assetVersion = -1;
  try {
    assetVersion = std::stoi(opt["--asset-version"]);
  } catch (const std::exception&) {
  }
  auto packed = Scan(opt["--source"], opt["--package"], version, &error);
  if (!packed) {
    std::cerr << "pack_assets: " << error << "\n";
    return 1;
  }
  if (opt.count("--builtin")) {
    // Without --tags, each tag that has assets is built in.
    std::set<std::string> tags;
    for (const auto& e : packed->manifest.entries())
      tags.insert(e.tag);
    if (opt.count("--tags")) {
      auto t = ReadTagList(opt["--tags"], &error);
      if (!t) {
        std::cerr << "pack_assets: " << error << "\n";
        return 1;
      }
      tags = *t;
    }
    if (!WriteBuiltin(*packed, tags, opt["--builtin"], &error)) {
      std::cerr << "pack_assets: " << error << "\n";
      return 1;
    }
  }
  if (opt.count("--cdn") && !WriteCdn(*packed, opt["--cdn"], opt["--app-id"], assetVersion, &error)) {
    std::cerr << "pack_assets: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace assets::pack
