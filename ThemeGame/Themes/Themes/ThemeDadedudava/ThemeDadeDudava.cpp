#include "ThemeGame/Themes/Themes/ThemeDadedudava/ThemeDadeDudava.h"

// Index: [SECTION] helpers · [SECTION] load and bets · [SECTION] the tree ·
// [SECTION] the coin pick · [SECTION] forcing and state

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "SlotCore/Helper/CoordinateTransformationHelper.h"
#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/task/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Query.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

ThemeDadeDudava::ThemeDadeDudava() = default;
ThemeDadeDudava::~ThemeDadeDudava() = default;

void ThemeDadeDudava::Later(float seconds, std::function<void()> fn) {
  std::weak_ptr<int> token = life_;
  SlotTools::LaterCall(headless() ? 0.0f : seconds, [token, fn = std::move(fn)] {
    if (!token.expired()) fn();
  });
}

ui::Ptr<ui::Component> ThemeDadeDudava::Child(const std::string& name) const {
  return gameui::Opt<ui::Component>(gameView, name);
}

ui::Ptr<ui::Button> ThemeDadeDudava::Coin(int coin) const {
  return coin >= 0 && static_cast<size_t>(coin) < buttons_.size() ? buttons_[static_cast<size_t>(coin)]
                                                                  : nullptr;
}

// [SECTION] load and bets

void ThemeDadeDudava::OnGameLoad() {
  ParticleHelper::ClearParticle();
  SlotExcludeFeature::Inst().AddSym(kCoin, SlotGameType::FREE_GAME);
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != "ThemeDadeDudava") continue;
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeDadeDudava*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* theme = dynamic_cast<ThemeDadeDudava*>(&t)) theme->OnBetChanged(bet);
    };
  }
  // A game without a screen grows its trees too: the level comes from the store.
  ReadData();
}

void ThemeDadeDudava::OnGameExit() {
  SlotGameTheme<>::OnGameExit();
  if (_currentBet != 0) SaveData();
  life_ = std::make_shared<int>(0);
  FeatureTaps::WithdrawPopup("jackpot_trigger");
  for (const ui::Ptr<ui::Button>& b : buttons_)
    if (b) FeatureTaps::Withdraw(b);
}

void ThemeDadeDudava::InitSlotGame(View view, View) {
  gameView = view;
  tree = gameui::Opt<ui::SkeletonLoader>(gameView, "tree");
  ReadData();
}

void ThemeDadeDudava::OnLoadDone() {
  SlotGameTheme<>::OnLoadDone();
  ReadData();
}

void ThemeDadeDudava::OnBeforeSpin() {
  // Without a bet bar nobody else tells the theme of a new bet.
  SlotGame* game = SlotGame::Inst();
  if (game && game->GetBet() != _currentBet) OnBetChanged(game->GetBet());
}

void ThemeDadeDudava::OnSaveGame() {
  if (_currentBet != 0) SaveData();
}

std::string ThemeDadeDudava::GetTreeIndexKey(uint64_t bet) {
  std::string key = kKeyPattern;
  key.replace(key.find("{0}"), 3, std::to_string(bet));
  return key;
}

void ThemeDadeDudava::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet) return;
  if (_currentBet != 0) SaveData();
  _currentBet = newBet;
  _nowIndex = std::clamp(ThemeDB::Inst().GetData(GetTreeIndexKey(newBet), 0), 0, kTopLevel);
  RefreshTreeUI();
}

void ThemeDadeDudava::ReadData() {
  SlotGame* game = SlotGame::Inst();
  _currentBet = game ? game->GetBet() : 0;
  // A damaged level reads as the nearest one the tree has.
  _nowIndex = std::clamp(ThemeDB::Inst().GetData(GetTreeIndexKey(_currentBet), 0), 0, kTopLevel);
  RefreshTreeUI();
}

