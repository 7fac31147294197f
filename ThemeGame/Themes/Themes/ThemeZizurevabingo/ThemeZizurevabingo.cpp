// Index: [SECTION] load and screen · [SECTION] bets and saves · [SECTION]
// completed card · [SECTION] line payout and renewal · [SECTION] centre wild
// · [SECTION] simulation

#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/BingoCardThemes.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using View = ThemeZizurevabingo::View;

// Returns null for a missing parent, a missing child or a child of another type, so lookups can be
// nested without a test at each level.
View Comp(const View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name)) : nullptr;
}

ui::Ptr<ui::SkeletonLoader> Skel(const View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::SkeletonLoader>(parent->FindChild(name)) : nullptr;
}

void Index(const View& c, int controller, int index) {
  if (!c) return;
  if (auto ctl = c->GetController(controller)) ctl->SetSelectedIndex(index);
}

// -1 stands for a missing view or controller. It matches neither of the pages 1 and 6 that the
// payout code looks for, so such a cell is passed over.
int IndexOf(const View& c, int controller) {
  auto ctl = c ? c->GetController(controller) : nullptr;
  return ctl ? ctl->selectedIndex() : -1;
}

void Sound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

}  // namespace

struct ThemeZizurevabingo::Life {};

// OnGameLoad copies this table into values_ for the coin and card features, and
// AfterProduceWinResult passes the same table to the ball count, so a change here reaches both.
const std::vector<float>& ThemeZizurevabingo::BallTable() {
  static const std::vector<float> table{0.25f, 0.3f, 0.2f,  0.4f, 0.18f, 0.5f, 0.15f, 1.0f,
                                        0.5f,  3.0f, 0.04f, 4.0f, 0.07f, 2.5f, 0.06f, 2.5f};
  return table;
}

ThemeZizurevabingo::ThemeZizurevabingo() : life_(std::make_shared<int>(0)) {}
ThemeZizurevabingo::~ThemeZizurevabingo() = default;

// True from construction or load until OnGameExit drops the token.
bool ThemeZizurevabingo::Alive() const {
  return life_ != nullptr;
}

// Runs fn after the delay unless the game has been left meanwhile. The timer holds the token
// weakly, so resetting life_ in OnGameExit, or replacing it in OnGameLoad, cancels what was still
// pending. fn must not be empty, as it is called without a test.
void ThemeZizurevabingo::Later(float seconds, std::function<void()> fn) {
  std::weak_ptr<int> life = life_;
  SlotTools::LaterCall(seconds, [life, fn = std::move(fn)] {
    if (!life.expired()) fn();
  });
}

// [SECTION] load and screen

void ThemeZizurevabingo::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A new token for each load: timers started before it hold the old one and no longer fire into
  // this game.
  life_ = std::make_shared<int>(0);
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  EnsureCenterWild();
  // The two game types are combined as bit flags, so one registration covers both the main game
  // and the free game.
  const int32_t types =
      static_cast<int32_t>(SlotGameType::MAIN_GAME) | static_cast<int32_t>(SlotGameType::FREE_GAME);
  SlotExcludeFeature::Inst().AddSym(game->_WILD, types);
  SlotExcludeFeature::Inst().AddSym(kBall, types);
  values_ = std::make_shared<std::vector<float>>(BallTable());
  SlotCoinFeature::Inst().AddSymbol(kBall, values_);
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  card.AddSym(kBall, values_);
  game->_hasBingoFeature = card.Start(gameId);
  IsSpectialResetableSymbolReset = true;
  IsNeedKnowSymOnReelDown = true;
  IsOnBingoComplete = true;
  _currentBet = 0;
  // Without a card there is nothing to swap, so neither of the two bet hooks below is installed.
  if (!game->_hasBingoFeature) return;
  card.betSwap = [this](uint64_t bet) { OnBetChanged(bet); };
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != "ThemeZizurevabingo") continue;
    // These functions sit in a shared table that can outlive this theme. They therefore capture
    // nothing and find the theme by casting the argument; a different theme fails the cast and is
    // left alone.
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeZizurevabingo*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* theme = dynamic_cast<ThemeZizurevabingo*>(&t)) theme->OnBetChanged(bet);
    };
  }
}

void ThemeZizurevabingo::EnsureCenterWild() {
  bingocard::RegisterCentreWild();
}

