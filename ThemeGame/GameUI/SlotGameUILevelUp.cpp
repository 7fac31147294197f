// The level-up window: shows the new level, its reward and the bet it
// unlocks, raises the bet for low levels, pays the reward once (plainly or
// doubled after a video) and lets the spin flow go on.
//
// Index: [SECTION] binding · [SECTION] showing · [SECTION] reward · [SECTION] after the reward

#include <fmt/format.h>

#include <any>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/Activity/LevelActivity.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUITopBar.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Seconds the spin flow is held back after a level-up that reached the level activity's target.
constexpr double kLevelChallengeWait = 3.5;

void TrackVideo(const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "updateLevel");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// The stored level is one below the number the player sees, which is why callers add 1. Without a
// player it is 0.
int PlayerLevel() {
  const SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetLevel() : 0;
}

// Switches both collect buttons together, so neither can be tapped while the coins of the other
// are still flying.
void Touchable(const std::shared_ptr<SlotGameUITopBar::LevelUpState>& s, bool on) {
  for (const auto& b : {s->btnNormal, s->btn2}) {
    if (ui::Alive(b)) b->SetTouchable(on);
  }
}

}  // namespace

// [SECTION] binding

void SlotGameUITopBar::BindLevelUpgrade(View) {
  // The member owns the state and the handlers below hold it weakly. The state holds the buttons
  // and the buttons hold their click handlers, so a strong capture would form a cycle that is
  // never freed.
  levelUp_ = std::make_shared<LevelUpState>();
  LevelUpState& s = *levelUp_;
  s.win = SlotTools::CreatePopupWindow("gameui", "Level_UP", {}, true, true, false);
  s.content = s.win ? s.win->content() : nullptr;
  auto normal = gameui::Need<ui::Component>(s.content, "normal");
  auto max = gameui::Need<ui::Component>(s.content, "max");
  auto coin = gameui::Need<ui::Component>(s.content, "coin");
  s.maxBet1 = gameui::Need<ui::TextField>(normal, "bet");
  s.maxBet2 = gameui::Need<ui::TextField>(max, "bet");
  s.levelText = gameui::Need<ui::TextField>(s.content, "level");
  s.coinText = gameui::Need<ui::TextField>(coin, "coin");
  s.coinIcon = gameui::Need<ui::Object>(coin, "n10");
  s.btnNormal = gameui::Need<ui::Button>(s.content, "bt_collect");
  s.btn2 = gameui::Need<ui::Button>(s.content, "bt_collect_2");
  std::weak_ptr<LevelUpState> weak = levelUp_;
  gameui::OnClick(s.btnNormal, [weak] {
    if (auto st = weak.lock()) GetReward(st, false);
  });
  gameui::OnClick(s.btn2, [weak] {
    auto st = weak.lock();
    // A reward already being paid blocks the video offer, so a late tap neither counts as a click
    // nor opens an ad.
    if (!st || st->paying) return;
    TrackVideo("click_video");
    // With no ad ready the window stays open: the player can try again or take the plain reward.
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    // Created per tap and shared with the answer callback, which may be called more than once for
    // the same ad.
    auto answered = std::make_shared<bool>(false);
    SlotTools::ShowRewardAd("updateLevel", [weak, answered](bool rewarded) {
      auto st2 = weak.lock();
      // One answer per offer; an answer after the window closed pays nothing.
      if (*answered || !rewarded || !st2 || st2->paying || !ui::Alive(st2->win) || !st2->win->showing())
        return;
      *answered = true;
      SlotEvent::Trigger("watch-reward-video", UniValue(0));
      GetReward(st2, true);
    });
  });
  SlotUIMaster::Inst().BindUI(SlotUIMSG::LEVEL_UPGRADE, [weak](const std::any&, SlotNextAction next) {
    if (auto st = weak.lock()) {
      ShowLevelUp(st, std::move(next));
    } else if (next) {
      // With the state gone there is nothing to show, but the spin flow still waits for its
      // continuation.
      next();
    }
  });
}

// [SECTION] showing