void ThemeDadeDudava::SaveData() {
  ThemeDB::Inst().AddData(GetTreeIndexKey(_currentBet), _nowIndex);
}

std::string ThemeDadeDudava::TreePicture(int level) {
  const int v = level < 0 ? 1 : level <= 2 ? level + 1 : 4;
  return fmt::format("tree_{}", v);
}

void ThemeDadeDudava::RefreshTreeUI() {
  if (ui::Alive(tree)) SkeletonLoaderExtend::SafelyPlayLoop(tree, TreePicture(_nowIndex));
}

void ThemeDadeDudava::ResetDataSave() {
  _nowIndex = 0;
  ThemeDB::Inst().AddData(GetTreeIndexKey(_currentBet), 0);
  if (ui::Alive(tree)) SkeletonLoaderExtend::SafelyPlayLoop(tree, "tree_1");
}

void ThemeDadeDudava::BindJackpot(View view) {
  SlotGameUI::Inst().BindClickSpinJackpot(view, false);
  SlotGameUI::Inst().BindClickSpinJackpot(view, true);
}

void ThemeDadeDudava::KnowSymOnReelDown2(int symbol) {
  if (symbol == kCoin) SlotAudio::Inst().PlaySoundLong("coin_down");
}

task::Task<> ThemeDadeDudava::CollectAniPlay() {
  SlotEffect& fx = SlotEffect::Inst();
  const auto& nodes = fx.GetSymbolNode();
  for (size_t c = 0; c < nodes.size(); ++c)
    for (size_t r = 0; r < nodes[c].size(); ++r)
      if (nodes[c][r] && nodes[c][r]->GetSymbol() == kCoin)
        fx.PlayAnim(kCoin, static_cast<int>(r), static_cast<int>(c), true, "", {}, true);
  if (!headless()) co_await task::Millis(3000);
  fx.Stop(true);
}

// [SECTION] the tree

task::Task<bool> ThemeDadeDudava::PreReelDoneHandler() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->isNextSpin) return task::Task<bool>::Ready(false);
  game->isNextSpin = false;
  if (!headless() && !ui::Alive(tree)) return task::Task<bool>::Ready(false);
  // A spin without coins flies nothing: no task to run.
  if (std::find(game->_resultSymbols.begin(), game->_resultSymbols.end(), kCoin) ==
      game->_resultSymbols.end())
    return task::Task<bool>::Ready(false);
  return FlyCoins();
}

task::Task<bool> ThemeDadeDudava::FlyCoins() {
  SlotGame* game = SlotGame::Inst();
  std::weak_ptr<int> token = life_;
  // The coin cells of the grid, column by column.
  std::vector<std::pair<int, int>> coins;
  const int cols = game->_col > 0 ? game->_col : 5;
  const auto& grid = game->_resultSymbols;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < 3; ++r)
      if (static_cast<size_t>(c + cols * r) < grid.size() && grid[static_cast<size_t>(c + cols * r)] == kCoin)
        coins.push_back({c, r});
  static constexpr std::array<const char*, 5> kDraws = {"growth draws at level 0", "growth draws at level 1",
                                                        "growth draws at level 2", "growth draws at level 3",
                                                        "growth draws at level 4"};
  FeatureStats::Inst().Count(kTree, kDraws[static_cast<size_t>(std::clamp(_nowIndex, 0, kTopLevel))]);
  auto drawn = std::make_shared<task::CompletionSource<bool>>();
  auto done = [drawn] { drawn->TrySetResult(true); };
  if (headless()) {
    UpgradeTree(done);
  } else {
    ui::Ptr<ui::Object> target = gameView->FindChild("particle_effect");
    ui::Vec2 end = target ? CoordinateTransformationHelper::LocalToGlobal(target, true) : ui::Vec2{};
    auto arrived = std::make_shared<bool>(false);
    bool first = true;
    for (const auto& [c, r] : coins) {
      std::shared_ptr<SlotReel> reel =
          static_cast<size_t>(c) < game->_reels.size() ? game->_reels[static_cast<size_t>(c)] : nullptr;
      std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(r) : nullptr;
      ui::Vec2 from =
          node && node->_root ? CoordinateTransformationHelper::LocalToGlobal(node->_root, true) : end;
      if (first) SlotAudio::Inst().PlaySoundLong("coin_fly");
      first = false;
      ParticleHelper::ParticleMove(
          "FX_coin_trail", fx::Vec3{from.x, from.y, 0}, fx::Vec3{end.x, end.y, 0}, 0.5f,
          [this, token, arrived, end, done] {
            if (token.expired() || *arrived) return;
            *arrived = true;
            SlotAudio::Inst().PlaySoundLong("tree_get");
            ParticleHelper::SpawnParticleOnce("FX_coin_glow", fx::Vec3{end.x, end.y, 0});
            UpgradeTree(done);
          },
          0.2f);
    }
  }
  co_await drawn->Wait();
  co_return false;
}

