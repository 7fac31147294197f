/*
 * Guards the screen's widget calls against missing or disposed objects, and turns loosely typed
 * event payloads into numbers. The payload readers build on each other: UlongPayload and
 * BigPayload test their own types first, then fall back to IntPayload. Callbacks that outlive a
 * call hold weak pointers or copied values instead of the widgets. EndGuide finds the dimmer that
 * BrightGuide put on the root by its name, guide_dim.
 */
#include "ThemeGame/GameUI/GameUIKit.h"

#include <utility>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace gameui {

std::string CoinText(const num::BigInt& v) {
  return SlotTools::FormatGoldUnit(v, 0, 11);
}

std::string CoinText(uint64_t v) {
  return CoinText(num::BigInt(v));
}

void SetText(const ui::Ptr<ui::TextField>& text, std::string value) {
  if (ui::Alive(text)) text->SetText(std::move(value));
}

namespace {
// A rolling counter's text, formatted only when it is read.
struct CoinTextSource final : ui::TextSource {
  num::BigInt value;
  std::string Make() const override { return CoinText(value); }
};
}  // namespace

tween::Sequence Roll(const ui::Ptr<ui::TextField>& text, int minStep, int maxFrames, const num::BigInt& from,
                     const num::BigInt& to, std::function<void()> done) {
  std::weak_ptr<ui::TextField> weak = text;
  auto source = std::make_shared<CoinTextSource>();
  tween::Sequence seq = SlotTools::CreateFlipNumberAction(
      minStep, maxFrames, from, to,
      [weak, source](const num::BigInt& v) {
        auto t = weak.lock();
        // Each step carries the whole value, not a difference, so a text back on stage shows the
        // current number at its next step.
        if (!ui::Alive(t) || !t->onStage()) return;
        source->value = v;
        t->SetTextFrom(source);
      },
      std::move(done));
  if (text) seq.SetTarget(core::WeakDisposable(weak));
  return seq;
}

std::optional<int64_t> IntPayload(const std::any& payload) {
  if (const auto* v = std::any_cast<int32_t>(&payload)) return *v;
  if (const auto* v = std::any_cast<int64_t>(&payload)) return *v;
  if (const auto* v = std::any_cast<UniValue>(&payload)) {
    // A failed read throws, so int64 is tried first, then int32, and only a second failure reads
    // as none.
    try {
      return v->Get<int64_t>();
    } catch (...) {
      try {
        return v->Get<int32_t>();
      } catch (...) {
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

std::optional<uint64_t> UlongPayload(const std::any& payload) {
  if (const auto* v = std::any_cast<uint64_t>(&payload)) return *v;
  // A negative is refused, not wrapped: -1 gives none rather than 18446744073709551615.
  if (auto i = IntPayload(payload); i && *i >= 0) return static_cast<uint64_t>(*i);
  return std::nullopt;
}

std::optional<num::BigInt> BigPayload(const std::any& payload) {
  if (const auto* v = std::any_cast<num::BigInt>(&payload)) return *v;
  // IntPayload does not take uint64_t, so it is tested here before the fallback.
  if (const auto* v = std::any_cast<uint64_t>(&payload)) return num::BigInt(*v);
  if (auto i = IntPayload(payload)) return num::BigInt(*i);
  return std::nullopt;
}

void OnClick(const ui::Ptr<ui::Button>& btn, std::function<void()> fn) {
  if (!ui::Alive(btn)) return;
  btn->onClick.Clear();
  btn->clickAction = nullptr;
  // Copying the name keeps the handler from owning its own button, which would be a cycle.
  std::string name = btn->name;
  btn->onClick.Add([name, fn = std::move(fn)](const ui::TouchEvent&) {
    SlotTrace::Note("button", "tap", name);
    if (fn) fn();
  });
}

void BrightGuide(const std::vector<ui::Ptr<ui::Object>>& objects, std::function<void()> listener,
                 bool first) {
  ui::Root& root = ui::Root::Inst();
  auto dim = std::make_shared<ui::Component>();
  dim->name = "guide_dim";
  dim->opaque = true;
  dim->MakeFullScreen();
  dim->SetSortingOrder(1000);
  auto graph = std::make_shared<ui::Graph>();
  graph->SetSize(ui::Root::kDesignWidth, ui::Root::kDesignHeight);
  graph->SetAlpha(0.8f);
  graph->SetTouchable(false);
  dim->AddChild(graph);
  root.AddChild(dim);
  std::weak_ptr<ui::Object> target = first && !objects.empty() ? objects.front() : nullptr;
  if (first) {
    SlotTools::SetGuideTargets({target});
  } else {
    SlotTools::SetGuideTargets({objects.begin(), objects.end()});
  }
  std::weak_ptr<ui::Component> weakDim = dim;
  // A std::function must be copyable; through this pointer its copies share one listener, which
  // can be taken only once.
  auto pending = std::make_shared<std::function<void()>>(std::move(listener));
  dim->onTouchEnd.Add([weakDim, target, first, pending](const ui::TouchEvent& e) {
    if (first) {
      auto t = target.lock();
      if (!ui::Alive(t)) return;
      // In the target's own coordinates the edges count: at width 100, x = 100 passes and x = 101
      // does not.
      const ui::Vec2 p = t->GlobalToLocal(e.position);
      if (p.x < 0 || p.y < 0 || p.x > t->width() || p.y > t->height()) return;
    }
    // The listener moves to a local because disposing the dimmer may destroy this handler. It runs
    // last, so a new guide it opens keeps its targets.
    std::function<void()> run = std::move(*pending);
    *pending = nullptr;
    SlotTools::SetGuideTargets({});
    if (auto d = weakDim.lock(); ui::Alive(d)) d->Dispose();
    if (run) run();
  });
}

void EndGuide() {
  ui::Root& root = ui::Root::Inst();
  // A copy, since disposing a child can change the root's list while it is walked.
  const std::vector<ui::Ptr<ui::Object>> children = root.children();
  for (const auto& child : children)
    if (child->name == "guide_dim" && ui::Alive(child)) child->Dispose();
  SlotTools::SetGuideTargets({});
}

ui::Ptr<ui::Component> Content(const ui::Ptr<ui::Window>& win) {
  return ui::Alive(win) ? win->content() : nullptr;
}

void SelectPage(const ui::Ptr<ui::Component>& c, std::string_view controller, std::string_view page) {
  if (!ui::Alive(c)) return;
  if (ui::Ptr<ui::Controller> ctl = c->GetController(controller)) ctl->SetSelectedPage(page);
}

void SelectIndex(const ui::Ptr<ui::Component>& c, int controller, int index) {
  // With 2 controllers, indexes 0 and 1 pass and 2 is turned away.
  if (!ui::Alive(c) || c->numControllers() <= controller) return;
  if (ui::Ptr<ui::Controller> ctl = c->GetController(controller)) ctl->SetSelectedIndex(index);
}

}  // namespace gameui
