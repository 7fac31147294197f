#pragma once
// ThemeEmperorstreasure ("theme_emperorstreasure", 5 x 3): a 500-symbol meter
// with a coin road of five milestones drawn once per device, a 12-coin pick
// board that pays the first jackpot revealed three times, and a coin respin.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeCoinBoard.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Loader;
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui

class ThemeEmperorstreasure : public ThemeCoinBoard {
 public:
  THEME_ID(ThemeEmperorstreasure, "theme_emperorstreasure")

  static constexpr const char* coinParticleName = "FX_jinbi";
  static constexpr int kRoadSize = 5;
  static constexpr int kBoardCoins = 12;
  // Meter target; it stays the same in every cycle.
  static constexpr int kMeterTarget = 500;
  // Each milestone's threshold range, both ends included, in road order.
  static constexpr std::array<std::array<int, 2>, kRoadSize> kRoadRanges = {
      {{90, 109}, {200, 219}, {310, 319}, {380, 439}, {490, 498}}};

  ThemeEmperorstreasure();
  ~ThemeEmperorstreasure() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void BindJackpot(View gameView) override;
  // The base step is not run.
  void OnSpinEnd() override {}
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- the road ----

  // Reads the stored thresholds, or draws and stores all five when there are
  // none (or they are damaged); with IsJudge, lights the road for the count.
  void SetRoadCoinCount(bool IsJudge);
  // Lights at most one milestone: the highest reached and not yet marked.
  void IsRoadCoinCount();
  std::string RoadKey(int n) const;
  std::string CollectIndexKey() const;

  // ---- the pick game ----

  void StartJackpot();
  // The jackpot index one pick reveals (clickCount counted first).
  int DrawPick();
  // The jackpot index a coin left on the board reveals at the end (counted).
  int DrawRest();
  // The first jackpot index with three reveals, or -1.
  int JudgeIsJackpotOver() const;
  // The win of jackpot index `full`: its pick prize, 0 without the jackpot.
  uint64_t JackpotWin(int full) const;
  void ResetData();

  std::shared_ptr<SlotCollect> slotCollect;
  std::array<int, kRoadSize> roadCoinCount{};
  std::vector<int> haveCollectionIndex;
  Action jackpotListener;
  int clickRandom = 0;
  int clickCount = 0;
  std::array<int, 4> counts{};
  std::vector<ui::Ptr<ui::Button>> coinBtns;
  std::map<ui::Ptr<ui::Button>, int> collictBtns;
  static constexpr std::array<const char*, 4> jackpotName = {"mini", "minor", "major", "grand"};
  static constexpr std::array<const char*, 4> end = {"qin_lv", "qin_lan", "qin_zi", "qin_hong"};
  std::array<std::array<ui::Ptr<ui::SkeletonLoader>, 3>, 4> jackpotList{};
  std::array<ui::Ptr<ui::SkeletonLoader>, 4> jpBGList{};
  // ---- the coin respin ----

  task::Task<> CollectAniPlay() override;
  // The respin's entry; the engine's continuation is dropped (the game goes
  // on through FREE_GAME_CLOSED).
  void PlayFeatureGame(Action next) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) override;
  // A full board wins nothing here.
  task::Task<> ShowJackpot_Grand() override { co_return; }
  // The end popup's collect (CollectFeatureCoin): pays the board's ledger.
  void PayFeature() override;
  void Get_UIComponent(View gameView) override;

  void PlayStartRespin();
  void StartRespin();
  void SetRespinReel();
  void SetCoinText();
  void Respin();
  void HaveCoin() override;
  task::Task<> RespinGameOver() override;
  task::Task<> CollectCoins() override;
  void ShowPopupRespinEnd() override;

  // The respins-left display, by count - 1.
  static inline const std::vector<std::string> gameModeList = {"spins_3c", "spins_3b", "spins_3a"};

 private:
  void BindAllBtnClick();
  void ClickSelf(const ui::Ptr<ui::Button>& btn);
  void IsStopClick(bool isCanClick);
  void AfterReveal(const ui::Ptr<ui::Button>& btn, int j);
  void JackpotOver(int full);
  void ShowJackpotEnd(int full);
  void CollectJackpot();
  // The board without a screen: picks until a jackpot is complete, then pays.
  void PlayPicksHeadless();
  void LightRoad(int index);
  void OfferBoard();
  // Runs fn later (at once without a screen) if the theme is still loaded.
  void After(float seconds, std::function<void()> fn);
  std::function<void()> Guard(std::function<void()> fn);

  ui::Ptr<ui::SkeletonLoader> effectMap_;
  ui::Ptr<ui::Component> effectCoin_;
  ui::Ptr<ui::Component> road_;
  ui::Ptr<ui::Component> board_;
  ui::Ptr<ui::Component> panel_;
  Action respinNext_;
  uint64_t jackpotWin_ = 0;
  int jackpotFull_ = -1;
  bool picking_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