void ThemeZizurevabingo::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, std::move(effectRoot));
  respinController = &RespinController::Inst();
  gameview = gameView;
  MainWheel = Comp(gameView, "MainWheel");
  // A missing wheel is logged but does not stop the setup: the lookups below give null, and the
  // payout can still run without a screen.
  if (MainWheel) {
    SlotBingoBoard::Inst().Init(MainWheel);
  } else {
    core::Log::Errorf("{}: the game view has no \"MainWheel\"; the card shows nowhere", gameId);
  }
  bingo_hit = Skel(MainWheel, "bingo_hit");
  grid_top = Comp(MainWheel, "grid_top");
  FeatureWheel = Comp(gameView, "FeatureWheel");
  respin_time = FeatureWheel
                    ? std::dynamic_pointer_cast<ui::TextField>(FeatureWheel->FindChild("respin_time"))
                    : nullptr;
  InitSelectLights();
  // The handler captures this, so OnGameExit binds an empty one in its place. A payload that
  // LightOf cannot read changes no light.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::STICK_BOARD_CELL, [this](const std::any& payload, SlotNextAction) {
    int index = 0;
    bool yes = false;
    if (bingocard::LightOf(payload, index, yes)) SetSelectLight(index, yes);
  });
}

void ThemeZizurevabingo::InitSelectLights() {
  View parent = Comp(MainWheel, "Wheel_Bg");
  if (!parent && MainWheel) {
    core::Log::Warningf("{}: no \"Wheel_Bg\"; the select lights are looked up in \"MainWheel\"", gameId);
    parent = MainWheel;
  }
  // The order of this list matters, since SetSelectLight uses the cell index from the message as
  // the position in it.
  selectLights = bingocard::FindLights(parent, "effect_", true);
}

void ThemeZizurevabingo::SetSelectLight(int index, bool visible) {
  // Covers a bad index as well as a message that arrives while the list is empty, before the
  // lights are found or after OnGameExit cleared them.
  if (index < 0 || static_cast<size_t>(index) >= selectLights.size()) return;
  if (const auto& light = selectLights[static_cast<size_t>(index)]) light->SetVisible(visible);
}

void ThemeZizurevabingo::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, false);
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, true);
}

void ThemeZizurevabingo::RefreshBingoUI() {
  bingocard::RefreshBingoUI();
}

// [SECTION] bets and saves

void ThemeZizurevabingo::OnBetChanged(uint64_t newBet) {
  // A repeat of the current bet must not swap the card with itself, and without an attached card
  // there is nothing to swap.
  if (newBet == _currentBet || !SlotBingoFeature::Inst().attached()) return;
  bingocard::SwapCard(_currentBet, newBet, {true}, freshBets_);
  // The screen is redrawn after the swap, since before it the old bet's card would still be shown.
  RefreshBingoUI();
  EnsureCenterWild();
}

void ThemeZizurevabingo::OnBeforeSpin() {
  SlotGameTheme<>::OnBeforeSpin();
  bingocard::PlaceCentreWild();
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  // exchange clears the request as it is read, so it is used up by this spin even when the card is
  // detached or a line through the centre is already complete.
  if (std::exchange(forceBonus_, false) && card.attached() && !HasCompletedCenterLine()) {
    // The middle row joins the card's lines, each of its cells worth a bet.
    SlotGame* game = SlotGame::Inst();
    const uint64_t bet = game ? game->GetBet() : 1;
    card.selectedLines.push_back(2);
    for (int cell : ALL_LINES[2]) {
      BingoGrid* g = card.GetGrid(cell);
      // Cells that already have a jackpot or a target keep it, and the centre is left alone. The
      // minimum of 1 keeps a zero bet from leaving a cell without a target.
      if (g && cell != card.centre() && g->jackpot.empty() && g->target == 0)
        g->target = std::max<uint64_t>(1, bet);
      if (g && cell != card.centre()) card.activedCells.push_back(static_cast<uint16_t>(cell));
    }
    // Handing over to the card request makes the block below complete the card on this same spin.
    forceCard_ = true;
  }
  if (std::exchange(forceCard_, false)) bingocard::ForceComplete();
}

