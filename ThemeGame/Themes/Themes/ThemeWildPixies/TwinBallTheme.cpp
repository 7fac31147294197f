#include "ThemeGame/Themes/Themes/ThemeWildPixies/TwinBallTheme.h"

// Index: [SECTION] load · [SECTION] ball game · [SECTION] payout ·
// [SECTION] super free game · [SECTION] whole-reel wilds

#include <fmt/format.h>

#include <algorithm>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kFeaturePopup = "popup_featuregame";
constexpr const char* kSuperPopup = "superfree_trigger";

template <class T>
ui::Ptr<T> Child(const ui::Ptr<ui::Window>& win, std::string_view name) {
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  return content ? std::dynamic_pointer_cast<T>(content->FindChild(name)) : nullptr;
}

void Page(const ui::Ptr<ui::Window>& win, int page) {
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (ui::Ptr<ui::Controller> c = content ? content->FindController("c1") : nullptr)
    c->SetSelectedIndex(page);
}

}  // namespace

TwinBallTheme::TwinBallTheme() = default;
TwinBallTheme::~TwinBallTheme() = default;

bool TwinBallTheme::OnScreen() const {
  return FeatureTaps::OnScreen();
}

void TwinBallTheme::Later(float seconds, Action fn) {
  std::weak_ptr<bool> alive = alive_;
  SlotTools::LaterCall(OnScreen() ? seconds : 0.0f, [alive, fn = std::move(fn)] {
    if (!alive.expired() && fn) fn();
  });
}

ui::Ptr<ui::Window> TwinBallTheme::Popup(const std::string& name) {
  if (!OnScreen()) return nullptr;
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, name, {}, true, false, false);
  if (!win || !win->content()) {
    core::Log::Errorf("{}: no popup {}; its step goes on without it", gameId, name);
    return nullptr;
  }
  return win;
}

// [SECTION] load

void TwinBallTheme::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  IsPlayFeatureGame = true;
  IsSpectialResetableSymbolReset = true;
  IsNeedKnowSymOnReelDown = true;
  respinController = &RespinController::Inst();
  board = BallBoard(twin.rules);
  if (SlotGame* game = SlotGame::Inst()) wildC = static_cast<uint16_t>(std::max(game->_WILD, 0));
}

void TwinBallTheme::OnGameExit() {
  SlotGameTheme<>::OnGameExit();
  alive_ = std::make_shared<bool>(true);
  FeatureTaps::WithdrawPopup(kFeaturePopup);
  FeatureTaps::WithdrawPopup(kSuperPopup);
  isRespining = false;
  superRunning = false;
  IsStopSpinInEnd = false;
}

void TwinBallTheme::InitSlotGame(View gameView, View) {
  gameView_ = std::move(gameView);
  tipHidden_ = false;
}

void TwinBallTheme::BindJackpot(View view) {
  SlotGameUI::Inst().BindJackpot(view, false);
  if (!view) return;
  if (auto feature = std::dynamic_pointer_cast<ui::Component>(view->FindChild("jackpot_feature")))
    SlotGameUI::Inst().BindJackpot(feature, true);
}

void TwinBallTheme::OnFirstClickSpin() {
  if (tipHidden_ || !gameView_) return;
  tipHidden_ = true;
  themekit::Show(gameView_->FindChild("tip"), false);
}

// [SECTION] ball game

task::Task<> TwinBallTheme::CollectAniPlay() {
  SlotGame* game = SlotGame::Inst();
  const int rows = twin.mainRows;
  for (int c = 0; game && OnScreen() && c < 5 && static_cast<size_t>(c) < game->_reels.size(); ++c) {
    if (!game->_reels[static_cast<size_t>(c)]) continue;
    for (int r = 0; r < rows; ++r) {
      std::shared_ptr<SymbolNode> node = game->_reels[static_cast<size_t>(c)]->GetSymbolNode(r);
      if (!node || node->GetSymbol() != 6) continue;
      const auto& nodes = SlotEffect::Inst().GetEffectNodes();
      if (static_cast<size_t>(c) >= nodes.size() ||
          static_cast<size_t>(r) >= nodes[static_cast<size_t>(c)].size())
        continue;
      ui::Ptr<ui::Component> cell = nodes[static_cast<size_t>(c)][static_cast<size_t>(r)];
      if (!ui::Alive(cell)) continue;
      cell->SetVisible(true);
      cell->SetAlpha(1);
      node->SetVisible(false);
      SlotEffect::Inst().SetSkeleton(6, cell, true);
      SlotEffect::Inst().SetSkeletonRotate(6, cell, true);
    }
  }
  if (OnScreen()) co_await task::Millis(2200);
}

