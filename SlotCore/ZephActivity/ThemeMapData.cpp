/*
 * Turns the level file of the present pass into tasks and prizes, and keeps the player's level and
 * task progress across starts. Init parses the file first and reads the record second, since the
 * record is checked against the loaded level and task counts. LevelUp moves to the next level and
 * swaps the level file at the end of a pass. Loading fills local vectors, so a failed load leaves
 * the members as they were. The flag inited gates Save, so levels that did not load cannot
 * overwrite the record.
 */
#include "SlotCore/ZephActivity/ThemeMapData.h"

#include <algorithm>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"

namespace Zeph::Activity {

ThemeMapData& ThemeMapData::Inst() {
  return core::Lazy<ThemeMapData>::Inst();
}

bool ThemeMapData::Load(std::vector<std::vector<MapTask>>& t, std::vector<std::vector<MapPrize>>& p) const {
  if (!AssetManager::AssetReady(kPackage, true)) {
    core::Log::Error("no res pack_map");
    return false;
  }
  const std::string file = round == 0 ? "themeMap1.json" : "themeMap2.json";
  const auto text = AssetManager::GetFileText(kPackage, file);
  if (!text) {
    core::Log::Errorf("theme map: {} of pack_map cannot be read", file);
    return false;
  }
  std::string err;
  const json::Node root = json::ParseShared(*text, &err);
  const json::Node levels = root["Levels"];
  if (!err.empty() || !levels.IsArray()) {
    core::Log::Errorf("theme map: {} is not a level file{}{}", file, err.empty() ? "" : ": ", err);
    return false;
  }
  const bool easy = SlotDB::Inst("default").GetBool(kEasyKey, false);
  const uint64_t bet = SlotTools::HistoryBet();
  int index = 0;
  for (const json::Node& l : levels) {
    std::vector<MapTask> levelTasks;
    for (const json::Node& j : l["tasks"]) {
      const std::string name = j["type"].AsString();
      const auto type = ParseMapTaskType(name);
      if (!type) {
        core::Log::Errorf("theme map: {} level {}: no task type \"{}\"; the task is left out", file, index,
                          name);
        continue;
      }
      MapTask task;
      task.type = *type;
      // The easy switch gives every task a base count of 1, whatever the file says. It is read
      // once per load, so a change shows only at the next load.
      task.baseCount = easy ? 1 : j["count"].AsInt(0);
      task.bet = bet;
      levelTasks.push_back(task);
    }
    std::vector<MapPrize> levelPrizes;
    for (const json::Node& j : l["prizes"]) {
      const std::string name = j["type"].AsString();
      const auto type = ParseMapPrizeType(name);
      if (!type) {
        core::Log::Errorf("theme map: {} level {}: no prize type \"{}\"; the prize is left out", file, index,
                          name);
        continue;
      }
      levelPrizes.push_back({*type, j["count"].AsInt(0)});
    }
    // Pushed even when entries were left out or none remain, so that t[i] and p[i] still describe
    // the same level.
    t.push_back(std::move(levelTasks));
    p.push_back(std::move(levelPrizes));
    ++index;
  }
  // The first pass walks the theme list: a level past its end has no theme.
  const size_t themes = SlotConfig::Inst()._games.size();
  // With 12 levels and 10 themes both lists are cut to 10. An empty theme list cuts nothing, as
  // that would leave no level at all.
  if (round == 0 && themes > 0 && t.size() > themes) {
    core::Log::Errorf("theme map: {} has {} levels for {} themes; the extra levels are left out", file,
                      t.size(), themes);
    t.resize(themes);
    p.resize(themes);
  }
  if (t.empty()) {
    core::Log::Errorf("theme map: {} has no levels", file);
    return false;
  }
  return true;
}

void ThemeMapData::Init() {
  if (inited) return;
  round = SlotDB::Inst("default").GetInt(roundKey, 0);
  std::vector<std::vector<MapTask>> t;
  std::vector<std::vector<MapPrize>> p;
  if (!Load(t, p)) return;
  tasks = std::move(t);
  prizes = std::move(p);
  // Stays 0 unless Read finds a record; Read needs the tasks in place to check what it reads.
  level = 0;
  Read();
  InitCurrentTasks();
  inited = true;
}

void ThemeMapData::Save() {
  if (!inited || !source_.MaySave(key)) return;
  SlotDB::SaveDB(key, kVersion, [this](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(level, salt));
    for (const MapTask& task : GetCurrentTasks())
      task.Save(w, salt);
  });
}

