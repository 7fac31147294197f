#pragma once
// Transition: a timeline of a component: keyed property tracks of the
// component and the objects below it, labels with hooks and timed sounds;
// played once, looped or reversed, over the whole timeline or a window of
// it. Callers hold it by Ptr<Transition> and test it with Alive(): it is
// disposed (and stopped) with its component.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Object.h"
#include "platform/ui/Ticker.h"

namespace ui {

class Component;

class Transition : public Ticker, public core::Disposable, public std::enable_shared_from_this<Transition> {
 public:
  enum class Prop { Visible, Position, Alpha, Scale, Rotation, Page };
  struct Key {
    double time = 0;
    bool on = false;                         // Visible
    Vec2 pos;                                // Position
    float alpha = 1;                         // Alpha
    Vec2 scale{1, 1};                        // Scale
    float rotation = 0;                      // Rotation, degrees
    int page = -1;                           // Page, by index; -1: by name
    std::string pageName;                    // Page, by name
    tween::Ease ease = tween::Ease::Linear;  // from this key to the next
  };
  struct Track {
    std::string target;  // "a" or "a/b/c" below the owner; empty for the owner itself
    Prop prop = Prop::Visible;
    std::vector<Key> keys;   // sorted by time
    std::string controller;  // Page: the target's controller
  };
  struct SoundKey {
    double at = 0;
    std::string url;
  };

  Transition(Component* owner, std::string name);
  ~Transition() override;

  const std::string& name() const { return name_; }
  // Null once the component is gone.
  std::shared_ptr<Component> owner() const;

  // [authoring] The total duration is the longest of the set duration, the
  // labels, the sounds and the keys.
  void SetDuration(double seconds);
  void SetLabel(std::string label, double time);
  void AddSound(double at, std::string url);
  void AddTrack(Track track);
  const std::vector<Track>& tracks() const { return tracks_; }
  double LabelTime(std::string_view label) const;  // -1 when absent

  // times <= 0 loops without end. The run covers the timeline from
  // `startTime` to `endTime` (< 0: the end), cut to the timeline. Playing
  // again while playing finishes the running play at its end first (its
  // completion runs). A disposed transition does not play.
  void Play(std::function<void()> done = {}, int times = 1, double delay = 0, double startTime = 0,
            double endTime = -1);
  void PlayReverse(std::function<void()> done = {}, int times = 1, double delay = 0, double startTime = 0,
                   double endTime = -1);
  void Stop(bool setToEnd = true, bool runCallback = false);
  // Puts every track where it is at `pos` on the timeline, without playing
  // or firing anything; nothing while it plays.
  void ShowAt(double pos);
  // Runs `fn` each time the playhead passes `label` (case-sensitive).
  void SetHook(std::string label, std::function<void()> fn);
  void ClearHooks() { hooks_.clear(); }

  bool playing() const { return playing_; }
  bool reversed() const { return reversed_; }
  double totalDuration() const { return duration_; }
  // Time into the current run, from its start in the playing direction.
  double elapsed() const { return elapsed_; }

  bool Tick(double dt) override;

 private:
  friend class Component;
  void Dispose();
  void Start(std::function<void()> done, int times, double delay, double start, double end, bool reverse);
  double RunLength() const { return end_ - start_; }
  // Playhead position on the timeline (reversed runs go from the window's end to its start).
  double Position(double elapsed) const { return reversed_ ? end_ - elapsed : start_ + elapsed; }
  void ApplyAt(double pos);
  // Fires labels and sounds whose run time lies in (from, to].
  void FireBetween(double from, double to, bool includeFrom);
  Object* ResolveTarget(const Component& owner, const Track& track) const;
  void Finish(bool runCallback);

  std::weak_ptr<Object> owner_;
  std::string name_;
  double setDuration_ = 0;
  double duration_ = 0;
  std::map<std::string, double, std::less<>> labels_;
  std::vector<SoundKey> sounds_;
  std::vector<Track> tracks_;
  std::map<std::string, std::function<void()>, std::less<>> hooks_;

  bool playing_ = false;
  bool reversed_ = false;
  int timesLeft_ = 0;  // <= 0: endless
  double delay_ = 0;
  double elapsed_ = 0;
  double start_ = 0, end_ = 0;  // the played window of the timeline
  bool started_ = false;        // the delay is over and the start state applied
  std::function<void()> done_;
  int runId_ = 0;  // tells a callback-started run from the one being finished
};

}  // namespace ui