float ThemeDadeDudava::DrawGrowth() {
  return core::EngineRandom::Value();
}

void ThemeDadeDudava::UpgradeTree(std::function<void()> callback) {
  FeatureStats& stats = FeatureStats::Inst();
  const int level = _nowIndex;
  if (level >= kTopLevel) {
    // A tree left full (the game closed before its pick) blooms now.
    stats.Count(kTree, "pending blooms");
    PlayFeatureGame(std::move(callback));
    return;
  }
  const bool forced = std::exchange(forceMeter_, false);
  if (forced) _nowIndex = kTopLevel - 1;
  const int from = _nowIndex;
  if (!forced && DrawGrowth() >= upgradeChance[static_cast<size_t>(from)]) {
    callback();
    if (ui::Alive(tree)) {
      std::weak_ptr<ui::SkeletonLoader> weak = tree;
      const std::string loop = fmt::format("tree_{}", from + 1);
      themekit::PlayOnce(tree, fmt::format("tree_{}jida", from + 1), [weak, loop] {
        if (auto t = weak.lock(); ui::Alive(t)) SkeletonLoaderExtend::SafelyPlayLoop(t, loop);
      });
    }
    return;
  }
  const int next = from + 1;
  _nowIndex = next;
  SaveData();
  static constexpr std::array<const char*, 4> kGrown = {"grown from level 0", "grown from level 1",
                                                        "grown from level 2", "grown from level 3"};
  stats.Count(kTree, kGrown[static_cast<size_t>(from)]);
  if (next < kTopLevel) {
    if (!ui::Alive(tree) || headless()) {
      callback();
      return;
    }
    Later(0.3f, [this, next, callback] {
      themekit::PlayOnce(tree, fmt::format("tree_{}jida", next), [this, next, callback] {
        callback();
        SlotAudio::Inst().PlaySoundLong(fmt::format("tree_{}to{}", next, next + 1));
        std::weak_ptr<ui::SkeletonLoader> weak = tree;
        const std::string loop = fmt::format("tree_{}", next + 1);
        themekit::PlayOnce(tree, fmt::format("tree_{}_{}", next, next + 1), [weak, loop] {
          if (auto t = weak.lock(); ui::Alive(t)) SkeletonLoaderExtend::SafelyPlayLoop(t, loop);
        });
      });
    });
    return;
  }
  stats.Histogram(kTree, "blooms by bet", static_cast<int64_t>(_currentBet));
  SlotAudio::Inst().PlaySoundLong("ring");
  if (!ui::Alive(tree) || headless()) {
    PlayFeatureGame(std::move(callback));
    return;
  }
  themekit::PlayOnce(tree, "tree_4_1", [this, callback] {
    SkeletonLoaderExtend::SafelyPlayLoop(tree, "tree_4");
    PlayFeatureGame(callback);
  });
  if (anim::SkeletonState* st = tree->statePtr()) {
    if (anim::TrackEntryPtr entry = st->Current(0)) entry->timeScale = 0.7f;
  }
}

