/*
 * Shapes each spin result of a dragon and tiger slot and decides whether the spin leads into one
 * of two features. AfterProduceWinResult limits the two symbols and records counts and win flags;
 * at spin end the symbols fly to their bowls, and CheckRespinStart then starts a feature from
 * three symbols or steps the bowls' meters. A meter has stages 0 to 2, held as two flags plus a
 * controller page, and can fire from stage 2. Stages are stored per bet, so they are saved under
 * the old bet before another is loaded. The follow-up action passes along this chain and is
 * dropped once the life token expires.
 */
#include "ThemeGame/Themes/Themes/ThemeDragonVsTiger.h"

// Index: [SECTION] load and screen · [SECTION] grid shaping · [SECTION] spin
// end and flights · [SECTION] meters · [SECTION] per-bet records · [SECTION]
// spin controls · [SECTION] forcing and digest

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <exception>
#include <map>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Replacements for thinned cells, drawn by index and so equally likely. Unlike kAlternatives, this
// list contains 0.
constexpr std::array<uint16_t, 12> kThinning = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 15};
// The pool of GetAlternativeSymbol, which leaves out the symbol being replaced.
constexpr std::array<int32_t, 11> kAlternatives = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 15};
// Shared by the movement and the shrinking of a flying symbol, so the two joined tweens end
// together.
constexpr float kFlight = 0.5f;

// A meter's draw bands: fire, advance and start end at these draws.
struct Bands {
  int32_t fire;
  int32_t advance;
  int32_t start;
};
// Bounds are inclusive on a draw from 1 to 10000. A dragon meter at stage 2 thus fires on 1 to
// 200, or 2 percent, and a tiger meter on 1 to 450, or 4.5 percent.
constexpr Bands kDragonBands{200, 700, 2700};
constexpr Bands kTigerBands{450, 1400, 5500};

// The second flag outranks the first, so a set step1 reads as stage 2 even if step is clear.
int32_t StageOf(bool step, bool step1) {
  return step1 ? 2 : step ? 1 : 0;
}

// The grid is stored row by row, so a column's cells lie kColumns apart, starting at the column
// number. A grid shorter than that start gives false.
bool Holds(const SlotGameTheme<>::Grid& grid, int32_t column, uint16_t symbol) {
  for (size_t k = static_cast<size_t>(column); k < grid.size(); k += ThemeDragonVsTiger::kColumns)
    if (grid[k] == symbol) return true;
  return false;
}

}  // namespace

ThemeDragonVsTiger::ThemeDragonVsTiger() {
  member.columns = kColumns;
  member.rows = kRows;
  member.coinSymbol = kCoin;
  member.coinFrame = kCoinFrame;
  member.respins = 3;
  // One coin for every cell of the dragon board.
  member.grandCoins = kColumns * kDragonRows;
  member.feature = kTigerFeature;
  endPopupName_ = "popup_featuregame";
  jackpotPopupName_ = "jackpot_trigger";
}

ThemeDragonVsTiger::~ThemeDragonVsTiger() = default;

// The key prefixes here are spelled out again in AddStateDigest; a renamed step key has to change
// in both places or the digest no longer finds it.
std::string ThemeDragonVsTiger::DragonStepKey(uint64_t bet) {
  return fmt::format("dragon_step_{0}", bet);
}
std::string ThemeDragonVsTiger::DragonStep1Key(uint64_t bet) {
  return fmt::format("dragon_step1_{0}", bet);
}
std::string ThemeDragonVsTiger::TigerStepKey(uint64_t bet) {
  return fmt::format("tiger_step_{0}", bet);
}
std::string ThemeDragonVsTiger::TigerStep1Key(uint64_t bet) {
  return fmt::format("tiger_step1_{0}", bet);
}
std::string ThemeDragonVsTiger::DragonCtrlKey(uint64_t bet) {
  return fmt::format("dragon_ctrl_{0}", bet);
}
std::string ThemeDragonVsTiger::TigerCtrlKey(uint64_t bet) {
  return fmt::format("tiger_ctrl_{0}", bet);
}

int32_t ThemeDragonVsTiger::Stage(Kind kind) const {
  return kind == Kind::Dragon ? StageOf(dragon_step, dragon_step1) : StageOf(tiger_step, tiger_step1);
}

// [SECTION] load and screen

void ThemeDragonVsTiger::OnGameLoad() {
  UseBoard(false);
  ThemeCoinBoard::OnGameLoad();
  SlotExcludeFeature::Inst().AddSym(
      kCoin, static_cast<int32_t>(SlotGameType::FREE_GAME) | static_cast<int32_t>(SlotGameType::MAIN_GAME));
  IsStopSpinInEnd = true;
  IsNeedKnowSymOnReelDown = true;
  isDragonVsTiger = true;
  IsPlayFeatureGame = true;
  IsSpectialResetableSymbolReset = true;
  // Binds this theme's bet rows to the real class, so a bet change arrives at OnBetChanged. The
  // casts keep the reaction away from other themes.
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != "ThemeDragonVsTiger") continue;
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeDragonVsTiger*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* theme = dynamic_cast<ThemeDragonVsTiger*>(&t)) theme->OnBetChanged(bet);
    };
  }
  // A game without a screen plays the meters too: its stages come from the records.
  RestoreControllerIndex();
}

