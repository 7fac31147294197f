#pragma once
// A returning player booted into the lobby on the built-in data, its
// greetings answered: the lobby's own tests start here.

#include <memory>
#include <string>

#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/Loading/BootWorld.h"

namespace lobbytest {

class LobbyWorld {
 public:
  explicit LobbyWorld(testkit::HarnessOptions o = {}) : w(o) {
    w.FirstRun("bt_old");
    ok = w.RunToStep("lobby open");
    w.Greet();
    // The one-time head-icon guide: its tap opens the profile, closed again.
    if (ui::Query::TryFind("root/bright_guide_tap")) {
      // A finger on the lifted head icon, through the spotlight's layer.
      const ui::Vec2 at = ui::Input::CentreOf(*ui::Query::TryFind("root/Head_icon"));
      ui::Input::PointerDown(at);
      ui::Input::PointerUp(at);
      w.h.Advance(1);
      w.h.Tap("window:Popup_Personal/bt_close");
      w.h.Advance(1);
    }
  }

  SlotMainUI& UI() { return SlotMainUI::Inst(); }
  SlotPlayer& Player() { return *SlotPlayer::Inst(); }
  SlotDB& Default() { return SlotDB::Inst("default"); }
  testkit::Harness& h() { return w.h; }
  std::string Top() { return w.TopWindow(); }
  bool Tap(const std::string& path) { return w.h.Tap(path); }
  // Builds the lobby anew, as coming back from a game does.
  void Rebuild() {
    UI().Destroy();
    auto view = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject("mainui", "mainui"));
    view->name = "mainui";
    ui::Root::Inst().AddChild(view);
    UI().Init(view);
    w.h.Step(2);
  }
  // The first controller's page of the object at path.
  std::string Page(const std::string& path, int controller = 0) {
    ui::Ptr<ui::Object> o = ui::Query::TryFind(path);
    if (auto win = std::dynamic_pointer_cast<ui::Window>(o)) o = win->content();
    auto c = std::dynamic_pointer_cast<ui::Component>(o);
    return c && c->numControllers() > controller ? c->GetController(controller)->selectedPage() : "-";
  }

  boottest::BootWorld w;
  bool ok = false;
};

}  // namespace lobbytest
