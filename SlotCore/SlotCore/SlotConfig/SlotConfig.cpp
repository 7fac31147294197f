/*
 * Turns two JSON assets, one chosen by the A/B group, into the theme list and global settings, and
 * keeps a saved unlock flag beside each theme. An unlock id is a position shared by _games and
 * _unlocks, so both are rebuilt together. RefreshConfig has to run after the storage root is set,
 * because flags are saved only through a source that has read their record from that root.
 */
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"

namespace {

// A configuration asset as a document; missing or broken text is logged and
// read as "{}", so every lookup in it gives its default.
json::Node LoadConfigAsset(const std::string& name) {
  const std::optional<std::string> text = engine::Resources::LoadText(name);
  if (!text) {
    core::Log::Errorf("SlotConfig: the configuration asset \"{}\" is missing; it is read as empty", name);
    return json::Parse("{}");
  }
  std::string err;
  json::Node doc = json::ParseShared(*text, &err);
  if (doc.IsMissing()) {
    core::Log::Errorf("SlotConfig: \"{}\" is not valid JSON ({}); it is read as empty", name, err);
    return json::Parse("{}");
  }
  return doc;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void OpenUrl(const char* url) {
  if (engine::World* world = engine::World::Current()) world->app().OpenUrl(url);
}

}  // namespace

SlotConfig& SlotConfig::Inst() {
  return core::Lazy<SlotConfig>::Inst();
}

SlotConfig::SlotConfig() {
  const std::string text = OrvelSdk::Instance().GetConfig(ConfigKeys::CONFIG_KEY_VERSION_CODE);
  int code = 1;
  if (!text.empty()) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Text such as "12a" parses as 12 with the end short of the text, so code already holds 12 and
    // has to be put back to 1.
    if (ec != std::errc() || end != text.data() + text.size()) {
      core::Log::Errorf("SlotConfig: the app version code \"{}\" is not a number; 1 is used", text);
      code = 1;
    }
  }
  // Equal codes keep NeedUpgrade false until a refresh brings a higher apk-version-code.
  _appVersionCode = code;
  _apkVersionCode = code;
}

void SlotConfig::RefreshConfig() {
  const AbTest* group = ABTestManager::Instance().abTest.get();
  const std::string scName = group ? group->GetScName() : AbTest().GetScName();
  const json::Node root = LoadConfigAsset("Configs/" + scName);
  const json::Node crc = LoadConfigAsset("Configs/crc");

  const json::Node data = root["data"];
  _games.clear();
  _openToAll = data["open-to-all"].AsBool(false);
  _redeemUrl = data["redeem-url"].Text();
  _fanPage = data["fan-page"].Text();
  _email = data["email"].Text();
  _apkVersionCode = data["apk-version-code"].AsInt(0);

  _unlocks.clear();
  for (const json::Node& j : data["games"]) {
    auto theme = std::make_shared<SlotTheme>(j);
    // The crc table is looked up by lower-case name, so theme "Foo" reads key "foo". The 64-bit
    // read leaves room for values above 2147483647, which a signed 32-bit int cannot hold.
    theme->_crc = static_cast<uint32_t>(crc[Lower(theme->_name)].AsInt64(0));
    _unlocks.push_back(false);
    _games.push_back(std::move(theme));
  }
  // Runs after the loop because the reader only fills flags that already exist; themes the record
  // does not reach stay locked.
  ReadUnlocks();
}

std::shared_ptr<SlotTheme> SlotConfig::GetTheme(std::string_view themeName) const {
  for (const auto& theme : _games)
    if (theme->_name == themeName) return theme;
  return nullptr;
}

int SlotConfig::GetUnlockThemeCount() const {
  const SlotPlayer* player = SlotPlayer::Inst();
  // A level 4 player counts themes with an unlock level up to 5; with no player the limit is 1.
  const int shownLevel = (player ? player->GetLevel() : 0) + 1;
  int count = 0;
  for (const auto& theme : _games)
    if (!theme->_comingSoon && theme->_minLevel <= shownLevel && theme->IsCached()) ++count;
  return count;
}

void SlotConfig::GotoTermURL() {
  OpenUrl(kTermUrl);
}

void SlotConfig::GotoPrivacyURL() {
  OpenUrl(kPrivacyUrl);
}

void SlotConfig::GotoFackBookURL() {
  OpenUrl(kFanPageUrl);
}

void SlotConfig::RegisterConfig(const std::string&) {}

int SlotConfig::UpgradeCoin() const {
  const std::string key = "upgrade-alerted" + std::to_string(_appVersionCode);
  // The version code is part of the key, so the 1000000 is offered again for each new app version
  // until UpgradeAlerted stores 1 under it.
  return SlotDB::Inst("default").GetInt(key, 0) == 1 ? 0 : 1000000;
}

void SlotConfig::UpgradeAlerted() {
  SlotDB::Inst("default").SetInt("upgrade-alerted" + std::to_string(_appVersionCode), 1);
}

bool SlotConfig::GetUnlock(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= _unlocks.size()) return false;
  return _unlocks[id];
}

void SlotConfig::SetUnlocks(int id, bool b) {
  if (id < 0 || static_cast<size_t>(id) >= _unlocks.size()) return;
  _unlocks[id] = b;
  SaveUnlocks();
}

void SlotConfig::ReadUnlocks() {
  unlocksSource_.Read(
      kUnlocksFile,
      [this](core::ByteReader& r, int32_t, int32_t salt) {
        const int32_t count = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        // Checked before the loop, so a garbled count cannot run it past the bytes left: 50 with
        // 20 bytes left marks the file damaged, and the source then tries the previous save.
        if (count < 0 || static_cast<size_t>(count) > r.remaining()) {
          SlotDB::MarkDamaged(r, "unlock count " + std::to_string(count) + " does not fit the file");
          return;
        }
        // Entries past the theme list belong to themes no longer configured.
        for (int32_t i = 0; i < count; ++i) {
          const bool b = SlotDB::ReadBool(r);
          if (static_cast<size_t>(i) < _unlocks.size()) _unlocks[i] = b;
        }
      },
      kUnlocksVersion);
}

void SlotConfig::SaveUnlocks() const {
  // When the record could not be read or the root has changed since, the new flags stay in memory
  // only and the file is left alone.
  if (!unlocksSource_.MaySave(kUnlocksFile)) return;
  SlotDB::SaveDB(kUnlocksFile, kUnlocksVersion, [this](core::ByteWriter& w, int32_t, int32_t salt) {
    // Only the count is salted, as ReadUnlocks expects. Flags carry no theme name, so inserting or
    // reordering themes in the configuration shifts saved flags onto other themes.
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_unlocks.size()), salt));
    for (bool b : _unlocks)
      SlotDB::WriteBool(w, b);
  });
}