void ThemeDragonVsTiger::OnGameExit() {
  ThemeCoinBoard::OnGameExit();
  WithdrawTap("popup_featuregame1");
  // Bet 0 means that no bet has been loaded yet, so there is no key to save the meters under.
  if (_currentBet != 0) SaveMeters(_currentBet);
}

void ThemeDragonVsTiger::OnBeforeSpin() {
  // Without a bet bar nobody else tells the theme of a new bet.
  SlotGame* game = SlotGame::Inst();
  if (game && game->GetBet() != _currentBet) OnBetChanged(game->GetBet());
}

void ThemeDragonVsTiger::OnSaveGame() {
  // A killed game keeps the stages reached since the last bet change.
  if (_currentBet != 0) SaveMeters(_currentBet);
}

void ThemeDragonVsTiger::InitSlotGame(View gameView, View) {
  SlotGame* game = SlotGame::Inst();
  // Comes first because the effect setup below needs effectLayer_, and RestoreControllerIndex at
  // the end needs the bowl pages to show the stored stages.
  Get_UIComponent(gameView);
  if (game && gameView) {
    View main = gameui::Opt<ui::Component>(gameView, "main_reel");
    // Emptied before refilling, so that building the screen again does not append a second set of
    // reels.
    game->_featureReels.clear();
    for (int32_t c = 0; c < game->_col; ++c) {
      View reel = gameui::Need<ui::Component>(main ? main : gameView, fmt::format("r{}", c + 1));
      game->_featureReels.push_back(std::make_shared<SlotReel>(reel, c, static_cast<uint16_t>(game->_row),
                                                               static_cast<uint16_t>(game->_col), false));
    }
    game->_featureEffect = std::make_shared<SlotEffect>();
    game->_featureEffect->Init(effectLayer_, game->_featureReels, game->_effectDef, game->_row, game->_col);
  }
  RestoreControllerIndex();
}

// Collects the view parts the theme works with. The lists are cleared before the null check, so a
// call without a view leaves them empty, and missing controllers or transitions are reported
// through Missing while setup goes on. Code using these members therefore has to check for null.
void ThemeDragonVsTiger::Get_UIComponent(View gameView) {
  gameView_ = gameView;
  reelViews_.clear();
  dragonReels_.clear();
  clock_trans.clear();
  if (!gameView) return;
  View main = gameui::Opt<ui::Component>(gameView, "main_reel");
  for (int32_t c = 1; c <= kColumns; ++c)
    reelViews_.push_back(gameui::Need<ui::Component>(main ? main : gameView, fmt::format("r{}", c)));
  gameMode_ = gameui::Need<ui::Component>(gameView, "GameMode");
  gameCoin_ = gameui::Need<ui::SkeletonLoader>(gameMode_, "GameMode");
  View bar = gameui::Need<ui::Component>(gameui::Need<ui::Component>(gameView, "gameui"), "downbar");
  winCoin_ = gameui::Need<ui::TextField>(bar, "Win_Coin");
  spinButton_ = gameui::Need<ui::Button>(bar, "Spin_Button");
  betButtons_.clear();
  for (const char* name : {"bt_add", "bt_minus", "max_bet"})
    betButtons_.push_back(gameui::Need<ui::Button>(bar, name));
  viewPage_ = gameView->FindController("c1");
  if (!viewPage_) Missing("controller c1");
  effectLayer_ = gameui::Need<ui::Component>(gameView, "effect");
  for (Kind kind : {Kind::Dragon, Kind::Tiger}) {
    const char* name = kind == Kind::Dragon ? "effect_dragon" : "effect_tiger";
    Bowl& bowl = BowlOf(kind);
    bowl.root = gameui::Need<ui::Component>(gameView, name);
    bowl.loader = gameui::Need<ui::SkeletonLoader>(bowl.root, name);
    bowl.page = bowl.root ? bowl.root->FindController("c1") : nullptr;
    if (bowl.root && !bowl.page) Missing(std::string(name) + "/c1");
  }

  dragonView_ = gameui::Need<ui::Component>(gameView, "feature_dragon");
  if (!dragonView_) Missing("feature_dragon");
  if (dragonView_) {
    for (int32_t c = 1; c <= kColumns; ++c)
      dragonReels_.push_back(gameui::Need<ui::Component>(dragonView_, fmt::format("r{}", c)));
    _dragon_ctrl = dragonView_->FindController("c1");
    if (!_dragon_ctrl) Missing("feature_dragon/c1");
    _locknum = gameui::Need<ui::TextField>(dragonView_, "num");
    dragonMode_ = gameui::Need<ui::Component>(dragonView_, "GameMode");
    _dragonMode3D = gameui::Need<ui::SkeletonLoader>(dragonMode_, "GameMode");
    _Lock3D = gameui::Need<ui::SkeletonLoader>(dragonView_, "n8");
    // Collects the transitions "0_1" to "4_5" so that entry t leads from step t to t + 1. A
    // missing one is still pushed as null, which keeps the later indexes right.
    for (int32_t t = 0; t < 5; ++t) {
      const std::string name = fmt::format("{}_{}", t, t + 1);
      ui::Ptr<ui::Transition> trans = dragonView_->FindTransition(name);
      if (!trans) Missing("feature_dragon/" + name);
      clock_trans.push_back(std::move(trans));
    }
  }
  for (const char* name : {"trans_dragon", "trans_tiger"})
    if (!gameView->FindTransition(name)) Missing(std::string("transition ") + name);

  auto popup = [this](const std::string& name) {
    ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, name, {}, true, false, false);
    if (!win || !win->content()) Missing(name);
    return win;
  };
  _Grand_Win = popup("jackpot_trigger");
  _tigerWindow = popup("popup_featuregame");
  _dragonWindow = popup("popup_featuregame1");
  // The inherited popup slots share the windows created here; the tiger window is the end popup
  // set up at this point.
  jackpotPopup_ = _Grand_Win;
  endPopup_ = _tigerWindow;
  ShowLockText();
}