void SlotGameUITopBar::ShowLevelUp(const std::shared_ptr<LevelUpState>& s, SlotNextAction next) {
  SlotGame* game = SlotGame::Inst();
  if (!game) {
    if (next) next();
    return;
  }
  // The video button counts as shown when its first controller stands on page 0.
  if (ui::Alive(s->btn2) && s->btn2->numControllers() > 0 && s->btn2->GetController(0)->selectedIndex() == 0)
    TrackVideo("show_button");
  // The earlier level-up's continuation, should one still wait, runs now:
  // each one runs exactly once.
  if (s->slotNextAction) {
    // Moved out and cleared before the call, so that if it leads back here the same continuation
    // is not found and run a second time.
    SlotNextAction earlier = std::move(s->slotNextAction);
    s->slotNextAction = nullptr;
    earlier();
  }
  s->slotNextAction = std::move(next);
  // The state is reused for later level-ups. GetReward leaves this flag set, so without the reset
  // the next reward would be refused.
  s->paying = false;
  const int level = PlayerLevel();
  // A stored level of 7 is shown and tracked as level 8.
  const int shown = level + 1;
  json::OrderedMap m;
  m.Set("new_level", fmt::format("level_{}", shown));
  m.Set("theme_id", game->GetGameId());
  MakeArrangements::TrackEvent("level_up", m);
  // Done before the code below asks for the maximum bet, so the tip and the window's texts use
  // limits that already count the new level.
  game->UpdateMaxBetLevel();
  const SlotPlayer* player = SlotPlayer::Inst();
  // VIP players keep their bet as it is. For others the bet is raised while the stored level is
  // below 20; from 20 on they just get the tip, and not when they already play the maximum bet.
  if (!(player && player->Vip())) {
    if (level < 20) {
      game->UpdateBetLevel(true, true, false, false);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
    } else if (!game->IsMaxBetLevel()) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::MAX_BET_TIP);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
    }
  }
  if (!s->content) {
    // No window to show: the reward is paid plainly and the flow goes on.
    GetReward(s, false);
    return;
  }
  SlotTools::ShowPopupWindow(s->win, "popup_open", true);
  SlotEvent::Trigger("game", std::any(std::string("level-up")));
  // The music is turned down under the level-up sound; AfterReward brings it back to full volume.
  SlotAudio::Inst().PlaySound("level_up", [](audio::Source*) {
    SlotAudio& audio = SlotAudio::Inst();
    if (audio._musicOn && audio._soundOn) audio.SetMusicVolume(0.1f);
  });
  const uint64_t reward = game->GetUpgradeReward(-1);
  const std::string maxBet = std::to_string(game->GetMaxBetPerLine(-1));
  gameui::SetText(s->levelText, std::to_string(shown));
  gameui::SetText(s->coinText, gameui::CoinText(reward));
  gameui::SetText(s->maxBet1, maxBet);
  const auto& table = game->_betLevels();
  // Looks for a bet tier unlocked at exactly this level; -1 means none. With entries (1, 100) and
  // (8, 200) and shown level 8, c becomes 1: the first text shows the previous tier's 100 and the
  // second the current maximum bet.
  int c = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].first == shown) c = static_cast<int>(i);
  }
  if (c >= 0) {
    gameui::SelectIndex(s->content, 0, 1);
    // An unlock at the table's first entry has no previous tier: it shows as
    // the plain page rather than read before the table.
    if (c == 0) {
      gameui::SelectIndex(s->content, 0, 0);
    } else {
      gameui::SetText(s->maxBet1, std::to_string(table[static_cast<size_t>(c - 1)].second));
      gameui::SetText(s->maxBet2, maxBet);
    }
  } else {
    gameui::SelectIndex(s->content, 0, 0);
  }
}

// [SECTION] reward

void SlotGameUITopBar::GetReward(const std::shared_ptr<LevelUpState>& s, bool twice) {
  SlotGame* game = SlotGame::Inst();
  if (!game || s->paying) return;
  // Set before the gold is added and kept until the next ShowLevelUp, so a double tap, or a video
  // answer after a plain collect, cannot pay again.
  s->paying = true;
  const uint64_t r = game->GetUpgradeReward(-1);
  uint64_t amount = r;
  if (twice) {
    // A reward of 5000 becomes 10000, and the coin text rolls from the one to the other.
    amount = 2 * r;
    gameui::Roll(s->coinText, 1, 30, num::BigInt(r), num::BigInt(amount));
  }
  // The gold is added before the coins fly, so the payment does not depend on the animation
  // reaching its end.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  FeatureStats::Inst().Reward("level up", twice ? "video" : "collect", num::BigInt(amount));
  Touchable(s, false);
  std::weak_ptr<LevelUpState> weak = s;
  SlotTools::CollectCoinUI(
      s->coinIcon, game->_sCoinPosition(), amount, {},
      [weak, twice](bool end) {
        // Calls with end false are passed over; the window closes and the flow goes on when the
        // animation reports its end.
        if (!end) return;
        auto st = weak.lock();
        if (!st) return;
        // The window is used again for the next level-up, so its buttons must work again. The
        // paying flag still blocks a second payment.
        Touchable(st, true);
        if (ui::Alive(st->win)) SlotTools::ClosePopupWindow(st->win, false);
        if (!twice) SlotEvent::Trigger("close-level-up", UniValue(0));
        AfterReward(st);
      },
      {}, "prop_coins", 10, "common", 1.5f, 0);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::EXP_CHANGED);
}

// [SECTION] after the reward

void SlotGameUITopBar::AfterReward(const std::shared_ptr<LevelUpState>& s) {
  SlotAudio& audio = SlotAudio::Inst();
  if (audio._musicOn) audio.SetMusicVolume(1);
  const int level = PlayerLevel();
  SlotGame* game = SlotGame::Inst();
  const std::string gameId = game ? game->GetGameId() : std::string();
  SlotEvent::Trigger("level-up",
                     std::any(TaskEvent("level-up", "level", gameId, static_cast<uint64_t>(level + 1))));
  AbTest* group = ABTestManager::Instance().abTest.get();
  // A flag that was never stored reads as true, so the bet guide is offered to a new player until
  // something stores false.
  if (group && group->IsNewBird() && SlotDB::Inst("default").GetBool("guide-bet", true))
    SlotEvent::Trigger("guide-bet", UniValue(0));
  std::weak_ptr<LevelUpState> weak = s;
  // Kept as a closure because it runs either at once or as the continuation of the rating prompt.
  auto challenge = [weak] {
    NewSlotEvent::Trigger(SlotEventCmd::OnLevelActivity);
    auto resume = [weak] {
      auto st = weak.lock();
      if (!st || !st->slotNextAction) return;
      // Taken out and cleared before it is called, so the waiting spin flow is resumed once even
      // if this runs again.
      SlotNextAction next = std::move(st->slotNextAction);
      st->slotNextAction = nullptr;
      next();
    };
    if (LevelActivity::GetInstance().data.IsGetTargetLevel()) {
      tween::TweenClock::ui().Delay(kLevelChallengeWait, resume);
    } else {
      resume();
    }
  };
  // Stored level 7 is the player's level 8. The activity and the spin flow wait here for the
  // prompt's continuation.
  if (level == 7 && !SlotOnce::Inst().IsDone("rate-us-stat")) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::RATEUS, {}, challenge);
  } else {
    challenge();
  }
}
