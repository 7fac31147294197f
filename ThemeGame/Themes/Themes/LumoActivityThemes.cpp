/*
 * Builds each theme's activity at game load and keeps it in _tActivity, where the digest and force
 * hooks later find it by dynamic cast. Two builders split the work: one also rewires the bet bar's
 * reaction rows so that bet changes reach the theme, the other gives the activity's parameters a
 * count rule. The base's OnGameLoad runs before an activity is built. Monkey King also owns a free
 * game that is created with the theme, installed at load, given its view in InitSlotGame and left
 * before the base exits.
 */
#include "ThemeGame/Themes/Themes/LumoActivityThemes.h"

#include <memory>
#include <optional>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/AthenaActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataActivity.h"
#include "platform/ui/Component.h"

namespace {

// Builds the twin's activity and lets the bet bar reach the theme.
template <class Theme, class Activity, class Paras>
std::shared_ptr<SlotActivity> BuildActivity(Theme& theme, const char* betRow) {
  // A file that can't be read gives an empty text, so the parameters are still built and the load
  // goes on.
  const std::string text = AssetManager::GetFileText(theme.gameId, "FeatureTR.json").value_or(std::string());
  auto paras = std::make_shared<Paras>(text, SlotGame::Inst());
  auto activity = Lumo::ParaModeTemplate<LumoActivityParas>::Create<Activity, Paras>(paras);
  // The rule, made on first use, works on the activity's saved progress.
  paras->_activity = activity;
  using Base = ThemeLumoActivityBase<Theme>;
  // Rows are picked by comparing the class text; if no row carries betRow, the loop changes
  // nothing and reports nothing.
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != betRow) continue;
    // The lambdas capture nothing and find the theme by cast at call time, so the shared link
    // table keeps no pointer to this theme, and a theme of another class is passed over.
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<Base*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* host = dynamic_cast<Base*>(&t)) host->OnBetChanged(bet);
    };
  }
  return activity;
}

// The merge games fire on a count of the spin's piece symbols.
template <class Activity, class Paras>
std::shared_ptr<SlotActivity> BuildMergeActivity(const std::string& gameId) {
  const std::string text = AssetManager::GetFileText(gameId, "FeatureTR.json").value_or(std::string());
  auto paras = std::make_shared<Paras>(text, RuleFactory::Rule::Count, SlotGame::Inst());
  return Lumo::ParaModeTemplate<LumoActivityParas>::Create<Activity, Paras>(paras);
}

bool ForceMerge(const std::shared_ptr<SlotActivity>& activity, std::string_view kind) {
  auto* merge = dynamic_cast<MergeBlastActivity*>(activity.get());
  // A null activity also fails the cast, so before the load this returns false and the caller
  // turns to the base.
  if (kind != "activity" || !merge) return false;
  merge->ForceNextTrigger();
  return true;
}

void Digest(const std::shared_ptr<SlotActivity>& activity, std::string& out, uint64_t bet) {
  // The cast gives null for an absent activity or one without bet progress; the digest then stays
  // as it was.
  if (auto* progress = dynamic_cast<const BetProgressActivity*>(activity.get()))
    progress->AddStateDigest(out, bet);
}

// The effect layer goes over the reels' own layers.
void RaiseEffectLayer(const SlotGameTheme<>::View& effectRoot) {
  if (!effectRoot || !effectRoot->parent()) return;
  const int at = effectRoot->numChildren() - 1;
  if (at >= 0 && at < effectRoot->parent()->numChildren())
    effectRoot->parent()->SetChildIndex(*effectRoot, at);
}

}  // namespace

void ThemeLegendOfAthena::OnGameLoad() {
  ThemeLumoActivityBase::OnGameLoad();
  // The template argument and the text must name the same theme: the text picks the rows, the type
  // decides which theme they answer to.
  _tActivity = BuildActivity<ThemeLegendOfAthena, AthenaActivity, AthenaActivityParas>(
      *this, "ThemeLumoActivityBase<ThemeLegendOfAthena>");
}

void ThemeLegendOfAthena::AddStateDigest(std::string& out, uint64_t bet) const {
  Digest(_tActivity, out, bet);
}

void ThemeCreepyhalloween::OnGameLoad() {
  ThemeLumoActivityBase::OnGameLoad();
  _tActivity = BuildActivity<ThemeCreepyhalloween, CreepyActivity, CreepyActivityParas>(
      *this, "ThemeLumoActivityBase<ThemeCreepyhalloween>");
}

void ThemeCreepyhalloween::AddStateDigest(std::string& out, uint64_t bet) const {
  Digest(_tActivity, out, bet);
}

void ThemePinataParty::OnGameLoad() {
  ThemeLumoActivityBase::OnGameLoad();
  _tActivity = BuildMergeActivity<PinataActivity, PinataActivityParas>(gameId);
}

bool ThemePinataParty::ForceFeature(std::string_view kind, std::string_view type) {
  // The base is asked only when the merge game refuses, so "activity" doesn't reach it once a
  // merge activity exists.
  return ForceMerge(_tActivity, kind) || ThemeLumoActivityBase::ForceFeature(kind, type);
}

void ThemePinataParty::InitSlotGame(View gameView, View effectRoot) {
  ThemeLumoActivityBase::InitSlotGame(gameView, effectRoot);
  RaiseEffectLayer(effectRoot);
}

void ThemePinataParty::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindOldJackpot(std::move(gameView));
}

WildWheelFreeGame::Settings ThemeMonkeyking::FreeGameSettings() {
  WildWheelFreeGame::Settings s;
  s.gameId = "theme_monkeyking";
  s.stats = "monkey king";
  s.wilds = {1, 22, 5, 22, 45, 8, 24, 10, 15, 10, 25, 10, 13, 10, 12, 8};
  // The digits of each key, less one, are the reel indexes in its list: 45 gives 3 and 4, 1 gives
  // 0.
  s.stickReels = {{1, {0}},     {5, {4}},     {45, {3, 4}}, {24, {1, 3}},
                  {15, {0, 4}}, {25, {1, 4}}, {13, {0, 2}}, {12, {0, 1}}};
  s.prizeAnim = "monkey_Bframe6";
  s.spinTouchable = true;
  s.winEvents = true;
  s.restoreMusic = true;
  return s;
}

// FreeGameSettings is static, so it can run here without reading the half-built theme. The hooks
// below rely on free_ being set from construction on and don't test it.
ThemeMonkeyking::ThemeMonkeyking() : free_(std::make_unique<WildWheelFreeGame>(FreeGameSettings())) {}

void ThemeMonkeyking::OnGameLoad() {
  ThemeLumoActivityBase::OnGameLoad();
  _tActivity = BuildMergeActivity<MonkeyKingActivity, MonkeyKingActivityParas>(gameId);
  free_->Install();
}

bool ThemeMonkeyking::ForceFeature(std::string_view kind, std::string_view type) {
  return ForceMerge(_tActivity, kind) || ThemeLumoActivityBase::ForceFeature(kind, type);
}

void ThemeMonkeyking::OnGameExit() {
  // Mirrors OnGameLoad: installed after the base has loaded, left before the base exits.
  free_->Exit();
  ThemeLumoActivityBase::OnGameExit();
}

void ThemeMonkeyking::InitSlotGame(View gameView, View effectRoot) {
  ThemeLumoActivityBase::InitSlotGame(gameView, effectRoot);
  RaiseEffectLayer(effectRoot);
  free_->SetView(gameView);
}

void ThemeMonkeyking::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindOldJackpot(std::move(gameView));
}