// [SECTION] grid shaping

bool ThemeDragonVsTiger::DrawThin(float chance) {
  return core::EngineRandom::Value() < chance;
}

int32_t ThemeDragonVsTiger::DrawMeter() {
  // The upper bound is exclusive, so draws run from 1 to 10000 and match the inclusive ends in
  // Bands.
  return core::EngineRandom::Range(1, 10001);
}

void ThemeDragonVsTiger::ReduceDragonTiger(Grid& grid) {
  for (uint16_t& cell : grid) {
    // Half of the dragons and two in five tigers are replaced on average. Other cells use no
    // random draw here, so the number of draws depends on the grid.
    const bool thin = cell == kDragon ? DrawThin(0.5f) : cell == kTiger ? DrawThin(0.4f) : false;
    if (thin) cell = kThinning[static_cast<size_t>(core::EngineRandom::Range(0, kThinning.size()))];
  }
}

void ThemeDragonVsTiger::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  // Runs after the base class has finished with the grid, so the counts and flags describe the
  // cells left by this shaping.
  AdjustSymbolDistribution(grid);
}

int32_t ThemeDragonVsTiger::GetAlternativeSymbol(int32_t symbol) {
  std::array<int32_t, kAlternatives.size()> left{};
  size_t n = 0;
  bool dropped = false;
  for (int32_t s : kAlternatives) {
    // Removes one entry equal to the given symbol. For symbol 5 ten candidates remain; for a
    // symbol outside the list all eleven do.
    if (!dropped && s == symbol) {
      dropped = true;
      continue;
    }
    left[n++] = s;
  }
  if (n == 0) return 1;
  return left[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(n)))];
}

// Works in a fixed order: forced symbols first, then duplicates within a column, then the case of
// both kinds reaching three, and the flags last. The later steps at spin end rely on the counts
// and flags set here, so a new replacement step belongs before the final count.
void ThemeDragonVsTiger::AdjustSymbolDistribution(Grid& grid) {
  if (SlotDB::Inst("default").GetBool(kSwitch, false)) {
    for (size_t k = 0; k < std::min<size_t>(3, grid.size()); ++k)
      grid[k] = kDragon;
    core::Log::Info("测试模式：已生成3个龙符号");
  }
  ApplyForce(grid);
  auto count = [&grid](uint16_t symbol) {
    return static_cast<int32_t>(std::count(grid.begin(), grid.end(), symbol));
  };
  // Despite their names, _isDragon and _isTiger hold numbers of symbols, not yes or no.
  _isDragon = count(kDragon);
  _isTiger = count(kTiger);
  _isFreeGame = false;
  _isWin = false;

  // Marks on the stack: the shaping runs on every grid.
  std::bitset<64> marked;
  // Limited to the 64 cells the bitset can mark; the integer division drops an incomplete last
  // row.
  const int32_t rows = static_cast<int32_t>(std::min(grid.size(), marked.size())) / kColumns;
  bool any = false;
  for (int32_t c = 0; c < kColumns; ++c) {
    bool dragon = false;
    bool tiger = false;
    for (int32_t r = 0; r < rows; ++r) {
      const auto k = static_cast<size_t>(c + kColumns * r);
      // The reference binds to tiger for any cell that is not a dragon, so the check on the next
      // line must skip other symbols before seen is written.
      bool& seen = grid[k] == kDragon ? dragon : tiger;
      if (grid[k] != kDragon && grid[k] != kTiger) continue;
      // The first symbol of a kind in a column stays and further ones are marked. In a column of
      // dragon, tiger, dragon, the second dragon is replaced.
      if (seen) marked[k] = any = true;
      seen = true;
    }
  }
  if (_isDragon >= 3 && _isTiger >= 3) {
    // The more numerous kind is thinned, and dragons on a tie. With 3 of each and no duplicates in
    // a column, n is 1: one dragon goes, leaving 2 dragons and 3 tigers, and the tiger feature
    // starts.
    const int32_t n = std::min(_isDragon - 2, _isTiger - 2);
    const uint16_t thin = _isDragon < _isTiger ? kTiger : kDragon;
    std::vector<size_t> cells;
    for (int32_t c = 0; c < kColumns; ++c) {
      for (int32_t r = 0; r < rows; ++r) {
        const auto k = static_cast<size_t>(c + kColumns * r);
        if (grid[k] == thin && !marked[k]) cells.push_back(k);
      }
    }
    // Shuffled so that the cells to replace are not taken from the left columns first.
    SlotTools::Shuffle(cells);
    for (size_t i = 0; i < std::min(static_cast<size_t>(n), cells.size()); ++i)
      marked[cells[i]] = any = true;
  }
  if (any) {
    for (size_t k = 0; k < std::min(grid.size(), marked.size()); ++k)
      if (marked[k]) grid[k] = static_cast<uint16_t>(GetAlternativeSymbol(grid[k]));
    dragon_start = false;
    tiger_start = false;
    // The replacements changed the grid, so both counts are taken again before the thresholds
    // below use them.
    _isDragon = count(kDragon);
    _isTiger = count(kTiger);
  }
  _isFreeGame = count(kFree) > 2;
  _isWin = CheckSymbolDistribution(grid);
  // Dragons are tested first, so a grid with three of both kinds counts as a dragon start.
  // CheckRespinStart uses the same order.
  if (_isDragon >= 3) {
    dragon_start = true;
  } else if (_isTiger >= 3) {
    tiger_start = true;
  }
  if (force_ == Force::DragonMeter || force_ == Force::TigerMeter) {
    const Kind kind = force_ == Force::DragonMeter ? Kind::Dragon : Kind::Tiger;
    // A spin whose grid may not fire a meter passes the forcing on to the next one.
    if (!_isFreeGame && !_isWin && _isDragon < 3 && _isTiger < 3) {
      force_ = Force::None;
      forcedFire_ = true;
      // Shown without animation, which also means ShowStage does not write the global index.
      // MeterStep then sees stage 2 together with forcedFire_ and fires.
      if (Stage(kind) < 2) ShowStage(kind, 2, false);
    }
  }
}

