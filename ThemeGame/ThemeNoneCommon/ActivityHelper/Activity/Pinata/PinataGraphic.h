#pragma once
// The two graphics of a merge-and-blast piece: the show graphic (a skeletal
// animation, a coin text and, on big pieces, a tap-to-play button) and the
// spin graphic (a one-reel bonus slot that lands on the base coin or on a
// jackpot). The Pinata Party and Monkey King pieces differ by PinataTwin only.
//
// UI items, from the package pkgName of the size's configuration:
//   Show item show.itemName ("GameCoin" for 1 x 1, 1 x 2, 1 x 3; "2x2".."5x3"):
//   a component whose first controller has the pages normalControlIndex (1)
//   and coinControlIndex (2 small, 0 big), and the children
//     skeletonName   skeleton loader: pinata "pinata" (small), "pinata_skeleton"
//                    (big); monkey "monkey_skeleton"; on big pieces it may sit
//                    inside the button of the same name
//     coinName       text "coin1_num"
//     bgName, coinBgName  stretched by the piece's cells on 1 x 2 and 1 x 3:
//                    pinata "n1", "n4"; monkey "monkey_skeleton", "n2"
//     spinBtnName    big only, the tap-to-play target ("pinata_skeleton",
//                    "monkey_skeleton"): a button (what the bot taps) clicks,
//                    any other object takes a tap that ends on it
//     spinTipName    big only, "taptoplay"; monkey also spinTipMaskName "play_bg"
//     light          monkey, skeleton loader "coin_light"
//     "coin1", "coin1_num"  monkey, shown when the piece bursts
//   Animations of the skeleton: pinata the configuration's names ("pinata_show"
//   entry, "pinata_big_1" stand, "pinata_big_2" fade, "pinata_big_3" blast);
//   monkey "monkey_11" (entry), "monkey_11d" (entry of the starting board) and
//   per size w x h "monkey_<w><h>" stand, "monkey_<w><h>b" fade,
//   "monkey_<w><h>c" blast. Sound "feature_finish" (monkey blast).
//
//   Spin item spin.itemName ("feature_game_reel2x2".."5x3"): cells "n1" (the
//   one visible cell: the reel lands on the last symbol fed, which stops on
//   the top visible cell) and "n2" above it, each a component whose first controller
//   has the pages of spinControlIdxList (base coin, mini, minor, major, grand)
//   and a text child coinName ("coin1_num"); monkey cells also "coin_light".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"
#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class SkeletonLoader;
class TextField;
}  // namespace ui
namespace ActivityHelper::Core {
class LumoSlot;
class Symbol;
struct SpinLumoSlotParas;
}  // namespace ActivityHelper::Core

// What tells the twin pieces apart.
struct PinataTwin {
  using SpinSlotBuilder = std::shared_ptr<ActivityHelper::Core::LumoSlot> (*)(const ui::Ptr<ui::Component>&,
                                                                              const std::vector<int>&);
  // Names the pieces in logs: "pinata", "MonkeyKing".
  std::string kind;
  // 1 x 2 and 1 x 3 monkeys are drawn lower (CalcPosition).
  bool monkeyOffsets = false;
  // Stand, fade and blast animations named by the piece size, not by the
  // configuration.
  bool sizeAnimationNames = false;
  // Entry animations; empty: the configuration's first show.
  std::string entryAniName;
  std::string entryNewAniName;
  // Every coin text in the short form, whatever the width.
  bool shortCoinOnly = false;
  // The blast shows "coin1" and "coin1_num" and plays this sound 1 s later.
  std::string blastRevealSound;
  // BlastAndSpin bursts the show graphic itself (the monkey game has burst it
  // before offering the tap).
  bool blastInSpin = true;
  // Bonus-reel symbols that land with the piece's coin turn their light on.
  bool coinLights = false;
  // The main reels' symbols show their "mask" while pieces fade.
  bool maskMainSymbols = false;
  SpinSlotBuilder spinSlot = nullptr;

  static const PinataTwin& OfPinata();
  static const PinataTwin& OfMonkeyKing();
  // By the board's kind ("MonkeyKing" or else the pinata).
  static const PinataTwin& ForKind(std::string_view kind);
};

// The graphic a piece shows; the piece owns it, it owns its root.
class PinataGraphic {
 public:
  virtual ~PinataGraphic() = default;
  virtual ui::Ptr<ui::Component> groot() const = 0;
  virtual void SetVisible(bool visible);
  // Disposes the root.
  virtual void ReleasePinata();
};