void ThemeZizurevabingo::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  SlotGame* game = SlotGame::Inst();
  // Until a bet change has set _currentBet it is 0, and the game's own bet is used instead. If
  // both are 0 nothing is saved.
  const uint64_t bet = _currentBet != 0 ? _currentBet : (game ? game->GetBet() : 0);
  if (bet != 0) SlotBingoFeature::Inst().SaveWithBet(bet);
  // Once its card is saved, the bet no longer counts as fresh.
  freshBets_.erase(bet);
  bingocard::CountBalls(kCardFeature, BallTable());
}

void ThemeZizurevabingo::OnGameExit() {
  SlotGameTheme<>::OnGameExit();
  // The save needs _currentBet and the card as they stand, so it comes before the theme's own
  // state is taken down.
  if (_currentBet != 0) SlotBingoFeature::Inst().SaveWithBet(_currentBet);
  // Expires the timers started through Later, and the animation callbacks that test the token,
  // before the views they use are released.
  life_.reset();
  SlotUIMaster::Inst().BindUI(SlotUIMSG::STICK_BOARD_CELL, {});
  if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, true);
  popup_.reset();
  selectLights.clear();
  gameview.reset();
  MainWheel.reset();
  grid_top.reset();
  bingo_hit.reset();
  FeatureWheel.reset();
  respin_time.reset();
  isRespining = false;
  // A payout cut short paid when it started: nothing is left to hand on.
  bingoComplete = nullptr;
}

task::Task<bool> ThemeZizurevabingo::AfterReelDoneWinRespinGame() {
  co_return false;
}

// [SECTION] completed card

std::vector<std::pair<int, ThemeZizurevabingo::View>> ThemeZizurevabingo::GetCompletedLineCells() const {
  // Collects the cells of the completed lines, each one once: a cell shared by a row and a column
  // is listed at its first line, so it is paid and animated a single time. Without a bound board
  // the cells come back with null views, which lets the payout be worked out with no screen.
  std::vector<std::pair<int, View>> out;
  const SlotBingoFeature& card = SlotBingoFeature::Inst();
  const SlotBingoBoard& board = SlotBingoBoard::Inst();
  const bool screen = board.bound();
  std::set<int> taken;
  for (uint16_t line : card.GetSelectedLines()) {
    for (uint16_t cell : card.GetLineCells(line)) {
      if (!taken.insert(cell).second) continue;
      // Cells are numbered row by row in fives: cell 13 is row 2, column 3, and cell 12 is the
      // centre.
      View at = screen ? board.GetCell(cell / 5, cell % 5) : nullptr;
      if (screen && !at) continue;
      out.emplace_back(cell, at);
    }
  }
  return out;
}

bool ThemeZizurevabingo::HasCompletedCenterLine() const {
  // Looks for the centre cell in the selected lines. On a five by five card the middle row, the
  // middle column and both diagonals pass through it, so any of these brings the bonus.
  const SlotBingoFeature& card = SlotBingoFeature::Inst();
  for (uint16_t line : card.GetSelectedLines()) {
    const auto& cells = card.GetLineCells(line);
    if (std::find(cells.begin(), cells.end(), static_cast<uint16_t>(card.centre())) != cells.end())
      return true;
  }
  return false;
}

uint64_t ThemeZizurevabingo::GetLineCellCoin(int cellId) const {
  const SlotBingoFeature& card = SlotBingoFeature::Inst();
  const BingoGrid* g = card.GetGrid(cellId);
  if (!g) return 0;
  if (cellId == card.centre() && g->jackpot == BingoCenterCellPage()) return 0;
  // Only coin cells pay; a jackpot name on a cell is no coin.
  return g->jackpot.empty() ? g->value : 0;
}

