#pragma once
// A fresh harness for the popup kit: a running game (a recording fake) whose
// id names the test package, the shipped "common" and plain fixture theme
// packages, the test package "popuptest", and a log of the close events and
// UI messages the game raises, each with its virtual time.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace popuptest {

inline constexpr double kFrame = 1.0 / 60.0;

class PopupWorld {
 public:
  explicit PopupWorld(std::string gameId = "popuptest") {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    game = FakeLegacySlotGame::Installed();
    game->gameId = std::move(gameId);
    auto& registry = ui::PackageRegistry::Inst();
    registry.Add("common", ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    registry.Add("theme_fixtureplain",
                 ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    registry.Add("popuptest", ui::PackageRegistry::DirectoryLoader("tests/fixtures/packages"));
    for (const char* e : {"close-window", "window-closed"}) {
      SlotEvent::RegisterEvent(
          e, [this, e](const UniValue& name) { Note(std::string(e) + " " + name.ToString()); });
    }
  }

  double Now() { return h.world().time().time(); }
  // "<event> <payload>" lines in order, with their times in `times`.
  void Note(std::string line) {
    log.push_back(std::move(line));
    times.push_back(Now());
  }
  // Counts GOLD messages and their amounts.
  void BindGold() {
    SlotUIMaster::Inst().BindUI(SlotUIMSG::GOLD, [this](const std::any& data, SlotNextAction) {
      const auto* delta = std::any_cast<num::BigInt>(&data);
      Note("GOLD " + (delta ? delta->ToString() : std::string("?")));
    });
  }
  ui::Ptr<ui::Component> AddToRoot(const std::string& name, float x, float y, float w = 100, float h = 100) {
    auto c = std::make_shared<ui::Component>();
    c->name = name;
    c->SetSize(w, h);
    c->SetPosition(x, y);
    ui::Root::Inst().AddChild(c);
    return c;
  }
  int RootChildrenNamed(const std::string& name) {
    int n = 0;
    for (const auto& c : ui::Root::Inst().children())
      n += c->name == name ? 1 : 0;
    return n;
  }

  testkit::Harness h;
  FakeLegacySlotGame* game = nullptr;
  std::vector<std::string> log;
  std::vector<double> times;
};

}  // namespace popuptest
