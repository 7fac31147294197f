#pragma once
// ThemeMagicunicorn ("theme_magicunicorn"): three meters with a lamp each. A
// full meter runs one must-win feature spin of its kind (butterfly, lotus,
// mushroom) once the filling spin has ended; a result popup pays its win.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/tween/Tween.h"

class MeterLamp;

class ThemeMagicunicorn : public SlotGameTheme<ThemeMagicunicorn> {
 public:
  THEME_ID(ThemeMagicunicorn, "theme_magicunicorn")

  static constexpr uint16_t kFeatureSymbol = 13;
  static constexpr uint16_t kShownSymbol = 14;
  static constexpr int kDrops = 10;

  ThemeMagicunicorn();
  ~ThemeMagicunicorn() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void AfterProduceWinResult(Grid& grid) override;
  void OnWin(SlotWinResult& result) override;

  // n draws, repeats allowed, over the cells not holding 13; each drawn cell
  // becomes 13. With fewer such cells than n, all of them do.
  static void Mushroom(Grid& grid, int n);
  // A lotus drop reaching (column, row): false when the cell was reached already.
  bool Drop(int column, int row);
  // Opens the feature of a meter type at once (the spin-end step of a full meter).
  void Open(const std::string& type);

  const std::vector<std::pair<int, int>>& posList() const { return posList_; }
  bool featureRunning() const { return running_; }

 private:
  void FeatureSpin(const std::string& type, int page);
  void Result(const std::string& type, int page, bool spun);
  void End(const std::string& type, uint64_t win);

  std::shared_ptr<bool> alive_;
  View gameView_;
  std::vector<std::shared_ptr<MeterLamp>> lamps_;
  std::vector<std::pair<int, int>> posList_;
  bool readyChangeSomePos13Effect = false;
  bool readyChangeAll13Effect = false;
  bool modifyResultAfterSpin = false;
  bool running_ = false;
  int featureSpins_ = 0;
  tween::Tween dropTimer_;
};
