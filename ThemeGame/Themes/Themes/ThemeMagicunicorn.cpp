#include "ThemeGame/Themes/Themes/ThemeMagicunicorn.h"

#include <algorithm>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeMagicunicornLamp.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kPopup = "popup_featuregame";
constexpr int kRows = 3;
constexpr int kColumns = 5;

int32_t Kinds(std::initializer_list<SlotGameType> kinds) {
  int32_t mask = 0;
  for (SlotGameType k : kinds)
    mask |= static_cast<int32_t>(k);
  return mask;
}

std::string Feature(const std::string& type) {
  return "unicorn " + type;
}

int Page(const std::string& type) {
  if (type == "butterfly") return 0;
  if (type == "lotus") return 1;
  if (type == "mushroom") return 2;
  return -1;
}

}  // namespace

ThemeMagicunicorn::ThemeMagicunicorn() : alive_(std::make_shared<bool>(true)) {}

ThemeMagicunicorn::~ThemeMagicunicorn() {
  dropTimer_.Kill();
}

void ThemeMagicunicorn::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  alive_ = std::make_shared<bool>(true);
  lamps_.clear();
  SlotExcludeFeature& ex = SlotExcludeFeature::Inst();
  ex.AddSym(kShownSymbol,
            Kinds({SlotGameType::FREE_GAME, SlotGameType::MAIN_GAME, SlotGameType::FEATURE_GAME}));
  for (uint16_t sym : {11, 12, 7})
    ex.AddSym(sym, Kinds({SlotGameType::FREE_GAME, SlotGameType::FEATURE_GAME}));
}

void ThemeMagicunicorn::OnGameExit() {
  alive_.reset();
  dropTimer_.Kill();
  lamps_.clear();
  posList_.clear();
  readyChangeSomePos13Effect = readyChangeAll13Effect = modifyResultAfterSpin = running_ = false;
  FeatureTaps::WithdrawPopup(kPopup);
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeMagicunicorn::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = std::move(gameView);
  const std::string type = collect._type;
  const std::string stem = "unicorn_" + type + " lamp_";
  ui::Ptr<ui::Object> loader;
  if (gameView_) {
    loader = gameView_->FindChild("effect_" + type);
    if (!loader) core::Log::Errorf("{}: no lamp \"effect_{}\"; it shows nothing", gameId, type);
  }
  auto lamp = std::make_shared<MeterLamp>(loader, MeterLamp::Names{stem + "1", stem + "2", stem + "1"});
  lamp->Idle();
  lamps_.push_back(lamp);
  std::weak_ptr<MeterLamp> weakLamp = lamp;
  std::weak_ptr<bool> alive = alive_;
  config._playeffect = [weakLamp] {
    if (auto l = weakLamp.lock()) l->Arrive();
  };
  config._onCollectedListener = [this, alive, weakLamp, type](SlotCollectConfig::Action next) {
    auto l = weakLamp.lock();
    if (alive.expired() || !l) {
      if (next) next();
      return;
    }
    // The feature waits for the filling spin to end: its wins are credited first.
    SlotGame* game = SlotGame::Inst();
    if (game) {
      game->PushSpinEndHandler([this, alive, weakLamp, type] {
        auto lamp = weakLamp.lock();
        if (alive.expired() || !lamp) {
          if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
          return;
        }
        lamp->Full([this, alive, type] {
          if (alive.expired()) {
            if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
            return;
          }
          Open(type);
        });
      });
    }
    if (next) next();
  };
}

void ThemeMagicunicorn::Open(const std::string& type) {
  const int page = Page(type);
  if (page < 0) {
    core::Log::Errorf("{}: a meter of type \"{}\" opens nothing; the spin goes on", gameId, type);
    if (SlotGame* game = SlotGame::Inst()) game->HandNextSpinEndHandler();
    return;
  }
  FeatureStats::Inst().Trigger(Feature(type));
  running_ = true;
  posList_.clear();
  if (type == "lotus") {
    std::weak_ptr<bool> alive = alive_;
    dropTimer_.Kill();
    dropTimer_ = tween::TweenClock::ui()
                     .Interval(
                         1.0, kDrops,
                         [this, alive] {
                           if (alive.expired()) return;
                           Drop(SlotRandom::GetSlotRandom(kColumns), SlotRandom::GetSlotRandom(kRows));
                         },
                         [this, alive] {
                           if (!alive.expired()) readyChangeSomePos13Effect = true;
                         })
                     .IgnoreTimeScale();
  } else if (type == "mushroom") {
    readyChangeAll13Effect = true;
    modifyResultAfterSpin = true;
  }
  FeatureSpin(type, page);
}

bool ThemeMagicunicorn::Drop(int column, int row) {
  const std::pair<int, int> cell{column, row};
  if (std::find(posList_.begin(), posList_.end(), cell) != posList_.end()) return false;
  posList_.push_back(cell);
  SlotAudio::Inst().PlaySound("wild_lz");
  return true;
}

