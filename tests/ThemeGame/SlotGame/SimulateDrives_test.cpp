#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

uint64_t Count(const SlotSimulationResult& r, const std::string& feature, const std::string& name) {
  auto f = r.features.find(feature);
  if (f == r.features.end()) return 0;
  auto n = f->second.counts.find(name);
  return n == f->second.counts.end() ? 0 : n->second;
}

// Forcing on every paid spin: each of them triggers the feature through the
// game's own path (the generator's plan, the meter's fill), and the coins balance.
TEST(SimulateDrives, AFeatureForcedOnEverySpinTriggersOnEverySpin) {
  QuietLog quiet;
  struct Case {
    const char* theme;
    const char* feature;
    uint64_t every;
  };
  const Case cases[] = {{"theme_fixturerespin", "respin", 1},
                        {"theme_fixturerespin", "respin", 7},
                        {"theme_fixturefreejackpot", "free", 1},
                        {"theme_fixturemeter", "meter", 1},
                        {"theme_fixturemeter", "meter:wins", 4}};
  constexpr uint64_t kRounds = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " " + c.feature);
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.seed = 5;
    setup.forceFeature = c.feature;
    setup.forceEvery = c.every;
    const SlotSimulationResult r = RunSlotSimulation(setup, kRounds, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rounds, kRounds);
    EXPECT_EQ(r.forced, kRounds / c.every);
    EXPECT_TRUE(r.ledgerExact);
    const std::string f = c.feature;
    if (f == "respin") {
      EXPECT_GE(r.respinGames, r.forced);
    }
    // The engine's features show beside the themes' with their triggers and what they won.
    if (f == "respin") {
      EXPECT_EQ(Count(r, "respin game", FeatureStats::kTriggers), r.respinGames);
      EXPECT_EQ(r.features.at("respin game").coins.at(FeatureStats::kWon), r.respinPay);
    }
    if (f == "free") {
      EXPECT_EQ(Count(r, "free game", FeatureStats::kTriggers), r.freeGames);
      EXPECT_GT(r.features.at("free game").coins.at(FeatureStats::kWon), num::BigInt(0));
      EXPECT_LE(r.features.at("free game").coins.at(FeatureStats::kWon), r.wins);
    }
    if (f == "respin" && c.every == 1) {
      EXPECT_EQ(r.respinGames, kRounds);
    }
    // A free game's spins are not paid: every paid spin starts one.
    if (f == "free") {
      EXPECT_EQ(r.freeGames, kRounds);
    }
    if (f == "meter") {
      EXPECT_GE(Count(r, "meter coin", "completions"), kRounds);
    }
    if (f == "meter:wins") {
      EXPECT_GE(Count(r, "meter wins", "completions"), r.forced);
    }
  }
}