void ThemeZizurevabingo::OnBingoComplete(Action listener) {
  // Kept until the show is over; RenewCard hands it on through CallBingoComplete.
  bingoComplete = std::move(listener);
  // The cells, the centre test and the coins are all read here, before SettleCard replaces the
  // card. Read afterwards, they would describe the new card.
  std::vector<std::pair<int, View>> cells = GetCompletedLineCells();
  const bool centreLine = HasCompletedCenterLine();
  cardPays_.clear();
  for (const auto& [cell, view] : cells)
    cardPays_.emplace_back(cell, GetLineCellCoin(cell));
  SettleCard(centreLine);
  const bool screen = SlotBingoBoard::Inst().bound() && ui::Alive(gameview);
  // Without a screen the payout is already booked, so the card is renewed and the listener called
  // in this same call.
  if (!screen) {
    if (centreLine && bonus_.bet != 0) FeatureStats::Inst().Count(kBonusFeature, "played to the end");
    RenewCard(false);
    return;
  }
  PlayCompletedLineIntro(cells);
  // Three seconds leave room for the intro, whose animations play twice, before the main bingo
  // animation starts.
  Later(3.0f, [this, cells] {
    auto after = [this, cells] {
      themekit::Show(bingo_hit, false);
      for (const auto& [cell, view] : cells) {
        const int page = IndexOf(view, 0);
        if (page == 1) {
          Index(view, 1, 1);
          themekit::PlayLoop(Skel(view, "bingo"), "sym_ball3");
        } else if (page == 6) {
          themekit::PlayOnce(Skel(view, "bonus"), "sym_bonus2");
        }
      }
      // Uses the member and not the local centreLine, because SettleCard clears the member when
      // the bonus cannot be shown.
      PlayLineCollect(cells, centreLine_);
    };
    // With no animation to wait for, the payout continues directly; otherwise the chain would end
    // here and the listener would never be called.
    if (!ui::Alive(bingo_hit)) {
      after();
      return;
    }
    themekit::Show(bingo_hit, true);
    Sound("bingo");
    themekit::PlayOnce(bingo_hit, "duck_bingo", after);
  });
}

void ThemeZizurevabingo::SettleCard(bool centreLine) {
  SlotGame* game = SlotGame::Inst();
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  FeatureStats& stats = FeatureStats::Inst();
  centreLine_ = centreLine;
  cardTotal_ = 0;
  for (const auto& [cell, coins] : cardPays_)
    cardTotal_ += coins;
  // Booked as the payout starts, with the new card saved: a payout (or a
  // bonus) cut short by leaving has paid once and leaves no card to pay again.
  stats.Count(kCardFeature, "cards");
  // Counted before Reset, which would take the completed lines away.
  stats.Histogram(kCardFeature, "lines", static_cast<int64_t>(card.GetSelectedLines().size()));
  if (game && cardTotal_ > 0) game->UpdateReward(cardTotal_, true);
  stats.Book(kCardFeature, "card", num::BigInt(cardTotal_));
  bonus_ = Bonus{};
  const bool screen = SlotBingoBoard::Inst().bound() && ui::Alive(gameview);
  // The bonus needs both grids on screen. Without a screen this test does not matter, and the
  // bonus is planned and paid all the same.
  const bool grids = FeatureWheel && FeatureWheel->FindChild("gide1") && FeatureWheel->FindChild("gide2");
  if (centreLine && screen && !grids) {
    core::Log::Errorf("{}: no \"FeatureWheel\" with \"gide1\" and \"gide2\"; the bonus is skipped", gameId);
    // Tells the later steps to finish like a card without a bonus, so the show ends in the normal
    // renewal.
    centreLine_ = false;
  } else if (centreLine && game) {
    // The bonus is planned and paid in full here; what the player sees later follows the result
    // kept in bonus_.
    bonus_ = PlanBonus(game->GetBet(), BallUnit(game->GetBet()));
    if (bonus_.total > 0) game->UpdateReward(bonus_.total, true);
    stats.Book(kBonusFeature, "balls", num::BigInt(bonus_.total - bonus_.jackpotCoins));
    stats.Book(kBonusFeature, "jackpots", num::BigInt(bonus_.jackpotCoins));
  }
  // From here on the card is the new one. The show works from cardPays_, cardTotal_ and
  // centreLine_, which were filled above.
  card.Reset();
  card.OnCreated({});
  const uint64_t bet = _currentBet != 0 ? _currentBet : (game ? game->GetBet() : 0);
  if (bet != 0) card.SaveWithBet(bet);
}

uint64_t ThemeZizurevabingo::BallUnit(uint64_t bet) {
  SlotGame* game = SlotGame::Inst();
  const uint64_t lines = game && !game->_payLines.empty() ? game->_payLines.size() : 1;
  // The bet per pay line, rounded down but at least 1: bet 1000 on 25 lines gives 40, while bet 10
  // gives 0 and is raised to 1. With no lines the whole bet is the unit.
  return std::max<uint64_t>(1, bet / lines);
}

