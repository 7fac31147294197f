#pragma once
// ThemeDadeDudava ("theme_dadedudava", 5 x 3): a money tree kept per bet
// grows a level, by its level's chance, on a spin where coins land; at the
// top it blooms into a 12-coin pick steered to a jackpot drawn before the
// first tap, and starts again from the bottom.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class SkeletonLoader;
class Window;
}  // namespace ui

class ThemeDadeDudava : public SlotGameTheme<ThemeDadeDudava> {
 public:
  THEME_ID(ThemeDadeDudava, "theme_dadedudava")

  static constexpr uint16_t kCoin = 5;
  // A symbol that pays nothing, shown where a thinned-out coin was.
  static constexpr uint16_t kBlank = 3;
  // The share of generated grids that keep their coins.
  static constexpr float kCoinKeep = 0.24f;
  static constexpr int kTopLevel = 4;
  static constexpr int kCoins = 12;
  static constexpr const char* kKeyPattern = "DadeDudava_TreeIndex_{0}";
  static constexpr const char* kTree = "money tree";
  static constexpr const char* kPick = "coin pick";

  ThemeDadeDudava();
  ~ThemeDadeDudava() override;

  // ---- the theme and its tree ----

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void OnLoadDone() override;
  void OnBeforeSpin() override;
  void AfterProduceWinResult(Grid& grid) override;
  void KnowSymOnReelDown2(int symbol) override;
  task::Task<bool> PreReelDoneHandler() override;
  task::Task<> CollectAniPlay() override;
  void BindJackpot(View gameView) override;
  void PlayFeatureGame(Action next) override;
  void OnSaveGame() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  void OnBetChanged(uint64_t newBet);
  void ReadData();
  void SaveData();
  void RefreshTreeUI();
  void ResetDataSave();
  static std::string GetTreeIndexKey(uint64_t bet);
  // The tree's looping picture of a level.
  static std::string TreePicture(int level);
  // The growth draw of a spin with coins; callback when the spin may go on.
  void UpgradeTree(std::function<void()> callback);
  // The growth draw's uniform float (tests script it).
  virtual float DrawGrowth();

  View gameView;
  ui::Ptr<ui::SkeletonLoader> tree;
  const std::array<float, 4> upgradeChance{0.4f, 0.2f, 0.1f, 0.05f};
  int _nowIndex = 0;
  uint64_t _currentBet = 0;

  // ---- the coin pick ----

  void StartJackpot(Action next);
  // Sets the board up: target, safe taps and the twelve coins (a coin is
  // its index in board order, 0 .. 11).
  void SetupBoard(Action next);
  // One tap of coin; false when it is ignored.
  bool OnBtnClick(int coin, Action next);
  virtual int GetAssignedIndex();
  int GetFinalResult();
  void JudgeIsOver(Action next);
  void JackpotOver(int kind, Action next);
  void ShowWinHighlight(int kind, Action next);
  uint64_t JackpotPrize(int kind) const;
  void SetAllBtnsInteractable(bool on);
  void ResetData();

  static constexpr std::array<const char*, 4> jackPotName = {"coin_1", "coin_2", "coin_3", "coin_5"};
  static constexpr std::array<const char*, 4> jackpotLoader = {"select_mini", "select_minor", "select_major",
                                                               "select_grand"};
  static constexpr std::array<const char*, 4> jackpotLoader2 = {"minibg2", "minorbg2", "majorbg2",
                                                                "grandbg2"};
  static constexpr std::array<const char*, 4> jackPotWinName = {"grand", "major", "minor", "mini"};
  std::array<int, 4> counts{};
  std::vector<int> coinBtns;
  std::map<int, int> clickedBtns;
  int finalResult = -1;
  int clickCount = 0;
  int safeCount = 4;
  bool picking = false;

 private:
  // The flight of a spin's coins and its growth draw.
  task::Task<bool> FlyCoins();
  void Pay(int kind, uint64_t prize, Action next);
  ui::Ptr<ui::Button> Coin(int coin) const;
  ui::Ptr<ui::Component> Child(const std::string& name) const;
  void Later(float seconds, std::function<void()> fn);
  bool headless() const { return !gameView; }

  bool forceMeter_ = false;
  std::vector<ui::Ptr<ui::Button>> buttons_;
  ui::Ptr<ui::Window> popup_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
