/*
 * Plays skeleton animations by name after checking that the loaded skeleton has them. The once and
 * repeated forms go through PlayOnce, which starts track 0 and hangs the callbacks on the entry
 * just created; PlayPass chains repeated plays by starting the next from the completion of the
 * last. A missing animation is logged and, where a completion callback was given, it runs at once.
 * SetFirstFrame works on a skeleton state directly and freezes its track.
 */
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"

#include <memory>
#include <utility>

#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

void LogMissing(const SkeletonLoaderExtend::Loader& loader, std::string_view anim) {
  if (!ui::Alive(loader)) {
    core::Log::Errorf("SkeletonLoaderExtend: no loader to play animation {}", anim);
    return;
  }
  core::Log::Errorf("SkeletonLoaderExtend: animation {} not found in {} ({})", anim, loader->Path(),
                    loader->url());
}

// Plays anim once on track 0 of a loader whose skeleton has it.
void PlayOnce(ui::SkeletonLoader& loader, const std::string& anim, std::function<void()> complete,
              SkeletonLoaderExtend::EventCallback onEvent) {
  loader.SetVisible(true);
  loader.SetAnimation(anim, false);
  anim::SkeletonState* state = loader.statePtr();
  // Fetched only after SetAnimation, so the callbacks land on the new play's entry and not on the
  // one before it.
  anim::TrackEntryPtr entry = state ? state->Current(0) : nullptr;
  // With no entry there is nothing to report the end, so complete runs now; otherwise the caller's
  // chain would stop here.
  if (!entry) {
    if (complete) complete();
    return;
  }
  if (complete) entry->onComplete = [complete = std::move(complete)](anim::TrackEntry&) { complete(); };
  if (onEvent) entry->onEvent = std::move(onEvent);
}

// One play of SafelyPlayMultiTimes; the track entry's completion holds the
// only reference, so nothing outlives the loader.
struct MultiPlay {
  // Weak, because the loader's track entry holds this record through its callback; a strong
  // pointer back would form a cycle that keeps both alive.
  std::weak_ptr<ui::SkeletonLoader> loader;
  std::string anim;
  uint32_t times = 0;
  std::function<void()> complete;
  SkeletonLoaderExtend::EventCallback onEvent;
};

// i is the number of passes already finished: with times 3, passes start at 0, 1 and 2, and the
// call with 3 runs complete. With times 0 complete runs at once.
void PlayPass(const std::shared_ptr<MultiPlay>& play, uint32_t i) {
  if (i >= play->times) {
    if (play->complete) play->complete();
    return;
  }
  auto loader = play->loader.lock();
  // A loader gone between passes ends the chain without calling complete.
  if (!ui::Alive(loader)) return;
  // onEvent is copied, not moved, because each later pass needs it again.
  PlayOnce(
      *loader, play->anim, [play, i] { PlayPass(play, i + 1); }, play->onEvent);
}

}  // namespace

const anim::Animation* SkeletonLoaderExtend::FindAnimation(const Loader& loader, std::string_view anim) {
  if (!ui::Alive(loader) || !loader->skeleton()) return nullptr;
  return loader->skeleton()->FindAnimation(anim);
}

bool SkeletonLoaderExtend::AnimationExist(const Loader& loader, std::string_view anim) {
  return FindAnimation(loader, anim) != nullptr;
}

bool SkeletonLoaderExtend::SafelyPlayOnce(const Loader& loader, const std::string& anim,
                                          std::function<void()> complete, EventCallback onEvent) {
  if (!FindAnimation(loader, anim)) {
    LogMissing(loader, anim);
    if (complete) complete();
    return false;
  }
  PlayOnce(*loader, anim, std::move(complete), std::move(onEvent));
  return true;
}

bool SkeletonLoaderExtend::SafelyPlayLoop(const Loader& loader, const std::string& anim,
                                          EventCallback onEvent) {
  if (!FindAnimation(loader, anim)) {
    LogMissing(loader, anim);
    return false;
  }
  loader->SetVisible(true);
  loader->SetAnimation(anim, true);
  anim::SkeletonState* state = loader->statePtr();
  anim::TrackEntryPtr entry = state ? state->Current(0) : nullptr;
  if (entry && onEvent) entry->onEvent = std::move(onEvent);
  return true;
}

float SkeletonLoaderExtend::SafelyPlayMultiTimes(const Loader& loader, const std::string& anim,
                                                 uint32_t times, std::function<void()> complete,
                                                 EventCallback onEvent) {
  const anim::Animation* found = FindAnimation(loader, anim);
  if (!found) {
    LogMissing(loader, anim);
    if (complete) complete();
    return -1;
  }
  // One play's duration times the count: 1.5 seconds played 3 times gives 4.5.
  const float total = static_cast<float>(found->duration) * static_cast<float>(times);
  loader->SetVisible(true);
  auto play = std::make_shared<MultiPlay>();
  play->loader = loader;
  play->anim = anim;
  play->times = times;
  play->complete = std::move(complete);
  play->onEvent = std::move(onEvent);
  PlayPass(play, 0);
  return total;
}

// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once it suspends.
task::Task<> SkeletonLoaderExtend::SafelyPlayOnceIE(Loader loader, std::string anim) {
  const anim::Animation* found = FindAnimation(loader, anim);
  const double duration = found ? found->duration : 0;
  if (!SafelyPlayOnce(loader, anim)) co_return;
  // Waits on time and not on the track's completion, so it also ends if another animation replaces
  // this one midway.
  co_await task::Seconds(duration);
}

void SkeletonLoaderExtend::SetFirstFrame(anim::SkeletonState* state, const std::string& aniName) {
  if (!state) return;
  anim::TrackEntryPtr entry = state->SetAnimation(0, aniName, true);
  // Time scale 0 stops the track from advancing, so the pose stays where the animation starts.
  if (entry) entry->timeScale = 0;
}

void SkeletonLoaderExtend::SetFirstFrame(anim::SkeletonState* state) {
  if (!state) return;
  anim::TrackEntryPtr current = state->Current(0);
  if (!current) return;
  // Copied first, since setting the animation replaces the entry the name comes from.
  const std::string name = current->name();
  SetFirstFrame(state, name);
}
