#pragma once
// CoinMap: the coin map the dragon-fury pair shares. Symbols of winning lines
// fill a meter of 11 levels shown as a map; each filled level pays its coins
// in the map window, the map's last point starts 5 multiplier spins, and won
// free games are the wild-wheel free game. What the two themes do
// differently is a Variant, data only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "ThemeGame/Themes/Themes/WildWheelFreeGame.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class Window;
}  // namespace ui
class ExtraReelSetSpins;
class MultiplierSpins;
class SlotCollect;
class SlotCollectConfig;

class CoinMap {
 public:
  using Action = std::function<void()>;
  using View = std::shared_ptr<ui::Component>;

  static constexpr int kLevels = 11;
  static constexpr int kLastPoint = 10;
  static constexpr int kFeatureSpins = 5;
  static constexpr int kFreeAdSpins = WildWheelFreeGame::kFreeAdSpins;
  static constexpr float kWheelSeconds = WildWheelFreeGame::kWheelSeconds;
  static constexpr float kAnnounceSeconds = 4.0f;
  static constexpr std::array<int32_t, 16> kReelSets = WildWheelFreeGame::kReelSets;
  static constexpr std::array<int32_t, 4> kMultiples = {2, 3, 4, 5};
  static constexpr std::array<int32_t, 4> kMultipleWeights = {60, 30, 8, 2};

  // One row per line of the two themes' difference table.
  struct Variant {
    // Names the figures the features publish.
    std::string stats;
    // (wild-reel code, weight) per sector of the wild wheel, out of 100.
    std::array<int32_t, 16> wilds{};
    // Wild-reel code -> wild columns (0-based).
    std::map<int, std::vector<int>> stickReels;
    // Set-up: "progress_light" and the "dragon_scene1" particles, or the win presenters' scale.
    bool sceneDressing = false;
    float winScale = 0;
    // Per symbol: "light" loops on every symbol; the burst's animation, played
    // twice or once, and the loop after it.
    bool mapLight = false;
    std::string burst;
    bool burstTwice = false;
    std::string idle;
    // Meter full: light and progress animations with "collect_success".
    bool fullEffects = false;
    // Map window: the first controller "no"/"unlock" by the tap flag and "n3"
    // variables, or "getcoin" "no" and "n3" as count/target with "map_unlock".
    bool tapPages = false;
    bool unlockSound = false;
    // The payout's analytics when the coin page shows, else on "collect".
    bool analyticsOnCoinPage = false;
    // "n3" after "collect" gets "need" too.
    bool needAfterCollect = false;
    // The feature intro: a transition of the game view, else the "gc" loader's "Gold".
    std::string introTransition;
    // "gc" plays "Gold" before the wheel popup.
    bool goldBeforeWheel = false;
    // The wheel popup's prize animation.
    std::string prizeAnim;
    // After the multiplier spins and the free games: the decoration back and "stand".
    bool restoreDecoration = false;
    // The free games' end goes back to the music before them.
    bool restoreMusic = false;
    // The wheel popup's "spin" is made touchable when it shows.
    bool spinTouchable = false;
  };

  CoinMap(std::string gameId, Variant variant);
  ~CoinMap();
  CoinMap(const CoinMap&) = delete;
  CoinMap& operator=(const CoinMap&) = delete;

  void OnGameLoad();
  void OnGameExit();
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect);
  void AddStateDigest(std::string& out, uint64_t bet) const;

  // The map routine: with a continuation for a filled level, without one for a tap.
  void ShowMapWin(Action next, bool tapped);

  const Variant& variant() const { return variant_; }
  // The running free game's draw (0 until drawn) and its sets.
  int reelCount() const { return free_->reelCount(); }
  int wildCount() const { return free_->wildCount(); }
  const std::shared_ptr<ExtraReelSetSpins>& reelSets() const { return free_->reelSets(); }
  const std::shared_ptr<MultiplierSpins>& multiplier() const { return multiplier_; }
  static int WildReelsShown(int code) { return WildWheelFreeGame::WildReelsShown(code); }
  std::vector<int> WildColumns(int code) const { return free_->WildColumns(code); }

 private:
  struct MapOpening;
  using Opening = std::shared_ptr<MapOpening>;

  std::shared_ptr<SlotCollect> Meter() const;
  SlotCollectConfig* Config() const;
  bool Headless() const { return !gameView_; }
  Action Guard(Action a) const;
  // After seconds on the screen; at the next frame without one.
  void Later(float seconds, Action a) const;
  // A popup of the theme's package shown full screen; null without a screen
  // or without the item (logged once).
  ui::Ptr<ui::Window> Popup(const std::string& comp, bool closeTransition) const;
  // fn once, on the window's hiding by any means that is not the flow's own.
  static void OnHidden(const ui::Ptr<ui::Window>& win, const std::shared_ptr<bool>& flowClosed, Action fn);

  void Arrival();
  void MeterFull(Action next);
  void PayLevel(const Opening& m);
  void CollectLevel(const Opening& m);
  void Announce(Action next);
  void FeatureIntro();
  void FeatureStart();
  void FeatureResult();
  void RestoreDecoration();

  std::string gameId_;
  Variant variant_;
  std::string mapStats_;
  std::string multiplierStats_;
  std::shared_ptr<int> life_;
  View gameView_;
  std::weak_ptr<SlotCollect> meter_;
  int effectCount_ = 0;

  std::shared_ptr<MultiplierSpins> multiplier_;
  std::unique_ptr<WildWheelFreeGame> free_;
};

// The theme base the pair derives from with themselves as T: the map does
// the theme's work, the theme only names its id and variant.
template <class T>
class CoinMapTheme : public SlotGameTheme<T> {
 public:
  using View = SlotGameTheme<>::View;

  CoinMapTheme(std::string gameId, CoinMap::Variant variant)
      : map_(std::make_unique<CoinMap>(std::move(gameId), std::move(variant))) {
    // The map completes the meter itself, once it has read the level it shows.
    this->IsCollectLate = true;
  }

  void OnGameLoad() override {
    SlotGameTheme<T>::OnGameLoad();
    map_->OnGameLoad();
  }
  void OnGameExit() override {
    map_->OnGameExit();
    SlotGameTheme<T>::OnGameExit();
  }
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override {
    map_->InitSlotCollect(std::move(gameView), config, collect);
  }
  void AddStateDigest(std::string& out, uint64_t bet) const override { map_->AddStateDigest(out, bet); }

  CoinMap& map() { return *map_; }

 private:
  std::unique_ptr<CoinMap> map_;
};