// Tells whether the first three columns could hold a win, looking at columns and not at rows. It
// accepts a target symbol in all three, substitutes in at least two, or one substitute with a
// common symbol in the other two. The result goes into _isWin, which keeps a meter from firing on
// that spin.
bool ThemeDragonVsTiger::CheckSymbolDistribution(const Grid& grid) const {
  for (int32_t s : _targetSymbols) {
    const auto sym = static_cast<uint16_t>(s);
    if (Holds(grid, 0, sym) && Holds(grid, 1, sym) && Holds(grid, 2, sym)) return true;
  }
  int32_t substitutes = 0;
  for (int32_t c = 0; c < 3; ++c)
    substitutes += Holds(grid, c, kSubstitute) ? 1 : 0;
  if (substitutes >= 2) return true;
  for (int32_t j = 0; j < 3; ++j) {
    if (!Holds(grid, j, kSubstitute)) continue;
    // a and b are the two columns other than j: a substitute in column 1 compares columns 0 and 2.
    const int32_t a = j == 0 ? 1 : 0;
    const int32_t b = j == 2 ? 1 : 2;
    for (uint16_t l = 0; l <= 15; ++l) {
      if (l == kDragon || l == kFree || l == kTiger) continue;
      if (Holds(grid, a, l) && Holds(grid, b, l)) return true;
    }
  }
  return false;
}

// [SECTION] spin end and flights

void ThemeDragonVsTiger::StopSpinInEnd(Grid& grid, Action nextAction) {
  // limit and playtrigger record whether a feature took over this spin, so both are cleared before
  // the meters are looked at.
  limit = false;
  playtrigger = false;
  if (_isTiger < 1 && _isDragon < 1) {
    CheckRespinStart(std::move(nextAction));
    return;
  }
  std::vector<uint16_t> types;
  // The list carries frames, which are one below their symbols; CollectDT_Anim adds the 1 back
  // when it compares.
  if (_isTiger >= 1) types.push_back(kTigerFrame);
  if (_isDragon >= 1) types.push_back(kDragonFrame);
  std::weak_ptr<int> token = life();
  // Kept in a shared pointer so that the callback, whose own captures are const, can still move
  // the action out.
  auto next = std::make_shared<Action>(std::move(nextAction));
  CollectDT_Anim(grid, std::move(types), [this, token, next] {
    if (!token.expired()) CheckRespinStart(std::move(*next));
  });
}

void ThemeDragonVsTiger::CollectDT_Anim(const Grid& grid, std::vector<uint16_t> symbolTypes,
                                        Action onComplete) {
  // A call during a running collection starts no flights and does not replace the stored callback;
  // its own completion runs at once.
  if (isCollecting) {
    if (onComplete) onComplete();
    return;
  }
  isCollecting = true;
  collectedSymbolsCount = 0;
  collectCompleteCallback = std::move(onComplete);
  const int32_t rows = static_cast<int32_t>(grid.size()) / kColumns;
  auto listed = [&symbolTypes](uint16_t symbol) {
    // Symbol 0 is excluded because it has no frame below it.
    return symbol > 0 && std::find(symbolTypes.begin(), symbolTypes.end(), symbol - 1) != symbolTypes.end();
  };
  // Set before the first flight starts, since every landing compares its count with this total.
  totalSymbolsToCollect = static_cast<int32_t>(std::count_if(grid.begin(), grid.end(), listed));
  if (totalSymbolsToCollect == 0) {
    OnCollectionComplete();
    return;
  }
  // Taken first: a flight without a cell lands at once and may end the collection.
  std::vector<std::pair<int32_t, int32_t>> flights;
  std::vector<uint16_t> symbols;
  for (uint16_t frame : symbolTypes) {
    for (int32_t c = 0; c < kColumns; ++c) {
      for (int32_t r = 0; r < rows; ++r) {
        const uint16_t symbol = grid[static_cast<size_t>(c + kColumns * r)];
        if (symbol != frame + 1) continue;
        flights.emplace_back(c, r);
        symbols.push_back(symbol);
      }
    }
  }
  for (size_t i = 0; i < flights.size(); ++i) {
    const View& target = symbols[i] == kDragon ? dragonBowl_.root : tigerBowl_.root;
    FlyToBowl(flights[i].first, flights[i].second, symbols[i], target);
  }
}

