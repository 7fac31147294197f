// The bet control of the bottom bar: the max-bet, plus and minus buttons with
// their sound scales, the bet text, the one BET_CHANGED handler that fans a
// bet change out, and the bet guide.
//
// Index: [SECTION] binding · [SECTION] buttons · [SECTION] BET_CHANGED · [SECTION] guide

#include <fmt/format.h>

#include <any>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotGame/SlotCollectManager.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/core/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

// The tap handlers subtract two of these readings and compare the gap with duration, so that field
// has to be in the same unit as this clock.
int64_t Now() {
  return core::Clock::Get().NowUnix();
}

// Greys the button and turns its "update" controller to "no" at the top bet, and undoes both below
// it. The button is optional in the layout, so a null or dead one is accepted here and callers
// need no check of their own.
void MaxBetLook(const ui::Ptr<ui::Button>& maxBet, bool atMax) {
  if (!ui::Alive(maxBet)) return;
  gameui::SelectPage(maxBet, "update", atMax ? "no" : "yes");
  maxBet->SetGrayed(atMax);
}

}  // namespace

// [SECTION] binding

void SlotGameUIDownBar::BindBet(View bar) {
  // Each bind starts from fresh state. The handlers below capture the generation as it is now, and
  // once generation_ moves on they drop out at their first test instead of touching the new bar.
  bet_ = std::make_shared<BetState>();
  BetState& b = *bet_;
  const int gen = generation_;
  b.maxBet = gameui::Opt<ui::Button>(bar, "max_bet");
  if (b.maxBet) {
    // OnMaxBet plays its own sound, so the button's built-in one is taken off; the same holds for
    // plus and minus.
    b.maxBet->RemoveSound();
    gameui::OnClick(b.maxBet, [this, gen] {
      if (gen == generation_) OnMaxBet();
    });
  }
  b.add = gameui::Need<ui::Button>(bar, "bt_add");
  b.minus = gameui::Need<ui::Button>(bar, "bt_minus");
  if (b.add) {
    b.add->RemoveSound();
    gameui::OnClick(b.add, [this, gen] {
      if (gen == generation_) OnAddBet();
    });
  }
  if (b.minus) {
    b.minus->RemoveSound();
    gameui::OnClick(b.minus, [this, gen] {
      if (gen == generation_) OnMinusBet();
    });
  }
  // The label goes by either "Bet" or "bet"; the second lookup runs when the first finds nothing.
  b.betText = gameui::Opt<ui::TextField>(bar, "Bet");
  if (!b.betText) b.betText = gameui::Need<ui::TextField>(bar, "bet");
  b.guide = gameui::Opt<ui::Object>(bar, "n185");

  SlotUIMaster::Inst().BindUI(SlotUIMSG::BET_CHANGED, [this, gen](const std::any& payload, SlotNextAction) {
    if (gen == generation_) OnBetChanged(payload);
  });
  // Raised straight after the handler is bound, so that the bet text and the max-bet look show the
  // current bet without waiting for a first tap.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);

  if (SlotGame* game = SlotGame::Inst()) {
    // The game keeps a list of buttons to disable; a button absent from the layout is left out, so
    // no null pointer gets into it.
    for (const ui::Ptr<ui::Button>& btn : {b.maxBet, b.add, b.minus}) {
      if (btn) game->_disableButtons.push_back(btn);
    }
  }
  events_.On("guide-bet", [this, gen](const UniValue&) {
    if (gen == generation_) GuideBet();
  });
}

// [SECTION] buttons

void SlotGameUIDownBar::OnMaxBet() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !bet_) return;
  // The order matters in all three handlers: this event goes out while the old bet still stands,
  // then the level changes, then BET_CHANGED refreshes the bar, and OnBetChanged tells listeners
  // last.
  NewSlotEvent::Trigger(SlotEventCmd::OnBeforeBetChanged);
  SlotAudio::Inst().PlaySound("max bet");
  if (auto light = gameui::Opt<ui::SkeletonLoader>(bet_->maxBet, "down_light")) {
    light->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayOnce(light, "blast");
  }
  // Gives the button its greyed look at once; OnBetChanged sets it again from IsMaxBetLevel, so
  // the game's real level has the last word.
  MaxBetLook(bet_->maxBet, true);
  // Plus passes the same arguments except the second, which is true for the jump to the maximum;
  // minus differs from plus in the first one.
  game->UpdateBetLevel(true, true, false, true);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
}

