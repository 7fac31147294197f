/*
 * Pays out a coin meter each time it fills and alternates between two dancer animations.
 * InitSlotCollect finds the animations, restores the stored dancer and installs a listener on the
 * meter's config; when that listener fires, Full credits the reward and starts the show, and
 * AfterFlight completes the meter once the coins have flown. The alive_ token ties these steps
 * together: deferred callbacks hold it weakly, and a new InitSlotCollect or OnGameExit expires it.
 * An expired callback leaves the theme alone and passes on its continuation, if it carries one.
 */
#include "ThemeGame/Themes/Themes/ThemeVegasnight.h"

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

constexpr const char* kStats = "vegas night meter";

using View = SlotGameTheme<>::View;

View Comp(const View& in, const std::string& name) {
  return in ? std::dynamic_pointer_cast<ui::Component>(in->FindChild(name)) : nullptr;
}

ui::Ptr<ui::SkeletonLoader> Loader(const View& in, const std::string& name) {
  return in ? std::dynamic_pointer_cast<ui::SkeletonLoader>(in->FindChild(name)) : nullptr;
}

std::string Named(const char* text, int n) {
  return fmt::format("{}{}", text, n);
}

}  // namespace

ThemeVegasnight::ThemeVegasnight() : alive_(std::make_shared<Alive>()) {}

void ThemeVegasnight::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  // A fresh token expires callbacks still pending from an earlier view, so they cannot act on the
  // loaders found below.
  alive_ = std::make_shared<Alive>();
  View mainWheel = Comp(gameView, "MainWheel");
  girl_ = Loader(mainWheel, "Girl");
  loadingLight_ = Loader(Comp(Comp(mainWheel, "Wheel_Bg"), "progress_coin"), "Loading_light");
  // Only a view that exists but lacks these parts is logged. With no view at all both loaders stay
  // null, and later steps skip their animations.
  if (gameView && (!girl_ || !loadingLight_))
    core::Log::Errorf("{}: the game view lacks MainWheel/Girl or Wheel_Bg/progress_coin/Loading_light",
                      gameId);
  config._time = kFlightTime;
  id = SlotDB::Inst("default").GetInt(kDancerKey, 0);
  if (id != 0 && id != 1)
    core::Log::Warningf("{}: stored dancer {} is not 0 or 1; her animations are named by it", gameId, id);
  // Animation names count from 1 while id counts from 0: id 0 loops "vegas_girl1" and id 1 loops
  // "vegas_girl2".
  if (girl_) SkeletonLoaderExtend::SafelyPlayLoop(girl_, Named("vegas_girl", id + 1));
  config._playeffect = [] { SlotAudio::Inst().PlaySound("collect"); };
  std::weak_ptr<Alive> alive = alive_;
  const SlotCollect* meter = &collect;
  config._onCollectedListener = [this, alive, meter](SlotCollectConfig::Action next) {
    // The config is looked up afresh at each fill, because the listener keeps only the meter's
    // address and owns nothing. If the lookup fails, next still has to run, or whatever waits
    // behind it would stall.
    std::shared_ptr<SlotCollectConfig> c = alive.expired() ? nullptr : Config(*meter);
    if (!c) {
      if (next) next();
      return;
    }
    Full(*c, std::move(next));
  };
}

