// DragonVsTiger on its game screen: three dragons of the test switch start
// the dragon respin; the board's cells land coins as scripted per step, the
// bot's collect pays, and the spin that started it goes on once.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/Themes/Themes/ThemeDragonVsTiger.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

// Plays the dragon respin on the game screen with its random draws replaced, then compares what
// the player is paid with what the board held. ScreenDvt is registered for the theme's id before
// the theme is loaded; the tests reach the instance through its static pointer and read the totals
// its overrides gathered. One test follows the feature from the spin tap to the last credit, the
// other takes the board out of the view and expects the spin to finish without it.
constexpr const char* kTheme = "theme_dragonvstiger";
using Pos = std::pair<int32_t, int32_t>;

class ScreenDvt : public ThemeDragonVsTiger {
 public:
  THEME_ID(ScreenDvt, "theme_dragonvstiger")
  static inline ScreenDvt* live = nullptr;
  ScreenDvt() { live = this; }
  ~ScreenDvt() override {
    // An instance destroyed after a newer one was built must not clear the newer one's pointer.
    if (live == this) live = nullptr;
  }
  std::vector<std::set<Pos>> steps;
  // Raised before the base step runs, so the draws of step 1 read steps[0].
  int step = 0;
  uint64_t spinWin = 0;
  // At the result popup: what it shows, and what the counted cells hold.
  uint64_t shown = 0;
  uint64_t counted = 0;

  int32_t DrawMeter() override { return 10000; }
  int32_t DrawCellFrame(int32_t column, int32_t row, int32_t frames) override {
    (void)frames;
    // At step 0 this is -1 turned into a huge size_t; the step >= 1 test below keeps it from being
    // used as an index.
    const auto n = static_cast<size_t>(step - 1);
    return step >= 1 && n < steps.size() && steps[n].count({column, row}) ? kCoinFrame : 0;
  }
  void RespinStep() override {
    ++step;
    ThemeDragonVsTiger::RespinStep();
  }
  void ShowPopupRespinEnd() override {
    // The cells are summed before the base popup code runs and the shown amount is read after it,
    // so the test compares two separate readings.
    for (const Pos& p : CoinPairs)
      counted += CellAt(p.first, p.second).value;
    ThemeDragonVsTiger::ShowPopupRespinEnd();
    shown = respinCollectCoin;
  }
  void StopSpinInEnd(Grid& grid, Action next) override {
    // Line wins are gathered before the base call takes the spin further; the gold checks need
    // them because the reels are not scripted.
    if (SlotGame* g = SlotGame::Inst(); g && g->_slotWin) {
      for (const auto& [kind, result] : g->_slotWin->_wins)
        spinWin += result._totalWin;
    }
    ThemeDragonVsTiger::StopSpinInEnd(grid, std::move(next));
  }
};