void ThemeMagicunicorn::FeatureSpin(const std::string& type, int page) {
  SlotGame* game = SlotGame::Inst();
  if (!game) {
    Result(type, page, false);
    return;
  }
  SlotAudio::Inst().PlaySound("trans");
  if (game->_controller) game->_controller->isMustWin = true;
  std::weak_ptr<bool> alive = alive_;
  const bool started = game->Spin(
      [this, alive, type, page] {
        if (!alive.expired()) Result(type, page, true);
      },
      type == "lotus", type != "lotus", false);
  if (started) {
    // Announced as the spin button announces its spins: whoever books spins sees this one too.
    SlotEvent::Trigger("spin", UniValue(++featureSpins_));
    return;
  }
  {
    // Refused (too few coins): the feature ends with nothing won.
    core::Log::Errorf("{}: the {} feature spin did not start; the feature ends with 0", gameId, type);
    if (game->_controller) game->_controller->isMustWin = false;
    End(type, 0);
  }
}

void ThemeMagicunicorn::Result(const std::string& type, int page, bool spun) {
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  const uint64_t win = spun && current ? current->totalWin() : 0;
  ui::Ptr<ui::Window> win_;
  if (FeatureTaps::OnScreen()) win_ = SlotTools::CreatePopupWindow(gameId, kPopup, {}, true, false);
  View content = win_ ? win_->content() : nullptr;
  if (FeatureTaps::OnScreen() && !content)
    core::Log::Errorf("{}: no popup \"{}\"; its win is collected at once", gameId, kPopup);
  if (content) {
    SlotTools::ShowPopupWindow(win_, "", true);
    if (auto c = content->FindController("c1")) c->SetSelectedIndex(page);
    if (auto t = std::dynamic_pointer_cast<ui::TextField>(content->FindChild("free_win_gold")))
      t->SetText(SlotTools::FormatGoldUnit(num::BigInt(win), 0, 11));
  }
  auto button = content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("collect")) : nullptr;
  std::weak_ptr<ui::Window> weakWin = win_;
  std::weak_ptr<ui::Button> weakButton = button;
  std::weak_ptr<bool> alive = alive_;
  auto collect = [this, alive, type, win, weakWin, weakButton] {
    if (auto b = weakButton.lock()) FeatureTaps::Withdraw(b);
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (!alive.expired()) End(type, win);
  };
  if (!button) {
    collect();
    return;
  }
  auto done = std::make_shared<bool>(false);
  button->SetTouchable(true);
  button->clickAction = [done, collect](const ui::TouchEvent&) {
    if (*done) return;
    *done = true;
    collect();
  };
  FeatureTaps::Offer(button);
}

void ThemeMagicunicorn::End(const std::string& type, uint64_t win) {
  // The feature spin is a paid spin: the engine has credited its win already, so the popup only
  // shows it; paying it here too would pay it twice.
  if (SlotGame* game = SlotGame::Inst(); game && game->GetBet() > 0)
    FeatureStats::Inst().Histogram(Feature(type), "result in bets",
                                   static_cast<int64_t>(win / game->GetBet()));
  TaskTypeController::EndFeatureTirgger(win);
  // One-shot state ends with the feature: nothing leaks into the next spin.
  dropTimer_.Kill();
  readyChangeSomePos13Effect = readyChangeAll13Effect = modifyResultAfterSpin = false;
  running_ = false;
  if (SlotGame* game = SlotGame::Inst()) {
    game->HandNextSpinEndHandler();
    if (type == "butterfly") game->_row = kRows;
  }
}

void ThemeMagicunicorn::Mushroom(Grid& grid, int n) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < grid.size(); ++i)
    if (grid[i] != kFeatureSymbol) candidates.push_back(i);
  if (static_cast<int>(candidates.size()) <= n) {
    for (size_t i : candidates)
      grid[i] = kFeatureSymbol;
    return;
  }
  for (int k = 0; k < n; ++k)
    grid[candidates[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(candidates.size())))]] =
        kFeatureSymbol;
}

void ThemeMagicunicorn::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  if (modifyResultAfterSpin) {
    modifyResultAfterSpin = false;
    Mushroom(grid, SlotRandom::GetSlotRandom(4, 6));
  }
  if (SlotDB::Inst("default").GetBool("easy collect", false)) {
    static constexpr uint16_t kEasy[] = {7, 11, 12};
    const uint16_t sym = kEasy[SlotRandom::GetSlotRandom(3)];
    std::fill(grid.begin(), grid.end(), sym);
  }
}

void ThemeMagicunicorn::OnWin(SlotWinResult& result) {
  SlotGameTheme<>::OnWin(result);
  if (readyChangeSomePos13Effect) {
    readyChangeSomePos13Effect = false;
    for (SlotLineResult& line : result._winLines)
      for (SlotCell& cell : *line._symbols)
        if (std::find(posList_.begin(), posList_.end(), std::pair<int, int>{cell[1], cell[0]}) !=
            posList_.end())
          cell[2] = kFeatureSymbol;
  }
  if (readyChangeAll13Effect) {
    readyChangeAll13Effect = false;
    for (SlotLineResult& line : result._winLines)
      for (SlotCell& cell : *line._symbols)
        if (cell[2] == kFeatureSymbol) cell[2] = kShownSymbol;
  }
}
