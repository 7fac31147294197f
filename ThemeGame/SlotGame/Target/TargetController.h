#pragma once
// TargetController: the loaded theme's outcome generator: its configuration,
// the grid and symbols it draws on, its phase of play and the spin's placed cells.

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/RandomSymbolCus.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/SlotFreeGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotOrderedMap.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/Target/SlotExpress.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/SlotSymbolSet.h"
#include "ThemeGame/SlotGame/Target/Target.h"
#include "platform/json/Node.h"

// Built from the "controller" object of a theme's "controller.json" at theme
// load; one per loaded theme. Before the reels roll it decides what the spin
// yields (loss, line win, free game, jackpot, respin), on the target-set path
// or, for VIP and new-strategy themes, on the player economy's path, and
// draws a grid that yields exactly that.
//
// Index: [SECTION] configuration and strategy trees · [SECTION] outcome
// decision · [SECTION] grid drawing
class SlotExcludeFeature;
class SlotDB;
namespace core {
class Prng;
}

class TargetController {
 public:
  // Draws of one random symbol before the drawing stops and takes the first
  // symbol its limits accept; far beyond what any reachable rejection rate needs.
  static constexpr int kMaxSymbolDraws = 10000;

  // ---- [SECTION] configuration and strategy trees (TargetController.cpp) ----

  // The target sets of the A/B group's list ("controls", or "controls_b" for
  // group C when present) and one strategy tree per segment ("strates").
  // Entries with an unknown kind, node or "player" text are skipped, each
  // with a warning.
  explicit TargetController(json::Node controller);
  // The same with the list named explicitly.
  TargetController(json::Node controller, std::string_view listName);

  void SetSize(uint16_t row, uint16_t col);
  void SetSymbols(uint16_t scatter, uint16_t wild, uint16_t jp, uint16_t respin,
                  const SlotOrderedMap<int32_t, std::vector<int32_t>>& paytable);
  // The lines are set through here: the line-win tuning keys its layout to these calls.
  void SetPaylines(const std::vector<std::vector<int32_t>>& lines) {
    _payLines = lines;
    ++_linesGen;
  }
  // Stores c - 1: random drawing places fewer jackpot symbols than the
  // smallest trigger count. 0 means none may be drawn (not 65535).
  void SetMiniJackpotCount(uint16_t c) { _miniJackpotCount = c == 0 ? 0 : static_cast<uint16_t>(c - 1); }

  // Makes the segment's tree current from its first phase; no tree: nothing changes.
  void SwitchTarget(SlotPlayerType playerType);
  // One counted "spin" event (several per paid spin) passed to the current tree.
  void TriggerSpin();
  void SetCurrentTarget(std::string_view name) { _currentTarget = name; }
  // The current set name names no target set.
  bool IsLostSpin() const;
  // The target set the current set name names, or null.
  const std::vector<Target>* CurrentTargets() {
    const auto it = CurrentSet();
    return it == _targets.end() ? nullptr : &it->second;
  }
  static std::optional<SlotExpress> ReadExpress(const json::Node& node) { return SlotExpress::Read(node); }

  void OnFreeGameStart() { _gameType = SlotGameType::FREE_GAME; }
  void OnFreeGameEnd() { _gameType = SlotGameType::MAIN_GAME; }
  void OnRespinGameStart() { _gameType = SlotGameType::Respin_GAME; }
  void OnRespinGameEnd() { _gameType = SlotGameType::MAIN_GAME; }
  void OnSuperFreeGameStart() { _gameType = SlotGameType::SuperFreeGAME; }
  void OnSuperFreeGameEnd() { _gameType = SlotGameType::MAIN_GAME; }
  SlotGameType GetGameType() const { return _gameType; }

  // The "controller" object it was built from.
  const json::Node& source() const { return _source; }

  uint16_t _row = 3;
  uint16_t _col = 5;
  // -1 (0xFFFF) for a symbol the theme lacks: it never matches a drawn id.
  static constexpr uint16_t kNoSymbol = 0xFFFF;
  uint16_t _SCATTER = kNoSymbol;
  uint16_t _WILD = kNoSymbol;
  uint16_t _JACKPOT = kNoSymbol;
  uint16_t _RESPIN = kNoSymbol;
  uint16_t _miniJackpotCount = 99;
  // Placed special cells of the current spin; win results share these lists.
  std::shared_ptr<SlotCells> _scatters = std::make_shared<SlotCells>();
  std::shared_ptr<SlotCells> _jackpots = std::make_shared<SlotCells>();
  std::shared_ptr<SlotCells> _bonuses = std::make_shared<SlotCells>();
  std::vector<std::vector<int32_t>> _payLines;
  SlotOrderedMap<int32_t, std::vector<int32_t>> _paytable;
  SlotGameType _gameType = SlotGameType::MAIN_GAME;

