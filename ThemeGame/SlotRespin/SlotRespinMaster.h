#pragma once
// SlotRespinMaster: scripts a hold-and-spin respin game in full and plays it back frame by frame.
// GoldFrame: one respin of the script. GameState: the free-game window's announcement flag.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

template <class T>
class SlotGameTheme;
class TargetController;

// One respin of the script: the cells that land a coin in it and their values.
class GoldFrame {
 public:
  // Respins left when this frame is played: 3 after a frame that landed
  // coins (and for the first), one less after an empty frame.
  int32_t _leftCount = 0;
  // Cell indices, numbered column-major from the top: c x rows + (rows - 1 - r).
  std::vector<int32_t> _ids;
  // Coin values in coins, one per cell.
  std::vector<uint64_t> _golds;
  // Per-cell boost marks; themes fill them.
  std::vector<bool> _boosts;
  // Per-cell jackpot names; empty for a plain coin.
  std::vector<std::string> _jpns;
};

// Coins land, stick, and each new coin resets the respins left to 3; the
// game ends after three empty respins in a row or on a full grid. Reset
// decides the whole game at once (how many coins, their values, cells and
// respins); the respin window plays it from frame 1, each cell's mini reel
// reports when it stops, and the master moves on once a frame's cells have
// all reported. Per thread, fresh after core::ResetAllSingletons.
class SlotRespinMaster {
 public:
  using Action = std::function<void()>;

  static SlotRespinMaster& Inst();

  // Cells that have finished the current frame.
  int32_t _spinCount = 0;
  // Cells per frame in the pirate mode; themes grow it with the grid.
  int32_t _spinCountMax = 0;
  // Prefix of the theme's coin animation names.
  std::string animPre;
  // Runs when playback starts.
  Action _startRespinListener;
  Action _endRespinListener;
  // Runs after a script is made, with the frames and the coin count.
  std::function<void(std::vector<GoldFrame>& frames, int32_t coins)> _resetListener;
  int32_t _upBoost = 0;
  int32_t _xBoost = 0;
  // The respin symbol.
  int32_t _symbol = 0;
  // The frame being played.
  int32_t _frameId = 0;
  // The bet of the scripted game.
  uint64_t _bet = 0;
  bool _isPirateTheme = false;
  int32_t _pirateThemeBoostSymbolCount = 3;
  // The boost symbol; -1 none. The generator never draws it.
  int32_t _boost = -1;
  bool _isNeZhaTheme = false;
  std::vector<GoldFrame> _frames;
  // Candidate cells; empty means cells 0 to 14.
  std::vector<int32_t> _customRespinArea;

  // The theme whose hooks the master calls in place of the running game's
  // (secondary feature games, tests); Destroy clears it. With neither, the
  // hooks' defaults run.
  SlotGameTheme<void>* theme = nullptr;

  // Scripts a new game paying totalCoins at this bet.
  void Reset(uint64_t bet, uint64_t totalCoins);
  // Writes the current frame into the spin's grid (the theme's ProduceWinRespinResult).
  void ProduceWinReel(TargetController& thiz, std::vector<uint16_t>& results);
  // The theme hook's default: the controller's respin symbol on every cell of the current frame.
  void ProduceWinRespinResultDefault(TargetController& controller, std::vector<uint16_t>& grid);
  // Starts playback at frame 1: frame 0 was shown by the triggering spin.
  void StartRespin();
  // A cell finished its respin (the theme's OnSpinDone hook).
  void OnSpinDone();
  // Counts finished cells; a full frame moves on and tells the respin window.
  void OnSpinDoneDefault();

  // Frame 0, frame _frameId: an empty frame (and a logged error) when there is none.
  GoldFrame& GetFrame0();
  GoldFrame& GetFrame();
  bool Done() const { return _frameId >= static_cast<int32_t>(_frames.size()); }
  // Number of frames - 1.
  int32_t GetFrameCount() const { return static_cast<int32_t>(_frames.size()) - 1; }
  void ClearFrames() { ParkFrames(0); }
  void ResetFrame();
  // Both clear the modes, boosts, listeners, counters, area and script.
  void Reset();
  void Destroy();
  void Clear();

  void SetSymbol(int32_t symbol) { _symbol = symbol; }
  const std::string& GetAnimPre() const { return animPre; }
  void SetAnimPre(const std::string& pre) { animPre = pre; }
  void SetSpinCountMax(int32_t n) { _spinCountMax = n; }
  void AddSpinCountMax(int32_t n) { _spinCountMax += n; }

  // Coins of the triggering frame: the theme's RespinChangeCount when it
  // sets IsChangeRespinCount, else 6.
  int32_t triggerRespinCount() const;

 private:
  // Frames past `keep` leave the script; their storage waits for the next
  // script, drawn every few spins.
  void ParkFrames(size_t keep);
  // An empty frame, made from a parked one's storage where there is one.
  GoldFrame TakeFrame();
  std::vector<GoldFrame> _spareFrames;

  SlotGameTheme<void>* CurrentTheme() const;

  GoldFrame _none;
};

// Set while the free-game window announces a won free game; nothing in the engine reads it.
class GameState {
 public:
  static GameState& Inst();
  bool isFreeing = false;
};
