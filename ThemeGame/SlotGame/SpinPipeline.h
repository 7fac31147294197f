#pragma once
// SpinPipeline: the spin context (base game, free games) and the static stack of contexts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SlotWin_;

// A spin always runs inside a context: the base game has one at index 0, and
// each free game pushes one above it, so a free game's spins and running
// total stay apart from the base game's. Its listener slots let a theme take
// over steps of the spin flow; all start empty. The stack is per thread (main
// thread only) and empty again after core::ResetAllSingletons.
class SpinPipeline {
 public:
  using Action = std::function<void()>;

  // What OnReSpinGame reaches outside the pipeline. The members start wired
  // to the running game where it offers them; the controller fills the rest
  // when a theme loads.
  struct RespinGameLinks {
    // The loaded theme's IsPlayFeatureGame flag and its PlayFeatureGame hook.
    std::function<bool()> isPlayFeatureGame;
    std::function<void(Action next)> playFeatureGame;
    // The controller's next spin-end handler.
    Action handNextSpinEnd;
    // The loaded theme's id, for the "win" task event (read, not copied).
    std::function<const std::string&()> gameId;
  };

  // Spins left, the win booked, no bet taken when free. Raises "win-update-total".
  SpinPipeline(uint16_t spinTime, uint64_t win, bool free);

  // ---- the stack ----

  // Pushes a new context and returns it (it is then Current()).
  static std::shared_ptr<SpinPipeline> Create(uint16_t spinTime, uint64_t win, bool free);
  static std::shared_ptr<SpinPipeline> Create(int spinTime, uint64_t win, bool free);
  // The base game's context; null while the stack is empty.
  static std::shared_ptr<SpinPipeline> Main();
  // The innermost running context; null while the stack is empty.
  static std::shared_ptr<SpinPipeline> Current();
  // The same, not held: for a read that calls nothing which could end the context.
  static SpinPipeline* CurrentRaw();
  // Runs the current context's onExitListener and removes it; nothing when empty.
  static void DestroyCurrent();
  // Empties the stack (leaving the game); no exit listener runs.
  static void DestroyAll();
  static std::vector<std::shared_ptr<SpinPipeline>>& spinPipeline();
  static RespinGameLinks& respinGameLinks();

  // ---- fields ----

  // Spins in this context take no bet.
  bool free = false;
  // The context's guaranteed win has been used.
  bool oneFree = false;
  // Spins-left value at which a win is guaranteed while the context has won nothing.
  uint16_t oneFreeTime = 0;
  // Free spins left.
  uint16_t spinTime = 0;
  // Free spins awarded in total (grows with retriggers).
  uint16_t totalSpinTime = 0;

  uint64_t totalWin() const { return _totalWin; }
  // Raises "win-update-total" with the new total.
  void setTotalWin(uint64_t value);

  // The last booked win.
  uint64_t win = 0;
  // More free spins were added while this context ran.
  bool additionalWin = false;

  // (amount, add) -> the amount to book.
  std::function<uint64_t(uint64_t amount, bool add)> onWinListener;
  std::function<void(Action next)> onEnterListener;
  Action onExitListener;
  // Takes over the step after the reels stop.
  std::function<void(SlotWin_& win, Action next)> onReelDoneListener;
  // On the base context: takes over the announcement of a won free game.
  std::function<void(int count, uint64_t win)> onFreeGameListener;
  // Takes over the start of a won respin game.
  Action onRespinGameListener;
  // On the base context: takes over a won bonus game.
  Action onBonusGameListener;
  // Before the outcome is generated / after the reels have started, with the result grid.
  std::function<void(std::vector<uint16_t>& grid)> beforeSpinListener;
  std::function<void(std::vector<uint16_t>& grid)> afterSpinListener;

  // ---- operations ----

  // Books a win, or with add false a deduction (unsigned arithmetic).
  void OnWin(uint64_t w, bool add);
  // Adds free spins (left and total).
  void OnWinSpinTime(uint16_t t);
  // The same, and marks additionalWin.
  void OnWinAdditionalSpinTime(uint16_t t);
  // Spins left and total both set to t.
  void SetSpinTime(uint16_t t);
  uint16_t GetSpinTime() const { return spinTime; }
  // Clears oneFree and draws a new oneFreeTime.
  void OneFreePrepare();
  // True once, on the guaranteed-win spin.
  bool IsFreeTime();
  void OnBeforeSpin(std::vector<uint16_t>& grid);
  void OnAfterSpin(std::vector<uint16_t>& grid);
  // onEnterListener with l when set, else l.
  void OnEnter(Action l);
  void OnExit();
  // onReelDoneListener with (win, l) when set, else l.
  void OnReelDone(SlotWin_& win, Action l);
  // Run the listener when set; true when one was set.
  bool OnFreeGame(int count, uint64_t win);
  bool OnBonusGame();
  // Starts a won respin game; true when the theme's listener took it over.
  bool OnReSpinGame();
  void Dispose() {}

 private:
  // Uniform in [0, spinTime - 1]; 0 for 0 or 1 spins.
  void DrawOneFreeTime();

  uint64_t _totalWin = 0;
};
