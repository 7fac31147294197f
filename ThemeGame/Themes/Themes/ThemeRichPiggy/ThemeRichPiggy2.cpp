// The heart-reel feature: four reels spun together, hearts unlocking reels.
#include <fmt/format.h>

#include <memory>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/ThemeRichPiggy/ThemeRichPiggy.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

constexpr const char* kFeature = "richpiggy heart reels";
// Has to stay below the 1.2 second wait in GetHeart, or WinStep would run before the hearts have
// been counted.
constexpr float kHeartFlight = 0.8f;

}  // namespace

// Runs fn after the delay unless the theme has been left by then. Without a view the delay is 0,
// so headless play goes through the same steps without waiting.
void ThemeRichPiggy::Later(float seconds, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  SlotTools::LaterCall(headless_ ? 0.0f : seconds, [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void ThemeRichPiggy::ClearAllGameProgress() {
  E_OnEndFreeGame = 0;
  Store(_currentBet, 0);
  RefreshProgressUI();
}

void ThemeRichPiggy::StartFeature() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Queued under the free game's own end, which drops its context first:
  // the feature then books into a context of its own, and the round stays
  // open until its collect, so no paid spin starts inside it.
  std::weak_ptr<bool> alive = alive_;
  std::function<void()> start = [this, alive] {
    // A handler taken off the stack must pass the turn on. If the theme is gone, no collect will
    // do so, and the handlers below this one would be left waiting.
    if (alive.expired()) {
      if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
      return;
    }
    Later(1.0f, [this] { StartFeaturePrepare(); });
  };
  auto& stack = game->spinCompleteHandlerStack;
  if (stack.empty()) {
    game->PushSpinEndHandler(std::move(start));
    return;
  }
  // Slips the feature in just below the top entry: a stack of A, B becomes A, start, B. B still
  // goes first, and start gets its turn when B's work hands on.
  std::function<void()> top = std::move(stack.back());
  stack.pop_back();
  stack.push_back(std::move(start));
  stack.push_back(std::move(top));
}

// Puts the hearts, the unlocked reels, the spin counts and the covers back to their opening state.
// The reel objects are reused from one feature to the next, so values left over would carry into
// the new one.
void ThemeRichPiggy::ClearFeatureData() {
  featureCollectHeartCount = 0;
  if (progress_text_bonus) progress_text_bonus->SetText("0");
  NowUnlockReelCount = 1;
  for (auto& r : freeReels)
    if (r) r->SetRemainSpinCount(kFeatureSpins);
  ResetReel();
}

void ThemeRichPiggy::StartFeaturePrepare() {
  FeatureStats::Inst().Trigger(kFeature);
  ++featureStarts_;
  finished_ = false;
  featureRunning_ = true;
  // The feature's running total, which its result window shows.
  context_ = SpinPipeline::Create(0, 0, true);
  credited_ = 0;
  ClearFeatureData();
  // BindUI leaves either four reels or none. With none, the steps already taken are undone and the
  // turn is handed on, as the collect would have done, so the round can still end.
  if (freeReels.empty()) {
    core::Log::Errorf("{}: no feature reels; the heart reels are not played", gameId);
    featureRunning_ = false;
    DropContext();
    if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  auto play = [this, alive] {
    if (alive.expired()) return;
    SlotAudio::Inst().PlayMusic("feature", true, true);
    Spin();
  };
  // Without a transition the page is switched directly and play starts at once. With one, the
  // switch waits for the "trans" hook and the first spin for the end of the animation.
  if (!featureTransition || headless_) {
    if (gameView && gameView->FindController("c1")) gameView->FindController("c1")->SetSelectedIndex(1);
    play();
    return;
  }
  featureTransition->SetHook("trans", [this, alive] {
    if (!alive.expired() && gameView && gameView->FindController("c1"))
      gameView->FindController("c1")->SetSelectedIndex(1);
  });
  featureTransition->Play(play);
}

void ThemeRichPiggy::Spin() {
  landed_ = 0;
  std::weak_ptr<bool> alive = alive_;
  for (size_t i = 0; i < freeReels.size(); ++i) {
    Reel* reel = freeReels[i].get();
    if (!reel) continue;
    reel->beforeSpinListener = [this, alive](Reel::Grid& cells) {
      if (alive.expired()) return;
      SlotGame* game = SlotGame::Inst();
      if (!game) return;
      game->_occupiedCells.clear();
      // The map is keyed by the number of extra reels unlocked: with one reel open the key is 0
      // and there are no wild columns, with all four it is 3 and columns 3 and 4 turn wild. The
      // count is read when the listener runs, so an unlock takes effect without setting the
      // listener again.
      auto it = wildReel.find(NowUnlockReelCount - 1);
      if (it == wildReel.end()) return;
      for (uint16_t c : it->second) {
        // Cells are numbered row by row, five to a row, so a step of 5 walks down one column:
        // column 4 covers cells 4, 9 and 14.
        for (uint16_t k = c; k < cells.size(); k = static_cast<uint16_t>(k + 5)) {
          cells[k] = static_cast<uint16_t>(game->_WILD);
          game->_occupiedCells[k] = true;
        }
      }
    };
    // All four reels spin, but only the fourth one's landing moves the feature on; otherwise
    // hearts and wins would be counted four times per spin.
    const bool last = i == 3;
    reel->Spin2(
        [this, alive, last] {
          if (alive.expired() || !last) return;
          GetHeart([this] { WinStep(); });
        },
        [this, alive] {
          if (!alive.expired()) FeatureFinish();
        });
  }
}

// Counts the hearts on the unlocked reels, one flight and one AddCollectHeartCount per heart, then
// calls next. Hearts on reels still covered are ignored.
void ThemeRichPiggy::GetHeart(std::function<void()> next) {
  int flights = 0;
  ui::Vec2 target{};
  if (ui::Alive(collectTargetPos))
    target =
        collectTargetPos->LocalToGlobal({collectTargetPos->size().x / 2, collectTargetPos->size().y / 2});
  std::weak_ptr<bool> alive = alive_;
  for (int i = 0; i < NowUnlockReelCount && i < static_cast<int>(freeReels.size()); ++i) {
    Reel* reel = freeReels[static_cast<size_t>(i)].get();
    if (!reel) continue;
    const auto& cells = reel->GetResultSymbols();
    for (size_t cell = 0; cell < cells.size(); ++cell) {
      if (cells[cell] != HeartSymbol) continue;
      ++flights;
      auto arrive = [this, alive] {
        if (alive.expired()) return;
        SlotAudio::Inst().PlaySound("feature_collect_bonus");
        AddCollectHeartCount(1);
      };
      if (SlotEffect* fx = reel->GetSlotEffect(); fx && !headless_) {
        fx->FlyEffectNodeById(fx->GetEffectNodes(), static_cast<int>(cell), HeartSymbol, target, arrive,
                              kHeartFlight);
      } else {
        // With no effect to fly, the heart counts immediately, so the total does not depend on the
        // animation being available.
        arrive();
      }
    }
  }
  if (flights > 0) {
    // The wait outlasts the flights, so a reel unlocked by these hearts is already open when
    // WinStep adds up the wins of the same spin.
    Later(1.2f, std::move(next));
  } else {
    next();
  }
}

void ThemeRichPiggy::AddCollectHeartCount(int n) {
  featureCollectHeartCount += n;
  if (progress_text_bonus) progress_text_bonus->SetText(std::to_string(featureCollectHeartCount));
  JudgeIsAddReel();
}

void ThemeRichPiggy::JudgeIsAddReel() {
  // Searches from the highest threshold down, so the first match is the furthest reel earned. With
  // 23 hearts, 30 fails and 20 at index 2 matches, giving AddReel(3).
  for (int i = static_cast<int>(reelUnlockData.size()) - 1; i >= 0; --i) {
    if (featureCollectHeartCount >= reelUnlockData[static_cast<size_t>(i)]) {
      AddReel(i + 1);
      return;
    }
  }
}

void ThemeRichPiggy::AddReel(int k) {
  if (k == 1) return;
  // This runs again for each further heart, so the sound and the statistic are kept to the heart
  // that actually raises the count.
  if (NowUnlockReelCount < k) {
    SlotAudio::Inst().PlaySound("feature_unlock");
    FeatureStats::Inst().Count(kFeature, fmt::format("reel {} unlocked", k));
  }
  NowUnlockReelCount = k;
  // The first reel has no cover, so k open reels hide k - 1 of them: k = 3 hides unlock_2 and
  // unlock_3.
  for (int i = 0; i <= k - 2 && i < static_cast<int>(unlockNames.size()); ++i)
    if (auto cover = gameView ? gameView->FindChild(unlockNames[static_cast<size_t>(i)]) : nullptr)
      cover->SetVisible(false);
}

void ThemeRichPiggy::WinStep() {
  uint64_t win = 0;
  for (int i = 0; i < NowUnlockReelCount && i < static_cast<int>(freeReels.size()); ++i)
    if (Reel* reel = freeReels[static_cast<size_t>(i)].get())
      win += reel->OnWin(WIN_RESULT_TYPE::NORMAL, nullptr);
  // A spin without a win goes straight to the next one; a winning spin first waits for the win
  // display and a further 2.5 seconds.
  if (win == 0) {
    Spin();
    return;
  }
  // The same amount goes to the context, the player's gold and credited_. FeatureFinish compares
  // the context's total with credited_, so a win added to just one of them shows up as a mismatch.
  if (std::shared_ptr<SpinPipeline> current = SpinPipeline::Current()) current->OnWin(win, true);
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(win), true);
  FeatureStats::Inst().Book(kFeature, "spin wins", num::BigInt(win));
  credited_ += win;
  std::weak_ptr<bool> alive = alive_;
  SlotUIMaster::Inst().TriggerWin(
      win,
      [this, alive] {
        if (!alive.expired()) Later(2.5f, [this] { Spin(); });
      },
      true);
  if (SlotGame* game = SlotGame::Inst()) game->TriggerWinEvent(win);
}

void ThemeRichPiggy::FeatureFinish() {
  // Each of the four reels carries this as its finish callback, so the flag lets the first call
  // through and drops the rest.
  if (finished_) return;
  finished_ = true;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kFeature, "hearts per feature", featureCollectHeartCount);
  stats.Histogram(kFeature, "reels unlocked", NowUnlockReelCount);
  SlotGame* game = SlotGame::Inst();
  const uint64_t total = game ? game->GetTotalWin() : 0;
  // The window shows the context's total: it is what the feature spins credited.
  stats.Count(kFeature, "result mismatches", total == credited_ ? 0 : 1);
  credited_ = 0;
  std::weak_ptr<bool> alive = alive_;
  auto show = [this, alive, total] {
    if (!alive.expired()) Later(0.5f, [this, total] { ShowResult(total); });
  };
  if (game) {
    SlotGameExtend::TriggerBigWin(*game, total, show);
  } else {
    show();
  }
}

void ThemeRichPiggy::DropContext() {
  // Clears the member before the comparison, so a second call does nothing. A context that has
  // since become current in place of this one is left alone.
  std::shared_ptr<SpinPipeline> mine = std::exchange(context_, nullptr);
  if (mine && SpinPipeline::Current() == mine) SpinPipeline::DestroyCurrent();
}