// [SECTION] the coin pick

void ThemeDadeDudava::PlayFeatureGame(Action next) {
  FeatureStats::Inst().Trigger(kPick);
  StartJackpot(std::move(next));
}

void ThemeDadeDudava::ResetData() {
  counts = {};
  clickCount = 0;
  clickedBtns.clear();
  coinBtns.clear();
  finalResult = -1;
  ui::Ptr<ui::Component> panel = Child("jackpot_feature");
  for (const char* name : jackpotLoader2)
    themekit::Show(panel ? panel->FindChild(name) : nullptr, false);
}

int ThemeDadeDudava::GetFinalResult() {
  const int r = core::EngineRandom::Range(0, 1000);
  return r == 0 ? 3 : r < 10 ? 2 : r < 100 ? 1 : 0;
}

void ThemeDadeDudava::StartJackpot(Action next) {
  if (headless()) {
    SetupBoard(std::move(next));
    return;
  }
  popup_ = SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false, false);
  if (popup_ && popup_->content()) SlotTools::ShowPopupWindow(popup_, "popup_open", true);
  SlotAudio::Inst().PlaySoundLong("feature_trigger");
  Later(4.0f, [this, next] {
    SlotAudio::Inst().PlayMusic("feature", true, true);
    if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, true);
    SlotAudio::Inst().PlaySoundLong("trans");
    if (ui::Ptr<ui::Object> anchor = gameView->FindChild("particle_trans")) {
      const ui::Vec2 at = CoordinateTransformationHelper::LocalToGlobal(anchor, false);
      ParticleHelper::SpawnParticleOnce("FX_coin_burst", fx::Vec3{at.x + 0.5f * anchor->width(), at.y, 0});
    }
    Later(2.0f, [this, next] { SetupBoard(next); });
  });
}

void ThemeDadeDudava::SetupBoard(Action next) {
  ResetData();
  ResetDataSave();
  picking = true;
  if (gameView) {
    if (ui::Ptr<ui::Controller> page = gameView->GetController(0)) page->SetSelectedIndex(1);
    themekit::Show(gameView->FindChild("GameMode"), true);
    // The feature panel's values stay bound from BindJackpot: each new binding
    // would add its own per-spin pool growth, and the pools would grow ever faster.
  }
  finalResult = GetFinalResult();
  counts = {};
  clickCount = 0;
  clickedBtns.clear();
  coinBtns.clear();
  safeCount = core::EngineRandom::Range(4, 8);
  FeatureStats::Inst().Count(kPick,
                             fmt::format("target {}", jackPotWinName[static_cast<size_t>(3 - finalResult)]));
  ui::Ptr<ui::Component> panel = Child("jackpot_feature");
  for (const char* name : jackpotLoader)
    if (auto meter = gameui::Opt<ui::Component>(panel, name))
      if (ui::Ptr<ui::Controller> page = meter->GetController(0)) page->SetSelectedIndex(0);
  buttons_.clear();
  ui::Ptr<ui::Component> board = Child("jackpot_select");
  for (int i = 0; i < kCoins; ++i) {
    if (headless()) {
      coinBtns.push_back(i);
      continue;
    }
    auto btn = gameui::Opt<ui::Button>(board, fmt::format("n{}", i + 1));
    if (!btn) continue;
    const int coin = static_cast<int>(buttons_.size());
    buttons_.push_back(btn);
    coinBtns.push_back(coin);
    btn->SetTouchable(true);
    if (auto loader = btn->Child<ui::SkeletonLoader>("n3"); ui::Alive(loader)) {
      SkeletonLoaderExtend::SafelyPlayLoop(loader, "sym_coin1");
      if (anim::SkeletonState* st = loader->statePtr()) st->timeScale = 0.5f;
    }
    gameui::OnClick(btn, [this, coin, next, token = std::weak_ptr<int>(life_)] {
      if (!token.expired()) OnBtnClick(coin, next);
    });
  }
  if (coinBtns.empty()) {
    // No coins to tap: the drawn jackpot is paid as if it had been picked.
    core::Log::Error("ThemeDadeDudava: no coin to pick; the drawn jackpot is paid");
    picking = false;
    ShowWinHighlight(finalResult, next);
    return;
  }
  if (headless()) {
    while (picking && !coinBtns.empty())
      OnBtnClick(coinBtns.front(), next);
    return;
  }
  SetAllBtnsInteractable(true);
}

