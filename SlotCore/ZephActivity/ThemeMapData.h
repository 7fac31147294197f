#pragma once
// The theme map's levels, its pass counter and the current level with its
// tasks' progress, kept in the record "theme_map_data".

#include <cstdint>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/ZephActivity/MapTask.h"

namespace Zeph::Activity {

class ThemeMapData {
 public:
  static constexpr const char* key = "theme_map_data";
  static constexpr const char* roundKey = "theme_map_round";
  static constexpr const char* kEasyKey = "easy map";
  static constexpr const char* kPackage = "pack_map";
  static constexpr int32_t kVersion = 1;

  static ThemeMapData& Inst();

  // Loads the level file and the record once "pack_map" is ready; until
  // then nothing is loaded, nothing saved, and the next call tries again.
  void Init();
  void Save();
  void Read();
  std::vector<MapTask>& GetCurrentTasks();
  // The level just completed: level - 1, or the last level at level 0.
  const std::vector<MapPrize>& GetCurrentPrizes() const;
  // Every current task done; false while no level is loaded.
  bool IsCompletedTasks() const;
  void LevelUp();
  void InitCurrentTasks();
  // Reloads the level file of the present round; a reload that finds no
  // levels keeps the old ones and loads again at the next Init.
  void RoundUp();
  int GetLevel() const { return level; }
  int LevelCount() const { return static_cast<int>(tasks.size()); }

  bool inited = false;
  // 0 during the first pass, 1 during the repeat passes.
  int round = 0;
  int level = 0;
  std::vector<std::vector<MapTask>> tasks;
  std::vector<std::vector<MapPrize>> prizes;

 private:
  // The level file of the round, parsed; false (logged) when there is none to use.
  bool Load(std::vector<std::vector<MapTask>>& t, std::vector<std::vector<MapPrize>>& p) const;

  SlotDBSource source_;
};

}  // namespace Zeph::Activity