// Quick taps climb a ten-note scale, "bet0" to "bet9". A gap longer than duration starts it again
// at "bet0".
void SlotGameUIDownBar::OnAddBet() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !bet_) return;
  BetState& b = *bet_;
  NewSlotEvent::Trigger(SlotEventCmd::OnBeforeBetChanged);
  const int64_t now = Now();
  if (now - b.addTime > b.duration) b.addCount = 0;
  b.addTime = now;
  SlotAudio::Inst().PlaySound(fmt::format("bet{}", b.addCount));
  // The count moves on after the sound is chosen and wraps at ten, so the tap after "bet9" plays
  // "bet0".
  b.addCount = (b.addCount + 1) % 10;
  game->UpdateBetLevel(true, false, false, true);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
}

// Mirrors OnAddBet with a scale of its own that runs downward: a first tap after a pause plays
// "bet9", the next "bet8", and after "bet0" it goes back to "bet9".
void SlotGameUIDownBar::OnMinusBet() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !bet_) return;
  BetState& b = *bet_;
  NewSlotEvent::Trigger(SlotEventCmd::OnBeforeBetChanged);
  const int64_t now = Now();
  if (now - b.reduceTime > b.duration) b.reduceCount = 9;
  b.reduceTime = now;
  SlotAudio::Inst().PlaySound(fmt::format("bet{}", b.reduceCount));
  b.reduceCount = b.reduceCount == 0 ? 9 : b.reduceCount - 1;
  game->UpdateBetLevel(false, false, false, true);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
}

// [SECTION] BET_CHANGED

void SlotGameUIDownBar::OnBetChanged(const std::any& payload) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !bet_) return;
  SlotUIMaster& ui = SlotUIMaster::Inst();
  // These three messages go out before the new bet is read and shown, so what their handlers do
  // comes ahead of the bet text.
  ui.Trigger(SlotUIMSG::CHANGE_JACKPOT_STATE);
  ui.Trigger(SlotUIMSG::UPDATE_QUICKFIRE);
  ui.Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  const uint64_t bet = game->GetBet();
  gameui::SetText(bet_->betText, SlotTools::FormatGoldUnit(num::BigInt(bet), 2, -1));
  GameUILinks& links = GameUILinks::Inst();
  SlotCollectManager::Inst().OnBetChanged(bet);
  BossBattleMaster::Inst().OnBetChanged(bet);
  ui.Trigger(SlotUIMSG::ON_BOSS_UPDATE, std::any(std::string("bet_changed_refresh")));
  if (game->gameTheme) {
    // A copy: a reaction may fill another row.
    const auto reactions = links.betReactions;
    for (const auto& row : reactions) {
      // A row reacts when its matches test accepts the current theme; a row lacking either
      // function is passed over.
      if (row.matches && row.matches(*game->gameTheme) && row.react) row.react(*game->gameTheme, bet);
    }
  }
  // Read from the game rather than from the button that was tapped, so stepping down with minus
  // makes max-bet usable again.
  MaxBetLook(bet_->maxBet, game->IsMaxBetLevel());
  SlotEvent::Trigger("bet_changed", payload);
}

// [SECTION] guide

void SlotGameUIDownBar::GuideBet() {
  if (!bet_) return;
  // The flag is cleared when the guide opens, not when it is finished. OnSpinComplete reads the
  // same key, so an interrupted guide is not offered again.
  SlotDB::Inst("default").SetBool("guide-bet", false);
  if (ui::Alive(bet_->guide)) bet_->guide->SetVisible(true);
  // Weak pointers, because the guide's callback may run after the bar has been torn down.
  std::weak_ptr<ui::Button> maxBet = bet_->maxBet;
  std::weak_ptr<ui::Object> guide = bet_->guide;
  gameui::BrightGuide(
      {bet_->maxBet, bet_->guide},
      [maxBet, guide] {
        // Fires the button's own click, so the bet rises through OnMaxBet with the same events and
        // sound as a real tap.
        if (auto b = maxBet.lock(); ui::Alive(b)) b->FireClick(true);
        if (auto g = guide.lock(); ui::Alive(g)) g->SetVisible(false);
      },
      true);
}