void ThemeZizurevabingo::CallBingoComplete() {
  // Emptied before the call, so the listener runs once, and a new one set during the call is not
  // wiped afterwards.
  Action done = std::exchange(bingoComplete, nullptr);
  if (!done) {
    core::Log::Error("bingoComplete is null ");
    return;
  }
  done();
}

void ThemeZizurevabingo::PlayCompletedLineIntro(const std::vector<std::pair<int, View>>& cells) {
  Sound("bingo_success");
  // Shared by the callbacks of all the cells: the first one to finish its first pass plays the
  // second sound, and the others stay silent.
  auto first = std::make_shared<bool>(true);
  for (const auto& [cell, view] : cells) {
    const int page = IndexOf(view, 0);
    std::weak_ptr<ui::Component> weak = view;
    if (page == 1) {
      Index(view, 1, 1);
      auto loader = Skel(view, "bingo");
      // The callbacks hold views weakly, so a pending animation does not keep a cell alive after
      // the screen has gone.
      std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
      themekit::PlayOnce(loader, "sym_ball2", [weak, weakLoader, first] {
        if (std::exchange(*first, false)) Sound("bingo_success");
        themekit::PlayOnce(weakLoader.lock(), "sym_ball2", [weak] { Index(weak.lock(), 1, 0); });
      });
    } else if (page == 6) {
      auto loader = Skel(view, "bonus");
      std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
      themekit::PlayOnce(loader, "sym_bonus",
                         [weakLoader] { themekit::PlayOnce(weakLoader.lock(), "sym_bonus"); });
    }
  }
}

// [SECTION] line payout and renewal

void ThemeZizurevabingo::FlyCoin(const ui::Ptr<ui::Object>& from, std::function<void()> arrived) {
  View bar = Comp(gameview, "DownBar");
  // The bar may sit directly in the game view or inside its gameui child; both places are tried.
  if (!bar) bar = Comp(Comp(gameview, "gameui"), "DownBar");
  ui::Ptr<ui::Object> target = bar ? bar->FindChild("Win_Coin") : nullptr;
  // When either end of the flight is missing, arrived still runs at once, so the win is announced
  // without the particles.
  if (!ui::Alive(from) || !ui::Alive(target)) {
    if (arrived) arrived();
    return;
  }
  const ui::Vec2 a = from->LocalToGlobal({from->width() / 2, from->height() / 2});
  const ui::Vec2 b = target->LocalToGlobal({target->width() / 2, target->height() / 2});
  ParticleHelper::ParticleMove(PATRICLE, {a.x, a.y, 0}, {b.x, b.y, 0}, 0.5f, std::move(arrived), 0.2f);
}

void ThemeZizurevabingo::PlayLineCollect(std::vector<std::pair<int, View>> cells, bool triggerFeature) {
  // State shared by the steps of the chain. at is the next cell to look at, and total adds up what
  // has been shown; the money itself was credited in SettleCard.
  struct Run {
    std::vector<std::pair<int, View>> cells;
    std::vector<uint64_t> coins;
    size_t at = 0;
    uint64_t total = 0;
    bool feature = false;
  };
  auto run = std::make_shared<Run>();
  run->cells = std::move(cells);
  for (const auto& [cell, view] : run->cells) {
    uint64_t coins = 0;
    // Coins are matched by cell number and not by position, so the two lists need not be in the
    // same order. A cell without an entry counts as 0.
    for (const auto& [c, v] : cardPays_)
      if (c == cell) coins = v;
    run->coins.push_back(coins);
  }
  run->feature = triggerFeature;
  auto step = std::make_shared<std::function<void()>>();
  // The function refers to itself weakly, as a strong pointer inside its own closure would be a
  // cycle that never frees it.
  std::weak_ptr<std::function<void()>> weakStep = step;
  *step = [this, run, weakStep] {
    auto next = weakStep.lock();
    if (!next) return;
    // Each call goes on to the next paying cell and then waits. With coins 40, 0 and 60, the first
    // call shows 40; the second animates the empty cell, moves on without a pause and shows 60;
    // the third finds no cell left and falls through to the ending with total 100.
    while (run->at < run->cells.size()) {
      const size_t i = run->at++;
      const View& view = run->cells[i].second;
      if (IndexOf(view, 0) != 1) continue;
      Index(view, 1, 1);
      std::weak_ptr<ui::Component> weak = view;
      themekit::PlayOnce(Skel(view, "bingo"), "sym_ball", [weak] { Index(weak.lock(), 1, 0); });
      const uint64_t coins = run->coins[i];
      if (coins == 0) continue;
      run->total += coins;
      Sound("bingo_collect");
      FlyCoin(view, [coins] { SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(coins)); });
      // The timer's strong copy of next keeps the chain alive until the following step.
      Later(0.4f, [next] { (*next)(); });
      return;
    }
    Later(1.0f, [this, run, next] {
      // Two endings: without the bonus the big win is shown and its callback renews the card; with
      // it the centre animation plays and the bonus window opens two seconds later.
      if (!run->feature) {
        SlotGame* game = SlotGame::Inst();
        if (game)
          SlotGameExtend::TriggerBigWin(*game, run->total, [this, life = std::weak_ptr<int>(life_)] {
            if (!life.expired()) RenewCard(true);
          });
        SlotUIMaster::Inst().TriggerGold(num::BigInt(run->total));
        return;
      }
      Sound("ring");
      PlayGridTopCenterBingoAnim();
      Sound("bingo_bonus");
      Later(2.0f, [this] { OpenBonusPopup(); });
    });
    (void)next;
  };
  // Held by the last timer: the chain lives as long as it has a step to run.
  auto hold = step;
  Later(0.0f, [hold] { (*hold)(); });
}