TEST(DragonVsTigerScreen, DragonRespinPaysItsCoinsAndTheSpinGoesOnOnce) {
  screentest::Options o;
  o.theme = kTheme;
  o.scripted = false;
  o.coins = 100000000;
  // Entering waits until ScreenDvt is registered and loaded, so that the screen is built around
  // the scripted theme.
  o.enter = false;
  screentest::ScreenWorld s(o);
  SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ScreenDvt)});
  ASSERT_TRUE(s.game().TryLoadGame(kTheme));
  s.Enter();
  ScreenDvt* t = ScreenDvt::live;
  ASSERT_NE(t, nullptr);
  // Six coins in the first step open row 3; nothing after.
  t->steps = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}}};
  SlotDB::Inst("default").SetBool(ThemeDragonVsTiger::kSwitch, true);
  const num::BigInt before = s.player->GetGold();
  const uint64_t bet = s.game().GetBet();
  ASSERT_TRUE(s.TapSpin());
  // Cleared as soon as the tap returns, so that the forced dragons belong to this one spin.
  SlotDB::Inst("default").SetBool(ThemeDragonVsTiger::kSwitch, false);
  const std::string root = s.Root() + "/feature_dragon";

  // Through the respins to the result popup, the bot tapping what is offered.
  std::string num;
  int page = -1;
  // dragonRunning() is also false before the feature begins, so step > 0 is needed to stop at its
  // end and not at its start.
  ASSERT_TRUE(themetest::PlayOffers(
      s, 300, [&] { return !t->dragonRunning() && t->step > 0; },
      [&] {
        if (t->step == 2 && num.empty()) num = s.Text(root + "/num");
        // Once the row's opening has played.
        if (t->step == 4 && page < 0) page = s.PageIndex(root);
      }));
  EXPECT_EQ(num, "3") << "9 - 6 coins to the next row";
  EXPECT_EQ(page, 1);
  EXPECT_EQ(t->step, 4) << "one step with coins, then three without";
  EXPECT_TRUE(s.bar().spinning) << "the spin waits 2 s after the collect";

  int frames = 0;
  int ends = 0;
  bool was = true;
  // Counts the changes from spinning to idle over 361 frames, so a spin that ended twice would
  // give 2 and not pass as one end.
  ASSERT_TRUE(s.h().RunUntil(
      [&] {
        ++frames;
        if (was && !s.bar().spinning) ++ends;
        was = s.bar().spinning;
        return frames > 6 * 60;
      },
      6 * 60 + 1));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(s.bar().spinning);

  // The six counted coins pay what their cells hold, and the spin's own line win comes once.
  EXPECT_EQ(t->shown, t->counted);
  // The lower bound is half a bet per coin on average: with a bet of 100, six coins must hold at
  // least 300.
  EXPECT_GE(t->counted, 6 * bet / 2);
  EXPECT_EQ(s.player->GetGold() - before, num::BigInt(t->counted + t->spinWin) - num::BigInt(bet));
  EXPECT_EQ(t->Stage(ThemeDragonVsTiger::Kind::Dragon), 0);
  EXPECT_EQ(s.Text(root + "/num"), "6");
  ASSERT_EQ(s.game()._reels.size(), 5u);
  for (const auto& reel : s.game()._reels) {
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(reel->row, 3) << "the base reels are back";
  }
  EXPECT_EQ(s.Page(s.Root(), "c1"), "default");
  EXPECT_FALSE(s.h().log().ContainsAt(core::LogLevel::Error, "no UI item")) << "the screen has all it needs";
}

TEST(DragonVsTigerScreen, WithoutTheBoardTheDragonsEndTheSpinAsAPlainOne) {
  screentest::Options o;
  o.theme = kTheme;
  o.scripted = false;
  o.coins = 100000000;
  o.enter = false;
  screentest::ScreenWorld s(o);
  SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ScreenDvt)});
  ASSERT_TRUE(s.game().TryLoadGame(kTheme));
  // The view is built by hand so that the board can be removed before the theme is started on it.
  s.view = std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(kTheme, kTheme));
  ASSERT_NE(s.view, nullptr);
  ui::Ptr<ui::Object> board = s.view->FindChild("feature_dragon");
  ASSERT_NE(board, nullptr);
  s.view->RemoveChild(*board, true);
  s.game().StartLoadGame({}, {}, kTheme, s.view, "test");
  s.h().Advance(0.6);
  ScreenDvt* t = ScreenDvt::live;
  ASSERT_NE(t, nullptr);
  // Both flags set mean stage 2, which makes the drop to 0 checked below a real change.
  t->dragon_step = t->dragon_step1 = true;
  SlotDB::Inst("default").SetBool(ThemeDragonVsTiger::kSwitch, true);
  const num::BigInt before = s.player->GetGold();
  ASSERT_TRUE(s.TapSpin());
  SlotDB::Inst("default").SetBool(ThemeDragonVsTiger::kSwitch, false);
  ASSERT_TRUE(s.SettleSpin(30));
  EXPECT_FALSE(t->dragonRunning());
  EXPECT_EQ(t->step, 0) << "no respin step";
  EXPECT_EQ(t->Stage(ThemeDragonVsTiger::Kind::Dragon), 0);
  // The line win may be smaller than the bet, and a uint64_t subtraction would then wrap; BigInt
  // carries the loss.
  EXPECT_EQ(s.player->GetGold() - before, num::BigInt(t->spinWin) - num::BigInt(s.game().GetBet()));
  EXPECT_TRUE(s.h().log().ContainsAt(core::LogLevel::Error, "feature_dragon")) << "the miss is logged";
}

}  // namespace
