/*
 * Ties one SlotCollect to its bar, texts and theme callbacks. The meter changes first and the
 * display follows, because SetProgress only draws the numbers it is given. A full meter goes
 * through OnCollected, which restarts it at once or, for a theme that completes late, leaves that
 * to ClearProgress.
 */
#include "ThemeGame/SlotGame/SlotCollectConfig.h"

#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

void SlotCollectConfig::SetProgress(int now, int max) {
  if (_progress && ui::Alive(_progress)) {
    _progress->SetMax(max);
    // On a reversed bar a count of 3 out of 10 is drawn as 7.
    const int v = useUniformDirection && _progress->reverse ? max - now : now;
    _progress->TweenValue(v, 0.5);
  }
  if (_progressText && ui::Alive(_progressText))
    _progressText->SetText(IsDontNowMax ? std::to_string(now)
                                        : std::to_string(now) + "/" + std::to_string(max));
  if (_progressFn) _progressFn(now, max);
}

void SlotCollectConfig::RefreshProgress() {
  if (_collect) SetProgress(_collect->_collectCount, _collect->GetTargetCount());
}

void SlotCollectConfig::RefreshReward() {
  if (_collect && _reward && ui::Alive(_reward))
    _reward->SetText(SlotTools::FormatGoldUnit(num::BigInt(_collect->_realReward)));
}

void SlotCollectConfig::OnBetChanged(uint64_t newBet) {
  if (!_collect) return;
  _collect->OnBetChanged(newBet);
  RefreshProgress();
  if (_onBetChangedUI) _onBetChangedUI();
}

void SlotCollectConfig::PlayEffect() {
  if (auto t = _effect.lock()) t->Play({}, 1);
  if (_playeffect) _playeffect();
}

bool SlotCollectConfig::OnCollected(Action next) {
  if (!_onCollectedListener) return false;
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  // Without a running theme the event is still sent, with an empty id.
  if (!theme || theme->triggerWinOnCollected()) {
    const std::string id = theme ? theme->gameId : std::string();
    SlotEvent::Trigger("win", std::any(TaskEvent("win", "featuregame", id, 1)));
  }
  // The listener still sees the old level and count; the restart below waits for it to return, not
  // for next to be called.
  _onCollectedListener(std::move(next));
  if (theme && theme->IsCollectLate) return true;
  if (_collect) {
    _collect->OnComplete();
    // OnComplete leaves the count alone, and once the target stops growing an uncleared meter
    // would be full again at once.
    _collect->Clear();
    SetProgress(0, _collect->GetTargetCount());
  }
  return true;
}

void SlotCollectConfig::ClearProgress() {
  if (!_collect) return;
  _collect->OnComplete();
  _collect->Clear();
  SetProgress(0, _collect->GetTargetCount());
}
