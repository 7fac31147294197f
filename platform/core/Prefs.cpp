/*
 * Keeps typed preferences in memory and mirrors them to one JSON file. Lookups and single-key
 * changes load the file first if that has not happened yet; changes stay in memory until Save.
 * Load collects entries in a separate map and moves them in only when the whole document is valid,
 * so a bad file never leaves half a store. saved_ links the two directions: it lets Save skip a
 * write that would change nothing, and Load resets it.
 */
#include "platform/core/Prefs.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/AtomicFile.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

// File layout: {"<key>": {"int": 1}, "<key>": {"float": 0.5}, "<key>": {"string": "x"}}.

namespace core {
namespace {

// The unsigned case comes first because the parser stores non-negative numbers as uint64_t: read
// through int64_t, 18446744073709551615 would come out as -1 and pass.
bool FitsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (!v.is_number_integer()) return false;
  const auto i = v.get<int64_t>();
  return i >= INT32_MIN && i <= INT32_MAX;
}

}  // namespace

Prefs& Prefs::Inst() {
  return Lazy<Prefs>::Inst();
}

std::string Prefs::FilePath() {
  return Paths::Data("prefs.json");
}

void Prefs::EnsureLoaded() {
  if (!loaded_) Load();
}

int Prefs::GetInt(std::string_view key, int def) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(def);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  entries_.insert_or_assign(std::string(key), Value(value));
}

void Prefs::SetFloat(std::string_view key, float value) {
  EnsureLoaded();
  entries_.insert_or_assign(std::string(key), Value(value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  EnsureLoaded();
  entries_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool Prefs::HasKey(std::string_view key) {
  EnsureLoaded();
  return entries_.find(key) != entries_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

// Clears memory only; the file keeps its old entries until a Save.
void Prefs::DeleteAll() {
  // Nothing left to read back, so a later Save writes an empty store.
  loaded_ = true;
  entries_.clear();
}

bool Prefs::Save() {
  EnsureLoaded();
  nlohmann::json doc = nlohmann::json::object();
  // The map iterates in key order, so equal entries give equal text, which the comparison with
  // saved_ relies on.
  for (const auto& [key, value] : entries_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity; such a value would make the file unreadable.
      if (!std::isfinite(*f)) {
        Log::Errorf("prefs: float '{}' is not finite, not saved", key);
        continue;
      }
      // A float widens to double exactly, and Load narrows it back to the same value: 0.1f is
      // written as 0.10000000149011612.
      doc[key] = {{"float", static_cast<double>(*f)}};
    } else {
      doc[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  std::string text;
  try {
    text = doc.dump(1, '\t');
  } catch (const nlohmann::json::exception& e) {
    // A string that is not UTF-8 must not keep every other entry from being saved.
    Log::Errorf("prefs: {}; invalid bytes saved as U+FFFD", e.what());
    text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  }
  // saved_ is empty until a Save has written since the last Load, so the first one goes to disk.
  // The file check brings back a file that was deleted in between.
  if (!saved_.empty() && text == saved_ && Files::IsFile(FilePath())) return true;
  if (!Files::MakeDirs(Paths::DataDir())) return false;
  if (!AtomicWrite(FilePath(), text)) return false;
  // Recorded only after the write succeeded, so a failed Save is tried in full next time.
  saved_ = std::move(text);
  return true;
}

bool Prefs::Load() {
  // Set before anything can fail: a bad file is read and reported once, not again by every getter.
  loaded_ = true;
  entries_.clear();
  saved_.clear();
  // The data directory's own files (this one, the device id) are written
  // atomically too; what a killed write left goes before the first read.
  SweepAtomicTemps(Paths::DataDir());
  const std::string path = FilePath();
  if (!Files::Exists(path)) return true;
  auto text = Files::ReadText(path);
  if (!text) return false;

  const char* problem = nullptr;
  std::map<std::string, Value, std::less<>> loaded;
  // Without exceptions a syntax error comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    problem = "not valid JSON";
  } else if (!doc.is_object()) {
    problem = "not a JSON object";
  } else {
    for (const auto& [key, entry] : doc.items()) {
      if (!entry.is_object() || entry.size() != 1) {
        problem = "an entry is not a one-field object";
        break;
      }
      const auto field = entry.begin();
      const std::string& type = field.key();
      const nlohmann::json& v = field.value();
      // An integer outside the int range falls through to the error branch. A float may be written
      // as a whole number such as 1, and the FLT_MAX bound keeps the narrowing to float in range.
      if (type == "int" && FitsInt(v)) {
        loaded.emplace(key, Value(v.get<int>()));
      } else if (type == "float" && v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX) {
        loaded.emplace(key, Value(v.get<float>()));
      } else if (type == "string" && v.is_string()) {
        loaded.emplace(key, Value(v.get<std::string>()));
      } else {
        problem = "an entry has an unknown type or a value of the wrong type";
        break;
      }
    }
  }
  // One bad entry rejects the whole file. The entries were cleared above, so getters now give
  // their defaults.
  if (problem) {
    const std::string aside = path + ".bad";
    bool kept = AtomicWrite(aside, *text);
    Log::Errorf("prefs: {} is invalid ({}); using defaults{}", path, problem,
                kept ? ", a copy is kept as " + aside : "");
    return false;
  }
  entries_ = std::move(loaded);
  return true;
}

}  // namespace core
