/*
 * Keeps a count of finished free games per bet in ThemeDB and opens the heart-reel feature when
 * the count passes kMaxCount. OnGameLoad installs the free-game-end handler and the bet reaction.
 * From then on E_OnEndFreeGame is the live count for _currentBet, written back when it grows, when
 * it is cleared and when the bet changes. Callbacks that may fire after a visit hold a weak copy
 * of alive_, which OnGameExit resets, so OnGameLoad has to renew it before anything captures it.
 */
#include "ThemeGame/Themes/Themes/ThemeRichPiggy/ThemeRichPiggy.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

ThemeRichPiggy::ThemeRichPiggy() : alive_(std::make_shared<bool>(true)) {}

ThemeRichPiggy::~ThemeRichPiggy() {
  for (auto& r : freeReels)
    if (r) r->Dispose();
}

std::string ThemeRichPiggy::GetCollectKey(uint64_t bet) {
  return fmt::format("Collect_Count_{0}", bet);
}

int ThemeRichPiggy::Load(uint64_t bet) const {
  const int32_t stored = ThemeDB::Inst().GetData(GetCollectKey(bet), 0);
  // Counts are stored only up to kMaxCount, because the next end clears the count instead of
  // saving it. A stored 7 therefore reads as 4, one end short of the feature, and a stored -2
  // reads as 0.
  if (stored < 0 || stored > kMaxCount) {
    core::Log::Warningf("{}: the stored count {} at bet {} is outside 0..{}; it counts as {}", gameId, stored,
                        bet, kMaxCount, std::clamp(stored, 0, kMaxCount));
    return std::clamp(stored, 0, kMaxCount);
  }
  return stored;
}

void ThemeRichPiggy::Store(uint64_t bet, int count) {
  ThemeDB::Inst().AddData(GetCollectKey(bet), count);
}

void ThemeRichPiggy::OnGameLoad() {
  alive_ = std::make_shared<bool>(true);
  OnAddEvent();
  // The bet bar tells this theme of every bet change.
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != "ThemeRichPiggy") continue;
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeRichPiggy*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* piggy = dynamic_cast<ThemeRichPiggy*>(&t)) piggy->OnBetChanged(bet);
    };
  }
}

void ThemeRichPiggy::OnAddEvent() {
  SlotGameTheme<>::OnAddEvent();
  // Clearing the command before registering leaves a single handler however often this runs; a
  // second one would count the same free game twice.
  NewSlotEvent::RemoveAll(SlotEventCmd::OnEndFreeGame);
  // Held weakly and removed on leaving: the command outlives the theme.
  std::weak_ptr<bool> alive = alive_;
  handler_ = NewSlotEvent::Register(SlotEventCmd::OnEndFreeGame, [this, alive] {
    if (!alive.expired()) OnFreeGameCounted();
  });
}

void ThemeRichPiggy::OnGameExit() {
  // Expires the weak copies first, so a delayed call or a tap arriving from here on finds the
  // theme gone and does nothing.
  alive_.reset();
  if (handler_ >= 0) NewSlotEvent::Remove(SlotEventCmd::OnEndFreeGame, handler_);
  handler_ = -1;
  BotChoices::Inst().WithdrawPrefix("window:FreeGame/");
  BotChoices::Inst().WithdrawPrefix("window:popup_featuregame/");
  for (auto& r : freeReels)
    if (r) r->Dispose();
  freeReels.clear();
  if (ui::Alive(popup_featuregame)) SlotTools::ClosePopupWindow(popup_featuregame, true);
  popup_featuregame.reset();
  gameView.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeRichPiggy::InitSlotGame(View view, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(view, std::move(effectRoot));
  // The view is bound before the data is read, since ReadData ends by drawing the pig marks and
  // draws nothing while effect_spades is unset.
  BindUI(std::move(view));
  ReadData();
}

void ThemeRichPiggy::OnLoadDone() {
  SlotGameTheme<>::OnLoadDone();
  ReadData();
}

// The engine's old-style free-game window waits on its start and its collect.
void ThemeRichPiggy::OnEnterFreeGame() {
  FeatureTaps::OfferStart("FreeGame", true);
}

void ThemeRichPiggy::OnLeaveFreeGame() {
  FeatureTaps::WithdrawPopup("FreeGame");
  FeatureTaps::OfferCollect("FreeGame");
}

void ThemeRichPiggy::AddStateDigest(std::string& out, uint64_t bet) const {
  out += "piggy counts:";
  std::map<std::string, int32_t> counts;
  const std::string prefix = ThemeDB::MakeKey(gameId, "Collect_Count_");
  for (const auto& [key, value] : ThemeDB::Inst().entries())
    if (key.rfind(prefix, 0) == 0 && value != 0) counts[key.substr(prefix.size())] = value;
  // The live count replaces the stored one for the current bet. Bets are keyed as text, so 1000 is
  // listed before 200; a bet argument of 0 lists them all.
  if (_currentBet != 0) counts[std::to_string(_currentBet)] = E_OnEndFreeGame;
  for (const auto& [b, n] : counts)
    if (n != 0 && (bet == 0 || b == std::to_string(bet))) out += fmt::format(" at {} {};", b, n);
  out += "\n";
}

void ThemeRichPiggy::ReadData() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  _currentBet = game->GetBet();
  ThemeDB& db = ThemeDB::Inst();
  const int32_t legacy = db.GetData(Collect_CountData, 0);
  // The old single count moves only while the current bet has none of its own, and it goes to the
  // highest bet level the player may use. It is zeroed once moved, so a later call does not move
  // it again.
  if (legacy > 0 && db.GetData(GetCollectKey(_currentBet), 0) == 0) {
    const auto& levels = game->_betLevels();
    if (!levels.empty()) {
      const int i = game->GetMaxBetLevel();
      const size_t at =
          i >= 0 && static_cast<size_t>(i) < levels.size() ? static_cast<size_t>(i) : levels.size() - 1;
      const uint64_t maxBet = levels[at].second;
      // Into an empty key only; a count already there keeps the larger.
      const int held = Load(maxBet);
      // With 2 held and a legacy count of 7, the larger is 7 and the clamp stores 4.
      const int moved = std::clamp(std::max(held, static_cast<int>(legacy)), 0, kMaxCount);
      Store(maxBet, moved);
      db.AddData(Collect_CountData, 0);
      core::Log::Infof("{}: the legacy count {} moved to bet {} (now {})", gameId, legacy, maxBet, moved);
    }
  }
  E_OnEndFreeGame = Load(_currentBet);
  RefreshProgressUI();
}

void ThemeRichPiggy::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet) return;
  // The outgoing bet's count is saved before _currentBet changes; afterwards it would land under
  // the new bet's key. A _currentBet of 0 means no bet has been read yet, so there is nothing to
  // save.
  if (_currentBet != 0) Store(_currentBet, E_OnEndFreeGame);
  _currentBet = newBet;
  E_OnEndFreeGame = Load(_currentBet);
  RefreshProgressUI();
}

void ThemeRichPiggy::OnFreeGameCounted() {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->GetGameId() != "theme_richpiggy") return;
  ++E_OnEndFreeGame;
  FeatureStats::Inst().Histogram("richpiggy counter", fmt::format("ends at bet {}", _currentBet),
                                 E_OnEndFreeGame);
  // Ends one to four at a bet light a mark and stop here. The fifth makes the count 5, which fails
  // this test, so the count goes back to 0 and the feature is queued.
  if (E_OnEndFreeGame <= kMaxCount) {
    AddFreeGameProgress();
    return;
  }
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  ClearAllGameProgress();
  StartFeature();
}