void ThemeZizurevabingo::PlayGridTopCenterBingoAnim() {
  View centre = SlotBingoBoard::Inst().GetCell(2, 2);
  themekit::PlayOnce(Skel(centre, "bonus"), "sym_bonus");
}

void ThemeZizurevabingo::RenewCard(bool late) {
  // The early form serves a payout without a screen: no animation, just the redraw and the
  // hand-over.
  if (!late) {
    RefreshBingoUI();
    CallBingoComplete();
    return;
  }
  auto clear = Skel(MainWheel, "clear");
  themekit::Show(clear, true);
  Sound("bingo_renew");
  std::weak_ptr<ui::SkeletonLoader> weakClear = clear;
  // This callback does not go through Later, so it carries the token itself. The listener is
  // called when the animation ends, by which time the timers below are meant to have changed the
  // card.
  themekit::PlayOnce(clear, "duck_restart", [this, weakClear, life = std::weak_ptr<int>(life_)] {
    themekit::Show(weakClear.lock(), false);
    if (!life.expired()) CallBingoComplete();
  });
  // The cells are swapped while the clearing animation is still running, so it covers the change.
  Later(0.75f, [this] { ResetGridTopForNextRound(); });
  Later(0.1f, [weakClear] {
    auto c = weakClear.lock();
    if (!ui::Alive(c)) return;
    const ui::Vec2 mid = c->LocalToGlobal({c->width() / 2, c->height() / 2});
    ParticleHelper::ParticleMove("FX_YellowDuck_Lizi", {mid.x + 700, mid.y, 0}, {mid.x + 50, mid.y, 0}, 1.0f,
                                 {}, 5.0f);
  });
}

void ThemeZizurevabingo::ResetGridTopForNextRound() {
  // Old pages and coin texts are cleared first and the new card is drawn afterwards; in the other
  // order this loop would wipe the new card's cells.
  for (int c = 1; c <= 5; ++c) {
    View column = Comp(grid_top, fmt::format("n{}", c));
    for (int r = 1; r <= 5; ++r) {
      View cell = Comp(column, fmt::format("n{}", r));
      if (!cell) continue;
      if (auto c1 = cell->GetController("c1")) c1->SetSelectedIndex(0);
      if (auto c2 = cell->GetController("c2")) c2->SetSelectedIndex(0);
      if (auto coin = std::dynamic_pointer_cast<ui::TextField>(cell->FindChild("coin"))) coin->SetText("");
    }
  }
  // The new card was made, seeded and saved when the payout began: here it shows.
  RefreshBingoUI();
  // Five rows, five columns and the two diagonals below: the marks of all twelve lines are hidden,
  // whichever of them were complete.
  for (int k = 1; k <= 5; ++k) {
    themekit::Show(grid_top ? grid_top->FindChild(fmt::format("row_effect{}", k)) : nullptr, false);
    themekit::Show(grid_top ? grid_top->FindChild(fmt::format("col_effect{}", k)) : nullptr, false);
  }
  themekit::Show(grid_top ? grid_top->FindChild("slash_effect1") : nullptr, false);
  themekit::Show(grid_top ? grid_top->FindChild("slash_effect2") : nullptr, false);
}