void ThemeVegasnight::BindFreeGame(View gameView) {
  if (Comp(gameView, "MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

void ThemeVegasnight::OnGameExit() {
  alive_.reset();
  girl_.reset();
  loadingLight_.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeVegasnight::AddStateDigest(std::string& out, uint64_t bet) const {
  // The dancer is not kept per bet, so she is listed only in the digest for bet 0.
  if (bet != 0) return;
  out += fmt::format("dancer: {}\n", SlotDB::Inst("default").GetInt(kDancerKey, 0));
}

std::shared_ptr<SlotCollectConfig> ThemeVegasnight::Config(const SlotCollect& collect) const {
  SlotGame* game = SlotGame::Inst();
  if (!game) return nullptr;
  for (const auto& c : game->_collectConfigs) {
    // Compares addresses, not contents, so the result is the config that holds this very meter.
    if (c && c->_collect.get() == &collect) return c;
  }
  return nullptr;
}

// Starts the light, the dance and the payment without waiting for one another. The gold is
// credited before the coins fly, so leaving during the flight does not lose the reward; only the
// meter's completion waits for the flight.
void ThemeVegasnight::Full(SlotCollectConfig& config, std::function<void()> continuation) {
  std::weak_ptr<Alive> alive = alive_;
  if (loadingLight_) {
    std::weak_ptr<ui::SkeletonLoader> light = loadingLight_;
    SkeletonLoaderExtend::SafelyPlayOnce(loadingLight_, "vegas_progress2", [light] {
      if (auto l = light.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, "vegas_progress1");
    });
  }
  // The dancer hands over when her dance ends, and not if the game is left first.
  auto handOver = [this, alive] {
    if (alive.expired()) return;
    // The double modulo yields 0 or 1 even for a negative stored id: 0 becomes 1, 1 becomes 0, and
    // -2 gives (-1 % 2 + 2) % 2 = 1.
    id = ((id + 1) % 2 + 2) % 2;
    if (girl_) SkeletonLoaderExtend::SafelyPlayLoop(girl_, Named("vegas_girl", id + 1));
    SlotDB::Inst("default").SetInt(kDancerKey, id);
  };
  if (girl_) {
    SkeletonLoaderExtend::SafelyPlayOnce(girl_, Named("vegas_bigwin", id + 1), handOver);
  } else {
    // Without an animation to wait for, the turn passes at once, so the stored dancer still
    // alternates.
    handOver();
  }

  const uint64_t pay = config._collect ? config._collect->GetReward() : 0;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(pay), true);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kStats);
  stats.Book(kStats, "reward", num::BigInt(pay));
  // The multiple of the base reward a "coin" meter pays: its level + 1.
  stats.Histogram(kStats, "pay multiple", config._collect ? config._collect->CurrentLevel() + 1 : 0);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(pay));

  std::shared_ptr<SlotCollectConfig> held = Config(*config._collect);
  // The captured shared pointer keeps the config alive until the coins land. The lambda is mutable
  // so that the continuation can be moved out of it.
  auto after = [this, alive, held, continuation = std::move(continuation)]() mutable {
    if (alive.expired() || !held) {
      if (continuation) continuation();
      return;
    }
    AfterFlight(held, std::move(continuation));
  };
  if (!config._reward || !ui::Alive(config._reward)) {
    // Nothing to fly from: the steps after the flight come once the engine has completed the meter.
    SlotTools::LaterCall(0.0f, std::move(after));
    return;
  }
  // The shared holder lets every copy of the flight callback see the same pending step. It is
  // emptied before the step runs, so a second end signal finds nothing to do.
  auto done = std::make_shared<std::function<void()>>(std::move(after));
  SlotTools::CreateCoinAction(config._reward, pay, [done](bool end) {
    if (!end || !*done) return;
    auto run = std::move(*done);
    *done = nullptr;
    run();
  });
}

void ThemeVegasnight::AfterFlight(const std::shared_ptr<SlotCollectConfig>& config,
                                  std::function<void()> continuation) {
  uint64_t next = 0;
  if (config->_collect) {
    // OnComplete has to come before GetReward: the amount read here is the one shown for the next
    // fill, not the one just paid.
    config->_collect->OnComplete();
    next = config->_collect->GetReward();
  }
  if (config->_progress && ui::Alive(config->_progress)) config->_progress->TweenValue(0, 1.0);
  if (config->_reward && ui::Alive(config->_reward))
    config->_reward->SetText(SlotTools::FormatGoldUnit(num::BigInt(next), 2));
  if (continuation) continuation();
  TaskTypeController::EndFeatureTirgger(next);
}
