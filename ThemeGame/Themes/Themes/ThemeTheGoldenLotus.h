#pragma once
// ThemeTheGoldenLotus ("theme_thegoldenlotus"): a lotus meter of 16 levels
// shown as a map of 15 points with a character picked from three cards.
// Each completed level pays its point's reward at the spin's end: multiplier
// spins on a normal point; a coin respin, a coin wheel or 5 free games on a
// key point; a wild-reel wheel on the final point, whose end closes the map.
//
// Index: rules · hooks · map · rewards (ThemeTheGoldenLotusRewards.cpp) · state

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Component.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
class SkeletonLoader;
class Window;
}  // namespace ui
class ExtraReelSetSpins;
class MultiplierSpins;
class SlotCollect;
class SlotCollectConfig;
class SlotRespinPipeline;
class SlotSimpleReel;
class Wheel;

class ThemeTheGoldenLotus : public SlotGameTheme<ThemeTheGoldenLotus> {
 public:
  THEME_ID(ThemeTheGoldenLotus, "theme_thegoldenlotus")

  // ---- rules ----

  static constexpr int16_t FINAL_LEVEL = 15;
  static constexpr int kLevels = 16;
  // The kind of map point i + 1: 0 normal, 1 key point, 2 final.
  static constexpr std::array<int, 15> pointTypes = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 2};
  static constexpr const char* kCharacterKey = "ggl_m_i";
  static constexpr const char* kFingerKey = "_guided_bride_finger_";
  static constexpr uint16_t kCoinSymbol = 9;
  static constexpr int kMaxRespinSymbol = 15;

  // The coin wheel's digit wheels, units first: (value, weight) pairs drawn
  // out of 10000, and the segment child the first pair goes on.
  struct DigitWheel {
    std::vector<int32_t> pairs;
    int32_t firstItem = 1;
  };
  static const std::array<DigitWheel, 4>& CoinWheels();
  // The wild-reel wheel's (value, weight) pairs out of 100.
  static const std::vector<int32_t>& ReelSetCounts();
  static const std::vector<int32_t>& WildLayouts();

  // The bubble of an arrival (1..5 for "step_1".."step_5"), 0 for none: the
  // lowest threshold the fill ratio p has reached and `last` had not.
  static int Bubble(float p, float last);
  // The stored character, -1 when there is none; a value outside 0..2 reads
  // as none (warned unless quiet).
  static int ReadCharacter(bool quiet = false);
  // What a coin respin pays, and its coin unit: never 0, so a history bet
  // below 2 still plans coins.
  static uint64_t CoinRespinWin(uint64_t historyBet, int r) { return historyBet * static_cast<uint64_t>(r); }
  static uint64_t CoinRespinUnit(uint64_t historyBet) { return historyBet / 2 > 0 ? historyBet / 2 : 1; }
  // A digit wheel's value at its drawn pair.
  static int32_t DrawDigit(const DigitWheel& wheel);
  // The coin wheel's pay for a four-digit number: history bet x coef / 100.
  static uint64_t CoinWheelPay(uint64_t historyBet, int32_t coef) {
    return historyBet * static_cast<uint64_t>(coef) / 100;
  }
  // "wildreels" of the final popup: one wild reel for layouts 1 and 5.
  static int WildReelsShown(int layout) { return layout == 1 || layout == 5 ? 1 : 2; }

  // ---- hooks ----

  ThemeTheGoldenLotus();
  ~ThemeTheGoldenLotus() override;
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void BindFreeGame(View gameView) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- map ----

  // Opens the map: (none, true) for a tap on the meter, (continuation,
  // false) for a completed level.
  void showMap(Action continuation, bool clicked);

  // The meter's fill ratio after the last arrival.
  float lastProgress = 0;

 private:
  // One opening of the map.
  struct MapOpening {
    Action continuation;
    bool clicked = false;
    int character = -1;
    int16_t currentLevel = 0;
    bool done = false;
    ui::Ptr<ui::Window> window;
    View map;
    bool closed = false;
  };
  using Opening = std::shared_ptr<MapOpening>;

  void OnArrival();
  void CardChoice(const Opening& m);
  void triggerDone(const Opening& m);
  void EndOfMap(const Opening& m);
  void triggerFeatureGame(int kind, Action continuation);
  void CloseMap(const Opening& m);
  void MapClosed(const Opening& m);
  void TapMeter();
  // The meter's binding, looked up in the game's list (it may be rebound).
  SlotCollectConfig* Config() const;

  // ---- rewards ----

  void MultiplierSpinsStart();
  void CoinRespinStart();
  void CoinRespinEnd(uint64_t win);
  void CoinWheelStart();
  void CoinWheelSpin();
  void CoinWheelStop(int wheel, int32_t value);
  void WildReelWheelStart();
  void WildReelWheelSpin();
  void WildReelWheelStopped();
  void WildReelSetsStart();
  void WildReelSetsEnd();

  // ---- view helpers: without a view nothing is looked up or logged ----

  template <class T>
  static ui::Ptr<T> Item(const View& in, std::string_view name) {
    if (!in) return nullptr;
    ui::Ptr<T> item = std::dynamic_pointer_cast<T>(in->FindChild(name));
    // The first miss of a path is recorded (and logged) by the lookup that records misses.
    if (!item && FirstMiss(*in, name)) (void)in->Child<T>(name);
    return item;
  }
  // True the first time a path misses: each missing item is logged once; the flow goes on without it.
  static bool FirstMiss(const ui::Component& in, std::string_view name);
  static View Comp(const View& in, std::string_view name) { return Item<ui::Component>(in, name); }
  // Plays a transition of `in`; done runs when it ends, at once when it is missing.
  static void Play(const View& in, std::string_view transition, Action done);
  static void SetPage(const View& in, std::string_view page);
  static void SetIndex(const View& in, int controller, int index);
  static void SetText(const View& in, std::string_view name, const std::string& text);
  // A UI name of a text and a number ("step_" and 3: "step_3").
  static std::string Named(std::string_view text, int n);
  // Wraps a callback of a later frame: it runs only while this theme is loaded.
  Action Guard(Action a) const;
  template <class F>
  auto GuardArgs(F f) const {
    std::weak_ptr<int> life = life_;
    return [life, f = std::move(f)](auto&&... args) {
      if (life.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }

  View gameView_;
  std::weak_ptr<SlotCollect> meter_;
  // Maps on screen, and the spin's end held until the last one closes.
  int mapsOpen_ = 0;
  Action heldEnd_;
  ui::Ptr<ui::SkeletonLoader> icon_;
  View speak_;
  std::shared_ptr<int> life_;

  std::shared_ptr<MultiplierSpins> multiplier_;
  std::shared_ptr<SlotRespinPipeline> respin_;
  std::vector<std::unique_ptr<Wheel>> wheels_;
  int32_t coef_ = 0;
  bool wheelSpun_ = false;
  std::unique_ptr<SlotSimpleReel> countReel_;
  std::unique_ptr<SlotSimpleReel> layoutReel_;
  std::vector<int32_t> countStops_;
  std::vector<int32_t> layoutStops_;
  int reelCount_ = 0;
  int wildCount_ = 0;
  std::shared_ptr<ExtraReelSetSpins> reelSets_;
};