// Sends a copy of the symbol from its effect cell to the bowl. Each landing pulses the bowl and
// raises the shared counter, and the one that reaches the total finishes the collection. Every
// path to landed therefore has to call it once.
void ThemeDragonVsTiger::FlyToBowl(int32_t column, int32_t row, uint16_t symbol, const View& target) {
  std::weak_ptr<int> token = life();
  const Kind kind = symbol == kDragon ? Kind::Dragon : Kind::Tiger;
  auto landed = [this, token, kind] {
    if (token.expired()) return;
    if (ui::Ptr<ui::SkeletonLoader> loader = BowlOf(kind).loader; ui::Alive(loader)) {
      // The bowl's pulse.
      loader->SetVisible(true);
      const ui::Vec2 s = loader->scale();
      std::weak_ptr<ui::SkeletonLoader> weak = loader;
      auto set = [weak](ui::Vec2 v) {
        if (auto l = weak.lock(); ui::Alive(l)) l->SetScale(v.x, v.y);
      };
      auto& clock = tween::TweenClock::lib();
      clock.NewSequence()
          .Append(clock.To<ui::Vec2>(s, s * 1.2f, 0.3, set))
          .Append(clock.To<ui::Vec2>(s * 1.2f, s, 0.4, set))
          .SetTarget(loader);
    }
    // Counted even if the bowl has no loader to pulse; otherwise the total would not be reached
    // and the spin would not continue.
    if (++collectedSymbolsCount >= totalSymbolsToCollect) OnCollectionComplete();
  };
  SlotGame* game = SlotGame::Inst();
  SlotEffect* fx = game ? game->_featureEffect.get() : nullptr;
  ui::Ptr<ui::Component> cell;
  if (fx && static_cast<size_t>(column) < fx->GetEffectNodes().size()) {
    const auto& cells = fx->GetEffectNodes()[static_cast<size_t>(column)];
    if (static_cast<size_t>(row) < cells.size()) cell = cells[static_cast<size_t>(row)];
  }
  // Without a cell or a target there is nothing to animate, but the symbol still counts as landed.
  if (!ui::Alive(cell) || !target) {
    landed();
    return;
  }
  cell->SetVisible(true);
  fx->SetSkeleton(symbol, cell, true);
  const ui::Vec2 home = cell->position();
  // The bowl's centre goes through global coordinates into the space of the cell's parent, because
  // the cell's position is relative to that parent.
  const ui::Vec2 centre = target->LocalToGlobal(target->size() * 0.5f);
  const ui::Vec2 end = cell->parent() ? cell->parent()->GlobalToLocal(centre) : centre;
  std::weak_ptr<ui::Component> weak = cell;
  auto& clock = tween::TweenClock::lib();
  tween::Tween move = SlotTools::GetFlyTween(home, end, kFlight, [weak](ui::Vec2 p) {
    if (auto c = weak.lock(); ui::Alive(c)) c->SetPosition(p);
  });
  tween::Tween shrink = clock
                            .To<float>(1.4f, 0.5f, kFlight,
                                       [weak](float s) {
                                         if (auto c = weak.lock(); ui::Alive(c)) c->SetScale(s, s);
                                       })
                            .SetEase(tween::Ease::Linear);
  clock.NewSequence()
      .Append(move)
      .Join(shrink)
      .AppendCallback([weak, home, landed] {
        if (auto c = weak.lock(); ui::Alive(c)) {
          // The effect cell belongs to the grid of effect nodes, so it is hidden and put back at
          // its place and scale for the next use.
          c->SetVisible(false);
          c->SetPosition(home);
          c->SetScale(1, 1);
        }
        landed();
      })
      .SetTarget(cell);
}

void ThemeDragonVsTiger::OnCollectionComplete() {
  SlotAudio::Inst().PlaySound("item_collect");
  isCollecting = false;
  // The callback is taken out and isCollecting is already false before the call, so the callback
  // may start another collection.
  Action done = std::exchange(collectCompleteCallback, nullptr);
  if (done) done();
}

// [SECTION] meters

void ThemeDragonVsTiger::CheckRespinStart(Action nextAction) {
  FeatureStats& stats = FeatureStats::Inst();
  if (_isDragon >= 3 || _isTiger >= 3) {
    const Kind kind = _isDragon >= 3 ? Kind::Dragon : Kind::Tiger;
    playtrigger = true;
    SlotAudio::Inst().PlaySound("ring");
    Disable_Button();
    stats.Count(kind == Kind::Dragon ? kDragonFeature : kTigerFeature, "by three symbols");
    StartFeature(kind, nextAction);
  }
  if (!playtrigger) {
    static const Grid kNone;
    SlotGame* game = SlotGame::Inst();
    const Grid& grid = game ? game->_resultSymbols : kNone;
    const int32_t rows = static_cast<int32_t>(grid.size()) / kColumns;
    // limit becomes true inside MeterStep when a bowl fires, and ends both loops so that a second
    // feature cannot start.
    for (int32_t c = 0; c < kColumns && !limit; ++c) {
      for (int32_t r = 0; r < rows && !limit; ++r) {
        const uint16_t symbol = grid[static_cast<size_t>(c + kColumns * r)];
        if (symbol == kDragon) MeterStep(Kind::Dragon, nextAction);
        if (symbol == kTiger) MeterStep(Kind::Tiger, nextAction);
      }
    }
  }
  // The forced fire is valid for this spin, whether or not a meter used it.
  forcedFire_ = false;
  for (Kind kind : {Kind::Dragon, Kind::Tiger}) {
    // Looked up once a bet: the figure's name is built only when the bet is new.
    static thread_local std::map<uint64_t, std::array<std::string, 2>> names;
    auto [it, fresh] = names.try_emplace(_currentBet);
    if (fresh) {
      it->second = {fmt::format("dragon stage at bet {}", _currentBet),
                    fmt::format("tiger stage at bet {}", _currentBet)};
    }
    stats.Histogram("bowls", it->second[kind == Kind::Dragon ? 0 : 1], Stage(kind));
  }
  if (!limit && !playtrigger && nextAction) nextAction();
}

