/*
 * Plays transitions on small component trees in a test world and checks the keyed values, labels,
 * callbacks and sounds at known times. Play and PlayReverse apply the starting state at once,
 * while later values and completions arrive as the world is stepped or advanced. Many cases share
 * a 2 s timeline in which x moves evenly from 0 to 100, that is 50 a second, so an expected x can
 * be read straight from the time.
 */
#include "platform/ui/Transition.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::Transition;

// Sets the time and the position alone; the other values keep their defaults, as in the two
// builders below.
Transition::Key PosKey(double t, ui::Vec2 p) {
  Transition::Key k;
  k.time = t;
  k.pos = p;
  return k;
}
Transition::Key AlphaKey(double t, float a) {
  Transition::Key k;
  k.time = t;
  k.alpha = a;
  return k;
}
Transition::Key VisibleKey(double t, bool on) {
  Transition::Key k;
  k.time = t;
  k.on = on;
  return k;
}

// A component with a child "bg" whose visible, position and alpha are keyed
// over 2 s, and a "mid" label at 1 s.
struct Keyed {
  std::shared_ptr<ui::Component> comp = std::make_shared<ui::Component>();
  std::shared_ptr<ui::Object> bg = std::make_shared<ui::Object>();
  ui::Ptr<Transition> t;

  Keyed() {
    bg->name = "bg";
    // Starts hidden, so a visible child right after Play proves that the key at 0 was applied.
    bg->SetVisible(false);
    comp->AddChild(bg);
    t = comp->AddTransition("trans");
    t->SetDuration(2.0);
    t->SetLabel("mid", 1.0);
    // The last field names a controller and matters to Page tracks; it is empty for the tracks
    // here.
    t->AddTrack({"bg", Transition::Prop::Visible, {VisibleKey(0, true), VisibleKey(1.5, false)}, {}});
    t->AddTrack({"bg", Transition::Prop::Position, {PosKey(0, {0, 0}), PosKey(2, {100, 200})}, {}});
    t->AddTrack({"bg", Transition::Prop::Alpha, {AlphaKey(0.5, 0), AlphaKey(1.5, 1)}, {}});
  }
};

TEST(Transition, PlayOnceAppliesTracksAndCompletesAtTheEnd) {
  uitest::UiWorld w;
  Keyed k;
  int done = 0;
  k.t->Play([&] { ++done; });
  EXPECT_TRUE(k.t->playing());
  EXPECT_TRUE(k.bg->visible());  // the key at 0 shows at once
  w.Advance(1.0);
  // Half of the 2 s gives x = 50. Alpha runs from 0.5 s to 1.5 s, so at 1 s it is 0.5.
  EXPECT_NEAR(k.bg->x(), 50, 0.01);
  EXPECT_NEAR(k.bg->alpha(), 0.5, 0.01);
  // Now at 1.6 s, past the key at 1.5 s that hides the child but short of the end.
  w.Advance(0.6);
  EXPECT_FALSE(k.bg->visible());
  EXPECT_EQ(done, 0);
  w.Advance(0.4);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(k.t->playing());
  EXPECT_EQ(k.bg->position(), (ui::Vec2{100, 200}));
  EXPECT_DOUBLE_EQ(k.t->totalDuration(), 2.0);
}