  std::map<SlotPlayerType, SlotExpress> _strategies;
  // Points into _strategies; null until a segment with a tree is switched to.
  SlotExpress* _currentStrategy = nullptr;
  std::string _currentTarget;
  std::map<std::string, std::vector<Target>, std::less<>> _targets;

  // ---- [SECTION] outcome decision (TargetController.cpp) ----

  // What the decision reads and calls of the running game and its theme; the
  // controller wires it when it builds the generator. Unset means: not a VIP
  // or new-strategy theme, not a free spin, nothing bought, no jackpots or
  // free games, no respin game, bet 0, theme hooks that do nothing.
  struct Links {
    const std::string* gameId = nullptr;
    // Read at every decision: the player it asks may be replaced meanwhile.
    std::function<bool()> isVip;
    const bool* isNewStrategy = nullptr;
    // Its _isFreeSpin marks a free spin.
    const SlotWin_* slotWin = nullptr;
    // A bought feature spin is pending; cleared once produced.
    bool* featureBuy = nullptr;
    // In data-file order, for the weighted and the indexed choices.
    const std::vector<std::shared_ptr<SlotJackpot>>* jackpotList = nullptr;
    const std::vector<std::shared_ptr<SlotFreeGame>>* freeGameList = nullptr;
    // The theme's flags.
    const bool* isMustWinInFree = nullptr;
    const bool* isDragonVsTiger = nullptr;
    // SlotGame::HasRespinGame: draws only when the theme has a respin symbol.
    std::function<bool()> hasRespinGame;
    std::function<uint64_t()> bet;
    // The theme's NormalWin hook, run before the economy path's own line win.
    std::function<void(TargetController&, std::vector<uint16_t>&, float)> normalWin;
    std::function<void(std::vector<uint16_t>&)> reduceDragonTiger;
    // SlotRespinMaster::Reset(bet, win) and ProduceWinReel; without them no respin game is produced.
    std::function<void(uint64_t bet, uint64_t win)> respinMasterReset;
    std::function<void(std::vector<uint16_t>&)> respinMasterProduceWinReel;
    // The player segment for diagnostics; unset: the logged-in player's.
    std::function<SlotPlayerType()> playerType;
  };
  Links _links;

  // Raised with the generator whenever a must-win outcome is drawn. Per thread.
  class MustWinEvent {
   public:
    using Handler = std::function<void(TargetController& sender)>;
    int32_t Add(Handler h);
    void Remove(int32_t token);
    void Raise(TargetController& sender) const;

   private:
    std::vector<std::pair<int32_t, Handler>> _handlers;
    int32_t _next = 1;
  };
  static MustWinEvent& OnSpinMustWin();

  // Writes one outcome into `results`: row x column symbol ids, row-major,
  // filled with zeros by the caller. Occupied cells are never written.
  void ProduceWinResult(std::vector<uint16_t>& results);

  // Weighted choice: the first entry whose running sum of `_rate` reaches a
  // uniform draw in [0, 1], else the last. Works on ITarget values and on
  // pointers to them. The index, or -1 (and no draw) for an empty list;
  // `find` tells whether an entry's sum reached the draw.
  template <class List>
  static int32_t SelectTarget(const List& list, bool* find = nullptr) {
    if (find) *find = false;
    if (std::empty(list)) return -1;
    const float r = SlotRandom::GetSlotRandom();
    float sum = 0.0f;
    int32_t i = 0;
    for (const auto& e : list) {
      if constexpr (std::is_base_of_v<ITarget, std::remove_cvref_t<decltype(e)>>) {
        sum += e._rate;
      } else {
        sum += e ? e->_rate : 0.0f;
      }
      if (r <= sum) {
        if (find) *find = true;
        return i;
      }
      ++i;
    }
    return i - 1;
  }

  // Free-game plans of the economy path. The triggered plan appends
  // bonusCount win multiples summing to w; false (nothing appended, logged)
  // for a bonusCount below 1.
  bool PlanFreeGame(int32_t bonusCount, float w);
  // The bought plan replaces the plan: bonusCount + 5 entries summing to a,
  // shuffled. False (nothing planned, logged) when _maxTarget is not positive.
  bool PlanBoughtFreeGame(int32_t bonusCount, int32_t a);

  // The economy path's plan: one win multiple per planned free spin.
  std::vector<float> _freeWins;
  uint16_t freeIdx = 0;
  // The next outcome must be a win; cleared when used.
  bool isMustWin = false;