void TwinBallTheme::PlayFeatureGame(Action next) {
  next_ = std::move(next);
  paid_ = false;
  FeatureStats::Inst().Trigger(twin.feature);
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  master._startRespinListener = [this] { StartRespinListener(); };
  SlotEvent::Trigger("start-specialSpin", UniValue(0));
  respinCoinValue = 0;
  master.StartRespin();
  featurePopup_ = Popup(kFeaturePopup);
  auto start = std::make_shared<bool>(false);
  auto go = [this, start] {
    if (std::exchange(*start, true)) return;
    FeatureTaps::WithdrawPopup(kFeaturePopup);
    if (featurePopup_) SlotTools::ClosePopupWindow(featurePopup_, false);
    SlotAudio::Inst().PlaySound("popup_close");
    SlotAudio::Inst().PlayMusic("feature", true, true);
    FeatureGame();
  };
  auto button = Child<ui::Button>(featurePopup_, "start");
  if (!button) {
    go();
    return;
  }
  Page(featurePopup_, 0);
  SlotTools::ShowPopupWindow(featurePopup_, "popup_open");
  std::weak_ptr<bool> alive = alive_;
  gameui::OnClick(button, [alive, go] {
    if (!alive.expired()) go();
  });
  FeatureTaps::Offer(button);
}

void TwinBallTheme::StartRespinListener() {
  if (twin.setsGameType)
    if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->OnRespinGameStart();
  isRespining = true;
  IsShowFirstRespin = true;
  if (respinController) respinController->RespinCount = BallBoard::kRespins;
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  master._symbol = 7;
  // The board draws its own balls: the engine's later scripted frames would land on its cells.
  if (master._frames.size() > 1) master._frames.resize(1);
  uint64_t bet = master._bet;
  if (bet == 0)
    if (SlotGame* game = SlotGame::Inst()) bet = game->GetBet();
  board.rules = twin.rules;
  board.Reset(bet);
}

void TwinBallTheme::FeatureGame() {
  board.PlayAll(std::exchange(forceRed, false));
  IsShowFirstRespin = false;
  if (respinController) respinController->RespinCount = board.respinCount;
  FeatureStats& stats = FeatureStats::Inst();
  const BallBoard::Figures& f = board.figures;
  stats.Histogram(twin.feature, "red balls per game", f.reds);
  stats.Histogram(twin.feature, "respins per game", f.respins);
  stats.Histogram(twin.feature, "balls at the end", board.BallCount());
  if (board.bet > 0)
    stats.Histogram(twin.feature, "total in bets", static_cast<int64_t>(board.total / board.bet));
  static const char* kBands[] = {"0-9 (1.0)", "10-12 (0.7)", "13-15 (0.4)", "16-18 (0.2)", "19+ (0.1)"};
  if (!twin.rules.bandedKeep) {
    // One keep chance whatever the board holds.
    uint64_t drawn = 0;
    uint64_t kept = 0;
    for (size_t b = 0; b < f.drawn.size(); ++b) {
      drawn += f.drawn[b];
      kept += f.kept[b];
    }
    stats.Count(twin.feature, fmt::format("balls drawn (keep {:.1f})", twin.rules.fixedKeep), drawn);
    stats.Count(twin.feature, fmt::format("balls kept (keep {:.1f})", twin.rules.fixedKeep), kept);
  }
  for (size_t b = 0; twin.rules.bandedKeep && b < f.drawn.size(); ++b) {
    if (f.drawn[b] == 0) continue;
    stats.Count(twin.feature, fmt::format("balls drawn with {} on board", kBands[b]), f.drawn[b]);
    stats.Count(twin.feature, fmt::format("balls kept with {} on board", kBands[b]), f.kept[b]);
  }
  if (gameView_) {
    if (auto feature = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("feature")))
      if (auto coin = std::dynamic_pointer_cast<ui::TextField>(feature->FindChild("Coin")))
        coin->SetText(board.total == 0 ? std::string() : NumberHelper::FormatNumber(board.total));
  }
  RespinGameOver();
}

