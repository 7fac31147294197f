#pragma once
// A logged-in player on a harness with the simulated SDK up, for the shop and
// pig tests; and resource folders holding test versions of the shop's files.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempDir.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace shoptest {

inline const std::string kPlayer = "player";

// The shared UI package, so a failed purchase shows its toast.
inline void RegisterCommon() {
  ui::PackageRegistry::Inst().Add("common",
                                  ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
}

// A resources folder with Configs/<name>.json for each text given (none: no file).
class Resources {
 public:
  Resources(const std::string* spa, const std::string* bp) {
    core::Files::MakeDirs(dir_.Sub("Configs"));
    if (spa) Write("Configs/spa.json", *spa);
    if (bp) Write("Configs/bp.json", *bp);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_.Sub(name)) << text; }
  testkit::TempDir dir_{"shop-resources"};
};

// The harness (built-in resources unless given), the SDK bridge opened on the
// simulated SDK, a player and a game interface that records the lobby's calls.
class ShopWorld {
 public:
  explicit ShopWorld(testkit::HarnessOptions options = {}) : h(options) {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    OrvelSdk::Instance().Init();
    player = SlotPlayer::Create(kPlayer);
    RegisterCommon();
  }

  SlotDB& Store() { return SlotDB::Inst("default"); }
  sdk::SimulatedSdk& sdk() { return *h.sdk(); }
  // A new process on the same device: memory is gone, the files stay. The
  // SDK bridge stays down afterwards.
  void Relaunch() {
    core::ResetAllSingletons();
    core::Paths::SetDataDir(h.dataDir());
    player = SlotPlayer::Create(kPlayer);
  }

  testkit::Harness h;
  SlotPlayer* player = nullptr;
};

// The page of each toast on screen, oldest first.
inline std::vector<int> Toasts() {
  std::vector<int> pages;
  for (const auto& child : ui::Root::Inst().children()) {
    auto win = std::dynamic_pointer_cast<ui::Window>(child);
    if (!win || win->name != "Popup_Tip" || !win->showing() || !win->content()) continue;
    pages.push_back(win->content()->numControllers() ? win->content()->ControllerAt(0)->selectedIndex() : -1);
  }
  return pages;
}

}  // namespace shoptest
