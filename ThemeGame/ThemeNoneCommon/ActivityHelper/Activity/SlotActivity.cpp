/*
 * Runs what an activity does after a spin: the trigger rule counts progress, the progress display
 * plays it, and a fired rule starts the feature game, after which the spin's callback is run. The
 * rule is built on demand from the parameter record, so Init has to come first; without a record
 * there is no rule and nothing steps or fires. Exceptions thrown by the rule are caught here and
 * logged once, which keeps the spin flow going.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivity.h"

#include <any>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/SlotActivityTriggerRule.h"
#include "fmt/format.h"
#include "platform/core/Log.h"

// On a refused record _paras keeps its earlier value. The message names the dynamic type that was
// given, or null.
void SlotActivity::Init(std::shared_ptr<LumoActivityParas> record) {
  auto slot = std::dynamic_pointer_cast<SlotActivityParas>(record);
  if (!slot) {
    const LumoActivityParas* given = record.get();
    throw std::invalid_argument(fmt::format("{} is not {}", given ? typeid(*given).name() : "null",
                                            typeid(SlotActivityParas).name()));
  }
  _paras = std::move(slot);
}

SlotActivityTriggerRule* SlotActivity::featureGameTRRule() {
  if (!_featureGameTRRule && !ruleUnavailable_ && _paras) {
    _featureGameTRRule = _paras->CreateFeatureGameTriggerRule();
    // The text does not change, so a record that gave none gives none again.
    if (!_featureGameTRRule) {
      ruleUnavailable_ = true;
      core::Log::Error("slot activity: no trigger rule; the activity never steps or fires");
    }
  }
  return _featureGameTRRule.get();
}

void SlotActivity::RuleFailed(std::string_view what) {
  if (ruleErrorLogged_) return;
  ruleErrorLogged_ = true;
  core::Log::Errorf("slot activity: the trigger rule does not fit the theme ({}); it does not fire", what);
}

// Free spins do not advance the progress, yet OnSlotSpinCompelete still asks the rule whether it
// has triggered.
bool SlotActivity::ShouldStepFeatGameProgress() {
  return _paras && _paras->Slot() && !SlotGameExtend::IsFreeSpin(*_paras->Slot());
}

bool SlotActivity::ShouldTriFeatGame() {
  SlotActivityTriggerRule* rule = featureGameTRRule();
  if (!rule) return false;
  try {
    return rule->RuleTriggered(*_paras);
  } catch (const std::exception& e) {
    RuleFailed(e.what());
    return false;
  }
}

task::Task<> SlotActivity::OnSlotSpinCompelete(std::function<void()> callback) {
  // Held so that the activity survives the waits below. lock() gives null for an activity that no
  // shared_ptr owns, where shared_from_this would throw.
  auto self = weak_from_this().lock();
  try {
    if (ShouldStepFeatGameProgress()) {
      core::Log::Debug("slot activity: step feature progress");
      co_await StepFeatureProgress();
    }
    if (ShouldTriFeatGame()) {
      OnRuleFired();
      // Asked once, so the resets before and after the feature game go together. The rule is reset
      // before the game starts, the display on both sides of it.
      const bool reset = ShouldResetStepAnimation();
      if (reset) {
        if (auto* rule = featureGameTRRule()) rule->Reset();
        if (auto* anim = featureStepAnimation()) anim->Reset();
      }
      co_await TriggerFeatGame();
      if (reset) {
        if (auto* anim = featureStepAnimation()) anim->Reset();
      }
    }
  } catch (const std::exception& e) {
    RuleFailed(e.what());
  }
  core::Log::Debug("slot activity: callback invoke");
  if (callback) callback();
}

task::Task<> SlotActivity::StepFeatureProgress() {
  SlotActivityTriggerRule* rule = featureGameTRRule();
  // Cleared first, so a failed or absent rule does not leave the previous spin's count.
  lastStep_ = 0;
  if (!rule) co_return;
  int step = 0;
  try {
    step = rule->StepForward(*_paras);
  } catch (const std::exception& e) {
    RuleFailed(e.what());
    co_return;
  }
  lastStep_ = step;
  if (step <= 0) co_return;
  IStepAnimation<>* anim = featureStepAnimation();
  // The step has been counted by now; without a display or a source object it is just not shown.
  if (!anim || !_paras->stepAnimationSourceObj.has_value()) co_return;
  SlotGame* slot = _paras->Slot();
  // The spin stays locked only while the display runs: unlocked however it ends.
  struct Unlock {
    SlotGame* slot;
    ~Unlock() {
      if (slot) SlotGameExtend::RecorveMainSpin(*slot);
    }
  };
  if (slot) SlotGameExtend::StopMainSpin(*slot);
  Unlock unlock{slot};
  co_await anim->Step(step, _paras->stepAnimationSourceObj);
}

task::Task<> SlotActivity::TriggerFeatGame() {
  auto game = featureGame();
  // With no installed game, no event is sent and the count stays.
  if (!game) co_return;
  const std::string theme = _paras && _paras->Slot() ? _paras->Slot()->GetGameId() : std::string();
  SlotEvent::Trigger("win", std::any(TaskEvent("win", "featuregame", theme, 1)));
  core::Log::Debug("slot activity: trigger feature game");
  ++featureGamesStarted_;
  co_await game->TriggerGame(_paras);
}