void ThemeDadeDudava::SetAllBtnsInteractable(bool on) {
  for (int coin : coinBtns) {
    ui::Ptr<ui::Button> b = Coin(coin);
    if (!b) continue;
    b->SetTouchable(on);
    if (on) {
      BotChoices::Inst().Add(ui::Query::PathOf(*b));
    } else {
      FeatureTaps::Withdraw(b);
    }
  }
}

bool ThemeDadeDudava::OnBtnClick(int coin, Action next) {
  auto it = std::find(coinBtns.begin(), coinBtns.end(), coin);
  if (!picking || it == coinBtns.end()) return false;
  ++clickCount;
  coinBtns.erase(it);
  if (ui::Ptr<ui::Button> b = Coin(coin)) {
    b->SetTouchable(false);
    FeatureTaps::Withdraw(b);
  }
  const int k = GetAssignedIndex();
  clickedBtns[coin] = k;
  SetAllBtnsInteractable(false);
  SlotAudio::Inst().PlaySoundLong("pick_coin_click");
  auto landed = [this, k, next] {
    SlotAudio::Inst().PlaySoundLong("pick_ball_show");
    ++counts[static_cast<size_t>(k)];
    if (auto meter =
            gameui::Opt<ui::Component>(Child("jackpot_feature"), jackpotLoader[static_cast<size_t>(k)]))
      if (ui::Ptr<ui::Controller> page = meter->GetController(0))
        page->SetSelectedIndex(std::min(counts[static_cast<size_t>(k)], 3));
    SetAllBtnsInteractable(true);
    JudgeIsOver(next);
  };
  ui::Ptr<ui::Button> b = Coin(coin);
  auto loader = b ? b->Child<ui::SkeletonLoader>("n3") : nullptr;
  if (headless() || !ui::Alive(loader)) {
    landed();
    return true;
  }
  if (!loader->statePtr()) core::Log::Error("ThemeDadeDudava: a coin's n3 has no skeletal animation");
  if (anim::SkeletonState* st = loader->statePtr()) st->timeScale = 1.0f;
  themekit::PlayOnce(loader, jackPotName[static_cast<size_t>(k)],
                     [landed, token = std::weak_ptr<int>(life_)] {
                       if (!token.expired()) landed();
                     });
  return true;
}

int ThemeDadeDudava::GetAssignedIndex() {
  const int f = finalResult;
  auto draw = [] { return core::EngineRandom::Range(0, 4); };
  if (clickCount <= safeCount) {
    int k = draw();
    for (int tries = 0; tries < 20; ++tries) {
      const auto i = static_cast<size_t>(k);
      if (counts[i] <= 1 && (k != f || counts[static_cast<size_t>(f)] == 0)) return k;
      k = draw();
    }
    return k;
  }
  if (core::EngineRandom::Range(0, 10) <= 6) return f;
  int k = draw();
  for (int tries = 0; tries < 20; ++tries) {
    if (counts[static_cast<size_t>(k)] <= 2) return k;
    k = draw();
  }
  return k;
}

void ThemeDadeDudava::JudgeIsOver(Action next) {
  for (int k = 0; k < 4; ++k) {
    if (counts[static_cast<size_t>(k)] <= 2) continue;
    picking = false;
    for (int coin : coinBtns)
      if (ui::Ptr<ui::Button> b = Coin(coin)) {
        b->onClick.Clear();
        FeatureTaps::Withdraw(b);
      }
    FeatureStats::Inst().Histogram(kPick, "taps", clickCount);
    JackpotOver(k, std::move(next));
    return;
  }
}