// [SECTION] centre wild

bool ThemeZizurevabingo::LineHasCenterWild(const SlotLineResult& line, int wild) {
  // The first two entries of a cell are its position and the third its symbol, so this asks
  // whether the wild on the middle cell is part of the line. _symbols must not be null.
  for (const SlotCell& cell : *line._symbols)
    if (cell[0] == 2 && cell[1] == 2 && static_cast<int>(cell[2]) == wild) return true;
  return false;
}

bool ThemeZizurevabingo::IsCenterWildInWinLine(const SlotWinResult& r) const {
  SlotGame* game = SlotGame::Inst();
  const int wild = game ? game->_WILD : -1;
  return std::any_of(r._winLines.begin(), r._winLines.end(),
                     [wild](const SlotLineResult& l) { return LineHasCenterWild(l, wild); });
}

bool ThemeZizurevabingo::Qualifies(const SlotWinResult& r) const {
  SlotGame* game = SlotGame::Inst();
  auto win = game ? game->GetSlotWin() : nullptr;
  // OnWin and PlayBeforeSlotEffect both ask this, so the animation plays for the same wins that
  // were multiplied: a normal win in a free spin with the centre wild on a winning line.
  return win && win->_isFreeSpin && r._winType == WIN_RESULT_TYPE::NORMAL && IsCenterWildInWinLine(r);
}

int32_t ThemeZizurevabingo::RandomCenterWildMultiplier() {
  const float u = SlotRandom::GetSlotRandom();
  // The thresholds add up step by step: 0.4, then 0.3 more to 0.7, then 0.2 more to 0.9, and the
  // rest gives 5. A draw of exactly 0.4 gives 3. With even draws the average multiplier is 0.8 +
  // 0.9 + 0.8 + 0.5 = 3.
  return u < 0.4f ? 2 : u < 0.7f ? 3 : u < 0.9f ? 4 : 5;
}

void ThemeZizurevabingo::ApplyCenterWildMultiplier(SlotWinResult& r) {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_payLines.empty()) return;
  const uint64_t bet = game->GetBet();
  const uint64_t n = game->_payLines.size();
  uint64_t sum = 0;
  for (SlotLineResult& line : r._winLines) {
    if (LineHasCenterWild(line, game->_WILD)) {
      // The plain pay is worked out again instead of multiplying _reward, so applying this twice
      // does not multiply twice.
      const int32_t pay = game->CalcReward(line._symbol, static_cast<int32_t>(line._symbols->size()));
      if (pay > 0) line._reward = pay * _centerWildMultiplier;
    }
    // Lines without the centre wild are added as they stand, and a negative reward counts as 0.
    // Bet 1000 on 20 lines is 50 a line; a pay of 15 with multiplier 3 becomes 45 and adds 2250.
    sum += (bet / n) * static_cast<uint64_t>(std::max(0, line._reward));
  }
  r._totalWin = sum;
}

void ThemeZizurevabingo::OnWin(SlotWinResult& r) {
  SlotGameTheme<>::OnWin(r);
  if (!Qualifies(r)) return;
  _centerWildMultiplier = RandomCenterWildMultiplier();
  // Read after the multiplier is drawn but before it is applied; the difference between the two
  // totals is what gets booked.
  const uint64_t before = r._totalWin;
  ApplyCenterWildMultiplier(r);
  FeatureStats& stats = FeatureStats::Inst();
  static constexpr const char* kNames[] = {"multiplier 2 (table 40%)", "multiplier 3 (table 30%)",
                                           "multiplier 4 (table 20%)", "multiplier 5 (table 10%)"};
  // The clamp keeps the index within the four names: multiplier 4 is index 2.
  stats.Count(kWildFeature, kNames[std::clamp(_centerWildMultiplier, 2, 5) - 2]);
  // The spin's record holds the plain pay; what the multiplier adds is credited beside it.
  if (r._totalWin != before)
    stats.Book(kWildFeature, "multiplied lines", num::BigInt(r._totalWin) - num::BigInt(before));
}

