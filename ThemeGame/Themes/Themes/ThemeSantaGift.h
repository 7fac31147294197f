#pragma once
// ThemeSantaGift ("theme_santagifts") and ThemeGazeofMedusa
// ("theme_gazeofmedusa"): one ice grid of 20 cells over the 5 x 4 board. A
// collected symbol breaks the cell it lands under and only a newly broken
// cell counts. A full meter opens a three-faced wheel on the face of its
// level (0, 1, 2, then 0 again); segments pay history bets or the face's
// jackpot into a pot, add one bet and spin again, or upgrade to the next
// face. The two themes differ only in their member table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
class SkeletonLoader;
}  // namespace ui
class SlotCollect;
class SlotCollectConfig;

class IceGrid {
 public:
  using Action = std::function<void()>;
  using View = std::shared_ptr<ui::Component>;

  static constexpr int kCells = 20;
  static constexpr int kFaces = 3;
  static constexpr int32_t kWeightTotal = 10000;
  static constexpr int32_t kUpgrade = -1;
  static constexpr int32_t kOneBet = -2;
  static constexpr int32_t kJackpot = -3;

  // What one theme does its own way.
  struct Member {
    const char* stats;  // the feature's figures in a simulation
    float progressDelay;
    const char* lightOnce;
    const char* lightLoop;  // empty: the light hides after lightOnce
    const char* lightSound;
    std::vector<std::string> levelIcons;  // looped on the meter target by level
    const char* hitAnim;                  // on the meter target, once a batch
    std::vector<std::string> breakAnims;  // by level
    const char* breakSound;
    bool cellLevelPage;                            // cells have "c2" = level
    bool cutIntro;                                 // "gc" cut; else the light and the "translate" transition
    std::vector<std::vector<int32_t>> faces;       // (value, weight) pairs per face
    std::vector<std::vector<std::string>> labels;  // per face, by segment ("" none)
    const char* resultLight;
    const char* resultAnim;  // "{}" takes the face + resultAnimBase
    int resultAnimBase;
    bool resultLightStays;
    bool panelFacePage;    // the panel's "c1" follows the face
    float symbolScale;     // the win symbols' animation scale; 0: not set
    float particleScaleY;  // the win cells' particle scale (1, y); 0: not set
  };
  static const Member& SantaGift();
  static const Member& Medusa();

  // The grid entry of board cell (column, row): 4c - r + 3.
  static int CellIndex(int column, int row) { return 4 * column - row + 3; }
  // The weighted draw over a face's pairs: the first pair whose running sum
  // reaches d in 1..10000, else segment 0.
  static int Segment(const std::vector<int32_t>& face, int32_t d);
  // A face's chance of each segment, in draws of 10000, as Segment decides.
  static std::vector<int32_t> Odds(const std::vector<int32_t>& face);
  static const char* JackpotName(int face);

  explicit IceGrid(const Member& member);
  ~IceGrid();

  void Init(const std::string& gameId, View gameView, SlotCollectConfig& config, SlotCollect& collect);
  void Exit();
  void AddStateDigest(std::string& out, uint64_t bet) const;

  // The feature's state, as the wheel plays.
  bool open() const { return open_; }
  bool wheelSpinning() const { return wheelSpinning_; }
  int level() const { return level_; }
  int upgrade() const { return upgrade_; }
  int face() const { return level_ + upgrade_; }
  int lastIdx() const { return lastIdx_; }
  uint64_t coins() const { return coins_; }
  float rotation() const;
  // SPIN: ignored while the wheel turns or when no feature is open.
  bool Spin();
  // The next wheel draws land on these segments, first first (tests); drawn when empty.
  std::vector<int> scriptedSegments;

 private:
  struct Alive {};
  std::shared_ptr<SlotCollect> Meter() const;
  Action Guard(Action a) const;
  void Light(int now, int max);
  void LevelIcon();
  float Break(int row, int column, const Action& arrived);
  void RedrawCells(bool restore);
  void Full(Action continuation);
  void Intro();
  void Open();
  void ShowSpin(bool shown);
  void Label(int face);
  void Result(int t);
  void Pot(uint64_t delta, bool final);
  void End();
  void OnSpinStop();

  const Member& m_;
  std::string gameId_;
  std::shared_ptr<Alive> alive_;
  bool headless_ = true;
  View gameView_;
  View ice_;
  View panel_;
  View face_;
  ui::Ptr<ui::Button> spin_;
  ui::Ptr<ui::SkeletonLoader> light_;
  ui::Ptr<ui::Object> target_;
  std::weak_ptr<SlotCollect> meter_;

  int pCount_ = 0;
  bool levelChanged_ = false;
  int effectCount_ = 0;
  bool open_ = false;
  int level_ = 0;
  int upgrade_ = 0;
  int lastIdx_ = 0;
  uint64_t coins_ = 0;
  // The wheel's own busy flag; the engine's `spinning` is the reels'.
  bool wheelSpinning_ = false;
  float rotation_ = 0;
  Action continuation_;
  // Each face's odds by segment, as the draw decides them.
  std::vector<std::vector<int32_t>> odds_;
};

// The theme base the pair derives from with themselves as T: the grid does
// the theme's work, the theme only names its id and member.
template <class T>
class IceGridTheme : public SlotGameTheme<T> {
 public:
  using View = SlotGameTheme<>::View;

  explicit IceGridTheme(const IceGrid::Member& member) : grid(member) {}
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override {
    grid.Init(this->gameId, std::move(gameView), config, collect);
  }
  void OnGameExit() override {
    grid.Exit();
    SlotGameTheme<T>::OnGameExit();
  }
  void AddStateDigest(std::string& out, uint64_t bet) const override { grid.AddStateDigest(out, bet); }
  IceGrid grid;
};

class ThemeSantaGift : public IceGridTheme<ThemeSantaGift> {
 public:
  THEME_ID(ThemeSantaGift, "theme_santagifts")
  ThemeSantaGift() : IceGridTheme(IceGrid::SantaGift()) {}
};

class ThemeGazeofMedusa : public IceGridTheme<ThemeGazeofMedusa> {
 public:
  THEME_ID(ThemeGazeofMedusa, "theme_gazeofmedusa")
  ThemeGazeofMedusa() : IceGridTheme(IceGrid::Medusa()) {}
};
