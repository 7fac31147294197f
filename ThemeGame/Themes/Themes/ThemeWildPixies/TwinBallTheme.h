#pragma once
// TwinBallTheme: what the twins "theme_wildpixies" and "theme_legendofnezha"
// share: the ball respin game on its 5 x 5 board (BallBoard), its end popup
// and payout, the super free game of 10 spins (15 after a video) that a
// per-bet meter opens, and its whole-reel wilds. Each twin fills `twin` and
// decides when its meter is full.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "ThemeGame/Themes/Themes/ThemeWildPixies/BallBoard.h"

namespace ui {
class Window;
}  // namespace ui
class RespinController;
class SlotCollect;
class SpinPipeline;
class ThemeLegendofnezha;

class TwinBallTheme : public SlotGameTheme<ThemeLegendofnezha> {
 public:
  // What differs between the twins.
  struct Twin {
    BallBoard::Rules rules;
    int mainRows = 4;
    // The engine's outcome type follows the feature (respin, super free).
    bool setsGameType = true;
    // Animation names of the whole-reel wilds by h; the last is the whole reel.
    std::vector<std::string> animList;
    std::string feature = "ball respin";
    // The super free popup's sounds: the announcement, the offer, the result.
    std::string announceSound = "popup_freestart";
    std::string offerSound = "popup_super";
    std::string resultSound = "popup_collect";
  };

  static constexpr const char* kSuperFree = "super free";
  static constexpr int kSuperSpins = 10;
  static constexpr int kVideoSpins = 15;

  TwinBallTheme();
  ~TwinBallTheme() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View view) override;
  void OnFirstClickSpin() override;
  task::Task<> CollectAniPlay() override;
  void PlayFeatureGame(Action next) override;
  void StopSpinInEnd(Grid& grid, Action next) override;
  void SuperFreeGameEnd() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;

  // ---- the ball game ----

  // The board set-up (the respin master's start listener).
  void StartRespinListener();
  // Plays the game's rules to the end and shows (or pays) the total.
  void FeatureGame();
  void RespinGameOver();
  // The end popup's collect: pays the total once and gives the spin back.
  void RespinEndClick();

  // ---- the super free game ----

  // Runs the announcement once the free game (or spin) whose end found the
  // meter full has ended: after the handler now on top of the spin-end stack.
  void StartSuperFreeAfterSpinEnd();
  // The announcement and the choice; then StartSuperFree(n).
  void OfferSuperFree();
  void StartSuperFree(int spins);
  // Switches the whole-reel wilds on or off on the current spin context.
  void BindFreeGameListener(bool isBind);
  void SuperFreeCollect();
  // A twin's meter has been served: its count back to 0 for the bet.
  virtual void ClearMeter() {}
  // The meter record whose per-bet state the digest shows.
  virtual std::shared_ptr<SlotCollect> MeterRecord() const = 0;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  Twin twin;
  BallBoard board;
  RespinController* respinController = nullptr;
  bool isRespining = false;
  uint64_t respinCoinValue = 0;
  std::shared_ptr<SpinPipeline> spinPipeline;
  std::vector<std::pair<int, int>> _cachedWildPos;
  uint16_t wildC = 0;
  // The next ball game's first respin lands a red ball (simulate's forcing).
  bool forceRed = false;
  bool superRunning = false;

 protected:
  bool OnScreen() const;
  void Later(float seconds, Action fn);
  // A theme package popup; null (logged) when the package has none.
  ui::Ptr<ui::Window> Popup(const std::string& name);
  ui::Ptr<ui::Component> gameView_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  void EndBallGame();
  Action next_;
  bool paid_ = true;
  bool tipHidden_ = false;
  ui::Ptr<ui::Window> featurePopup_;
  ui::Ptr<ui::Window> superPopup_;
};
