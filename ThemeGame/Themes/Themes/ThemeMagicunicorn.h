#pragma once
// ThemeMagicunicorn ("theme_magicunicorn"): three meters with a lamp each. A
// full meter runs one must-win feature spin of its kind once the filling spin
// has ended: the butterfly on five 5-row feature reels and their own lines,
// the lotus with drops that stamp 13 on the main reels, the mushroom with
// cells of its grid turned into 13 and then exchanged for 14. A result popup
// shows the feature spin's win.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/tween/Tween.h"

class MeterLamp;
namespace ui {
class Controller;
class SkeletonLoader;
class Transition;
}  // namespace ui

class ThemeMagicunicorn : public SlotGameTheme<ThemeMagicunicorn> {
 public:
  THEME_ID(ThemeMagicunicorn, "theme_magicunicorn")

  static constexpr uint16_t kFeatureSymbol = 13;
  static constexpr uint16_t kShownSymbol = 14;
  static constexpr int kDrops = 10;
  static constexpr int kFeatureRows = 5;

  ThemeMagicunicorn();
  ~ThemeMagicunicorn() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void AfterProduceWinResult(Grid& grid) override;
  task::Task<bool> PreReelDoneHandler() override;
  void OnWin(SlotWinResult& result) override;

  // n draws, repeats allowed, over the cells not holding 13; each drawn cell
  // becomes 13. With fewer such cells than n, all of them do.
  static void Mushroom(Grid& grid, int n);
  // A lotus drop on (column, row): false when the cell was reached already.
  // It flies to the cell and reaches it on landing (at once without a screen).
  bool Drop(int column, int row);
  // Opens the feature of a meter type at once (the spin-end step of a full meter).
  void Open(const std::string& type);

  const std::vector<std::pair<int, int>>& posList() const { return posList_; }
  bool featureRunning() const { return running_; }

 private:
  using Step = std::function<void()>;

  // The lamp's full animation, then the feature.
  void Full(const std::string& type);
  // A feature has ended: the next one filled meanwhile, else the next spin-end handler.
  void Next();
  void Intro(const std::string& type, Step then);
  void HideIntro();
  // The butterfly's scene change: `mid` at the hook point, `done` at the end.
  void SceneChange(Step mid, Step done);
  void ButterflyIn();
  void ButterflyOut();
  // The feature reels' scene: c1 page, lines, presenters; false is the main one.
  void FeatureScene(bool on);
  bool ReadPaylines(const std::string& key, int rows);
  void LotusSpin();
  void MushroomSpin();
  void MoveParticles(const std::string& item);
  void Stamp();
  void Exchange(Step done);
  void ResetTrans();
  void FeatureSpin(const std::string& type, bool isLong, bool resetBlackBg, bool featureReels, Step spun);
  void Result(const std::string& type, int page, bool spun);
  void End(const std::string& type, uint64_t win);
  void ShowBlackBg(bool on);

  std::shared_ptr<bool> alive_;
  View gameView_;
  std::map<std::string, std::shared_ptr<MeterLamp>> lamps_;
  // Meters filled by a feature's own spin, opened in turn once it has ended.
  std::vector<std::string> pending_;
  // Each meter's parent of the lotus copies, by type.
  std::map<std::string, View> collects_;
  View start_;
  std::weak_ptr<ui::SkeletonLoader> n12_;
  std::weak_ptr<ui::SkeletonLoader> trans_;
  std::weak_ptr<ui::Transition> scene_;
  std::weak_ptr<ui::Controller> c1_;
  std::vector<std::pair<int, int>> posList_;
  Step _magicunicornListener;
  std::function<void(Step)> _magicunicornListener2;
  bool readyChangeSomePos13Effect = false;
  bool readyChangeAll13Effect = false;
  bool modifyResultAfterSpin = false;
  bool running_ = false;
  int featureSpins_ = 0;
  uint64_t spunWin_ = 0;
  tween::Tween dropTimer_;
};