// What a show graphic draws on; a child the configuration names but the item
// lacks stays empty (logged once as a UI miss).
struct ShowGraphicOwner {
  ui::Ptr<ui::SkeletonLoader> gpinataSkeleton;
  // The monkey's light; none for the pinata.
  ui::Ptr<ui::SkeletonLoader> gMonkeyKingLight;
  ui::Ptr<ui::Component> groot;
  int32_t coinControlIdx = 0;
  int32_t normalControlIdx = 0;
  ui::Ptr<ui::Object> gspinBtn;
  ui::Ptr<ui::Object> gspinTip;
  ui::Ptr<ui::Object> gspinMaskTip;
  ui::Ptr<ui::TextField> gcoin;
  std::string blastAniName;
  std::string firstShowAniName;
  std::string standAniName;
  // Played and timed by a fade.
  std::string fadeAniName;
  int32_t width = 0;
  int32_t height = 0;
};

class PinataShowGraphic : public PinataGraphic, public std::enable_shared_from_this<PinataShowGraphic> {
 public:
  // Null, logged, when the item cannot be made.
  static std::shared_ptr<PinataShowGraphic> Create(const PinataGraphicShowConfig& config,
                                                   const PinataTwin& twin = PinataTwin::OfPinata());
  // Normal page, hint hidden, button untouchable; the tap is wired by Create.
  PinataShowGraphic(ShowGraphicOwner owner, const PinataTwin& twin);

  ui::Ptr<ui::Component> groot() const override;
  const ui::Ptr<ui::SkeletonLoader>& gskeleton() const { return _owner.gpinataSkeleton; }
  const ShowGraphicOwner& owner() const { return _owner; }
  bool isSpinButtonClicked() const { return _spinButtonClicked; }

  // Shows the hint and lets the button take the tap; without a button the
  // piece counts as tapped at once. Whether there is a button.
  bool ShowSpinButton();
  void TrySetSpinSetVisible(bool visible);
  // The tap: what the button does, for a caller that taps in code.
  void ClickSpinButton();
  void ShowLight(bool show);
  // Pieces wider than two cells show every digit, others the short form.
  void SetCoinNum(uint64_t coin);

  task::Task<> BlastAndShow(uint64_t coin);
  task::Task<> Blast();
  task::Task<> FirstShow();
  void PlayFirstShow(std::function<void()> complete);
  // The entry of the starting board (the monkey's other animation).
  void PlayFirstShowNew(std::function<void()> complete);
  void PlayStand();

 private:
  void BindSpinButton();

  ShowGraphicOwner _owner;
  const PinataTwin* _twin;
  bool _spinButtonClicked = false;
};

struct SpinGraphicOwner {
  ui::Ptr<ui::Component> groot;
  std::shared_ptr<ActivityHelper::Core::LumoSlot> tslot;
  std::string coinName;
  int32_t width = 0;
  int32_t height = 0;
  bool shortCoinOnly = false;

  // Every symbol of every reel.
  void SetCoinNum(uint64_t coin) const;
  // Nothing for a symbol whose root is not a component.
  void SetCoinNum(uint64_t coin, const ActivityHelper::Core::Symbol& symbol) const;
};

class PinataSpinGraphic : public PinataGraphic {
 public:
  static constexpr int kRounds = 30;
  static constexpr float kSecPerRound = 0.24333334f;

  // Null, logged, when the item cannot be made.
  static std::shared_ptr<PinataSpinGraphic> Create(const PinataGraphicSpinConfig& config,
                                                   const PinataTwin& twin = PinataTwin::OfPinata());
  PinataSpinGraphic(SpinGraphicOwner owner, const PinataTwin& twin);

  ui::Ptr<ui::Component> groot() const override { return _owner.groot; }
  const SpinGraphicOwner& owner() const { return _owner; }
  void SetCoinNum(uint64_t coin) { _owner.SetCoinNum(coin); }

  // Spins to resultSymbol; passing base symbols show fresh base coins
  // (getBaseCoin), the landing one baseCoin.
  task::Task<> Spin(uint64_t baseCoin, std::function<uint64_t()> getBaseCoin, int resultSymbol, int maxSymbol,
                    int baseSymbol);
  // One id per round: two base symbols, then the next other id, cycling;
  // the last round is the result.
  static std::vector<std::vector<int>> GetResultSymbol(int resultSymbol, int maxSymbol, int baseSymbol,
                                                       const ActivityHelper::Core::SpinLumoSlotParas& paras);
  // Full speed, slow for the last rounds, a creep of 0.8 s, then the snap.
  static std::function<float(float elapsed, float deltaTime)> TimeScale();

 private:
  SpinGraphicOwner _owner;
  const PinataTwin* _twin;
};
