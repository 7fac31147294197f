/*
 * Turns manifest JSON into a checked list of entries and back, and derives an asset's kind from
 * its file name. Parse gives up on structural faults but keeps a bad entry, marked invalid, so
 * that its tag cannot pass for complete. Entries get in only through Add, which keeps `entries_`
 * and the `byLocation_` index in step. ParseShared puts a run-wide cache in front of Parse, so its
 * callers share one immutable object.
 */
#include "platform/assets/Manifest.h"

#include <nlohmann/json.hpp>

#include "platform/assets/PathGuard.h"
#include "platform/assets/Sha256.h"
#include "platform/core/Log.h"
#include "platform/core/RunCache.h"

namespace assets {
namespace {

using Json = nlohmann::ordered_json;

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The length test comes first because the subtraction is unsigned and would wrap for a name
  // shorter than the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Reads one entry; returns it marked invalid with the reason in `why` when a field is wrong.
ManifestEntry ReadEntry(const Json& j, std::string* why) {
  ManifestEntry e;
  // Set to true only at the very end, so each early return below yields an invalid entry.
  e.valid = false;
  if (!j.is_object()) {
    *why = "entry is not an object";
    return e;
  }
  // A missing key and a non-string value both read as empty text and are left to the checks below.
  // `kind` has no check and may stay empty. All four are read first so that the log can name the
  // location of a rejected entry.
  auto text = [&](const char* key) -> std::string {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  e.location = text("location");
  e.tag = text("tag");
  e.file = text("file");
  e.kind = text("kind");
  if (!IsValidLocation(e.location, why)) return e;
  if (e.tag.empty()) {
    *why = "missing tag";
    return e;
  }
  if (!IsSha256Hex(e.file)) {
    *why = "file is not 64 hex digits";
    return e;
  }
  // File names on disk and the hash check in Commit compare exact text, so "AB..." and "ab..."
  // have to become one name.
  e.file = Lower(e.file);
  auto size = j.find("size");
  // Zero is accepted, while -1, 10.0 and "10" are not. An unsigned value too large for int64_t,
  // such as 9223372036854775808, turns negative in the conversion and is rejected too.
  if (size == j.end() || !size->is_number_integer() || size->get<int64_t>() < 0) {
    *why = "size is not a non-negative integer";
    return e;
  }
  e.size = size->get<int64_t>();
  e.valid = true;
  return e;
}

}  // namespace

std::optional<Manifest> Manifest::Parse(std::string_view text, std::string_view expectPackage,
                                        std::string_view expectVersion, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Manifest> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions off, a syntax error yields a discarded value, which the next line tests.
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail("manifest is not valid JSON");
  if (!root.is_object()) return fail("manifest is not a JSON object");
  auto assets = root.find("assets");
  if (assets == root.end() || !assets->is_array()) return fail("manifest has no \"assets\" list");

  Manifest m;
  // A missing or non-string field stays empty and so fails the comparison below whenever a name is
  // expected.
  if (auto p = root.find("package"); p != root.end() && p->is_string()) m.package = p->get<std::string>();
  if (auto v = root.find("version"); v != root.end() && v->is_string()) m.version = v->get<std::string>();
  if (!expectPackage.empty() && m.package != expectPackage)
    return fail("manifest is for package \"" + m.package + "\", not \"" + std::string(expectPackage) + "\"");
  if (!expectVersion.empty() && m.version != expectVersion)
    return fail("manifest is for version \"" + m.version + "\", not \"" + std::string(expectVersion) + "\"");

  for (size_t i = 0; i < assets->size(); ++i) {
    std::string why;
    ManifestEntry e = ReadEntry((*assets)[i], &why);
    if (!e.valid) {
      core::Log::Errorf("asset manifest {} {}: entry {} ({}) rejected: {}", m.package, m.version, i,
                        e.location, why);
    }
    // Copied because `e` is moved into Add before the duplicate message needs the location.
    std::string location = e.location;
    // Invalid entries are added and indexed as well, so an invalid entry that comes first keeps
    // out a later one with the same location.
    if (!m.Add(std::move(e))) {
      core::Log::Errorf("asset manifest {} {}: duplicate location {}", m.package, m.version, location);
    }
  }
  return m;
}

std::shared_ptr<const Manifest> Manifest::ParseShared(std::string_view text, std::string_view expectPackage,
                                                      std::string_view expectVersion, std::string* error) {
  auto parse = [&]() -> std::shared_ptr<const Manifest> {
    auto m = Parse(text, expectPackage, expectVersion, error);
    return m ? std::make_shared<const Manifest>(std::move(*m)) : nullptr;
  };
  core::RunCache* cache = core::CurrentRunCache();
  // Without a run cache each call parses anew and returns its own object.
  if (!cache) return parse();
  std::string key;
  key.reserve(expectPackage.size() + expectVersion.size() + text.size() + 2);
  // The expected names are part of the key because the same text can pass for one version and fail
  // for another. Package "Main" and version "1.2" give "Main\n1.2\n" plus the text; the 2 reserved
  // above is for the line breaks. `error` is written only when `parse` really runs.
  key.append(expectPackage).append(1, '\n').append(expectVersion).append(1, '\n').append(text);
  return cache->Get<Manifest>(key, parse);
}

// The ordered JSON type writes the fields in the order they are set here. `valid` is not written,
// and dump throws on strings that are not valid UTF-8.
std::string Manifest::ToJson() const {
  Json root = Json::object();
  root["format"] = 1;
  root["package"] = package;
  root["version"] = version;
  Json list = Json::array();
  for (const auto& e : entries_) {
    Json j = Json::object();
    j["location"] = e.location;
    j["tag"] = e.tag;
    j["file"] = e.file;
    j["size"] = e.size;
    j["kind"] = e.kind;
    list.push_back(std::move(j));
  }
  root["assets"] = std::move(list);
  return root.dump(1) + "\n";
}

bool Manifest::Add(ManifestEntry entry) {
  if (byLocation_.count(entry.location)) return false;
  // The size before push_back is the index the new entry is about to get: 0 for the first, 1 for
  // the second. The location must be copied here, before `entry` is moved.
  byLocation_.emplace(entry.location, entries_.size());
  entries_.push_back(std::move(entry));
  return true;
}

const ManifestEntry* Manifest::Find(std::string_view location) const {
  auto it = byLocation_.find(location);
  // The map holds indexes because push_back may move the entries in memory; for the same reason
  // the returned pointer is good only until the next Add.
  return it == byLocation_.end() ? nullptr : &entries_[it->second];
}

// Scans the whole list in manifest order. Invalid entries are included, so callers have to test
// `valid`.
std::vector<const ManifestEntry*> Manifest::ByTag(std::string_view tag) const {
  std::vector<const ManifestEntry*> out;
  for (const auto& e : entries_) {
    if (e.tag == tag) out.push_back(&e);
  }
  return out;
}

// Joins the parts unchecked: "Main" and "1.2" give "Main_1.2.json". Validating them is left to the
// caller.
std::string Manifest::FileName(std::string_view package, std::string_view version) {
  return std::string(package) + "_" + std::string(version) + ".json";
}

std::string KindOfFile(std::string_view name) {
  struct Suffix {
    std::string_view suffix, kind;
  };
  // The first match wins, so the compound suffixes must stay ahead of ".json": "menu.ui.json" is
  // "ui" and "menu.json" is "data". Case counts, so "A.PNG" falls through to "bytes".
  static const Suffix kSuffixes[] = {
      {".ui.json", "ui"},       {".fx.json", "fx"},
      {".video.json", "video"}, {".json", "data"},
      {".ogg", "sound"},        {".wav", "sound"},
      {".mp3", "sound"},        {".png", "image"},
      {".jpg", "image"},        {".jpeg", "image"},
      {".mp4", "video"},        {".xml", "text"},
      {".txt", "text"},         {".shadervariants", "shader"},
  };
  for (const auto& s : kSuffixes) {
    if (EndsWith(name, s.suffix)) return std::string(s.kind);
  }
  return "bytes";
}

}  // namespace assets
