/*
 * Plays keyed tracks, labels with hooks, and sounds over a timeline, forward or in reverse. Start
 * sets up a run and joins the Stage's tickers; Tick then advances the run time, fires what fell
 * due and applies the tracks. Hooks and callbacks may stop or restart the transition from inside
 * Tick, so runId_ marks each run and is compared after such calls.
 */
#include "platform/ui/Transition.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace ui {

namespace {
// Frame steps of 1/60 s do not add up to round durations exactly.
constexpr double kEps = 1e-6;
}  // namespace

Transition::Transition(Component* owner, std::string name) : name_(std::move(name)) {
  if (owner) owner_ = owner->weak_from_this();
}

Transition::~Transition() = default;

std::shared_ptr<Component> Transition::owner() const {
  return std::dynamic_pointer_cast<Component>(owner_.lock());
}

void Transition::SetDuration(double seconds) {
  if (seconds < 0) {
    core::Log::Errorf("ui: transition {}: negative duration {} taken as 0", name_, seconds);
    seconds = 0;
  }
  setDuration_ = seconds;
  // The duration only grows: setting 1 s when a key sits at 2 s leaves it at 2.
  duration_ = std::max(duration_, setDuration_);
}

void Transition::SetLabel(std::string label, double time) {
  time = std::max(0.0, time);
  duration_ = std::max(duration_, time);
  labels_[std::move(label)] = time;
}

void Transition::AddSound(double at, std::string url) {
  at = std::max(0.0, at);
  duration_ = std::max(duration_, at);
  sounds_.push_back({at, std::move(url)});
}

void Transition::AddTrack(Track track) {
  for (auto& k : track.keys)
    k.time = std::max(0.0, k.time);
  // ApplyAt needs the keys in ascending time. The stable sort keeps keys of equal time in the
  // order given, and the last of them wins there.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  if (!track.keys.empty()) duration_ = std::max(duration_, track.keys.back().time);
  tracks_.push_back(std::move(track));
}

double Transition::LabelTime(std::string_view label) const {
  auto it = labels_.find(label);
  // Label times are clamped to 0 or more, so -1 can only mean an unknown label.
  return it == labels_.end() ? -1 : it->second;
}

void Transition::SetHook(std::string label, std::function<void()> fn) {
  hooks_[std::move(label)] = std::move(fn);
}

void Transition::Play(std::function<void()> done, int times, double delay, double startTime, double endTime) {
  Start(std::move(done), times, delay, startTime, endTime, false);
}

void Transition::PlayReverse(std::function<void()> done, int times, double delay, double startTime,
                             double endTime) {
  Start(std::move(done), times, delay, startTime, endTime, true);
}

void Transition::Start(std::function<void()> done, int times, double delay, double start, double end,
                       bool reverse) {
  auto owner = owner_.lock();
  if (disposed() || (owner && owner->disposed())) return;
  // A run still playing is brought to its end and its callback runs before the fields below are
  // overwritten.
  if (playing_) Stop(true, true);
  playing_ = true;
  reversed_ = reverse;
  timesLeft_ = times;
  delay_ = std::max(0.0, delay);
  start_ = std::clamp(start, 0.0, duration_);
  // A negative end means the whole timeline; an end before the start becomes the start, which
  // gives a run of no length.
  end_ = end < 0 ? duration_ : std::clamp(end, start_, duration_);
  elapsed_ = 0;
  started_ = false;
  done_ = std::move(done);
  ++runId_;
  if (Stage* s = Stage::Current()) s->AddTicker(weak_from_this());
  // Without a delay the first pose shows at once, not a tick later. started_ then keeps Tick from
  // firing the hooks at time 0 again.
  if (delay_ <= 0) {
    started_ = true;
    ApplyAt(Position(0));
    FireBetween(0, 0, true);
  }
}

