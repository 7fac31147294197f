#pragma once
// SlotWin_: the record of one spin's wins, with its results and winning lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Kind of a win result.
enum class WIN_RESULT_TYPE : int32_t {
  NORMAL = 0,
  FREEGAME = 1,
  JACKPOT = 2,
  RESPIN_GAME = 3,
  BONUS = 4,
  QUICKFIRE = 5,
  CLIMBCOIN = 6,
};

// Tier of a win by its multiple of the bet.
enum class WinType : int32_t {
  NORMAL_WIN = 0,
  NICE_WIN = 1,
  BIG_WIN = 2,
  MEGA_WIN = 3,
  SUPER_WIN = 4,
  EPIC_WIN = 5,
};

// One cell of a win or of the outcome generator's special-cell lists: (row, column, symbol), row 0 at the
// bottom.
using SlotCell = std::array<uint16_t, 3>;
using SlotCells = std::vector<SlotCell>;

// One winning line, or the cells of a scatter, bonus, jackpot or climb win.
class SlotLineResult {
 public:
  SlotLineResult() : _symbols(std::make_shared<SlotCells>()) {}
  // Takes the cell list as given: the outcome generator's own list for
  // scatter, bonus, jackpot and climb results, so no copy is made.
  SlotLineResult(int32_t lineIndex, int32_t symbol, int32_t reward, std::shared_ptr<SlotCells> symbols)
      : _lineIndex(lineIndex), _symbol(symbol), _reward(reward), _symbols(std::move(symbols)) {}

  // Payline index; -1 for scatter, bonus, jackpot and climb results.
  int32_t _lineIndex = -1;
  int32_t _symbol = 0;
  // Pay multiple: of the line bet for lines, of the total bet for scatters;
  // 0 where the result carries its coins itself.
  int32_t _reward = 0;
  // Never null.
  std::shared_ptr<SlotCells> _symbols;
};

// One kind of win of a spin.
class SlotWinResult {
 public:
  WIN_RESULT_TYPE _winType = WIN_RESULT_TYPE::NORMAL;
  uint64_t _totalWin = 0;
  std::vector<SlotLineResult> _winLines;
  // Symbols that made the win (scatters, bonuses; 1 for a climb coin; 0 otherwise).
  uint16_t _count = 0;
};

// The results of a spin by kind, in kind order: the subset of std::map the
// game uses, keyed by the kind as a 32-bit int (the enum is accepted too).
// A spin fills it and the reel-done chain empties it, every spin: removed
// results keep their line storage for the next spin, so steady play does not
// allocate. Erasing or inserting invalidates iterators past that point.
class SlotWinMap {
 public:
  using key_type = int32_t;
  using mapped_type = SlotWinResult;
  using value_type = std::pair<int32_t, SlotWinResult>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(int32_t key);
  const_iterator find(int32_t key) const;
  iterator find(WIN_RESULT_TYPE key) { return find(Key(key)); }
  const_iterator find(WIN_RESULT_TYPE key) const { return find(Key(key)); }
  std::size_t count(int32_t key) const { return find(key) == end() ? 0 : 1; }
  std::size_t count(WIN_RESULT_TYPE key) const { return count(Key(key)); }
  bool contains(int32_t key) const { return count(key) != 0; }
  bool contains(WIN_RESULT_TYPE key) const { return contains(Key(key)); }
  // Throws std::out_of_range for a kind that is not there.
  SlotWinResult& at(int32_t key);
  const SlotWinResult& at(int32_t key) const;
  SlotWinResult& at(WIN_RESULT_TYPE key) { return at(Key(key)); }
  const SlotWinResult& at(WIN_RESULT_TYPE key) const { return at(Key(key)); }
  // The result of the kind, an empty one inserted when absent.
  SlotWinResult& operator[](int32_t key);
  SlotWinResult& operator[](WIN_RESULT_TYPE key) { return (*this)[Key(key)]; }

  std::pair<iterator, bool> insert(value_type v) { return emplace(v.first, std::move(v.second)); }
  // Inserts when absent; an existing result stays (as std::map does).
  std::pair<iterator, bool> emplace(int32_t key, SlotWinResult value);
  std::pair<iterator, bool> emplace(WIN_RESULT_TYPE key, SlotWinResult value) {
    return emplace(Key(key), std::move(value));
  }
  std::pair<iterator, bool> insert_or_assign(int32_t key, SlotWinResult value);
  std::pair<iterator, bool> insert_or_assign(WIN_RESULT_TYPE key, SlotWinResult value) {
    return insert_or_assign(Key(key), std::move(value));
  }

  std::size_t erase(int32_t key);
  std::size_t erase(WIN_RESULT_TYPE key) { return erase(Key(key)); }
  iterator erase(const_iterator pos);
  iterator erase(iterator pos) { return erase(const_iterator(pos)); }
  void clear();

  // An emptied result stored under the kind, replacing any earlier one, made
  // from the storage of an earlier result where there is one. The win
  // evaluation builds its results in place with this.
  SlotWinResult& Reuse(int32_t key);
  SlotWinResult& Reuse(WIN_RESULT_TYPE key) { return Reuse(Key(key)); }

  static int32_t Key(WIN_RESULT_TYPE t) { return static_cast<int32_t>(t); }

 private:
  iterator LowerBound(int32_t key);
  // A result for a new entry: an old one's storage when there is one, emptied.
  SlotWinResult TakeSpare();
  void Park(SlotWinResult&& r);
  static void Empty(SlotWinResult& r);

  // Sorted by key.
  std::vector<value_type> entries_;
  // Removed results, kept for their line storage.
  std::vector<SlotWinResult> spare_;
};

// The current spin's wins; the controller reuses one record for every spin.
class SlotWin_ {
 public:
  // The merge step of the reel-done chain has run.
  bool _merged = false;
  // The collect step of the reel-done chain has run.
  bool _collected = false;
  // The spin was taken from a free game.
  bool _isFreeSpin = false;
  // A respin was won (set by the respin features).
  bool _hasRespin = false;
  // A paying run of 5 or more on a line, or 5 or more scatters.
  bool _hasFullLink = false;
  // At most one result per kind; handled results are removed.
  SlotWinMap _wins;
  // The spin's end action.
  std::function<void()> _completeListener;
};