// Leaving and re-entering the game, and moving round the bet bar, keep every
// meter's state per bet; the ledger holds across the bindings a restart retires.
TEST(SimulateDrives, RestartsAndBetSwitchesKeepTheMetersAndTheLedger) {
  QuietLog quiet;
  for (const char* theme : {"theme_fixturemeter", "theme_fixtureclimb", "theme_fixturerespin"}) {
    SCOPED_TRACE(theme);
    SlotSimulationSetup setup;
    setup.themeId = theme;
    setup.seed = 3;
    setup.restartEvery = 13;
    setup.betSwitchEvery = 7;
    const SlotSimulationResult r = RunSlotSimulation(setup, 1300, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rounds, 1300u);
    EXPECT_EQ(r.restarts, 1299u / 13);
    EXPECT_EQ(r.betSwitches, 1299u / 7);
    EXPECT_GE(r.betsVisited.size(), 3u);
    EXPECT_EQ(r.restartMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_EQ(r.betMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_TRUE(r.ledgerExact) << "start " << r.startCoins << " bets " << r.bets << " wins " << r.wins
                               << " end " << r.endCoins;
  }
}

// A feature the theme cannot play is an error before any spin, not a run without it.
TEST(SimulateDrives, AFeatureTheThemeLacksStopsTheRun) {
  QuietLog quiet;
  struct Case {
    const char* theme;
    const char* feature;
  };
  const Case cases[] = {{"theme_fixtureplain", "respin"},       {"theme_fixtureplain", "meter"},
                        {"theme_fixturemeter", "meter:nosuch"}, {"theme_fixtureplain", "bonus"},
                        {"theme_fixturequickfire", "free"},     {"theme_fixtureplain", "free:x"}};
  for (const Case& c : cases) {
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.forceFeature = c.feature;
    const SlotSimulationResult r = RunSlotSimulation(setup, 50, 1);
    EXPECT_FALSE(r.ok()) << c.theme << " " << c.feature;
    EXPECT_EQ(r.rounds, 0u) << c.theme << " " << c.feature;
  }
}

// A window nobody closes, shown while a spin runs: the full game fails the
// round after the stall time and names what it waits on.
TEST(SimulateDrives, ARoundInWhichNothingMovesFailsTheRun) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  setup.full = true;
  setup.stallSeconds = 20;
  SlotSimulation sim(setup);
  ASSERT_TRUE(sim.ok()) << sim.result().error;
  sim.Run(3);
  ASSERT_TRUE(sim.result().ok()) << sim.result().error;
  auto stray = std::make_shared<ui::Window>();
  const int handle = SlotEvent::RegisterEvent("spin-stop", [stray](const UniValue&) { stray->Show(); });
  const double before = sim.world().time().time();
  sim.Run(3);
  SlotEvent::RemoveEvent("spin-stop", handle);
  const SlotSimulationResult r = sim.result();
  EXPECT_EQ(r.rounds, 3u);
  EXPECT_NE(r.error.find("stalled round"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("1 open window"), std::string::npos) << r.error;
  // Stopped at the stall time, not at the hour bound.
  EXPECT_LT(sim.world().time().time() - before, 60.0);
  stray->Hide();
}

// The full game with the simulated SDK, whose rewarded videos answer "reward".
SlotSimulationSetup FullWithVideos(const char* theme, uint64_t seed) {
  SlotSimulationSetup setup;
  setup.themeId = theme;
  setup.seed = seed;
  setup.full = true;
  setup.onWorld = [](engine::World& world) -> std::shared_ptr<void> {
    return sdk::SimulatedSdk::Create(world, sdk::SdkSettings{});
  };
  return setup;
}

num::BigInt Coins(const SlotSimulationResult& r, const std::string& feature, const std::string& name) {
  auto f = r.features.find(feature);
  if (f == r.features.end()) return num::BigInt(0);
  auto c = f->second.coins.find(name);
  return c == f->second.coins.end() ? num::BigInt(0) : c->second;
}

// The bot takes the engine's video offers (the big win's double, the
// level-up's, the win-double popup, more free spins), leaves and re-enters
// the game screen between rounds, and moves round the bet bar: every credit
// is counted, the states hold, and the same seed plays the same game.
TEST(SimulateDrives, TheFullGameTakesVideosAndRestartsWithAnExactLedger) {
  QuietLog quiet;
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixtureclimb",
                            "theme_fixtureboss", "theme_fixturerespin"}) {
    SCOPED_TRACE(theme);
    SlotSimulationSetup setup = FullWithVideos(theme, 3);
    setup.restartEvery = 40;
    setup.betSwitchEvery = 70;
    const SlotSimulationResult r = RunSlotSimulation(setup, 400, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rounds, 400u);
    EXPECT_EQ(r.restarts, 399u / 40);
    EXPECT_EQ(r.restartMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_EQ(r.betMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_TRUE(r.ledgerExact) << "start " << r.startCoins << " bets " << r.bets << " wins " << r.wins
                               << " rewards " << r.rewards << " end " << r.endCoins;
    EXPECT_GT(Coins(r, "big win", "booked video double"), num::BigInt(0));
    const SlotSimulationResult again = RunSlotSimulation(setup, 400, 1);
    EXPECT_EQ(again.endCoins, r.endCoins);
    EXPECT_EQ(again.rewards, r.rewards);
  }
}

// A window of the test's own, shown at each spin's end, with its buttons
// offered to the bot (or not): each click is counted and closes it.
struct TestPopup {
  static constexpr const char* kName = "test_popup";
  ui::Ptr<ui::Window> win = std::make_shared<ui::Window>();
  std::vector<std::pair<std::string, BotChoices::Kind>> buttons;
  std::vector<int> clicks;
  bool offer = true;
  int handle = -1;

  explicit TestPopup(std::vector<std::pair<std::string, BotChoices::Kind>> b) : buttons(std::move(b)) {
    clicks.assign(buttons.size(), 0);
    win->name = kName;
    auto content = std::make_shared<ui::Component>();
    content->name = kName;
    content->SetSize(800, 300);
    for (size_t i = 0; i < buttons.size(); ++i) {
      auto button = std::make_shared<ui::Button>();
      button->name = buttons[i].first;
      button->SetSize(150, 150);
      button->SetPosition(20.0f + 200.0f * static_cast<float>(i), 50);
      button->onClick.Add([this, i](const ui::TouchEvent&) {
        ++clicks[i];
        BotChoices::Inst().WithdrawPrefix(std::string("window:") + kName + "/");
        win->Hide();
      });
      content->AddChild(button);
    }
    win->SetContent(content);
    handle = SlotEvent::RegisterEvent("spin-stop", [this](const UniValue&) {
      win->Show();
      if (!offer) return;
      for (const auto& [name, kind] : buttons)
        BotChoices::Inst().Add(std::string("window:") + kName + "/" + name, kind);
    });
  }
  ~TestPopup() { SlotEvent::RemoveEvent("spin-stop", handle); }
};

// Offered choices are tapped uniformly, a video beside its decline one time in
// two, and a window nobody offers gets a tap on one of its buttons: every
// popup closes with exactly one click, and the rounds go on.
TEST(SimulateDrives, TheBotAnswersOfferedChoicesAndWindowsItDoesNotKnow) {
  QuietLog quiet;
  using Kind = BotChoices::Kind;
  struct Case {
    std::vector<std::pair<std::string, Kind>> buttons;
    bool offer;
    std::vector<double> shares;  // of the clicks, per button
  };
  const Case cases[] = {
      {{{"a", Kind::Choice}, {"b", Kind::Choice}, {"c", Kind::Choice}}, true, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
      {{{"watch", Kind::Video}, {"no", Kind::Decline}}, true, {0.5, 0.5}},
      {{{"x", Kind::Choice}, {"y", Kind::Choice}}, false, {0.5, 0.5}},
  };
  constexpr int kRounds = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons[0].first + (c.offer ? " offered" : " not offered"));
    SlotSimulationSetup setup;
    setup.themeId = "theme_fixtureplain";
    setup.seed = 9;
    setup.full = true;
    SlotSimulation sim(setup);
    ASSERT_TRUE(sim.ok()) << sim.result().error;
    TestPopup popup(c.buttons);
    popup.offer = c.offer;
    sim.Run(kRounds);
    const SlotSimulationResult r = sim.result();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rounds, static_cast<uint64_t>(kRounds));
    int total = 0;
    for (size_t i = 0; i < c.shares.size(); ++i) {
      const double expected = kRounds * c.shares[i];
      const double sd = std::sqrt(kRounds * c.shares[i] * (1 - c.shares[i]));
      EXPECT_NEAR(popup.clicks[i], expected, 5 * sd) << popup.buttons[i].first;
      total += popup.clicks[i];
    }
    EXPECT_EQ(total, kRounds);
    EXPECT_TRUE(BotChoices::Inst().empty());
  }
}

