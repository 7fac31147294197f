#pragma once
// The on-board look of one piece: its size's show item placed on the board
// (row 0 at the bottom), its entry, idle and burst animations, the coin it
// shows, the big pieces' tap-to-play button and bonus reel, and its fades.
// Every missing child or animation is skipped: a piece without a spin
// button counts as tapped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataBoard.h"
#include "platform/task/Task.h"
#include "platform/ui/Component.h"

namespace ui {
class Button;
class SkeletonLoader;
}  // namespace ui

class PinataPieceView {
 public:
  // Null (logged) when the show item cannot be made.
  static std::shared_ptr<PinataPieceView> Create(const ui::Ptr<ui::Component>& parent, const Pinata& p,
                                                 bool monkey);
  ~PinataPieceView();

  // The item's place for the piece: x columns right, row 0 the bottom row.
  static ui::Vec2 CalcPosition(const Pinata& p);

  task::Task<> PlayFirstShow(int times);
  void PlayStand();
  void SetVisible(bool v);

  // The burst of a plain piece, which then shows coin.
  task::Task<> BlastAndShow(uint64_t coin, int sortOrder);
  // The big piece's tap-to-play: offered to the bot while it waits.
  void ShowSpinButton();
  bool spinBtnTapped() const { return *tapped_; }
  // The monkey's light off and its burst animation before the button.
  task::Task<> MonkeyBlast();
  // The burst, then the bonus reel turning to result (0 coins, 1..4 the jackpots); coin shown last.
  task::Task<> BlastAndSpin(uint64_t coin, int result, int sortOrder, std::function<void()> blastCallback,
                            std::function<void()> spinCallback);

  // A fade over the turn animation's length; none (or no animation) ends at once.
  void FadeInit(float from, float to);
  // True when the fade has ended.
  bool StepFade(float dt);

  void Release();
  const ui::Ptr<ui::Component>& root() const { return root_; }

 private:
  PinataPieceView() = default;
  ui::Ptr<ui::Object> Child(const std::string& name) const;
  ui::Ptr<ui::SkeletonLoader> Skeleton() const;
  float AnimLength(const std::string& anim) const;

  const PinataConfig* config_ = nullptr;
  bool monkey_ = false;
  int width_ = 1;
  int height_ = 1;
  ui::Ptr<ui::Component> root_;
  ui::Ptr<ui::Button> spinButton_;
  std::shared_ptr<bool> tapped_ = std::make_shared<bool>(false);
  float fadeFrom_ = 1, fadeTo_ = 1, fadeTime_ = 0, fadeElapsed_ = 0;
  bool fading_ = false;
};