  // What the last outcome was decided as, and the last plan made: read by
  // the outcome statistics and the tests, never by the game.
  enum class OutcomeKind : int32_t { LOST, WIN, FREE, JACKPOT, RESPIN, MUST_WIN };
  struct PlanRecord {
    bool bought = false;
    // Entries [start, start + count) of _freeWins, before a bought plan's shuffle.
    size_t start = 0;
    int32_t count = 0;
    // What they sum to by design.
    float total = 0.0f;
    // Spins when the plan was made (counts ProduceWinResult calls).
    uint64_t spin = 0;
  };
  OutcomeKind _lastOutcome = OutcomeKind::LOST;
  PlanRecord _lastPlan;
  uint64_t _spinCount = 0;

  // ---- [SECTION] grid drawing (TargetControllerDraw.cpp) ----
  // The cell-by-cell drawing of a decided outcome: losing grids leave no
  // payline run of three or more, line wins are tuned to their target, and
  // random filling never shows enough scatter, jackpot or respin symbols to
  // trigger a feature. Grids are row-major: cell = row x columns + column.

  // One paying run of the pay table; the first pay of a symbol is for a run of 2.
  struct PayTable {
    uint16_t _symbol = 0;
    uint16_t _nLink = 0;
    // Pay per line in line bets.
    int16_t _reward = 0;
  };

  // The slot game controller's state that drawing honours. The controller
  // points these at its own fields when it builds the generator. Null means:
  // the generator's own grid size, no occupied cell, no disabled symbol,
  // whole-grid areas, no jackpots or free games, no symbol held back.
  struct Host {
    const int32_t* col = nullptr;
    const int32_t* row = nullptr;
    // Cells held by features; a listed cell is never drawn over.
    const std::map<uint16_t, bool>* occupiedCells = nullptr;
    const int32_t* disableSymbol = nullptr;
    // Empty or null: the whole grid.
    const std::vector<int32_t>* customScatterArea = nullptr;
    const std::vector<int32_t>* customRespinArea = nullptr;
    const SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>* jackpots = nullptr;
    const SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>>* freeGames = nullptr;
    std::string* currentFreeGameName = nullptr;
    // The theme's ReduceSymWinProbability hook.
    std::function<bool(int32_t symbol)> reduceSymWinProbability;
  };
  Host _host;

  static void Set2d(std::vector<uint16_t>& results, uint16_t r, uint16_t c, uint16_t v, int32_t col);
  static uint16_t Get2d(const std::vector<uint16_t>& results, uint16_t r, uint16_t c, int32_t col);
  // With the controller's column count.
  void Set2d(std::vector<uint16_t>& results, uint16_t r, uint16_t c, uint16_t v) const;
  uint16_t Get2d(const std::vector<uint16_t>& results, uint16_t r, uint16_t c) const;

  // A symbol for the cell that the special-symbol limits accept; counts it.
  uint16_t RandomSymbol(int32_t row, int32_t col, const SlotSymbolSet& excludes);
  // Draws every free cell of the column, recording the symbols drawn.
  void ProduceColSymbols(std::vector<uint16_t>& results, uint16_t column, SlotSymbolSet& outputSymbols,
                         const SlotSymbolSet& excludes);
  void Lost(std::vector<uint16_t>& results, const SlotSymbolSet& excludes);
  // Keeps the caller's exclusions in columns 1 and 2 as well; no wild coin.
  void Lost2(std::vector<uint16_t>& results, const SlotSymbolSet& excludes);
  // A line win of tar times the total bet.
  void NormalWin(std::vector<uint16_t>& results, float tar);
  void NormalWin(std::vector<uint16_t>& results, const Target& t);
  // The grid's line pay in line bets: runs of 3 or more only.
  int32_t Rewards(const std::vector<uint16_t>& results) const;
  void Jackpot(std::vector<uint16_t>& results, const SlotJackpot& jp);
  void Jackpot(std::vector<uint16_t>& results, const Target& t);
  std::shared_ptr<SlotFreeGame> FreeGame(std::vector<uint16_t>& results,
                                         const std::shared_ptr<SlotFreeGame>& f);
  // The theme's free game of a sub-target chosen by weight; places nothing.
  std::shared_ptr<SlotFreeGame> FreeGame(std::vector<uint16_t>& results, const Target& t);
  // A losing grid of `row` rows.
  void RandomSymbols(uint16_t row, std::vector<uint16_t>& results);
  void ResetRespinCount();
  // Clears the per-spin drawing state: counts, column flags, placed cells, wild marker.
  void ResetDrawState();