TEST(Transition, ReverseRunsFromTheEndAndPassesTheLabel) {
  uitest::UiWorld w;
  Keyed k;
  std::vector<double> midAt;
  int frames = 0;
  k.t->SetHook("mid", [&] { midAt.push_back(frames / 60.0); });
  k.t->SetHook("Mid", [&] { ADD_FAILURE() << "labels are case-sensitive"; });
  bool done = false;
  k.t->PlayReverse([&] { done = true; });
  // The end state shows before any step is taken.
  EXPECT_EQ(k.bg->position(), (ui::Vec2{100, 200}));
  // The bound of 130 keeps a play that never completes from hanging the test; 120 frames are
  // expected.
  for (; frames < 130 && !done;) {
    w.Step();
    ++frames;
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(frames, 120);
  ASSERT_EQ(midAt.size(), 1u);
  // The count goes up after Step returns, so a hook in the 60th step reads 59. The tolerance is
  // therefore one frame, plus a little for rounding.
  EXPECT_NEAR(midAt[0], 1.0, 1.0 / 60 + 1e-9);
  EXPECT_EQ(k.bg->position(), (ui::Vec2{0, 0}));
  EXPECT_TRUE(k.bg->visible());
}

TEST(Transition, StopOptionallyAtTheEndAndWithTheCallback) {
  uitest::UiWorld w;
  struct Case {
    bool setToEnd, runCallback;
    float x;
    int done;
  };
  const Case cases[] = {
      {true, false, 100, 0}, {true, true, 100, 1}, {false, false, 25, 0}, {false, true, 25, 1}};
  for (const auto& c : cases) {
    Keyed k;
    int done = 0;
    k.t->Play([&] { ++done; });
    // At 0.5 s x is 25, which is what a stop without setToEnd must leave.
    w.Advance(0.5);
    k.t->Stop(c.setToEnd, c.runCallback);
    EXPECT_FALSE(k.t->playing());
    EXPECT_NEAR(k.bg->x(), c.x, 0.01);
    EXPECT_EQ(done, c.done);
    w.Advance(2.0);
    EXPECT_EQ(done, c.done);  // nothing more after a stop
  }
}

TEST(Transition, LoopsRunUntilStoppedAndTimesCountPlays) {
  uitest::UiWorld w;
  Keyed k;
  int mids = 0, done = 0;
  k.t->SetHook("mid", [&] { ++mids; });
  // A count of -1 repeats until Stop.
  k.t->Play([&] { ++done; }, -1);
  w.Advance(7.0);
  EXPECT_EQ(mids, 4);  // 1, 3, 5, 7
  EXPECT_TRUE(k.t->playing());
  k.t->Stop(false);
  EXPECT_EQ(done, 0);

  mids = 0;
  k.t->Play([&] { ++done; }, 2, 0.5);  // a delay of 0.5, then two plays
  // The end is due at 0.5 + 2 * 2 = 4.5 s, so 4.4 s is just before it. The completion comes once,
  // after the last play, not once per play.
  w.Advance(4.4);
  EXPECT_EQ(done, 0);
  w.Advance(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(mids, 2);
}

TEST(Transition, PlayingAgainFinishesTheRunningPlayFirst) {
  uitest::UiWorld w;
  Keyed k;
  std::vector<int> order;
  k.t->Play([&] { order.push_back(1); });
  w.Advance(0.5);
  k.t->Play([&] { order.push_back(2); });
  // The first callback has already run inside the second Play call, before any further step.
  EXPECT_EQ(order, (std::vector<int>{1}));
  w.Advance(2.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Transition, CompletionMayReplayFromItsCallback) {
  uitest::UiWorld w;
  Keyed k;
  int plays = 0;
  // Captured by reference because the function passes itself on; it has to outlive the last play.
  std::function<void()> again = [&] {
    if (++plays < 3) k.t->Play(again);
  };
  k.t->Play(again);
  // Three plays of 2 s need 6 s.
  w.Advance(6.1);
  EXPECT_EQ(plays, 3);
  EXPECT_FALSE(k.t->playing());
  // Replaying from the callback must not list the transition with the stage more than once.
  EXPECT_LE(w.stage().tickerCount(), 1u);
}

TEST(Transition, NegativeDurationIsLoggedAndZeroLengthCompletesNextFrame) {
  uitest::UiWorld w;
  core::LogCapture log;
  auto c = std::make_shared<ui::Component>();
  auto t = c->AddTransition("show");
  t->SetDuration(-1);
  EXPECT_EQ(log.Errors(), 1);
  bool done = false;
  // The rejected duration leaves a timeline of no length, which still completes through a step
  // rather than inside Play.
  t->Play([&] { done = true; });
  w.Step();
  EXPECT_TRUE(done);
}

TEST(Transition, SoundKeysFollowTheUiSoundSwitch) {
  uitest::UiWorld w;
  w.AddPackage("fx", R"({"items": {"switch": {"type": "sound", "duration": 0.5}}})");
  auto c = std::make_shared<ui::Component>();
  auto t = c->AddTransition("trans");
  t->SetDuration(1);
  t->AddSound(0.5, "ui://fx/switch");
  // The missing sound is the probe: looking it up leaves a log line, so the log tells whether the
  // key was acted on.
  t->AddSound(0.6, "ui://fx/none");
  core::LogCapture log;
  w.root().sound.enabled = false;
  t->Play();
  w.Advance(1.0);
  EXPECT_FALSE(log.Contains("ui://fx/none"));  // switched off: not even looked up
  w.root().sound.enabled = true;
  t->Play();
  w.Advance(1.0);
  EXPECT_TRUE(log.Contains("ui: sound ui://fx/none not found"));
}

TEST(Transition, PlaysAWindowOfTheTimelineEitherWay) {
  uitest::UiWorld w;
  struct Case {
    bool reverse;
    double start, end;
    float x0, x1;  // bg's x when the run starts and ends
    int mids;
    int frames;  // until the completion
  };
  const Case cases[] = {
      {false, 0.5, 1.5, 25, 75, 1, 60}, {true, 0.5, 1.5, 75, 25, 1, 60},
      {false, 1.2, -1, 60, 100, 0, 48},  // to the end; the label lies before the window
      {false, 0.5, 9, 25, 100, 1, 90},   // an end past the timeline is cut to it
      {false, 0, 0, 0, 0, 0, 1},         // nothing to play: the start state, done next frame
  };
  for (const auto& c : cases) {
    // Gives each case its own number, for example 0.5 * 10 + 1.5 = 6.5 forward and 106.5 in
    // reverse.
    SCOPED_TRACE(c.start * 10 + c.end + (c.reverse ? 100 : 0));
    Keyed k;
    int mids = 0, done = 0, frames = 0;
    k.t->SetHook("mid", [&] { ++mids; });
    auto finish = [&] { ++done; };
    if (c.reverse)
      k.t->PlayReverse(finish, 1, 0, c.start, c.end);
    else
      k.t->Play(finish, 1, 0, c.start, c.end);
    EXPECT_NEAR(k.bg->x(), c.x0, 0.01);
    while (!done && frames < 200) {
      w.Step();
      ++frames;
    }
    // The frames follow the window's length: 1.5 - 0.5 = 1 s is 60, and from 1.2 to the end at 2
    // is 0.8 s, so 48.
    EXPECT_EQ(frames, c.frames);
    EXPECT_NEAR(k.bg->x(), c.x1, 0.01);
    EXPECT_EQ(mids, c.mids);
  }
}

TEST(Transition, ScaleRotationPagesAndEasesOnObjectsBelowTheOwner) {
  uitest::UiWorld w;
  auto comp = std::make_shared<ui::Component>();
  auto panel = std::make_shared<ui::Component>();
  panel->name = "panel";
  auto icon = std::make_shared<ui::Object>();
  icon->name = "icon";
  panel->AddChild(icon);
  comp->AddChild(panel);
  auto c1 = panel->AddController("c1", {"a", "b", "c"});
  auto t = comp->AddTransition("t");
  auto key = [](double time) {
    Transition::Key k;
    k.time = time;
    return k;
  };
  Transition::Key s0 = key(0), s1 = key(1);
  s1.scale = {2, 3};
  t->AddTrack({"panel/icon", Transition::Prop::Scale, {s0, s1}, {}});
  Transition::Key r0 = key(0), r1 = key(1);
  // The ease on the first key shapes the stretch up to the next key.
  r0.ease = tween::Ease::OutQuad;
  r1.rotation = 90;
  t->AddTrack({"panel", Transition::Prop::Rotation, {r0, r1}, {}});
  Transition::Key p0 = key(0), p1 = key(0.5), p2 = key(0.8);
  // A page key can give the page by name or by index; index 1 is page "b".
  p0.pageName = "a";
  p1.pageName = "c";
  p2.page = 1;
  t->AddTrack({"panel", Transition::Prop::Page, {p0, p1, p2}, "c1"});
  int changes = 0;
  c1->onChanged.Add([&] { ++changes; });
  t->Play();
  w.Advance(0.5);
  // Scale starts at the default 1, so half way to (2, 3) it is (1.5, 2).
  EXPECT_NEAR(icon->scale().x, 1.5, 1e-4);
  EXPECT_NEAR(icon->scale().y, 2.0, 1e-4);
  EXPECT_NEAR(panel->rotation(), 67.5, 1e-3);  // OutQuad at half way: 0.75
  EXPECT_EQ(c1->selectedPage(), "c");
  w.Advance(0.3);
  EXPECT_EQ(c1->selectedIndex(), 1);
  w.Advance(0.2);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(icon->scale(), (ui::Vec2{2, 3}));
  EXPECT_FLOAT_EQ(panel->rotation(), 90);
  // The key at 0 picks "a", which is already selected and fires nothing; the moves to "c" and then
  // "b" make the two.
  EXPECT_EQ(changes, 2);  // a page change fires once, not on every frame
}

TEST(Transition, AHandleOutlivesItsComponentAndThePlayEndsWithIt) {
  uitest::UiWorld w;
  ui::Ptr<Transition> t;
  int done = 0;
  {
    Keyed k;
    t = k.t;
    t->Play([&] { ++done; });
    w.Advance(0.5);
    // Disposing ends the play without its callback: the count is still 0 below, even after a new
    // Play on the dead handle.
    k.comp->Dispose();
  }  // the component is freed here; the stage still lists the transition
  EXPECT_FALSE(ui::Alive(t));
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(t->owner(), nullptr);
  w.Advance(2);  // under the sanitizer build: nothing reaches the freed component
  t->Play([&] { ++done; });
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(done, 0);

  // Dropped without a dispose, mid-play: the run still ends, and its continuation runs once.
  {
    Keyed k;
    t = k.t;
    t->Play([&] { ++done; });
    w.Advance(0.5);
  }
  // 1.5 s of the play were left, so 2 s carry it past its end.
  w.Advance(2);
  EXPECT_EQ(done, 1);
}

}  // namespace