void ThemeMapData::Read() {
  source_.Read(key, [this](core::ByteReader& r, int32_t, int32_t salt) {
    const int32_t stored = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    if (!r.ok()) return;
    const int32_t last = LevelCount() - 1;
    if (stored < 0 || stored > last) {
      core::Log::Errorf(
          "theme map: the saved level {} is not on the map of {} levels; the last level starts afresh",
          stored, LevelCount());
      level = std::max(last, 0);
      for (MapTask& task : GetCurrentTasks())
        task.Reset();
      return;
    }
    level = stored;
    std::vector<MapTask>& current = GetCurrentTasks();
    // A saved task takes 16 bytes, so three tasks must leave exactly 48. With any other rest the
    // level is kept but no task is read, as values would land in the wrong tasks.
    if (r.remaining() != current.size() * 16) {
      core::Log::Errorf("theme map: level {} was saved with another task count; its tasks start afresh",
                        level);
      for (MapTask& task : current)
        task.Reset();
      return;
    }
    for (MapTask& task : current)
      task.Read(r, salt);
  });
}

std::vector<MapTask>& ThemeMapData::GetCurrentTasks() {
  // Cleared at each use, so whatever a caller adds to the fallback list is gone at the next call.
  static thread_local std::vector<MapTask> none;
  if (level < 0 || level >= LevelCount()) {
    none.clear();
    return none;
  }
  return tasks[static_cast<size_t>(level)];
}

const std::vector<MapPrize>& ThemeMapData::GetCurrentPrizes() const {
  static const std::vector<MapPrize> none;
  if (prizes.empty()) return none;
  // Level 3 gives index 2; level 0 of 10 levels gives index 9.
  const int index = level > 0 ? level - 1 : static_cast<int>(prizes.size()) - 1;
  if (index < 0 || index >= static_cast<int>(prizes.size())) return none;
  return prizes[static_cast<size_t>(index)];
}

bool ThemeMapData::IsCompletedTasks() const {
  // all_of is true for an empty list, so a level without tasks is ruled out first; otherwise it
  // would count as completed at each check.
  if (level < 0 || level >= LevelCount() || tasks[static_cast<size_t>(level)].empty()) return false;
  const auto& current = tasks[static_cast<size_t>(level)];
  return std::all_of(current.begin(), current.end(), [](const MapTask& t) { return t.IsCompleted(); });
}

void ThemeMapData::LevelUp() {
  ++level;
  if (level >= LevelCount()) {
    // Goes from 0 to 1 and then stays there. It must change before RoundUp, which picks the level
    // file by it.
    round = std::min(round + 1, 1);
    level = 0;
    RoundUp();
    SlotDB::Inst("default").SetInt(roundKey, round);
  }
  // After a failed reload the old task objects come round again with their old counts, so they are
  // reset before Init.
  for (MapTask& task : GetCurrentTasks())
    task.Reset();
  InitCurrentTasks();
}

void ThemeMapData::InitCurrentTasks() {
  for (MapTask& task : GetCurrentTasks())
    task.Init();
}

void ThemeMapData::RoundUp() {
  std::vector<std::vector<MapTask>> t;
  std::vector<std::vector<MapPrize>> p;
  if (!Load(t, p)) {
    // No level would be left to finish: every check would complete one.
    core::Log::Error(
        "theme map: the new round's levels cannot be loaded; the old ones stay until the next start");
    // Stops Save and lets the next Init load the level file again.
    inited = false;
    return;
  }
  tasks = std::move(t);
  prizes = std::move(p);
}

}  // namespace Zeph::Activity
