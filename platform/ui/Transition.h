#pragma once
// Transition: a timeline of a component: keyed property tracks of its
// children, labels with hooks and timed sounds; played once, looped or reversed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Object.h"
#include "platform/ui/Ticker.h"

namespace ui {

class Component;

class Transition : public Ticker, public std::enable_shared_from_this<Transition> {
 public:
  enum class Prop { Visible, Position, Alpha };
  struct Key {
    double time = 0;
    bool on = false;  // Visible
    Vec2 pos;         // Position
    float alpha = 1;  // Alpha
  };
  struct Track {
    std::string target;  // child name; empty for the owner itself
    Prop prop = Prop::Visible;
    std::vector<Key> keys;  // sorted by time
  };
  struct SoundKey {
    double at = 0;
    std::string url;
  };

  Transition(Component* owner, std::string name);
  ~Transition() override;

  const std::string& name() const { return name_; }
  Component* owner() const { return owner_; }

  // [authoring] The total duration is the longest of the set duration, the
  // labels, the sounds and the keys.
  void SetDuration(double seconds);
  void SetLabel(std::string label, double time);
  void AddSound(double at, std::string url);
  void AddTrack(Track track);
  const std::vector<Track>& tracks() const { return tracks_; }
  double LabelTime(std::string_view label) const;  // -1 when absent

  // times <= 0 loops without end. Playing again while playing finishes the
  // running play at its end first (its completion runs).
  void Play(std::function<void()> done = {}, int times = 1, double delay = 0);
  void PlayReverse(std::function<void()> done = {}, int times = 1, double delay = 0);
  void Stop(bool setToEnd = true, bool runCallback = false);
  // Runs `fn` each time the playhead passes `label` (case-sensitive).
  void SetHook(std::string label, std::function<void()> fn);
  void ClearHooks() { hooks_.clear(); }

  bool playing() const { return playing_; }
  bool reversed() const { return reversed_; }
  double totalDuration() const { return duration_; }
  // Time into the current run, from the start in the playing direction.
  double elapsed() const { return elapsed_; }

  bool Tick(double dt) override;

 private:
  void Start(std::function<void()> done, int times, double delay, bool reverse);
  // Playhead position on the timeline (reversed runs go from the end to 0).
  double Position(double elapsed) const { return reversed_ ? duration_ - elapsed : elapsed; }
  void ApplyAt(double pos);
  // Fires labels and sounds whose time lies in the run interval (from, to].
  void FireBetween(double from, double to, bool includeFrom);
  Object* ResolveTarget(size_t trackIndex);
  void Finish(bool runCallback);

  Component* owner_;
  std::string name_;
  double setDuration_ = 0;
  double duration_ = 0;
  std::map<std::string, double, std::less<>> labels_;
  std::vector<SoundKey> sounds_;
  std::vector<Track> tracks_;
  std::vector<std::weak_ptr<Object>> targets_;  // per track, resolved on first use
  std::map<std::string, std::function<void()>, std::less<>> hooks_;

  bool playing_ = false;
  bool reversed_ = false;
  int timesLeft_ = 0;  // <= 0: endless
  double delay_ = 0;
  double elapsed_ = 0;
  bool started_ = false;  // the delay is over and the start state applied
  std::function<void()> done_;
  int runId_ = 0;  // tells a callback-started run from the one being finished
};

}  // namespace ui
