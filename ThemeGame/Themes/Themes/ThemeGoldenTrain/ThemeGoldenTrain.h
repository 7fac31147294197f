#pragma once
// ThemeGoldenTrain ("theme_goldentrain", 5 x 3): each planned respin trigger
// chooses, at even odds, the coin respin (6 coins, five respins) or the
// fortune wheel (4 wheel symbols; a 16-segment wheel whose upgrade segment
// leads to a 12-segment one). Set-up and choice in ThemeGoldenTrain.cpp, the
// wheel in ThemeGoldenTrainWheel.cpp, the respin in ThemeGoldenTrainRespin.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeCoinBoard.h"
#include "platform/ui/Object.h"

namespace ui {
class TextField;
class Window;
}  // namespace ui

class ThemeGoldenTrain : public ThemeCoinBoard {
 public:
  THEME_ID(ThemeGoldenTrain, "theme_goldentrain")

  static constexpr int RespinSym = 5;
  static constexpr int WheelSym = 13;
  static constexpr int kTotal = 10000;
  // Seconds a wheel turns.
  static constexpr float kTurnSeconds = 7.8f;

  ThemeGoldenTrain();
  ~ThemeGoldenTrain() override;

  void PlayLoadingEffect() override;
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View gameView) override;
  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  void RandomFeature() override;
  task::Task<> CollectAniPlay() override;
  void PlayFeatureGame(Action next) override;

  // ---- the fortune wheel ----

  void StartWheel(Action next);
  // The segment wheel w (0 normal, 1 upgrade) stops on.
  int DrawSegment(int w) const;
  // Degrees a wheel of n segments turns from segment last to segment target.
  static float TurnDegrees(int n, int target, int last);
  // "mini" .. "grand" for v = -1 .. -5; empty otherwise.
  static std::string JackpotOfValue(int v);
  // What segment value v pays: v x the history bet, a jackpot's pick prize
  // (0 when the data has none), 0 for the upgrade.
  uint64_t SegmentPrize(int v) const;

  bool isFeature = false;
  // [0] normal wheel, [1] upgrade wheel: value, weight per segment in segment order.
  std::vector<std::vector<int32_t>> weights;
  ui::Ptr<ui::Component> wheelnormal;
  ui::Ptr<ui::Component> wheelupgrade;
  uint16_t lastIdx = 0;
  bool IsCanSpin = true;
  Action _NextAction;

  // ---- the coin respin ----

  static constexpr int kRespins = 5;
  // The chance a rolling cell is forced to a coin, by the coins held.
  static float ForceChance(size_t coins);

  void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol, std::shared_ptr<ui::Object> mask,
                                    std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                    ResetableSymbol& resetable, bool end, bool isReel2) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) override;
  void OnRespinSingleEnd() override;
  // The end popup's collect: pays the board's ledger.
  void PayFeature() override;

  void StartRespin();
  void SetRespinReel();
  void SetCoinText();
  void Respin();
  task::Task<> GameOver();
  task::Task<> ShowTransitionPopup();
  task::Task<> CollectCoins() override;
  void ShowPopupRespinEnd() override;

  // The theme's own count of respins left; the engine's counter only follows the cells.
  int RespinCount = 0;
  bool isRespinJackpot = false;

 private:
  void InitWheel();
  void WheelRotate(const ui::Ptr<ui::Window>& win, Action callback);
  void UpgradeWheel(const ui::Ptr<ui::Window>& win, Action callback);
  void Rotate(int w, const ui::Ptr<ui::Window>& win, Action callback);
  void WheelStop(int w, int target, const ui::Ptr<ui::Window>& win, Action callback);
  void ShowPrize(int v, uint64_t prize, Action callback);
  void PayPrize(uint64_t prize, const ui::Ptr<ui::Window>& popup);
  // The wheel without a screen: drawn, paid and continued at once.
  void PlayWheelHeadless();
  void PlayStartRespin();
  // One respin of the free cells.
  void RollRespin();
  std::function<void()> Guard(std::function<void()> fn);
  void After(float seconds, std::function<void()> fn);

  Action respinNext_;
  int respinsPlayed_ = 0;
  uint64_t grandPaid_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