void Transition::Stop(bool setToEnd, bool runCallback) {
  if (!playing_) return;
  // Only the end pose is applied; hooks and sounds that were still ahead are not fired.
  if (setToEnd) ApplyAt(Position(RunLength()));
  Finish(runCallback);
}

void Transition::Finish(bool runCallback) {
  playing_ = false;
  // The callback is moved out and playing_ cleared before the call, so it may start the transition
  // again without its new callback being wiped.
  auto cb = std::move(done_);
  done_ = nullptr;
  if (runCallback && cb) cb();
}

void Transition::Dispose() {
  if (disposed()) return;
  Stop(false, false);
  hooks_.clear();
  MarkDisposed();
}

bool Transition::Tick(double dt) {
  if (!playing_) return false;
  const int id = runId_;
  // playing_ alone is not enough: a hook that plays the transition again leaves it true, but with
  // a new id.
  auto stillThisRun = [&] { return playing_ && runId_ == id; };
  if (!started_) {
    delay_ -= dt;
    if (delay_ > kEps) return true;
    // Time past the delay counts for the run: a delay of 0.010 and a step of 0.016 start it with
    // 0.006.
    dt = std::max(0.0, -delay_);
    delay_ = 0;
    started_ = true;
    ApplyAt(Position(0));
    FireBetween(0, 0, true);
    // Answers for the new run, if there is one: the ticker is still scheduled, so only true keeps
    // it ticking.
    if (!stillThisRun()) return playing_;
  }
  const double d = RunLength();
  // Must be handled before the loop below, which could not use up any time with a run of no
  // length.
  if (d <= kEps) {
    // Nothing to animate: a counted play ends now, an endless one idles.
    if (timesLeft_ > 0) {
      ApplyAt(Position(d));
      Finish(true);
    }
    return playing_;
  }
  double prev = elapsed_;
  elapsed_ += dt;
  // One step may finish several rounds: with a length of 0.5, 0.4 elapsed and a step of 0.75, 1.15
  // drops to 0.65 and then 0.15. The tolerance lets summed frame steps reach the end.
  while (elapsed_ >= d - kEps) {
    FireBetween(prev, d, false);
    if (!stillThisRun()) return playing_;
    ApplyAt(Position(d));
    // A count of 0 or less is never used up, so the run repeats until it is stopped.
    if (timesLeft_ > 0 && --timesLeft_ == 0) {
      elapsed_ = d;
      Finish(true);
      return playing_;
    }
    elapsed_ = std::max(0.0, elapsed_ - d);
    prev = 0;
    ApplyAt(Position(0));
    // Each round fires what lies at its very start here, as the later intervals leave out their
    // lower bound.
    FireBetween(0, 0, true);
    if (!stillThisRun()) return playing_;
  }
  FireBetween(prev, elapsed_, false);
  if (!stillThisRun()) return playing_;
  ApplyAt(Position(elapsed_));
  return playing_;
}

// Gathers the hooks and sounds due in a stretch of run time, sorts them, then fires them. At equal
// times hooks go before sounds, since labels are gathered first and the sort is stable.
void Transition::FireBetween(double from, double to, bool includeFrom) {
  struct Due {
    double at;
    const std::string* label;
    const std::string* sound;
  };
  std::vector<Due> due;
  // Run time of a timeline time, or -1 outside the window or the interval.
  auto inRange = [&](double timelineTime) {
    if (timelineTime < start_ - kEps || timelineTime > end_ + kEps) return -1.0;
    // In a window from 1 to 3, a label at 2.5 is due at run time 1.5 forward and 0.5 in reverse.
    double r = reversed_ ? end_ - timelineTime : timelineTime - start_;
    // A step from 0.1 to 0.2 takes a label at 0.2 but not one at 0.1, which the step before
    // already fired.
    bool after = includeFrom ? r >= from - kEps : r > from + kEps;
    return after && r <= to + kEps ? std::max(0.0, r) : -1.0;
  };
  for (const auto& [label, t] : labels_) {
    double r = inRange(t);
    if (r >= 0 && hooks_.count(label)) due.push_back({r, &label, nullptr});
  }
  for (const auto& s : sounds_) {
    double r = inRange(s.at);
    if (r >= 0) due.push_back({r, nullptr, &s.url});
  }
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  const int id = runId_;
  for (const auto& d : due) {
    // An earlier hook may have stopped or restarted the play; what is left belongs to the old run.
    if (!playing_ || runId_ != id) return;
    if (d.label) {
      // Looked up again, because a hook fired just before may have removed this one.
      auto it = hooks_.find(*d.label);
      if (it == hooks_.end()) continue;
      auto fn = it->second;  // the hook may replace or clear itself
      if (fn) fn();
    } else if (Stage* s = Stage::Current()) {
      s->root().PlaySound(*d.sound);
    }
  }
}

