/*
 * Drives one lamp's skeleton through its arrival, full and idle animations and reports back
 * through callbacks. Arrive counts a burst and its end callback sets the count back to zero, while
 * Full hands control to the caller's open step. Both return to the idle loop, and both still
 * finish when the loader is gone.
 */
#include "ThemeGame/Themes/Themes/ThemeMagicunicornLamp.h"

#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

ui::Ptr<ui::SkeletonLoader> Loader(const std::weak_ptr<ui::Object>& o) {
  return std::dynamic_pointer_cast<ui::SkeletonLoader>(o.lock());
}

}  // namespace

MeterLamp::MeterLamp(ui::Ptr<ui::Object> loader, Names names) : loader_(loader), names_(std::move(names)) {}

void MeterLamp::Arrive() {
  ++arrivals_;
  SlotAudio::Inst().PlaySound("collect");
  if (arrivals_ != 1) return;
  auto loader = Loader(loader_);
  std::weak_ptr<bool> alive = alive_;
  auto done = [this, alive] {
    if (alive.expired()) return;
    arrivals_ = 0;
    Idle();
  };
  if (!ui::Alive(loader)) {
    done();
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(loader, names_.arrival, done);
}

void MeterLamp::Full(std::function<void()> open) {
  SlotAudio::Inst().PlaySoundLong("progress_full");
  auto loader = Loader(loader_);
  std::weak_ptr<bool> alive = alive_;
  // The open step runs even if the lamp has died meanwhile, and it may itself destroy the lamp, so
  // the token is tested after it.
  auto done = [this, alive, open = std::move(open)] {
    if (open) open();
    if (!alive.expired()) Idle();
  };
  if (!ui::Alive(loader)) {
    // Still after the engine has moved the meter on, as after the animation.
    SlotTools::LaterCall(0.0f, done);
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(loader, names_.full, done);
}

void MeterLamp::Idle() {
  if (auto loader = Loader(loader_); ui::Alive(loader))
    SkeletonLoaderExtend::SafelyPlayLoop(loader, names_.idle);
}
