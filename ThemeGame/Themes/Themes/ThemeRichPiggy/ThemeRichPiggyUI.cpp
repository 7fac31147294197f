// The counter's pig marks, the reel covers and the result popup.
#include <fmt/format.h>

#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeRichPiggy/ThemeRichPiggy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

template <class T>
ui::Ptr<T> Find(const ui::Ptr<ui::Component>& parent, const std::string& name) {
  return ui::Alive(parent) ? std::dynamic_pointer_cast<T>(parent->FindChild(name)) : nullptr;
}

// Shows or hides mark n<i>. The animation plays only when the mark is lit; a missing loader is
// skipped.
void Pig(const ui::Ptr<ui::Component>& spades, int i, bool lit) {
  auto loader = Find<ui::SkeletonLoader>(spades, "n" + std::to_string(i));
  if (!loader) return;
  loader->SetVisible(lit);
  if (lit) SkeletonLoaderExtend::SafelyPlayOnce(loader, ThemeRichPiggy::CollectName);
}

}  // namespace

void ThemeRichPiggy::BindUI(View view) {
  gameView = std::move(view);
  // A missing view is what makes the theme headless. The binding then stops with no reels, and
  // Later stops waiting.
  headless_ = !gameView;
  for (auto& r : freeReels)
    if (r) r->Dispose();
  freeReels.clear();
  if (headless_) return;
  effect_spades = Find<ui::Component>(gameView, "effect_spades");
  // The transition is taken by position, not by name, so reordering the view's transitions would
  // pick another one or none.
  featureTransition = gameView->numTransitions() > 3 ? gameView->GetTransition(3) : nullptr;
  progress_text_bonus = Find<ui::TextField>(gameView, "progress_text_bonus");
  collectTargetPos = Find<ui::Component>(gameView, "spades1");
  popup_featuregame = SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false, false);
  View content = ui::Alive(popup_featuregame) ? popup_featuregame->content() : nullptr;
  free_win_gold = Find<ui::TextField>(content, "free_win_gold");
  collectBtn = Find<ui::Button>(content, "collect");
  std::string missing;
  // Gathers the missing names into one comma-separated list, so a faulty view gives a single log
  // line. Binding carries on, and the later users of these parts test for null.
  auto need = [&missing](bool ok, const std::string& name) {
    if (!ok) missing += missing.empty() ? name : ", " + name;
  };
  need(effect_spades != nullptr, "effect_spades");
  need(featureTransition != nullptr, "the transition at index 3");
  need(progress_text_bonus != nullptr, "progress_text_bonus");
  need(collectTargetPos != nullptr, "spades1");
  need(collectBtn != nullptr, "popup_featuregame/collect");
  for (size_t i = 0; i < unlockNames.size(); ++i) {
    View cover = Find<ui::Component>(gameView, unlockNames[i]);
    need(cover != nullptr, unlockNames[i]);
    // Cover i belongs to reel i + 2 and shows the threshold at i + 1, because entry 0 is the first
    // reel's 0. The label on unlock_2 thus reads "COLLECTED 10".
    if (auto t = Find<ui::TextField>(cover, unlockNumTxt))
      t->SetText("COLLECTED " + std::to_string(reelUnlockData[i + 1]));
  }
  for (int i = 1; i <= 4; ++i) {
    View root = Find<ui::Component>(gameView, "reel" + std::to_string(i));
    need(root != nullptr, "reel" + std::to_string(i));
    if (root) freeReels.push_back(std::make_unique<Reel>(root, 3, 5, kFeatureSpins));
  }
  // The feature is all or nothing: Spin waits for the reel at index 3, so with only three reels it
  // would never go on. An empty list makes StartFeaturePrepare give up cleanly instead.
  if (freeReels.size() != 4) freeReels.clear();
  if (!missing.empty()) core::Log::Errorf("{}: the game view lacks {}; they show nothing", gameId, missing);
  if (auto b = std::dynamic_pointer_cast<ui::Button>(collectBtn)) {
    std::weak_ptr<bool> alive = alive_;
    b->clickAction = [this, alive](const ui::TouchEvent&) {
      if (!alive.expired()) OnFeatureCollectBtnClick();
    };
  }
}