  // One id per pay-table key, in pay-table order: the alphabet of random drawing.
  std::vector<uint16_t> _symbols;
  // The pay-table keys other than the scatter, jackpot and wild ids.
  std::vector<uint16_t> _normalSymbols;
  std::vector<PayTable> _paytables;
  // Smallest and largest non-zero line pay of the ordinary symbols.
  int16_t _miniTarget = 32767;
  int16_t _maxTarget = 0;
  uint16_t _scatterCount = 0;
  uint16_t _jackpotCount = 0;
  uint16_t _respinCount = 0;
  // Per column: it already holds a scatter / a jackpot symbol.
  std::vector<bool> _scs;
  std::vector<bool> _jps;
  // -1 none yet, else the column (0-2) of the first wild, or the losing grid's coin.
  int16_t _hasWild = -1;
  std::shared_ptr<RandomSymbolCus> rsCus;

  // Placed quick-fire and climb cells; their features fill and clear them.
  std::shared_ptr<SlotCells> _quicks = std::make_shared<SlotCells>();
  std::shared_ptr<SlotCells> _climb = std::make_shared<SlotCells>();

  // The controller's grid size (the host's, else the generator's own).
  int32_t HostCol() const { return _host.col ? *_host.col : _col; }
  int32_t HostRow() const { return _host.row ? *_host.row : _row; }

 private:
  // ---- outcome decision ----
  void ReadSets(const json::Node& list);
  void ReadStrategies(const json::Node& strates);
  bool IsFreeSpin() const { return _links.slotWin != nullptr && _links.slotWin->_isFreeSpin; }
  const std::string& GameId() const;
  std::string PlayerTypeText() const;
  void TargetSetPath(SlotDB& db, std::vector<uint16_t>& results, bool free2);
  // The target set named by _currentTarget, looked up again only when the
  // name or the sets changed.
  using TargetSets = std::map<std::string, std::vector<Target>, std::less<>>;
  TargetSets::iterator CurrentSet();
  std::string _setName;
  TargetSets::iterator _set;
  size_t _setsSize = 0;
  // The map the cached entry is of (a copied generator looks its own up).
  const TargetSets* _setsOf = nullptr;
  void EconomyPath(SlotDB& db, std::vector<uint16_t>& results, bool free2);
  void MustWin(std::vector<uint16_t>& results);
  // The steps of the economy path; each answers whether it produced the outcome.
  bool JackpotStep(std::vector<uint16_t>& results, float w);
  bool FreeGameStep(std::vector<uint16_t>& results, float w, bool extra);
  bool RespinStep(std::vector<uint16_t>& results, float w);
  bool BoughtFreeGame(std::vector<uint16_t>& results);
  // Controller columns not completely held by occupied cells.
  int32_t FreeColumns();
  void DragonTiger(std::vector<uint16_t>& results);
  // The spin's exclusion set, and the economy path's per-spin flags.
  SlotSymbolSet _spinExcludes;
  bool _free2 = false;
  bool _forceBigWin = false;
  bool _respinFlag = false;
  std::vector<int32_t> _columnFill;

