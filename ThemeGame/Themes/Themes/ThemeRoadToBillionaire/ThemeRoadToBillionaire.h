#pragma once
// ThemeRoadToBillionaire: pigs (symbol 13) placed by the pig planner before
// every spin; seven or more stick and start a pig respin that adds pigs step
// by step, then three picks among the stuck pigs pay coins and the jackpot
// of the pigs collected.
//
// Index: hooks · feature steps · picks · payout · state
//
// The feature's rules run on the model below (cells, counts, icons); the
// game screen only shows them, so a game without one plays the same feature:
// each respin step ends on the next frame and the picks take the first pigs
// still untapped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/SlotPigController.h"
#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/PigJackPot.h"

namespace ui {
class ProgressBar;
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui
class SymbolNode;

class ThemeRoadToBillionaire : public SlotGameTheme<ThemeRoadToBillionaire> {
 public:
  THEME_ID(ThemeRoadToBillionaire, "theme_roadtobillionaire")

  static constexpr uint16_t kPig = 13;
  static constexpr uint16_t kRespins = 3;
  static constexpr uint16_t kPicks = 3;
  // The figures it publishes in a simulation.
  static constexpr const char* kFeature = "pig respin";
  static constexpr const char* kPopup = "popup_featuregame";
  // Level fill of the progress bar for 7 .. 14 pigs.
  static constexpr int kProgresses[8] = {12, 25, 37, 50, 62, 75, 87, 100};

  ThemeRoadToBillionaire();
  ~ThemeRoadToBillionaire() override;

  // ---- hooks ----

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void OnBeforeSpin() override;
  void OnStartFreeGame() override { isFreeGame = true; }
  void OnEndFreeGame() override { isFreeGame = false; }
  task::Task<bool> PreReelDoneHandler() override;
  task::Task<bool> AfterReelDoneWinRespinGame() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- feature steps ----

  // One pig-respin step: the planner's next step on the held grid.
  void StartRespin();
  void onRespinStep(uint16_t pc);

  // ---- picks ----

  void startPick();
  // A tap on the stuck pig of `cell`; false when it is not taken.
  bool PickCell(uint16_t cell);
  // The stuck pigs still untapped, in stuck order.
  std::vector<uint16_t> Pickable() const;

  // ---- payout ----

  void onPickComplete();
  void onJackPotComplete();
  // The result popup's collect: the win shown, then the feature ends.
  void Collect();

  // ---- state (declared names) ----

  std::function<void(uint16_t)> onRespinResullt;
  int32_t _pigHitCount = 0;
  std::vector<uint16_t> _pigStickyIdx;
  bool isRespiningState = false;

  uint16_t pigCount = 0;
  uint16_t respinTime = 0;
  bool isRespin = false;
  bool isFreeGame = false;
  uint16_t pickTime = 0;
  uint16_t pickCount = 0;
  int32_t totalPigCount = 0;
  std::vector<SlotPigIcon*> pickedPigs;
  // Every pig stuck in this feature, in stuck order (the model of hitPigs).
  std::vector<uint16_t> stuckCells;
  std::set<uint16_t> pickedCells;
  PigJackPots ladder;
  uint64_t jpCoin = 0;
  uint64_t totalGold = 0;

 private:
  struct Screen;

  // fn, run only while this theme is still the loaded one.
  std::function<void()> Guard(std::function<void(ThemeRoadToBillionaire&)> fn);
  // After `seconds` on a screen, at once (next frame) without one.
  void Later(float seconds, std::function<void(ThemeRoadToBillionaire&)> fn);
  void RegisterEvents();
  void RemoveEvents();
  void showRespin();
  void startRespin();
  void respin();
  void showRemainTimes(bool picks, std::function<void()> listener = {});
  void ShowJackPot(std::function<void()> listener);
  void showJackPotLight(int pigCount, std::function<void()> listener);
  void updateJackPots(bool free, uint64_t bet);
  void ResetProgress();
  void OnTriggered();
  void RevealPick(uint16_t cell, SlotPigIcon& p, std::vector<SlotPigIcon*> earlier);
  void PickDone(bool more);
  void OfferPicks();
  void WithdrawPicks();
  void EndFeature();
  void setCoin(const View& view, const SlotPigIcon& pig, bool grey) const;
  View StuckView(uint16_t cell) const;

  std::shared_ptr<Screen> screen_;
  std::shared_ptr<int> alive_;
  std::vector<std::pair<std::string, int>> handles_;
  bool loaded_ = false;
  bool paying_ = false;
};
