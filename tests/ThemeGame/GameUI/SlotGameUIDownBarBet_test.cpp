#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotCollectManager.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

// The "bet0".."bet9" sounds of the taps since `from` in the play log, in order.
std::vector<std::string> BetSounds(ScreenWorld& s, size_t from) {
  std::vector<std::string> out;
  size_t i = 0;
  for (const auto& e : s.audio().Entries()) {
    if (i++ < from) continue;
    if (e.clip.size() == 4 && e.clip.rfind("bet", 0) == 0 && e.action == audio::AudioAction::Play)
      out.push_back(e.clip);
  }
  return out;
}

// The plus and minus scales: quick taps climb or fall, a pause of more than
// five seconds starts over.
TEST(BetControl, SoundScales) {
  struct Case {
    const char* name;
    const char* button;
    std::vector<double> gaps;  // seconds before each tap after the first
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"eleven quick plus taps",
       "bt_add",
       std::vector<double>(10, 0.1),
       {"bet0", "bet1", "bet2", "bet3", "bet4", "bet5", "bet6", "bet7", "bet8", "bet9", "bet0"}},
      {"plus taps 6 s apart", "bt_add", {6.0}, {"bet0", "bet0"}},
      {"plus taps 5 s apart", "bt_add", {5.0}, {"bet0", "bet1"}},
      {"eleven quick minus taps",
       "bt_minus",
       std::vector<double>(10, 0.1),
       {"bet9", "bet8", "bet7", "bet6", "bet5", "bet4", "bet3", "bet2", "bet1", "bet0", "bet9"}},
      {"minus after a pause", "bt_minus", {0.1, 6.0}, {"bet9", "bet8", "bet9"}},
  };
  for (const auto& c : cases) {
    ScreenWorld s;
    const size_t from = s.audio().Entries().size();
    ASSERT_TRUE(s.h().Tap(s.Down(c.button))) << c.name;
    for (double gap : c.gaps) {
      s.h().Advance(gap);
      ASSERT_TRUE(s.h().Tap(s.Down(c.button))) << c.name;
    }
    EXPECT_EQ(BetSounds(s, from), c.sounds) << c.name;
  }
}

// The max-bet button's look follows the level; the text follows the bet.
TEST(BetControl, MaxBetLookAndBetText) {
  ScreenWorld s;
  auto maxBet = s.Find<ui::Button>(s.Down("max_bet"));
  EXPECT_EQ(s.Page(s.Down("max_bet"), "update"), "yes");
  EXPECT_FALSE(maxBet->grayed());
  ASSERT_TRUE(s.h().Tap(s.Down("max_bet")));
  EXPECT_TRUE(s.game().IsMaxBetLevel());
  EXPECT_EQ(s.Page(s.Down("max_bet"), "update"), "no");
  EXPECT_TRUE(maxBet->grayed());
  EXPECT_TRUE(s.audio().Played("max bet"));
  EXPECT_EQ(s.Text(s.Down("Bet")), SlotTools::FormatGoldUnit(num::BigInt(s.game().GetBet()), 2, -1));
  // Plus from the top wraps to the lowest level.
  ASSERT_TRUE(s.h().Tap(s.Down("max_bet")));  // greyed, still touchable: stays at the top
  s.h().Advance(0.1);
  ASSERT_TRUE(s.h().Tap(s.Down("bt_add")));
  EXPECT_FALSE(s.game().IsMaxBetLevel());
  EXPECT_EQ(s.Page(s.Down("max_bet"), "update"), "yes");
  EXPECT_EQ(s.Text(s.Down("Bet")), SlotTools::FormatGoldUnit(num::BigInt(s.game().GetBet()), 2, -1));
}

// BET_CHANGED fans out in order; its payload reaches "bet_changed" as sent;
// the theme rows are tested in their order and only the matching ones react.
TEST(BetControl, BetChangedFanOutAndTheThemeTable) {
  ScreenWorld s;
  std::vector<std::string> order;
  for (SlotUIMSG msg : {SlotUIMSG::CHANGE_JACKPOT_STATE, SlotUIMSG::UPDATE_QUICKFIRE,
                        SlotUIMSG::UPDATE_CLIMB_COIN, SlotUIMSG::ON_BOSS_UPDATE}) {
    SlotUIMaster::Inst().BindUI(msg, [&order, msg](const std::any&, SlotNextAction) {
      order.push_back(std::string(SlotUIMSGName(msg)));
    });
  }
  GameUILinks& links = GameUILinks::Inst();
  // A meter bound to the screen follows the bet with the rest; the bet is held already
  // when the fan-out reaches it, so it is put back to 1 first.
  auto meter = std::make_shared<SlotCollectConfig>();
  meter->_collect = std::make_shared<SlotCollect>(9, 10, 1, "coin", 10);
  meter->_onBetChangedUI = [&] { order.push_back("meters " + std::to_string(meter->_collect->_currentBet)); };
  SlotCollectManager::Inst().OnBetChanged(1);
  SlotCollectManager::Inst().Register(meter);
  order.clear();
  // Two fakes: rows 7 and 2 match the running theme, row 5 does not.
  auto yes = [](GameUILinks::Theme&) { return true; };
  links.betReactions[6].matches = yes;
  links.betReactions[6].react = [&](GameUILinks::Theme&, uint64_t) { order.push_back("ThemeDragonVsTiger"); };
  links.betReactions[1].matches = yes;
  links.betReactions[1].react = [&](GameUILinks::Theme&, uint64_t) { order.push_back("LegendOfAthena"); };
  links.betReactions[4].react = [&](GameUILinks::Theme&, uint64_t) { order.push_back("never"); };
  s.Listen({"bet_changed"});
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED, std::any(int32_t{-1}));
  const std::string bet = std::to_string(s.game().GetBet());
  EXPECT_EQ(order, (std::vector<std::string>{"CHANGE_JACKPOT_STATE", "UPDATE_QUICKFIRE", "UPDATE_CLIMB_COIN",
                                             "meters " + bet, "ON_BOSS_UPDATE", "LegendOfAthena",
                                             "ThemeDragonVsTiger"}));
  // Every boss now fights at the bet played.
  for (const BossBattle& boss : BossBattleMaster::Inst().bossBattles)
    EXPECT_EQ(boss._currentBet, s.game().GetBet());
  EXPECT_EQ(s.log, (std::vector<std::string>{"bet_changed -1"}));
  s.log.clear();
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
  EXPECT_EQ(s.log, (std::vector<std::string>{"bet_changed -"}));
}

// The bet guide lifts "max_bet"; its tap sets the maximum bet.
TEST(BetControl, TheBetGuideSetsTheMaximum) {
  ScreenWorld s;
  SlotEvent::Trigger("guide-bet", UniValue(0));
  EXPECT_TRUE(s.Find(s.Down("n185"))->visible());
  const ui::Vec2 at = ui::Input::CentreOf(*s.Find(s.Down("max_bet")));
  ui::Input::PointerDown(at);
  ui::Input::PointerUp(at);
  s.h().Step(2);
  EXPECT_TRUE(s.game().IsMaxBetLevel());
  EXPECT_FALSE(s.Find(s.Down("n185"))->visible());
  EXPECT_FALSE(SlotDB::Inst("default").GetBool("guide-bet", true));
}

}  // namespace
