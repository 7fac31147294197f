/*
 * Wires the wheel, enter and leave windows so that a tap on their button leads to their close,
 * which is what the feature's workflow waits for. A tap on the wheel's button first writes the
 * drawn result into the object shared with the caller and then starts the animation, whose end
 * closes the window. The turntable turns two rings through StartSpin; the strips roll two
 * SlotSimpleReel objects. Where the button, both rings or the wild strip are missing, the window
 * still closes, so the waiting caller goes on.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/FixedWindowHelper.h"

// Index: [SECTION] enter and leave · [SECTION] spins · [SECTION] turntable · [SECTION] two strips

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotReel/SlotSimpleReel.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/Spin.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/UIUtility/StringFormat.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using View = ui::Ptr<ui::Component>;

View Content(const ui::Ptr<ui::Window>& window) {
  return ui::Alive(window) ? window->content() : nullptr;
}

template <class T>
ui::Ptr<T> Find(const View& in, std::string_view name) {
  // Null when the child is missing or of another type than T, so each caller tests the result or
  // hands it to Show, which ignores null.
  return ui::Alive(in) ? std::dynamic_pointer_cast<T>(in->FindChild(name)) : nullptr;
}

void SetText(const View& in, std::string_view name, const std::string& text) {
  if (auto t = Find<ui::TextField>(in, name)) t->SetText(text);
}

void Show(const ui::Ptr<ui::Object>& o, bool yes) {
  if (ui::Alive(o)) o->SetVisible(yes);
}

// The window closes on a tap of button, offered to the bot while it shows.
void CloseOn(const ui::Ptr<ui::Window>& window, const View& content, std::string_view name) {
  auto button = Find<ui::Button>(content, name);
  // Weak, because the button keeps this handler and the window holds the button through its
  // content; strong pointers here would make a cycle that keeps them all alive.
  std::weak_ptr<ui::Window> weak = window;
  if (!button) {
    // Nothing to tap: the window would wait for good.
    core::Log::Errorf("FixedWindowHelper: {} has no button \"{}\"; it closes at once",
                      ui::Alive(window) ? window->name : std::string("the window"), name);
    SlotGameExtend::ClosePopupWindow(window);
    return;
  }
  std::weak_ptr<ui::Button> weakButton = button;
  button->clickAction = [weak, weakButton](const ui::TouchEvent&) {
    auto w = weak.lock();
    // A tap that arrives when the window is gone or no longer showing does nothing, so it is not
    // closed a second time.
    if (!ui::Alive(w) || !w->showing()) return;
    if (auto b = weakButton.lock()) FeatureTaps::Withdraw(b);
    SlotGameExtend::ClosePopupWindow(w);
  };
  FeatureTaps::Offer(button);
}

}  // namespace

// [SECTION] enter and leave

void FixedWindowHelper::InitExtraGameEnterWindow(const ui::Ptr<ui::Window>& window, int spinCount,
                                                 int wildCount, int slotCount) {
  View content = Content(window);
  if (!content) return;
  SetText(content, "free_count", std::to_string(spinCount));
  SetText(content, "wildreels", std::to_string(wildCount));
  SetText(content, "reelarrays", std::to_string(slotCount));
  CloseOn(window, content, "start");
}

void FixedWindowHelper::InitExtraGameLeaveWindow(const ui::Ptr<ui::Window>& window, int spinCount,
                                                 uint64_t coins) {
  View content = Content(window);
  if (!content) return;
  SetText(content, "free_games_text", std::to_string(spinCount));
  SetText(content, "free_win_gold", Lumo::StringFormat::ToMoneyString(coins, ","));
  CloseOn(window, content, "collect");
}

// [SECTION] spins

void FixedWindowHelper::TryAddSpin(Spins& spins, const ui::Ptr<ui::Object>& obj, float endAngle,
                                   float seconds) {
  // A missing ring adds no spin. The turntable's handler relies on that: an empty list means there
  // is nothing to turn.
  if (!ui::Alive(obj)) return;
  auto spin = std::make_shared<Lumo::SpinWithRotation>(seconds, endAngle);
  std::weak_ptr<ui::Object> weak = obj;
  // The callback holds the object weakly, so a ring disposed during the spin is skipped and not
  // kept alive by its own animation.
  spin->onCurrentAngleChanged = [weak](float angle) {
    if (auto o = weak.lock(); ui::Alive(o)) o->SetRotation(angle);
  };
  spins.push_back(std::move(spin));
}

// Steps all spins together until they are done, holds still for stillSeconds, then calls
// completion. With no spins it returns at once and calls neither action, so a caller that needs
// completion has to handle that case itself. A stillSeconds of 0 or less skips stillAction as well
// as the wait.
task::Task<> FixedWindowHelper::StartSpin(ui::Ptr<ui::Object> obj, Spins spins, float stillSeconds,
                                          std::function<void()> stillAction,
                                          std::function<void()> completion) {
  if (spins.empty()) co_return;
  if (ui::Alive(obj)) obj->SetTouchable(false);
  Lumo::SpinExtend::Reset(spins);
  co_await task::NextFrame();
  for (;;) {
    // The loop is left one frame after the step that finished, so the end angle stands for a frame
    // before stillAction or completion runs.
    const bool done = Lumo::SpinExtend::Step(spins, static_cast<float>(engine::Time::Get().delta()));
    co_await task::NextFrame();
    if (done) break;
  }
  if (stillSeconds > 0) {
    if (stillAction) stillAction();
    co_await task::Seconds(stillSeconds);
  }
  // completion may close the window that obj belongs to, hence the fresh Alive test before touch
  // is given back.
  if (completion) completion();
  if (ui::Alive(obj)) obj->SetTouchable(true);
}

// [SECTION] turntable

FixedWindowHelper::TurntableDraw FixedWindowHelper::TurntableAngles(int labels, int inner, int outer,
                                                                    int turns) {
  // The rings turn opposite ways and stop with the drawn sector at the same place. With 8 labels,
  // inner 3, outer 2 and 14 turns, a sector is 45 degrees: the inner ring ends at 360 - 135 + 5040
  // = 5265 (225 past full turns), the outer at -90 - 5040 = -5130 (90 back from full turns). The
  // division is in whole degrees, so a label count that does not divide 360 gives sectors slightly
  // too narrow; 0 labels give sector 0.
  TurntableDraw d;
  d.inner = inner;
  d.outer = outer;
  const int sector = labels > 0 ? 360 / labels : 0;
  d.innerAngle = static_cast<float>(360 - sector * inner + 360 * turns);
  d.outerAngle = static_cast<float>(-sector * outer - 360 * turns);
  return d;
}

FixedWindowHelper::TurntableDraw FixedWindowHelper::DrawTurntable(int labels) {
  // One turn count serves both rings, so they cover a similar distance in the same time.
  const int turns = Lumo::RandomGenerator::Range(14, 15);
  // The rings are drawn apart: a slot count and a wild set of different labels combine freely.
  const int inner = Lumo::RandomGenerator::Range(0, labels);
  const int outer = Lumo::RandomGenerator::Range(0, labels);
  return TurntableAngles(labels, inner, outer, turns);
}

namespace {

void FillFromLabels(const BigWheelParas& paras, const FixedWindowHelper::TurntableDraw& d,
                    BigWheelParas::LabelConfig& result) {
  // The slot count comes from the inner label and the wild columns from the outer one. An index
  // outside the list leaves its field as it was, which also covers an empty label list.
  const auto& labels = paras.labels;
  if (d.inner >= 0 && static_cast<size_t>(d.inner) < labels.size())
    result.slotCount = labels[static_cast<size_t>(d.inner)].slotCount;
  if (d.outer >= 0 && static_cast<size_t>(d.outer) < labels.size())
    result.wildCols = labels[static_cast<size_t>(d.outer)].wildCols;
}

void InitTurntable(const ui::Ptr<ui::Window>& window, const View& content, const ui::Ptr<ui::Button>& spin,
                   const BigWheelParas& paras, const std::shared_ptr<BigWheelParas::LabelConfig>& result) {
  std::weak_ptr<ui::Window> weakWindow = window;
  std::weak_ptr<ui::Button> weakSpin = spin;
  // Shared, so that copies of the handler see the same flag; a bool captured by value could not be
  // set from this non-mutable lambda either.
  auto spun = std::make_shared<bool>(false);
  // Copied, because the handler runs long after the caller's reference may have ended.
  BigWheelParas p = paras;
  spin->clickAction = [weakWindow, weakSpin, spun, p, result](const ui::TouchEvent&) {
    auto w = weakWindow.lock();
    if (*spun || !ui::Alive(w) || !w->showing()) return;
    *spun = true;
    if (auto b = weakSpin.lock()) {
      FeatureTaps::Withdraw(b);
      b->SetTouchable(false);
    }
    View c = w->content();
    const auto d = FixedWindowHelper::DrawTurntable(static_cast<int>(p.labels.size()));
    // The result is final before anything moves. The caller reads it once the window has closed,
    // whatever became of the animation.
    FillFromLabels(p, d, *result);
    core::Log::Infof("wheel spin result: inner - {}, outer - {}", d.inner, d.outer);
    SlotGameExtend::PlaySound("wheel");
    FixedWindowHelper::Spins spins;
    FixedWindowHelper::TryAddSpin(spins, Find<ui::Object>(c, p.innerWheelName), d.innerAngle, 7.0f);
    FixedWindowHelper::TryAddSpin(spins, Find<ui::Object>(c, p.outerWheelName), d.outerAngle, 7.0f);
    std::weak_ptr<ui::Component> weakContent = c;
    // Runs when the rings have stopped: the sound and the light fill the 1.2 seconds before close
    // is called.
    auto still = [weakContent] {
      SlotGameExtend::PlaySound("wheel_get");
      Show(Find<ui::Object>(weakContent.lock(), "reward_light"), true);
    };
    auto close = [weakWindow] { SlotGameExtend::ClosePopupWindow(weakWindow.lock()); };
    // The spin belongs to the window's content, so it ends with that object and does not go on for
    // a window that is gone.
    UiExtend::Runner* runner = UiExtend::GetRunner(c);
    if (spins.empty() || !runner || !runner->CanStart()) {
      // No ring to turn (or nothing to turn it on): the draw stands and the window closes.
      if (spins.empty()) core::Log::Errorf("FixedWindowHelper: {} has no rings; the draw stands", w->name);
      still();
      close();
      return;
    }
    runner->Start(
        FixedWindowHelper::StartSpin(c, std::move(spins), 1.2f, std::move(still), std::move(close)));
  };
  (void)content;
  FeatureTaps::Offer(spin);
}

// [SECTION] two strips

struct Strips {
  // Five entries per strip; index 2 of each is the one that FillFromStrips turns into the result.
  std::vector<int32_t> counts;
  std::vector<int32_t> wilds;
  std::unique_ptr<SlotSimpleReel> countStrip;
  std::unique_ptr<SlotSimpleReel> wildStrip;
  bool spun = false;
};

void MarkWilds(const View& cell, int code) {
  // All five marks are hidden first, so what a cell shows depends on this code alone and not on an
  // earlier fill. ColumnsOfCode counts columns from 0 and the marks from 1: column 0 shows n1.
  for (int k = 1; k <= 5; ++k)
    Show(Find<ui::Object>(cell, fmt::format("n{}", k)), false);
  for (int c : ExtraReelSetSpins::ColumnsOfCode(code))
    Show(Find<ui::Object>(cell, fmt::format("n{}", c + 1)), true);
}

void FillFromStrips(const Strips& s, BigWheelParas::LabelConfig& result) {
  result.slotCount = s.counts[2];
  // Cleared because the columns are appended; the + 1 brings them to the count from 1 that
  // LabelConfig uses.
  result.wildCols.clear();
  for (int c : ExtraReelSetSpins::ColumnsOfCode(s.wilds[2]))
    result.wildCols.push_back(c + 1);
}

std::shared_ptr<Strips> DrawStrips() {
  auto s = std::make_shared<Strips>();
  // Just the count at index 2 is drawn by weight, the others are filler for the strip. The wild
  // sets all come from the weighted table, though only index 2 decides there too.
  for (int i = 0; i < 5; ++i)
    s->counts.push_back(i == 2 ? FixedWindowHelper::DrawSlotCount() : SlotRandom::GetSlotRandom(1, 4));
  for (int i = 0; i < 5; ++i)
    s->wilds.push_back(FixedWindowHelper::DrawWildSet());
  return s;
}

void InitStrips(const ui::Ptr<ui::Window>& window, const View& content, const ui::Ptr<ui::Button>& spin,
                const std::shared_ptr<BigWheelParas::LabelConfig>& result) {
  std::shared_ptr<Strips> s = DrawStrips();
  // The fill callbacks get copies of the lists and not s: s owns the strips and the strips own the
  // callbacks, so capturing s would make a cycle.
  std::vector<int32_t> counts = s->counts;
  std::vector<int32_t> wilds = s->wilds;
  if (View strip = Find<ui::Component>(content, "wildreel_reel")) {
    s->countStrip = std::make_unique<SlotSimpleReel>(
        strip, 5, false, [counts](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          // At the end of the roll cell i shows entry i, so the strip stops on the values already
          // drawn. While it rolls, or for an index past the list, a random entry of the list is
          // shown.
          const size_t at =
              end && i < counts.size() ? i : static_cast<size_t>(SlotRandom::GetSlotRandom(1, 4));
          if (auto t = Find<ui::TextField>(node, "reel_num")) t->SetText(std::to_string(counts[at]));
        });
  }
  if (View strip = Find<ui::Component>(content, "wildreel_wild")) {
    s->wildStrip = std::make_unique<SlotSimpleReel>(
        strip, 5, false, [wilds](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          MarkWilds(node, end && i < wilds.size() ? wilds[i] : FixedWindowHelper::DrawWildSet());
        });
  }
  std::weak_ptr<ui::Window> weakWindow = window;
  std::weak_ptr<ui::Button> weakSpin = spin;
  // The handler holds s and with it both strips, which keeps them alive after InitStrips returns.
  spin->clickAction = [weakWindow, weakSpin, s, result](const ui::TouchEvent&) {
    auto w = weakWindow.lock();
    if (s->spun || !ui::Alive(w) || !w->showing()) return;
    s->spun = true;
    if (auto b = weakSpin.lock()) FeatureTaps::Withdraw(b);
    // Blocks the whole window during the roll; close gives touch back just before it closes the
    // window.
    w->SetTouchable(false);
    FillFromStrips(*s, *result);
    SlotAudio::Inst().PlaySoundIsolate("wheel");
    // No callback here: the wild strip is started with the larger value, 7.5 against 5.0, and its
    // stop alone goes on to the light and the close.
    if (s->countStrip) s->countStrip->Start(nullptr, 5.0f);
    auto stopped = [weakWindow] {
      auto win = weakWindow.lock();
      SlotGameExtend::PlaySound("wheel_get");
      auto light = Find<ui::SkeletonLoader>(win ? win->content() : nullptr, "reward_light");
      auto close = [weakWindow] {
        auto x = weakWindow.lock();
        if (ui::Alive(x)) x->SetTouchable(true);
        SlotGameExtend::ClosePopupWindow(x);
      };
      // Without the light no animation would call close, so it is called directly.
      if (!light) {
        close();
        return;
      }
      Show(light, true);
      SkeletonLoaderExtend::SafelyPlayOnce(light, "CH_frame2_2", close);
    };
    if (s->wildStrip) {
      s->wildStrip->Start(stopped, 7.5f);
    } else {
      core::Log::Errorf("FixedWindowHelper: {} has no strip \"wildreel_wild\"; the draw stands", w->name);
      // Takes the wild strip's place as the end of the roll, so the window closes even though
      // nothing rolled.
      stopped();
    }
  };
  FeatureTaps::Offer(spin);
}

}  // namespace

// Without content or result it returns and leaves the window open, so a caller that waits for the
// close must check the content first, as MultipleSpinWorkFlow does.
void FixedWindowHelper::InitWheelWindow(const ui::Ptr<ui::Window>& window, const BigWheelParas& paras,
                                        std::shared_ptr<BigWheelParas::LabelConfig> result) {
  View content = Content(window);
  if (!content || !result) return;
  auto spin = Find<ui::Button>(content, paras.spinBtnName);
  if (!spin) {
    // Nothing to tap: the draw is made unseen and the window closes.
    core::Log::Errorf("FixedWindowHelper: {} has no spin button \"{}\"; drawn without it", window->name,
                      paras.spinBtnName);
    // Both branches fill result before the window is closed, because the waiting caller reads it
    // right after the close.
    if (paras.isTurntable) {
      FillFromLabels(paras, DrawTurntable(static_cast<int>(paras.labels.size())), *result);
    } else {
      FillFromStrips(*DrawStrips(), *result);
    }
    SlotGameExtend::ClosePopupWindow(window);
    return;
  }
  // Hidden until the wheel stops; both kinds of wheel show it then.
  Show(content->FindChild("reward_light"), false);
  if (paras.isTurntable) {
    InitTurntable(window, content, spin, paras, result);
  } else {
    InitStrips(window, content, spin, result);
  }
}

const std::vector<int32_t>& FixedWindowHelper::SlotCountTable() {
  // Values recur, so their weights add up: 2 has 40 + 40 = 80, 3 and 4 have 10 each, and 1 has 0.
  // The weights sum to the 100 passed by DrawSlotCount; keep the two in step.
  static const std::vector<int32_t> table = {1, 0, 2, 40, 3, 5, 4, 5, 1, 0, 2, 40, 3, 5, 4, 5};
  return table;
}

const std::vector<int32_t>& FixedWindowHelper::WildSetTable() {
  // The values are codes read by ColumnsOfCode, 5 and 1 being the heaviest with 22 each. The eight
  // weights sum to the 100 that DrawWildSet passes.
  static const std::vector<int32_t> table = {15, 10, 24, 10, 45, 8, 5, 22, 1, 22, 12, 8, 13, 10, 14, 10};
  return table;
}

int FixedWindowHelper::DrawSlotCount() {
  return ExtraReelSetSpins::DrawPair(SlotCountTable(), 100);
}

int FixedWindowHelper::DrawWildSet() {
  return ExtraReelSetSpins::DrawPair(WildSetTable(), 100);
}