void ThemeDadeDudava::JackpotOver(int kind, Action next) {
  themekit::Show(Child("jackpot_feature")
                     ? Child("jackpot_feature")->FindChild(jackpotLoader2[static_cast<size_t>(kind)])
                     : nullptr,
                 true);
  Later(1.0f, [this, kind, next] {
    auto pending = std::make_shared<size_t>(coinBtns.size());
    auto finished = [this, kind, next, pending] {
      if (--*pending == 0) ShowWinHighlight(kind, next);
    };
    if (coinBtns.empty()) {
      ShowWinHighlight(kind, next);
      return;
    }
    bool first = true;
    const std::vector<int> rest = coinBtns;
    for (int coin : rest) {
      int j = core::EngineRandom::Range(0, 4);
      for (int tries = 0; tries < 20 && counts[static_cast<size_t>(j)] >= 3; ++tries)
        j = core::EngineRandom::Range(0, 4);
      if (counts[static_cast<size_t>(j)] >= 3) {
        for (int i = 0; i < 4; ++i) {
          if (counts[static_cast<size_t>(i)] < 3) {
            j = i;
            break;
          }
        }
      }
      ++counts[static_cast<size_t>(j)];
      if (first) SlotAudio::Inst().PlaySoundLong("pick_coin_click");
      first = false;
      ui::Ptr<ui::Button> b = Coin(coin);
      auto loader = b ? b->Child<ui::SkeletonLoader>("n3") : nullptr;
      if (headless() || !ui::Alive(loader)) {
        finished();
      } else {
        themekit::PlayOnce(loader, jackPotName[static_cast<size_t>(j)], finished);
      }
    }
  });
}

uint64_t ThemeDadeDudava::JackpotPrize(int kind) const {
  SlotGame* game = SlotGame::Inst();
  if (!game || kind < 0 || kind > 3) return 0;
  const std::string name = jackPotWinName[static_cast<size_t>(3 - kind)];
  for (const auto& j : game->_jackpotList)
    if (j && j->_name == name) return j->ClickCoins(name, false, false, true);
  return 0;
}

void ThemeDadeDudava::ShowWinHighlight(int kind, Action next) {
  const uint64_t prize = JackpotPrize(kind);
  const std::string name = jackPotWinName[static_cast<size_t>(3 - kind)];
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(kPick,
              fmt::format("target {} won {}", jackPotWinName[static_cast<size_t>(3 - finalResult)], name));
  stats.Book(kPick, "jackpot " + name, num::BigInt(prize));
  // The pool the prize holds is won with it: left in place it would be paid again by every pick.
  SlotGameData::ClearLastBetGetCoin(name);
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
  if (headless()) {
    Pay(kind, prize, std::move(next));
    return;
  }
  Later(1.0f, [this, kind] {
    SlotAudio::Inst().PlaySoundLong("ring");
    for (const auto& [coin, k] : clickedBtns) {
      if (k != kind) continue;
      ui::Ptr<ui::Button> b = Coin(coin);
      auto loader = b ? b->Child<ui::SkeletonLoader>("n3") : nullptr;
      if (!ui::Alive(loader)) continue;
      const std::string anim = jackPotName[static_cast<size_t>(kind)];
      std::weak_ptr<ui::SkeletonLoader> weak = loader;
      themekit::PlayOnce(loader, anim, [weak, anim] {
        if (auto l = weak.lock(); ui::Alive(l)) themekit::PlayOnce(l, anim);
      });
    }
  });
  Later(4.0f, [this, kind, prize, name, next] {
    popup_ = SlotTools::CreatePopupWindow(gameId, "jackpot_trigger", {}, true, false, false);
    View content = popup_ ? popup_->content() : nullptr;
    auto collect = gameui::Opt<ui::Button>(content, "n9");
    if (!collect) {
      core::Log::Error("ThemeDadeDudava: jackpot_trigger/n9 is missing; the jackpot is paid");
      Pay(kind, prize, next);
      return;
    }
    SlotTools::ShowPopupWindow(popup_, "popup_open", true);
    if (ui::Ptr<ui::Controller> page = content->FindController("c1")) page->SetSelectedIndex(3 - kind);
    SlotAudio::Inst().PlaySoundLong("jackpot_bg");
    SlotAudio::Inst().PlaySoundLong("jackpot_" + name);
    if (auto coin = gameui::Opt<ui::TextField>(content, "Coin"))
      coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
    auto paid = std::make_shared<bool>(false);
    gameui::OnClick(collect, [this, paid, kind, prize, next, token = std::weak_ptr<int>(life_)] {
      if (token.expired() || *paid) return;
      *paid = true;
      FeatureTaps::WithdrawPopup("jackpot_trigger");
      SlotAudio::Inst().PlayMusic("bg", true, true);
      if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, true);
      Pay(kind, prize, next);
    });
    FeatureTaps::Offer(collect);
  });
}

