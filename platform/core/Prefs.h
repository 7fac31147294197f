#pragma once
// The engine's key-value preferences: typed int, float and string entries kept in prefs.json.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace core {

// One typed entry per key: setting a key with another type replaces the entry,
// and a getter of the wrong type sees the default. The store loads itself from
// <data dir>/prefs.json on first use and writes it back atomically on Save().
// An unreadable file logs one error, is copied aside as prefs.json.bad and
// leaves the store empty; the bad file stays in place until the next Save().
class Prefs {
 public:
  // Per-thread instance (core::Lazy): ResetAllSingletons drops it.
  static Prefs& Inst();

  int GetInt(std::string_view key, int def = 0);
  float GetFloat(std::string_view key, float def = 0.0f);
  std::string GetString(std::string_view key, std::string_view def = {});
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes prefs.json in the data directory (created when missing).
  bool Save();
  // Replaces the entries with the file's; false when the file is there but invalid.
  // A missing file is a first start: the store is empty and that is fine.
  bool Load();

  static std::string FilePath();

 private:
  using Value = std::variant<int, float, std::string>;
  void EnsureLoaded();

  std::map<std::string, Value, std::less<>> entries_;
  bool loaded_ = false;
  // The text the file was last given: the same again is not written.
  std::string saved_;
};

}  // namespace core