// [SECTION] payout

void TwinBallTheme::RespinGameOver() {
  if (twin.setsGameType)
    if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->OnRespinGameEnd();
  isRespining = false;
  SlotAudio::Inst().PlaySoundLong("respin_finish");
  // The total is the board's number; the text only shows it.
  respinCoinValue = board.total;
  SlotRespinMaster::Inst().ClearFrames();
  Later(1.5f, [this] {
    ui::Ptr<ui::Window> win = featurePopup_ ? featurePopup_ : Popup(kFeaturePopup);
    auto collect = Child<ui::Button>(win, "collect");
    if (!collect) {
      RespinEndClick();
      return;
    }
    Page(win, 1);
    if (auto text = Child<ui::TextField>(win, "free_win_gold"))
      text->SetText(SlotTools::FormatGoldUnit(num::BigInt(respinCoinValue), 0, 11));
    SlotTools::ShowPopupWindow(win, "popup_collect");
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<ui::Window> weak = win;
    gameui::OnClick(collect, [this, alive, weak] {
      if (alive.expired()) return;
      FeatureTaps::WithdrawPopup(kFeaturePopup);
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, false);
      RespinEndClick();
    });
    FeatureTaps::Offer(collect);
  });
}

void TwinBallTheme::RespinEndClick() {
  // A second tap while the popup closes pays nothing more.
  if (std::exchange(paid_, true)) return;
  NumberHelper::ResetTotalTarget();
  SlotAudio::Inst().PlayMusic("bg", true, true);
  const uint64_t amount = respinCoinValue;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  FeatureStats::Inst().Book(twin.feature, "balls", num::BigInt(amount));
  SlotUIMaster::Inst().TriggerGold(num::BigInt(amount));
  SlotGame* game = SlotGame::Inst();
  if (!OnScreen() || !game) {
    EndBallGame();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  SlotGameExtend::TriggerBigWin(*game, amount, [this, alive, amount] {
    TaskTypeController::EndFeatureTirgger(amount);
    if (!alive.expired()) EndBallGame();
  });
}

void TwinBallTheme::EndBallGame() {
  respinCoinValue = 0;
  // The engine's continuation gives the spin back once.
  if (Action next = std::exchange(next_, nullptr)) next();
}

// [SECTION] super free game

void TwinBallTheme::StartSuperFreeAfterSpinEnd() {
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  SlotAudio::Inst().PlaySound("collect_success");
  FeatureStats::Inst().Trigger(kSuperFree);
  ClearMeter();
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::weak_ptr<bool> alive = alive_;
  Action offer = [this, alive] {
    if (!alive.expired()) Later(2.0f, [this] { OfferSuperFree(); });
  };
  // The free game's own end (its context removed) runs first, then ours.
  auto& stack = game->spinCompleteHandlerStack;
  if (stack.empty()) {
    offer();
    return;
  }
  Action top = std::move(stack.back());
  stack.pop_back();
  stack.push_back(std::move(offer));
  stack.push_back(std::move(top));
}

void TwinBallTheme::OfferSuperFree() {
  superPopup_ = Popup(kSuperPopup);
  auto close = Child<ui::Button>(superPopup_, "bt_close");
  if (!close) {
    StartSuperFree(kSuperSpins);
    return;
  }
  Page(superPopup_, 0);
  SlotTools::ShowPopupWindow(superPopup_, twin.announceSound);
  Later(3.0f, [this] {
    SlotAudio::Inst().PlaySound(twin.offerSound);
    if (auto count = Child<ui::TextField>(superPopup_, "free_count"))
      count->SetText(std::to_string(kSuperSpins));
    const bool video = ADSDK::HasRewardedAd();
    Page(superPopup_, video ? 3 : 2);
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    auto start = [this, alive, done](int spins) {
      if (alive.expired() || std::exchange(*done, true)) return;
      StartSuperFree(spins);
    };
    for (const char* name : {"bt_close", "start"}) {
      if (auto b = Child<ui::Button>(superPopup_, name)) gameui::OnClick(b, [start] { start(kSuperSpins); });
    }
    auto ad = Child<ui::Button>(superPopup_, "freespin");
    if (ad) {
      gameui::OnClick(ad, [alive, done, start] {
        if (alive.expired() || *done) return;
        SlotTools::ShowRewardAd("freespin", [start](bool rewarded) {
          if (rewarded) start(kVideoSpins);
        });
      });
    }
    if (video && ad) FeatureTaps::Offer(ad, BotChoices::Kind::Video);
    FeatureTaps::Offer(Child<ui::Button>(superPopup_, "bt_close"),
                       video && ad ? BotChoices::Kind::Decline : BotChoices::Kind::Choice);
  });
}

void TwinBallTheme::StartSuperFree(int spins) {
  FeatureTaps::WithdrawPopup(kSuperPopup);
  if (superPopup_) SlotTools::ClosePopupWindow(superPopup_, false);
  SlotAudio::Inst().PlaySound("popup_close");
  FeatureStats::Inst().Histogram(kSuperFree, "spins", spins);
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  spinPipeline = SpinPipeline::Create(spins, 0, true);
  if (auto count = Child<ui::TextField>(superPopup_, "free_count")) count->SetText(std::to_string(spins));
  IsStopSpinInEnd = true;
  superRunning = true;
  BindFreeGameListener(true);
  if (OnScreen()) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME, std::any(true));
  } else {
    game->OnFreeGameStart(true);
  }
  if (twin.setsGameType && game->_controller) game->_controller->OnSuperFreeGameStart();
}