bool ThemeZizurevabingo::PlayBeforeSlotEffect(SlotWinResult& r, Action playSlotEffect) {
  // False means that playSlotEffect has not been taken over and will not be called from here; true
  // means that it runs when the wild's animation ends.
  if (!Qualifies(r)) return false;
  SlotEffect& effect = SlotEffect::Inst();
  const auto& nodes = effect.GetEffectNodes();
  // The centre cell of the effect layer. The sizes are tested first, as the layer may hold fewer
  // columns or rows.
  View cell = nodes.size() > 2 && nodes[2].size() > 2 ? nodes[2][2] : nullptr;
  if (!cell) return false;
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SymbolNode> centre;
  if (game && game->_reels.size() > 2 && game->_reels[2]) centre = game->_reels[2]->GetSymbolNode(2);
  auto showCentre = [centre](bool yes) {
    if (centre && centre->GetRoot()) centre->GetRoot()->SetVisible(yes);
  };
  // The reel's own symbol is hidden while the effect cell plays over it, otherwise both would be
  // seen. Each way out after this point has to show it again.
  showCentre(false);
  cell->SetVisible(true);
  cell->SetAlpha(1);
  effect.SetSkeleton(game->_WILD, cell, true);
  effect.SetSkeletonRotate(game->_WILD, cell, true);
  auto anim = Skel(cell, "anim1");
  if (!anim) {
    // Undoes the swap above, so the normal effects start from an unchanged screen.
    cell->SetVisible(false);
    showCentre(true);
    return false;
  }
  Sound("wild_change");
  std::weak_ptr<ui::Component> weakCell = cell;
  themekit::PlayOnce(anim, fmt::format("sym_wild{}", _centerWildMultiplier),
                     [weakCell, showCentre, playSlotEffect = std::move(playSlotEffect)] {
                       if (auto c = weakCell.lock(); ui::Alive(c)) c->SetVisible(false);
                       showCentre(true);
                       if (playSlotEffect) playSlotEffect();
                     });
  return true;
}

void ThemeZizurevabingo::OnWinEffect(int c, int rr, uint16_t sym, View node) {
  SlotGame* game = SlotGame::Inst();
  auto win = game ? game->GetSlotWin() : nullptr;
  // Reacts just to the wild on the middle cell during free spins. _centerWildMultiplier still
  // holds the value drawn in OnWin, so multiplier 3 plays "sym_wild3_2".
  if (!win || rr != 2 || c != 2 || !win->_isFreeSpin || static_cast<int>(sym) != game->_WILD) return;
  if (auto anim = Skel(node, "anim1"))
    themekit::PlayOnce(anim, fmt::format("sym_wild{}_2", _centerWildMultiplier));
}

void ThemeZizurevabingo::PlayShowFreeSoundStart() {
  Sound("popup_start");
}

void ThemeZizurevabingo::PlayShowFreeSoundEnd() {
  Sound("popup_collect");
}

// [SECTION] simulation

bool ThemeZizurevabingo::ForceFeature(std::string_view kind, std::string_view type) {
  // Refuses a request that names a type, or one made without an attached card. Otherwise it just
  // sets a flag, which the next OnBeforeSpin reads and clears.
  if (!type.empty() || !SlotBingoFeature::Inst().attached()) return false;
  if (kind == "card") {
    forceCard_ = true;
    return true;
  }
  if (kind == "bonus") {
    forceBonus_ = true;
    return true;
  }
  return false;
}

void ThemeZizurevabingo::AddStateDigest(std::string& out, uint64_t bet) const {
  SlotGame* game = SlotGame::Inst();
  // Passes the bet in play along with the one asked for, using the game's bet while _currentBet is
  // still 0.
  bingocard::AddCardDigest(out, bet, _currentBet != 0 ? _currentBet : (game ? game->GetBet() : 0),
                           freshBets_);
}

// The engine's free-game window waits on its start and its collect.
void ThemeZizurevabingo::OnEnterFreeGame() {
  FeatureTaps::OfferStart("FreeGame", true);
}

void ThemeZizurevabingo::OnLeaveFreeGame() {
  // The start offer is withdrawn before the collect offer is made, since both use the same popup
  // name.
  FeatureTaps::WithdrawPopup("FreeGame");
  FeatureTaps::OfferCollect("FreeGame");
}