// Turns one draw into a stage change. For a dragon, a draw of 150 fires at stage 2 if allowed and
// otherwise raises the stage by one; 500 raises stage 0 or 1; 2000 only lifts stage 0 to 1; 5000
// does nothing.
void ThemeDragonVsTiger::MeterStep(Kind kind, const Action& nextAction) {
  if (limit) return;
  const Bands& bands = kind == Kind::Dragon ? kDragonBands : kTigerBands;
  // A forced meter takes 1, the lowest draw, which lies in the fire band of both kinds.
  const bool forced = forcedFire_ && Stage(kind) == 2;
  const int32_t d = forced ? 1 : DrawMeter();
  // A spin with a starting feature, free games or a possible win may still advance a meter but not
  // fire it.
  const bool allowed = !limit && !dragon_start && !tiger_start && !_isFreeGame && !_isWin;
  const int32_t stage = Stage(kind);
  if (d <= bands.fire && stage == 2 && allowed) {
    Fire(kind, nextAction);
    return;
  }
  // A draw in the fire band that could not fire lands here too. At stage 2 it changes nothing, so
  // a full bowl keeps its stage.
  if (d <= bands.advance) {
    if (stage < 2) ShowStage(kind, stage + 1, true);
  } else if (d <= bands.start) {
    if (stage == 0) ShowStage(kind, 1, true);
  }
}

void ThemeDragonVsTiger::ShowStage(Kind kind, int32_t stage, bool animate) {
  // Stage 2 sets both flags and stage 1 only the first, the same encoding StageOf reads back.
  StepFlag(kind) = stage >= 1;
  Step1Flag(kind) = stage >= 2;
  Bowl& bowl = BowlOf(kind);
  if (bowl.page) bowl.page->SetSelectedIndex(stage);
  if (animate && stage > 0 && ui::Alive(bowl.loader)) {
    // The name serves twice: for dragon stage 2, "dt_redbowl_2" plays once and "dt_redbowl_2_2"
    // then loops.
    const std::string base = fmt::format("{}_{}", kind == Kind::Dragon ? "dt_redbowl" : "dt_bulebowl", stage);
    bowl.loader->SetVisible(true);
    std::weak_ptr<ui::SkeletonLoader> weak = bowl.loader;
    themekit::PlayOnce(bowl.loader, base, [weak, base] {
      if (auto l = weak.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, base + "_2");
    });
  }
  if (animate) SaveControllerIndex();
}

void ThemeDragonVsTiger::Fire(Kind kind, Action nextAction) {
  // Set before anything else, so the scan in CheckRespinStart stops and leaves the follow-up
  // action to this method.
  limit = true;
  // The stage drops to 0 at once, while the page keeps showing the full bowl until the animation
  // is over and fired resets it.
  StepFlag(kind) = false;
  Step1Flag(kind) = false;
  Disable_Button();
  SlotAudio::Inst().PlaySound("ring");
  FeatureStats::Inst().Count(kind == Kind::Dragon ? kDragonFeature : kTigerFeature, "by the bowl");
  Bowl& bowl = BowlOf(kind);
  const bool dragon = kind == Kind::Dragon;
  const std::string fire = dragon ? "dt_redbowl_3" : "dt_bulebowl_3";
  const std::string light = dragon ? "dt_light2" : "dt_light";
  if (ui::Alive(bowl.loader)) bowl.loader->SetVisible(true);
  std::weak_ptr<int> token = life();
  auto next = std::make_shared<Action>(std::move(nextAction));
  auto fired = [this, token, kind, light, next] {
    if (token.expired()) return;
    Bowl& b = BowlOf(kind);
    if (b.page) b.page->SetSelectedIndex(0);
    SaveControllerIndex();
    if (ui::Alive(b.loader)) SkeletonLoaderExtend::SafelyPlayLoop(b.loader, light);
    StartFeature(kind, std::move(*next));
  };
  ui::Ptr<ui::SkeletonLoader> loader = bowl.loader;
  // The fire animation plays twice in a row; the second completion leads into the feature.
  themekit::PlayOnce(loader, fire, [loader, fire, fired] { themekit::PlayOnce(loader, fire, fired); });
}

void ThemeDragonVsTiger::StartFeature(Kind kind, Action nextAction) {
  if (kind == Kind::Dragon) {
    Dragon_Triggle(std::move(nextAction));
  } else {
    Tiger_Triggle(std::move(nextAction));
  }
}

// [SECTION] per-bet records

