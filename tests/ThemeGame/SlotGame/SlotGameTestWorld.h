#pragma once
// A harness World with the slot game controller installed, a player storage
// root and the built-in asset package open (the fixture themes ship in it).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameLinks.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/Files.h"
#include "platform/task/TaskHost.h"
#include "platform/testing/Harness.h"

namespace slotgametest {

inline const std::string kPlayer = "player";

// Log lines at that level that hold the text.
inline int CountLines(const core::LogCapture& log, core::LogLevel level, std::string_view text) {
  int n = 0;
  for (const auto& l : log.lines()) {
    if (l.level == level && l.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

// Each test gets its own: fresh singletons, data directory and clock.
class GameWorld {
 public:
  explicit GameWorld(testkit::HarnessOptions options = {}) : h(options) {
    SlotAudio::Inst();
    SlotDB::InitWithUUID(kPlayer);
    RegisterSlotGame::RegisterSlotGameHandler();
    bool done = false;
    AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(),
                                                          [&done] { done = true; });
    EXPECT_TRUE(h.RunUntil([&done] { return done; }, 300));
  }

  SlotGame& game() { return *SlotGame::Inst(); }
  SlotGameLinks::CallLog& calls() { return SlotGameLinks::Inst().calls; }

  std::string RecordPath(const std::string& themeId) const { return SlotDB::FilePath(themeId); }
  bool RecordExists(const std::string& themeId) const { return core::Files::Exists(RecordPath(themeId)); }
  core::Bytes RecordBytes(const std::string& themeId) const {
    return core::Files::ReadAll(RecordPath(themeId)).value_or(core::Bytes());
  }
  // Names in the player directory that start with prefix.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& n : core::Files::List(SlotDB::RootDir())) {
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    return out;
  }

  testkit::Harness h;
};

}  // namespace slotgametest