// A UI message sent with a continuation and no handler holds the round for
// good: the stall watch names it.
TEST(SimulateDrives, TheStallWatchNamesAMessageNobodyAnswers) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  setup.full = true;
  setup.stallSeconds = 20;
  SlotSimulation sim(setup);
  ASSERT_TRUE(sim.ok()) << sim.result().error;
  sim.Run(2);
  ASSERT_TRUE(sim.result().ok()) << sim.result().error;
  // The win counter's handler goes: the first winning spin waits on it for good.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN, {});
  sim.Run(30);
  const SlotSimulationResult r = sim.result();
  EXPECT_LT(r.rounds, 32u);
  EXPECT_NE(r.error.find("stalled round"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("the UI message WIN sent with no handler"), std::string::npos) << r.error;
}

// Booked credits land under their kind and in the feature's paid figure.
TEST(SimulateDrives, BookedCreditsKeepTheirKind) {
  FeatureStats stats;
  stats.Book("board", "coin", num::BigInt(300));
  stats.Book("board", "jackpot", num::BigInt(5000));
  stats.Book("board", "coin", num::BigInt(200));
  const FeatureStats::Feature& f = stats.data().at("board");
  EXPECT_EQ(f.coins.at("booked coin"), num::BigInt(500));
  EXPECT_EQ(f.counts.at("booked coin"), 2u);
  EXPECT_EQ(f.coins.at("booked jackpot"), num::BigInt(5000));
  EXPECT_EQ(f.coins.at("paid"), num::BigInt(5500));
}

}  // namespace