void ThemeDadeDudava::Pay(int, uint64_t prize, Action next) {
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(prize), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(prize));
  FeatureStats::Inst().Count(kPick, "ended");
  auto ended = std::make_shared<bool>(false);
  auto goOn = [ended, next, prize] {
    if (*ended) return;
    *ended = true;
    if (next) next();
    TaskTypeController::EndFeatureTirgger(prize);
  };
  SlotUIMaster::Inst().TriggerWin(prize, goOn, true);
  const bool heard = SlotUIMaster::Inst().Heard(SlotUIMSG::WIN);
  picking = false;
  ResetData();
  ResetDataSave();
  if (gameView) {
    if (ui::Ptr<ui::Controller> page = gameView->GetController(0)) page->SetSelectedIndex(0);
    themekit::Show(gameView->FindChild("GameMode"), false);
  }
  // A display nobody answers never calls back.
  if (!heard) goOn();
}

// [SECTION] forcing and state

void ThemeDadeDudava::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  // A forced bloom needs a coin to fly.
  if (forceMeter_ && !grid.empty() && std::find(grid.begin(), grid.end(), kCoin) == grid.end())
    grid[0] = kCoin;
  if (forceMeter_ || std::find(grid.begin(), grid.end(), kCoin) == grid.end()) return;
  // The generator shows a coin on most grids; about one grid in four keeps its
  // coins, the others show the blank in their place (neither pays). With a
  // coin on every such grid the tree would bloom every 60 spins or so, and its
  // pick alone would pay more than is bet.
  if (core::EngineRandom::Value() < kCoinKeep) return;
  std::replace(grid.begin(), grid.end(), kCoin, kBlank);
}

bool ThemeDadeDudava::ForceFeature(std::string_view kind, std::string_view type) {
  if (kind != "meter" || !type.empty()) return false;
  forceMeter_ = true;
  return true;
}

void ThemeDadeDudava::AddStateDigest(std::string& out, uint64_t bet) const {
  std::map<std::string, int32_t> levels;
  const std::string prefix =
      ThemeDB::MakeKey(gameId, GetTreeIndexKey(0).substr(0, GetTreeIndexKey(0).size() - 1));
  for (const auto& [key, value] : ThemeDB::Inst().entries())
    if (key.rfind(prefix, 0) == 0) levels[key.substr(prefix.size())] = value;
  if (_currentBet != 0) levels[std::to_string(_currentBet)] = _nowIndex;
  out += "tree levels:";
  for (const auto& [b, level] : levels)
    if (level != 0 && (bet == 0 || b == std::to_string(bet)))
      out += fmt::format(" at {} level {};", b, level);
  out += "\n";
}
