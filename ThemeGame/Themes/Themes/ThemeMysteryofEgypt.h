#pragma once
// ThemeMysteryofEgypt ("theme_mysteryofegypt"): every scepter on the grid
// fills one meter whose target grows 60, 80 .. 300. A full meter opens the
// tarot pick: nine cards, four picks and one more for a video, nine prizes
// drawn without repeat (jackpots, free spins, coin multipliers, coins).
// Free games won on the reels expand every column holding a wild.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

namespace ui {
class Button;
class Window;
}  // namespace ui
class SlotCollect;

class ThemeMysteryofEgypt : public SlotGameTheme<ThemeMysteryofEgypt> {
 public:
  THEME_ID(ThemeMysteryofEgypt, "theme_mysteryofegypt")
  using Action = std::function<void()>;

  static constexpr int MAX_FLIP_COUNT = 4;
  static constexpr int ADD_FLIP_COUNT = 1;
  static constexpr int kCards = 9;
  static constexpr int kTopTarget = 300;

  ThemeMysteryofEgypt();
  ~ThemeMysteryofEgypt() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindFreeGame(View gameView) override;
  void BindJackpot(View view) override;
  void StopSpinInEnd(Grid& grid, Action continuation) override;
  void OnFreeGameEnd() override;
  void OnLeaveFreeGame() override;
  void OnEndFreeGame() override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // One draw without repeat from the outcomes left; 8 when none is left.
  int SelectRandomIndex();
  void InitializeProbabilitySystem();
  // The full meter: the pick game opens; continuation runs once.
  void OnMeterFull(Action continuation);
  void OnTarotCardClicked(int card);
  void OnADButtonClicked();
  void OnEndButtonClicked();
  void OnResultCollect();

  // Expands every column holding the wild, keeping the grid as produced in gridsss.
  void ExpandWilds(std::vector<uint16_t>& grid);
  // The expanding-wild anchors of gridsss: (column, k) with grid row 2 - k.
  std::vector<std::pair<int, int>> GetWildPos() const;

  bool canClick() const { return _canClick; }
  int flipCount() const { return _flipCount; }
  uint64_t reward() const { return _featuregame_reward; }
  int multiply() const { return _featuregame_multiply; }
  int freeSpins() const { return _featuregame_freespin; }
  bool topCollect() const { return istop_Collect; }
  const std::vector<int>& indexes() const { return controllerIndexes; }

  std::vector<std::pair<int, double>> indexProbabilities;
  std::vector<int> availableIndices;
  std::vector<uint16_t> gridsss;
  uint16_t wildC = 0;
  static const std::array<std::pair<const char*, const char*>, 3> animLists;

 private:
  bool Alive(const std::weak_ptr<bool>& a) const { return !a.expired(); }
  std::shared_ptr<SlotCollect> Meter() const;
  void Later(float seconds, Action fn);
  void MeterItems(bool visible);
  void BindTarotButton();
  void Bind_FeatureGame_Reward();
  void Reset_Reward();
  void ResetTarotCards();
  void ResetFeatureGameState();
  void ResetCollectSystem();
  void UpdateFlipCountDisplay();
  void StartPicking();
  void OfferCards();
  void BookPrize(int card, int outcome);
  void EndPickGame();
  void OnEnd_FeatureGame();
  void FinishFeature();
  void Popup_freegame_window(int spins);
  void TransToMainGame();
  void OnFreeGamesWon(int count);
  void PlayWildAnim(const ui::Ptr<ui::Component>& cell, int k, Action done);

  std::shared_ptr<bool> alive_;
  bool headless_ = true;
  View gameView_;
  View tarot_;
  ui::Ptr<ui::Window> popup_;
  std::vector<ui::Ptr<ui::Button>> _tarotBtns;
  std::vector<bool> _tarotCardFlipped;
  std::vector<int> controllerIndexes;
  int _flipCount = MAX_FLIP_COUNT;
  bool _adButtonUsed = false;
  bool _canClick = false;
  bool ended_ = true;
  uint64_t _grand = 0, _minor = 0, _mini = 0;
  uint64_t _coin1 = 0, _coin2 = 0, _coin3 = 0;
  int _freegameNums = 3, _multiply2 = 2, _multiply3 = 3;
  uint64_t _featuregame_reward = 0;
  uint64_t _coin_total = 0;
  int _featuregame_multiply = 1;
  int _featuregame_freespin = 0;
  std::vector<std::string> jackpotName = {"grand", "minor", "mini"};
  bool istop_Collect = false;
  bool _isSecond_collect = false;
  Action continuation_;
  int picks_ = 0;
};
