#pragma once
// Entry point of the game-data record: loaded once at start-up, saved at the game's pause.

// Static.
class DataController {
 public:
  DataController() = delete;

  // VersionData::GetVersion, then SlotGameData::LoadData.
  static void Load();
  // SlotGameData::SaveData.
  static void Save();
};
