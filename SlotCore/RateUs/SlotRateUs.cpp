#include "SlotCore/RateUs/SlotRateUs.h"

#include <memory>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kStars = 5;
constexpr int kIntroSteps = 12;
constexpr double kIntroGap = 0.2;

// Page 1 shows a star lit, page 0 unlit. Opening the prompt recorded any star missing.
void LightStar(const ui::Component& content, int k, bool on) {
  auto bar = std::dynamic_pointer_cast<ui::Component>(content.FindChild("starbar"));
  auto star =
      bar ? std::dynamic_pointer_cast<ui::Button>(bar->FindChild("star" + std::to_string(k))) : nullptr;
  if (!star) return;
  if (ui::Ptr<ui::Controller> c = star->numControllers() > 0 ? star->GetController(0) : nullptr)
    c->SetSelectedIndex(on ? 1 : 0);
}

void AllStarsOff(const ui::Component& content) {
  for (int k = 1; k <= kStars; ++k)
    LightStar(content, k, false);
}

void Open(SlotNextAction next) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("common", "Popup_Rating");
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  ui::Ptr<ui::Component> content = win->content();
  if (!content) {
    // Nothing to rate with: the level-up sequence goes on.
    if (next) next();
    return;
  }
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Component> weakContent = content;
  // "bt_close" and every star lead here; the continuation runs once.
  auto closed = std::make_shared<bool>(false);
  auto close = [weakWin, weakContent, closed, next = std::move(next)] {
    if (*closed) return;
    *closed = true;
    if (auto c = weakContent.lock()) {
      tween::TweenClock::ui().KillByTarget(c);
    }
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (next) next();
  };

  // The close comes first, then the continuation, so the shared close wiring is replaced.
  if (auto btn = content->Child<ui::Button>("bt_close")) {
    btn->onClick.Clear();
    btn->onClick.Add([close](const ui::TouchEvent&) { close(); });
  }

  auto bar = content->Child<ui::Component>("starbar");
  for (int k = 1; k <= kStars && bar; ++k) {
    auto star = bar->Child<ui::Button>("star" + std::to_string(k));
    if (!star) continue;
    star->onClick.Add([weakContent, close, k](const ui::TouchEvent&) {
      auto c = weakContent.lock();
      if (!ui::Alive(c)) return;
      tween::TweenClock::ui().KillByTarget(c);
      AllStarsOff(*c);
      for (int i = 1; i <= k; ++i)
        LightStar(*c, i, true);
      close();
    });
  }

  // Fill 1..5, restart at 1, fill again, end on star 1; tied to the content
  // so that a close stops the steps still pending.
  for (int t = 0; t < kIntroSteps; ++t) {
    tween::TweenClock::ui()
        .Delay(t * kIntroGap,
               [weakContent, t] {
                 auto c = weakContent.lock();
                 if (!ui::Alive(c)) return;
                 if (t == 5 || t == 11) AllStarsOff(*c);
                 LightStar(*c, ((t < 6 ? t : t - 6) % kStars) + 1, true);
               })
        .SetTarget(content);
  }
}

}  // namespace

void SlotRateUs::BindRateUs() {
  SlotUIMaster::Inst().BindUI(SlotUIMSG::RATEUS,
                              [](const std::any&, SlotNextAction next) { Open(std::move(next)); });
}
