#pragma once
// ThemeLumoActivityBase<T>: the base of the themes that carry an in-theme
// activity. It forwards the engine's hooks to the activity, holds the end of
// every base-game spin until the activity's per-spin sequence has called
// back, and keeps the total win the game screen shows (the latest spin
// context's, or what a feature game last set).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedPosTriggerRule.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"

template <class T>
class ThemeLumoActivityBase : public SlotGameTheme<T> {
 public:
  ~ThemeLumoActivityBase() override { RemoveTotalHandler(); }

  uint64_t GetTotalWin() override { return _totalWin; }
  void SetTotalWin(uint64_t win) override { _totalWin = win; }

  void OnConstruct(const std::string& themeId) override {
    SlotGameTheme<T>::OnConstruct(themeId);
    RemoveTotalHandler();
    std::weak_ptr<bool> alive = alive_;
    totalHandler_ = SlotEvent::RegisterEvent("win-update-total", [this, alive](const UniValue& v) {
      if (!alive.expired()) _totalWin = v.Get<uint64_t>();
    });
  }

  task::Task<> AfterReelDonePostHandler() override {
    SlotGame* game = SlotGame::Inst();
    if (!_tActivity || !game || SlotGameExtend::IsFreeSpin(*game)) co_return;
    std::shared_ptr<SlotActivity> activity = _tActivity;
    auto done = std::make_shared<bool>(false);
    task::Task<> sequence = activity->OnSlotSpinCompelete([done] { *done = true; });
    std::weak_ptr<ui::Component> view = SlotGameExtend::GetActivityMainGCom(*game);
    UiExtend::Runner* runner = SlotGameExtend::GetRunner(*game);
    if (!runner || !runner->CanStart()) {
      // No view to run it on (the headless game): the spin runs it itself.
      co_await std::move(sequence);
      co_return;
    }
    const task::TaskId id = runner->Start(std::move(sequence));
    // A view that goes (the game left) ends the sequence without its callback.
    auto over = [done, view, runner, id] {
      auto v = view.lock();
      return *done || !ui::Alive(v) || !runner->IsRunning(id);
    };
    co_await task::WaitUntil(over);
  }

  void OnEnterFreeGame() override {
    if (_tActivity) _tActivity->OnEnterFreeGame();
  }
  void OnLeaveFreeGame() override {
    if (_tActivity) _tActivity->OnLeaveFreeGame();
  }
  bool OnWinIgnoreSlotEffect() override { return _tActivity && _tActivity->ShouldTriFeatGame(); }
  void GameToMianClear() override {
    SlotGameTheme<T>::GameToMianClear();
    RemoveTotalHandler();
  }
  bool ReduceSymWinProbability(int symbol) override {
    (void)symbol;
    return false;
  }
  void OnSaveGame() override {
    if (_tActivity) _tActivity->Save();
  }
  void OnUIStageLoadComplete() override {
    if (_tActivity) _tActivity->OnUILoadComplete();
  }
  // By the game screen's bet bar after a bet change.
  virtual void OnBetChanged(uint64_t bet) {
    if (_tActivity) _tActivity->OnBetChanged(bet);
  }

  const std::shared_ptr<SlotActivity>& activity() const { return _tActivity; }

  // The activity's feature game plays on the game view's own reels.
  bool FeaturesNeedScreen() const override { return _tActivity != nullptr; }
  // "activity": the ordered rule is stored finished, so it fires on the next base-game spin.
  bool ForceFeature(std::string_view kind, std::string_view type) override {
    (void)type;
    if (kind != "activity" || !_tActivity) return false;
    auto* rule = dynamic_cast<OrderedPosTriggerRule*>(_tActivity->featureGameTRRule());
    if (!rule || !rule->posRules()) return false;
    rule->saveData()->_ruleIndex = static_cast<int32_t>(rule->posRules()->arr.size());
    rule->saveData()->_curIDOccurCount = 0;
    return true;
  }

 protected:
  std::shared_ptr<SlotActivity> _tActivity;
  uint64_t _totalWin = 0;

 private:
  void RemoveTotalHandler() {
    if (totalHandler_ >= 0) SlotEvent::RemoveEvent("win-update-total", totalHandler_);
    totalHandler_ = -1;
  }

  int totalHandler_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