void TwinBallTheme::SuperFreeGameEnd() {
  SlotGameTheme<>::SuperFreeGameEnd();
  // The engine queues the run's end after this call: the result comes a step later.
  Later(1.0f, [this] {
    BindFreeGameListener(false);
    const uint64_t total = spinPipeline ? spinPipeline->totalWin() : 0;
    FeatureStats::Inst().AddCoins(kSuperFree, "won in runs", num::BigInt(total));
    superPopup_ = Popup(kSuperPopup);
    auto collect = Child<ui::Button>(superPopup_, "collect");
    if (!collect) {
      SuperFreeCollect();
      return;
    }
    Page(superPopup_, 1);
    if (auto coin = Child<ui::TextField>(superPopup_, "Coin"))
      coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(total), 0, 11));
    SlotTools::ShowPopupWindow(superPopup_, twin.resultSound);
    auto done = std::make_shared<bool>(false);
    gameui::OnClick(collect, [this, done] {
      if (!std::exchange(*done, true)) SuperFreeCollect();
    });
    FeatureTaps::Offer(collect);
  });
}

void TwinBallTheme::SuperFreeCollect() {
  FeatureTaps::WithdrawPopup(kSuperPopup);
  if (superPopup_) SlotTools::ClosePopupWindow(superPopup_, false);
  SlotGame* game = SlotGame::Inst();
  if (twin.setsGameType && game && game->_controller) game->_controller->OnSuperFreeGameEnd();
  IsStopSpinInEnd = false;
  superRunning = false;
  SlotAudio::Inst().PlayMusic("bg", true, true);
  const uint64_t total = spinPipeline ? spinPipeline->totalWin() : 0;
  SlotUIMaster::Inst().TriggerGold(num::BigInt(total));
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  spinPipeline.reset();
  if (!game) return;
  if (!OnScreen()) {
    game->HandNextSpinEndHandler();
    return;
  }
  SlotEffect::Inst().Stop(true);
  // One end: the engine's end of the run gives the spin back.
  SlotGameExtend::TriggerBigWin(*game, total, [total] { TaskTypeController::EndFeatureTirgger(total); });
  Later(2.0f, [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED); });
}