void ThemeDragonVsTiger::SaveControllerIndex() {
  // A failed write is logged and swallowed, so it does not interrupt the spin or the bowl
  // animation that asked for it.
  try {
    ThemeDB& db = ThemeDB::Inst();
    if (dragonBowl_.page) db.AddData("dragon_index", dragonBowl_.page->selectedIndex());
    if (tigerBowl_.page) db.AddData("tiger_index", tigerBowl_.page->selectedIndex());
  } catch (const std::exception& e) {
    core::Log::Errorf("保存控制器索引失败: {}", e.what());
  }
}

void ThemeDragonVsTiger::SaveMeters(uint64_t bet) {
  ThemeDB& db = ThemeDB::Inst();
  db.AddData(DragonStepKey(bet), dragon_step ? 1 : 0);
  db.AddData(DragonStep1Key(bet), dragon_step1 ? 1 : 0);
  db.AddData(TigerStepKey(bet), tiger_step ? 1 : 0);
  db.AddData(TigerStep1Key(bet), tiger_step1 ? 1 : 0);
  // The stored page is at least 0, because RestoreControllerIndex takes a negative value for a
  // missing record. Without a screen, 0 is written and the stage survives in the flags.
  db.AddData(DragonCtrlKey(bet), dragonBowl_.page ? std::max(dragonBowl_.page->selectedIndex(), 0) : 0);
  db.AddData(TigerCtrlKey(bet), tigerBowl_.page ? std::max(tigerBowl_.page->selectedIndex(), 0) : 0);
}

void ThemeDragonVsTiger::LoadMeters(uint64_t bet) {
  const ThemeDB& db = ThemeDB::Inst();
  // Anything but 1 reads as a clear flag; stage 2 holds stage 1.
  dragon_step1 = db.GetData(DragonStep1Key(bet), 0) == 1;
  dragon_step = dragon_step1 || db.GetData(DragonStepKey(bet), 0) == 1;
  tiger_step1 = db.GetData(TigerStep1Key(bet), 0) == 1;
  tiger_step = tiger_step1 || db.GetData(TigerStepKey(bet), 0) == 1;
  // Out-of-range records are pulled into 0 to 2. The pages come from their own records, separate
  // from the flags read above.
  const int32_t d = std::clamp(db.GetData(DragonCtrlKey(bet), 0), 0, 2);
  const int32_t t = std::clamp(db.GetData(TigerCtrlKey(bet), 0), 0, 2);
  if (dragonBowl_.page) dragonBowl_.page->SetSelectedIndex(d);
  if (tigerBowl_.page) tigerBowl_.page->SetSelectedIndex(t);
}

void ThemeDragonVsTiger::RestoreControllerIndex() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  _currentBet = game->GetBet();
  ThemeDB& db = ThemeDB::Inst();
  // The default of -1 separates a bet without a record from one stored at stage 0.
  if (db.GetData(DragonCtrlKey(_currentBet), -1) >= 0) {
    LoadMeters(_currentBet);
    return;
  }
  // An older save keeps one meter for all bets: it moves onto the highest bet level's bet.
  const int32_t gd = db.GetData("dragon_index", -1);
  const int32_t gt = db.GetData("tiger_index", -1);
  // A single filled bowl is enough to continue. With 2 and -1 stored, the dragon gets both flags
  // and page 2, and the tiger is written as stage 0.
  if (gd < 1 && gt < 1) return;
  const auto& levels = game->_betLevels();
  if (levels.empty()) return;
  const int i = game->GetMaxBetLevel();
  // A level index outside the list falls back to the last level.
  const size_t at =
      i >= 0 && static_cast<size_t>(i) < levels.size() ? static_cast<size_t>(i) : levels.size() - 1;
  const uint64_t bet = levels[at].second;
  // A missing global value is stage 0, not a page -1 that would read as no record.
  const int32_t d = std::clamp(gd, 0, 2);
  const int32_t t = std::clamp(gt, 0, 2);
  db.AddData(DragonStepKey(bet), d > 0 ? 1 : 0);
  db.AddData(DragonStep1Key(bet), d > 1 ? 1 : 0);
  db.AddData(TigerStepKey(bet), t > 0 ? 1 : 0);
  db.AddData(TigerStep1Key(bet), t > 1 ? 1 : 0);
  db.AddData(DragonCtrlKey(bet), d);
  db.AddData(TigerCtrlKey(bet), t);
  core::Log::Infof("{}: the bowls' stages {} and {} moved to bet {}", gameId, d, t, bet);
  // The moved stages become visible now only if the player is on that bet; otherwise they wait in
  // the records until it is chosen.
  if (bet == _currentBet) LoadMeters(bet);
}

void ThemeDragonVsTiger::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet) return;
  // Has to run before _currentBet changes, or the old stages would be stored under the new bet.
  if (_currentBet != 0) SaveMeters(_currentBet);
  _currentBet = newBet;
  ThemeDB& db = ThemeDB::Inst();
  if (db.GetData(DragonCtrlKey(newBet), -1) < 0) {
    // A bet without a record starts with empty bowls instead of taking over the stages of the
    // previous bet.
    dragon_step = dragon_step1 = tiger_step = tiger_step1 = false;
    if (dragonBowl_.page) dragonBowl_.page->SetSelectedIndex(0);
    if (tigerBowl_.page) tigerBowl_.page->SetSelectedIndex(0);
    db.AddData("dragon_index", 0);
    db.AddData("tiger_index", 0);
    return;
  }
  LoadMeters(newBet);
  db.AddData("dragon_index", std::clamp(db.GetData(DragonCtrlKey(newBet), 0), 0, 2));
  db.AddData("tiger_index", std::clamp(db.GetData(TigerCtrlKey(newBet), 0), 0, 2));
}