Object* Transition::ResolveTarget(const Component& owner, const Track& track) const {
  if (track.target.empty()) return const_cast<Component*>(&owner);
  // Resolved on every use: the objects below may be replaced between frames.
  const Component* at = &owner;
  Object* found = nullptr;
  std::string_view rest = track.target;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view seg = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // The segment before was found but is no component, so it has no children to search.
    if (!at) return nullptr;
    auto child = at->FindChild(seg);
    if (!child) return nullptr;
    found = child.get();
    at = dynamic_cast<const Component*>(found);
  }
  return found;
}

void Transition::ShowAt(double pos) {
  // A running play owns the pose, so a request to show another one is ignored.
  if (playing_) return;
  ApplyAt(std::clamp(pos, 0.0, duration_));
}

void Transition::ApplyAt(double pos) {
  auto comp = owner();
  if (!comp) return;
  for (const Track& tr : tracks_) {
    // Before its first key a track leaves the target as it is.
    if (tr.keys.empty() || pos < tr.keys.front().time - kEps) continue;
    Object* target = ResolveTarget(*comp, tr);
    if (!target || target->disposed()) continue;
    // The last key at or before pos, and the one after it.
    size_t k = 0;
    while (k + 1 < tr.keys.size() && tr.keys[k + 1].time <= pos + kEps)
      ++k;
    const Key& a = tr.keys[k];
    const Key* b = k + 1 < tr.keys.size() ? &tr.keys[k + 1] : nullptr;
    float f = 0;
    // Keys of equal time would divide by zero. The ease of the earlier key shapes the stretch:
    // with keys at 1 and 3 s, position 1.5 is 0.25 of the way before easing.
    if (b && b->time > a.time) {
      double linear = std::clamp((pos - a.time) / (b->time - a.time), 0.0, 1.0);
      f = static_cast<float>(tween::Evaluate(a.ease, linear));
    }
    switch (tr.prop) {
      case Prop::Visible:
        // Visibility and pages do not blend; the earlier key holds until the next one is reached.
        target->SetVisible(a.on);
        break;
      case Prop::Position:
        target->SetPosition(b ? a.pos + (b->pos - a.pos) * f : a.pos);
        break;
      case Prop::Alpha:
        target->SetAlpha(b ? a.alpha + (b->alpha - a.alpha) * f : a.alpha);
        break;
      case Prop::Scale: {
        Vec2 s = b ? a.scale + (b->scale - a.scale) * f : a.scale;
        target->SetScale(s.x, s.y);
        break;
      }
      case Prop::Rotation:
        target->SetRotation(b ? a.rotation + (b->rotation - a.rotation) * f : a.rotation);
        break;
      case Prop::Page: {
        auto* holder = dynamic_cast<Component*>(target);
        auto ctl = holder ? holder->FindController(tr.controller) : nullptr;
        if (!ctl) continue;
        // A page number wins over a name; one out of range leaves the controller unchanged.
        int page = a.page >= 0 ? a.page : ctl->PageIndex(a.pageName);
        if (page >= 0 && page < ctl->pageCount()) ctl->SetSelectedIndex(page);
        break;
      }
    }
  }
}

}  // namespace ui