  // ---- grid drawing ----
  // What a run of draws reads once rather than per draw.
  struct DrawContext {
    const SlotExcludeFeature* feature;
    int32_t boost;
    int32_t gameType;
    int32_t hostCol;
    // The engine's uniform stream, which SlotRandom draws on.
    core::Prng* rng;
    // Ids below 64, as bits: refused whatever the cell (disabled, excluded
    // by the feature), and under a limit (special symbols; all with a custom
    // rule) in columns 0-2 and past them.
    uint64_t refused;
    uint64_t limited;
    uint64_t limitedFar;
    // Ids below 64 that the feature alone refuses.
    uint64_t excluded;
  };
  DrawContext MakeDrawContext() const;
  // The feature's refusals as MakeDrawContext last read them, and what they were read for.
  struct RefusedCache {
    const SlotExcludeFeature* feature = nullptr;
    uint64_t stamp = 0;
    int32_t gameType = 0;
    int32_t boost = 0;
    int32_t disabled = 0;
    uint64_t excluded = 0;
    uint64_t refused = 0;
  };
  mutable RefusedCache _refusedCache;
  uint16_t DrawSymbol(const DrawContext& ctx, int32_t row, int32_t col, const SlotSymbolSet& excludes);
  // The draws from `first` on (the symbol already drawn; -1: none yet).
  uint16_t DrawFrom(const DrawContext& ctx, int32_t row, int32_t col, const SlotSymbolSet& excludes,
                    int32_t first);
  // The special-symbol limits for one candidate; counts an accepted one.
  bool AcceptSymbol(const DrawContext& ctx, uint16_t s, int32_t col, int32_t cell,
                    const SlotSymbolSet& excludes);
  // The limits of the scatter, jackpot, respin and wild symbols and of the theme's custom rule.
  bool AcceptLimited(uint16_t s, int32_t col, int32_t cell);
  void ProduceColSymbols(const DrawContext& ctx, std::vector<uint16_t>& results, uint16_t column,
                         SlotSymbolSet& outputSymbols, const SlotSymbolSet& excludes);
  bool Occupied(int32_t cell) const;
  static bool InArea(const std::vector<int32_t>* area, int32_t cell);
  // Gives up a placement that cannot finish: a losing grid instead.
  void FallbackLost(std::vector<uint16_t>& results, const char* what);
  // One line's pay of a grid with hostCol columns: a run of 3 or more from column 0.
  int32_t LinePay(const std::vector<uint16_t>& results, const std::vector<int32_t>& line,
                  int32_t hostCol) const;
  // Line pays while a line win is tuned: each line's cells and the lines
  // through each cell, laid out once per tuning so a changed cell re-prices
  // only its own lines. The same rules as LinePay. Each line also keeps the
  // columns whose cell no longer holds the tuned symbol, which prices most
  // lines without walking them.
  void PrepareTuning(const std::vector<uint16_t>& results, uint16_t sym);
  void PrepareSymPay(uint16_t sym);
  void PrepareLayout(size_t cells, int32_t hostCol);
  // The grid's line pay while every line pays the tuned symbol's run; held:
  // the grid cells (as bits) that hold it.
  int32_t FastPay(uint32_t held) const;
  int32_t TunedLinePay(const std::vector<uint16_t>& results, size_t line);
  int32_t QuickLinePay(const std::vector<uint16_t>& results, size_t line);
  void PrepareTunePays();
  // Re-prices the lines through the grid cell after it changed; answers the
  // grid's pay. The old prices are kept for RestoreLines.
  int32_t RepriceLines(const std::vector<uint16_t>& results, size_t cell, int32_t pay);
  // After the cell went back to the tuned symbol.
  void RestoreLines(size_t cell);
  // Drawing buffers reused from spin to spin.
  SlotSymbolSet _setA, _setB, _setC, _setX, _setY;
  std::vector<const PayTable*> _candidates;
  std::vector<int32_t> _cellOrder;
  std::vector<std::pair<int32_t, int32_t>> _savedPays;
  std::vector<int32_t> _tuneLineStart, _tuneCells, _cellLineStart, _cellLines, _cellFill;
  std::vector<const std::vector<int32_t>*> _tunePays;
  bool _tunePaysReady = false;
  // The tuned symbol's pays by run length (runs of 3 or more; a scatter pays nothing here).
  std::vector<int32_t> _symPay;
  // Per grid cell: its column as a line's bit.
  std::vector<uint32_t> _cellBit;
  // Per cell of the generator's numbering (row x columns + column): row, column, grid index.
  std::vector<uint16_t> _cellRowOf, _cellColOf;
  std::vector<size_t> _cellGridOf;
  std::array<size_t, 3> _orderShape{};
  // The tuned symbol; per line the columns not holding it, and whether the
  // line may be priced from them (all its cells on the grid).
  uint16_t _tuneSym = 0;
  bool _tuneQuick = false;
  struct TuneLine {
    // Columns not holding the tuned symbol; columns holding a wild.
    uint32_t mask = 0;
    uint32_t wild = 0;
    int32_t pay = 0;
    // The bit past the line's last column.
    uint32_t lenBit = 0;
    bool quick = false;
    int32_t cell0 = 0;
    int32_t cell1 = 0;
  };
  std::vector<TuneLine> _tune;
  static bool QuickPay(const TuneLine& t, const uint16_t* g, const int32_t* symPay, int32_t& pay);
  size_t _savedCount = 0;
  std::vector<uint8_t> _lineQuick;
  // What the tuning layout was made for: (cells, controller columns, columns) and the lines.
  std::array<size_t, 3> _tuneShape{};
  uint64_t _linesGen = 0;
  uint64_t _tuneLinesGen = 0;
  const std::vector<int32_t>* _tuneLinesOf = nullptr;
  // The layout allows FastPay; per run length n >= 3 ((n - 3) x stride + line), a line's first n cells.
  bool _fastLayout = false;
  std::vector<uint32_t> _fastPrefix;
  std::vector<uint16_t> _fastPrefix16;
  bool _fastNarrow = false;
  size_t _fastStride = 0;

  json::Node _source;
};
