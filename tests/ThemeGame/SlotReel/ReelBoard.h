#pragma once
// A 5 x 3 board for reel and win-presentation tests: a fresh harness, a slot
// game controller with the plain fixture theme's id, its shipped screen
// package and the game screen's sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/audio/PlayLog.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"

namespace reeltest {

inline constexpr const char* kTheme = "theme_fixtureplain";
inline constexpr int kRows = 3;
inline constexpr int kCols = 5;

// A theme that records the hooks the reels and the presenter call.
struct RecordingTheme : SlotGameTheme<RecordingTheme> {
  struct Set {
    uint16_t sym;
    int index;
    bool end;
  };
  std::vector<Set> sets;
  std::vector<int> reelDown2;
  std::vector<int> lastReelNotices;
  std::vector<std::pair<int, int>> winEffects;  // (column, row)
  bool keepWinEffects = false;

  void SetSymbol(SymbolNode& node, uint16_t symbol, int index, bool end) override {
    node.SetFrame(symbol, end);
    sets.push_back({symbol, index, end});
  }
  void KnowSymOnReelDown2(int symbol) override { reelDown2.push_back(symbol); }
  void NowWillFreeGameInLastReel(int reelIndex) override { lastReelNotices.push_back(reelIndex); }
  void OnWinEffect(int column, int row, uint16_t, View) override { winEffects.emplace_back(column, row); }
  bool returnOnWinEffectStop() const override { return keepWinEffects; }
};

// A sound package standing in for the game screen's, with the clips the reels and the presenter play.
inline std::vector<std::string> AddGameSounds() {
  std::string items;
  std::vector<std::string> names = {"reel_down", "scatter_down", "notify"};
  for (int i = 1; i <= 10; ++i)
    names.push_back("s_win" + std::to_string(i));
  for (const auto& n : names)
    items += (items.empty() ? "" : ",") + ("\"" + n + "\": {\"type\": \"sound\", \"duration\": 0.5}");
  const std::string text = R"({"format": 1, "name": "gameui", "items": {)" + items + "}}";
  ui::PackageRegistry::Inst().Add(
      "gameui",
      [text](const std::string&, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
        if (ext == ".ui.json") return text;
        return std::nullopt;
      });
  return names;
}

class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    LegacySlot::SlotGame::Install(std::make_unique<SlotGame>());
    game = SlotGame::Inst();
    ASSERT_NE(game, nullptr);
    game->_gameId() = kTheme;
    game->_row = kRows;
    game->_col = kCols;
    ASSERT_NE(ui::PackageRegistry::Inst().Add(
                  kTheme, ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage")),
              nullptr);
    // The theme's view holds the game screen's bars.
    ui::PackageRegistry::Inst().Add("gameui",
                                    ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    const auto sounds = AddGameSounds();
    SlotAudio::Inst();
    h.Step();  // the sound player's start step
    for (const auto& name : sounds)
      SlotAudio::Inst().AppendSound("gameui", name);
    screen =
        std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(kTheme, kTheme));
    ASSERT_NE(screen, nullptr);
    ui::Root::Inst().AddChild(screen);
    audio().Clear();
  }

  // The screen's "main_reel/r<c+1>".
  ui::Ptr<ui::Component> ReelComp(int c) const {
    auto main = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("main_reel"));
    return std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(c + 1)));
  }
  void BuildReels(bool themeSetsSymbols = false) {
    reels.clear();
    for (int c = 0; c < kCols; ++c)
      reels.push_back(std::make_shared<SlotReel>(ReelComp(c), c, kRows, kCols, themeSetsSymbols));
  }
  RecordingTheme& UseTheme() {
    auto theme = std::make_unique<RecordingTheme>();
    RecordingTheme& t = *theme;
    game->gameTheme = std::move(theme);
    return t;
  }

  audio::PlayLog& audio() { return h.audio(); }
  // Starts of a clip (a doubled play counts once).
  int Plays(const std::string& clip) {
    const auto& e = audio().Entries();
    return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const audio::PlayEntry& p) {
      return p.clip == clip && p.action == audio::AudioAction::Play;
    }));
  }

  testkit::Harness h;
  SlotGame* game = nullptr;
  ui::Ptr<ui::Component> screen;
  std::vector<std::shared_ptr<SlotReel>> reels;
};

}  // namespace reeltest
