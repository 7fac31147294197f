#pragma once
// Small helpers the game screen's binders share: lookups, coin texts, rolls,
// payload reads and the trace of taps.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/num/BigInt.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"

namespace ui {
class TextField;
class Window;
}  // namespace ui

namespace gameui {

// A child the screen needs: a miss is recorded in ui::Diagnostics.
template <class T>
ui::Ptr<T> Need(const ui::Ptr<ui::Component>& parent, std::string_view name) {
  return parent ? parent->Child<T>(name) : nullptr;
}
// A child the screen may do without: nothing is recorded.
template <class T>
ui::Ptr<T> Opt(const ui::Ptr<ui::Component>& parent, std::string_view name) {
  return parent ? std::dynamic_pointer_cast<T>(parent->FindChild(name)) : nullptr;
}

// Coin text: no decimals, at most 11 significant digits.
std::string CoinText(const num::BigInt& v);
std::string CoinText(uint64_t v);
// Sets the text when it is still there.
void SetText(const ui::Ptr<ui::TextField>& text, std::string value);

// Rolls the coin text of `text` from `from` to `to` (SlotTools roll rules),
// drawing only while the text is on the stage; done when the roll ends (with
// its 0.5 s pause). The roll is targeted at the text, so killing its tweens
// stops it (done then never runs).
tween::Sequence Roll(const ui::Ptr<ui::TextField>& text, int minStep, int maxFrames, const num::BigInt& from,
                     const num::BigInt& to, std::function<void()> done = {});

// Payloads read as what they should be; any other type reads as none.
std::optional<int64_t> IntPayload(const std::any& payload);
std::optional<uint64_t> UlongPayload(const std::any& payload);
std::optional<num::BigInt> BigPayload(const std::any& payload);

// Replaces the button's click handlers with fn, noting the tap in the trace.
void OnClick(const ui::Ptr<ui::Button>& btn, std::function<void()> fn);

// A spotlight over the screen: a dimmer on top of everything that takes the
// next tap (with `first`, only a tap inside objects[0] counts), then goes and
// calls listener once. The objects stay where they are: the dimmer does not
// lift them.
void BrightGuide(const std::vector<ui::Ptr<ui::Object>>& objects, std::function<void()> listener, bool first);
// Takes down a guide still showing, without its listener: the screen it
// guides is going.
void EndGuide();

// A window's content; null when the window is gone.
ui::Ptr<ui::Component> Content(const ui::Ptr<ui::Window>& win);

// The controller's page, when both are there.
void SelectPage(const ui::Ptr<ui::Component>& c, std::string_view controller, std::string_view page);
void SelectIndex(const ui::Ptr<ui::Component>& c, int controller, int index);

}  // namespace gameui