// [SECTION] spin controls

void ThemeDragonVsTiger::Disable_Button() {
  // A second call must not record the already disabled buttons, or Enable_Button would restore
  // them as disabled.
  if (disabled_) return;
  disabled_ = true;
  touchable_.clear();
  ui::Ptr<ui::Controller> spin = spinButton_ ? spinButton_->FindController("spin") : nullptr;
  spinPage_ = spin ? spin->selectedIndex() : 0;
  if (spin) spin->SetSelectedIndex(1);
  std::vector<ui::Ptr<ui::Button>> all = betButtons_;
  all.insert(all.begin(), spinButton_);
  for (const auto& b : all) {
    // A missing button also gets an entry, so the positions match when Enable_Button walks the
    // same list.
    touchable_.push_back(b && b->touchable());
    if (b) b->SetTouchable(false);
  }
}

void ThemeDragonVsTiger::Enable_Button() {
  if (!disabled_) return;
  disabled_ = false;
  // What the buttons were before, not all touchable: the spin the feature
  // took over is still running, and its bar gives them back when it ends.
  ui::Ptr<ui::Controller> spin = spinButton_ ? spinButton_->FindController("spin") : nullptr;
  if (spin) spin->SetSelectedIndex(spinPage_);
  std::vector<ui::Ptr<ui::Button>> all = betButtons_;
  // The spin button goes to the front as in Disable_Button; touchable_ is matched by position.
  all.insert(all.begin(), spinButton_);
  for (size_t i = 0; i < all.size() && i < touchable_.size(); ++i)
    if (all[i]) all[i]->SetTouchable(touchable_[i]);
}

// [SECTION] forcing and digest

bool ThemeDragonVsTiger::ForceFeature(std::string_view kind, std::string_view type) {
  const bool dragon = type == "dragon";
  if (!dragon && type != "tiger") return false;
  if (kind == "respin") {
    force_ = dragon ? Force::DragonRespin : Force::TigerRespin;
    return true;
  }
  if (kind == "meter") {
    force_ = dragon ? Force::DragonMeter : Force::TigerMeter;
    return true;
  }
  return false;
}

void ThemeDragonVsTiger::ApplyForce(Grid& grid) {
  // A grid too small to hold the symbols leaves the request pending.
  if (force_ == Force::None || grid.size() < static_cast<size_t>(kColumns)) return;
  const bool dragon = force_ == Force::DragonRespin || force_ == Force::DragonMeter;
  const uint16_t mine = dragon ? kDragon : kTiger;
  const uint16_t other = dragon ? kTiger : kDragon;
  // The other kind may not outnumber the forced one into its own feature.
  for (uint16_t& cell : grid)
    if (cell == other) cell = static_cast<uint16_t>(GetAlternativeSymbol(cell));
  // The first three cells are the top of columns 0 to 2. The duplicate check scans from the top,
  // so these three stay and a repeat further down is replaced. The request ends here, while a
  // meter request stays until AdjustSymbolDistribution finds a grid that may fire.
  if (force_ == Force::DragonRespin || force_ == Force::TigerRespin) {
    for (size_t k = 0; k < 3; ++k)
      grid[k] = mine;
    force_ = Force::None;
    return;
  }
  // A bowl fires from one symbol of its kind: exactly one stays.
  bool kept = false;
  for (uint16_t& cell : grid) {
    if (cell != mine) continue;
    if (kept) cell = static_cast<uint16_t>(GetAlternativeSymbol(cell));
    kept = true;
  }
  // If the grid has no symbol of the kind, the first cell receives it, since a meter steps only
  // for a symbol on the grid.
  if (!kept) grid[0] = mine;
}

// Builds a line of bowl stages per bet from the stored records, such as " at 2000 dragon 1 tiger
// 0;". Bets with both stages at 0 are left out, and bet 0 asks for all bets. The map sorts its
// keys as text, so 1000 comes before 200.
void ThemeDragonVsTiger::AddStateDigest(std::string& out, uint64_t bet) const {
  std::map<std::string, std::array<int32_t, 4>> flags;
  const std::array<std::string, 4> names = {"dragon_step_", "dragon_step1_", "tiger_step_", "tiger_step1_"};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string prefix = ThemeDB::MakeKey(gameId, names[i]);
    for (const auto& [key, value] : ThemeDB::Inst().entries())
      if (key.rfind(prefix, 0) == 0) flags[key.substr(prefix.size())][i] = value == 1 ? 1 : 0;
  }
  if (_currentBet != 0) {
    // The live flags replace the stored ones for the current bet, whose records may date from
    // before the last stage change.
    flags[std::to_string(_currentBet)] = {dragon_step ? 1 : 0, dragon_step1 ? 1 : 0, tiger_step ? 1 : 0,
                                          tiger_step1 ? 1 : 0};
  }
  out += "bowl stages:";
  for (const auto& [b, f] : flags) {
    const int32_t d = StageOf(f[0] == 1, f[1] == 1);
    const int32_t t = StageOf(f[2] == 1, f[3] == 1);
    if ((d != 0 || t != 0) && (bet == 0 || b == std::to_string(bet)))
      out += fmt::format(" at {} dragon {} tiger {};", b, d, t);
  }
  out += "\n";
}