void TwinBallTheme::AddStateDigest(std::string& out, uint64_t bet) const {
  std::shared_ptr<SlotCollect> meter = MeterRecord();
  if (!meter) return;
  out += "super free meter:";
  // An empty bet reads the same as one never played.
  for (const auto& [b, s] : meter->StateByBet())
    if ((bet == 0 || b == bet) && (s.level != 0 || s.count != 0))
      out += fmt::format(" at {} level {} count {};", b, s.level, s.count);
  out += "\n";
}

bool TwinBallTheme::ForceFeature(std::string_view kind, std::string_view type) {
  // The engine forces the trigger; the board lands the red ball.
  if (kind == "respin" && type == "red") forceRed = true;
  return false;
}

// [SECTION] whole-reel wilds

void TwinBallTheme::BindFreeGameListener(bool isBind) {
  std::shared_ptr<SpinPipeline> current = spinPipeline ? spinPipeline : SpinPipeline::Current();
  if (!current) return;
  if (!isBind) {
    current->afterSpinListener = nullptr;
    current->beforeSpinListener = nullptr;
    return;
  }
  SlotAudio::Inst().PlayMusic("free", true, true);
  std::weak_ptr<bool> alive = alive_;
  current->afterSpinListener = [this, alive](std::vector<uint16_t>& grid) {
    if (alive.expired()) return;
    SlotGame* game = SlotGame::Inst();
    const int rows = game ? game->_row : twin.mainRows;
    const int cols = game ? game->_col : 5;
    _cachedWildPos = wildreels::GetWildPos(grid, rows, cols, wildC);
    wildreels::ExpandColumns(grid, rows, cols, wildC);
  };
}

void TwinBallTheme::StopSpinInEnd(Grid& grid, Action next) {
  std::vector<std::pair<int, int>> positions = std::exchange(_cachedWildPos, {});
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : twin.mainRows;
  const int cols = game ? game->_col : 5;
  FeatureStats& stats = FeatureStats::Inst();
  // The grid the win was counted on must hold every such column whole.
  for (const auto& [x, h] : positions) {
    stats.Count(kSuperFree, "whole columns");
    bool whole = true;
    for (int r = 0; r < rows; ++r)
      if (static_cast<size_t>(r * cols + x) >= grid.size() ||
          grid[static_cast<size_t>(r * cols + x)] != wildC)
        whole = false;
    stats.Count(kSuperFree, "whole-column pay mismatches", whole ? 0 : 1);
  }
  if (positions.empty() || !OnScreen()) {
    if (next) next();
    return;
  }
  SlotEffect& fx = SlotEffect::Inst();
  fx.NoPlayEffect.clear();
  const auto& nodes = fx.GetEffectNodes();
  auto once = std::make_shared<Action>(std::move(next));
  for (size_t i = 0; i < positions.size(); ++i) {
    const auto [x, h] = positions[i];
    fx.NoPlayEffect.insert(x);
    const int row = rows - 1 - h;
    ui::Ptr<ui::Component> cell;
    if (x < static_cast<int>(nodes.size()) && row >= 0 &&
        row < static_cast<int>(nodes[static_cast<size_t>(x)].size()))
      cell = nodes[static_cast<size_t>(x)][static_cast<size_t>(row)];
    const bool last = i + 1 == positions.size();
    auto done = [once, last] {
      if (!last) return;
      if (Action n = std::exchange(*once, nullptr)) n();
    };
    if (!ui::Alive(cell)) {
      done();
      continue;
    }
    cell->SetVisible(true);
    themekit::Show(cell->FindChild("p0"), false);
    fx.SetSkeleton(wildC, cell, true);
    const size_t k = static_cast<size_t>(std::clamp(h, 0, static_cast<int>(twin.animList.size()) - 1));
    const std::string first = twin.animList.empty() ? std::string() : twin.animList[k];
    const std::string whole = twin.animList.empty() ? std::string() : twin.animList.back();
    if (last) SlotAudio::Inst().PlaySound("wild");
    std::weak_ptr<ui::Component> weak = cell;
    themekit::PlayOnce(cell->FindChild("skeleton1"), first, [weak, whole, done, last] {
      if (last) SlotAudio::Inst().PlaySound("wild1");
      auto c = weak.lock();
      themekit::PlayOnce(ui::Alive(c) ? c->FindChild("skeleton1") : nullptr, whole, done);
    });
  }
}