// Redraws all the marks from the live count, as needed after a load, a bet change or a clear.
// Marks n5 to n9 stand for counts 1 to 5, so a count of 2 shows n5 and n6 and hides the others.
void ThemeRichPiggy::RefreshProgressUI() {
  if (!effect_spades) return;
  if (auto c1 = effect_spades->FindController("c1")) c1->SetSelectedIndex(E_OnEndFreeGame);
  for (int i = 5; i <= 9; ++i)
    Pig(effect_spades, i, i - 4 <= E_OnEndFreeGame);
}

void ThemeRichPiggy::AddFreeGameProgress() {
  Store(_currentBet, E_OnEndFreeGame);
  if (effect_spades) {
    if (auto c1 = effect_spades->FindController("c1")) c1->SetSelectedIndex(E_OnEndFreeGame);
    // Only the newly earned mark is played, so those already lit do not animate again: a count of
    // 3 lights n7.
    Pig(effect_spades, E_OnEndFreeGame + 4, true);
  }
  SlotAudio::Inst().PlaySound("normal_collect_bonus");
}

void ThemeRichPiggy::ResetReel() {
  for (const auto& name : unlockNames)
    if (auto cover = gameView ? gameView->FindChild(name) : nullptr) cover->SetVisible(true);
}

void ThemeRichPiggy::ShowResult(uint64_t total) {
  SlotAudio::Inst().PlaySound("popup_collect");
  // With no popup or button there is nothing to tap, so the collect runs by itself; otherwise the
  // round would stay open.
  if (!ui::Alive(popup_featuregame) || !popup_featuregame->content() || !collectBtn) {
    OnFeatureCollectBtnClick();
    return;
  }
  resultTotal_ = total;
  SlotTools::ShowPopupWindow(popup_featuregame, "popup_open", true);
  if (auto c1 = popup_featuregame->content()->FindController("c1")) c1->SetSelectedPage("result");
  if (free_win_gold) {
    // The rolling number may still be running when the popup is closed or released, so it holds
    // the text field weakly and checks it at each step.
    std::weak_ptr<ui::TextField> weak = free_win_gold;
    SlotTools::CreateFlipNumberAction(1, 120, num::BigInt(0), num::BigInt(total),
                                      [weak](const num::BigInt& v) {
                                        if (auto t = weak.lock(); ui::Alive(t))
                                          t->SetText(SlotTools::FormatGoldUnit(v, 0, 11));
                                      });
  }
  FeatureTaps::Offer(std::dynamic_pointer_cast<ui::Button>(collectBtn));
}

void ThemeRichPiggy::OnFeatureCollectBtnClick() {
  // Lets one collect through per feature. A second tap would otherwise hand on the spin-end turn
  // twice.
  if (!featureRunning_) return;
  featureRunning_ = false;
  FeatureTaps::WithdrawPopup("popup_featuregame");
  if (ui::Alive(popup_featuregame)) SlotTools::ClosePopupWindow(popup_featuregame, false);
  SlotGame* game = SlotGame::Inst();
  // The total is read while the feature's context is still in place, so DropContext has to come
  // later.
  SlotUIMaster::Inst().TriggerGold(num::BigInt(game ? game->GetTotalWin() : 0));
  if (gameView && gameView->FindController("c1")) gameView->FindController("c1")->SetSelectedIndex(0);
  TaskTypeController::EndFeatureTirgger(resultTotal_);
  SlotAudio::Inst().PlayMusic("bg", true, true);
  DropContext();
  // Comes last, so the next handler starts with the feature's context gone and the base page and
  // music restored.
  if (game) game->HandNextSpinEndHandler();
}
