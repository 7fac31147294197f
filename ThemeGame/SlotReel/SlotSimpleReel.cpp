/*
 * Rolls a strip of components by computing every position from the node's start position and the
 * share of travel done, so rounding doesn't add up from frame to frame. The constructor finds the
 * nodes and derives the wrap range that Start relies on. During a roll, one tween drives a step
 * function that moves the nodes, wraps them and asks the listener for new content at each wrap
 * before the overshoot. On completion the nodes return to their start positions and the caller is
 * told.
 */
#include "ThemeGame/SlotReel/SlotSimpleReel.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"

namespace {

// Seconds of the settle back from half a row past the end.
constexpr float kSettle = 0.3f;
// Share of the roll at constant speed.
constexpr float kT1 = 0.5f;

}  // namespace

// A negative row is raised to 0 before the cast, which would turn -1 into 65535. Without a strip
// the node list stays empty, and Start then only logs and calls its listener.
SlotSimpleReel::SlotSimpleReel(ui::Ptr<ui::Component> reelRoot, int row, bool horizontal,
                               SetSymbolListener setSymbolListener)
    : _row(static_cast<uint16_t>(row < 0 ? 0 : row)),
      _horizontal(horizontal),
      _reelRoot(std::move(reelRoot)),
      _setSymbolListener(std::move(setSymbolListener)) {
  if (!_reelRoot) {
    core::Log::Error("SlotSimpleReel: no strip component");
    return;
  }
  for (int i = 0; i <= _row; ++i) {
    const std::string n = std::to_string(i + 1);
    auto node = std::dynamic_pointer_cast<ui::Component>(_reelRoot->FindChild("n" + n));
    if (!node) node = std::dynamic_pointer_cast<ui::Component>(_reelRoot->FindChild(n));
    if (!node) node = std::dynamic_pointer_cast<ui::Component>(_reelRoot->FindChild("Double" + n));
    if (!node) {
      core::Log::Errorf("SlotSimpleReel: {} has no node {}", _reelRoot->Path(), n);
      continue;
    }
    _nodes.push_back(node);
    _oposes.push_back(node->position());
    if (_setSymbolListener) _setSymbolListener(node, static_cast<uint16_t>(i), false);
  }
  // The exit lies one spacing beyond node 0. Vertical nodes at 200, 100 and 0 give yIn 0, yOut 300
  // and a lap of 300; horizontal ones at 0, 100 and 200 give yIn 200, yOut -100 and the same lap.
  if (_oposes.size() >= 2) {
    const float p0 = Pos(_oposes[0]);
    const float p1 = Pos(_oposes[1]);
    _yIn = Pos(_oposes.back());
    _yOut = 2 * p0 - p1;
    _yStep = std::abs(_yOut - _yIn);
  }
  _reelHeight = static_cast<int>(horizontal ? _reelRoot->width() : _reelRoot->height());
}

SlotSimpleReel::~SlotSimpleReel() {
  // The tween's callbacks capture `this`, so the roll must not outlive the object.
  roll_.Kill();
}

void SlotSimpleReel::Start(std::function<void()> listener, float duration) {
  // Negative for a horizontal strip. It is the divisor of the wrap, so 0 has to be refused below.
  const int span = static_cast<int>(_yOut - _yIn);
  if (_nodes.size() < 2 || static_cast<int>(_yStep) <= 0 || span == 0 || duration <= 2 * kSettle) {
    core::Log::Errorf("SlotSimpleReel: cannot roll {} nodes {} px apart for {} s", _nodes.size(), _yStep,
                      duration);
    if (listener) listener();
    return;
  }
  // Shares of the duration: 3 s gives 0.5 at constant speed, 0.4 braking and 0.1 settling. At 0.6
  // s the braking share would be 0, and A2 divides by it.
  const float T2 = 1 - kSettle / duration - kT1;
  // Two laps a second plus one: a 300 px lap over 3 s gives 1800 / 300 + 1 = 7 laps, so S is 2100.
  const int count = static_cast<int>(2 * _yStep * duration) / static_cast<int>(_yStep) + 1;
  const float S = _yStep * static_cast<float>(count);
  // Peak travel as a multiple of S, half a row past the end: with rows of 100 px and S = 2100 it
  // is 2150 / 2100.
  const float unitS = (S + static_cast<float>(_row == 0 ? 0 : _reelHeight / _row) * 0.5f) / S;
  const float V3 = (unitS - 1) / (kSettle / duration);
  // V1 and A2 are chosen so that braking ends at speed 0 exactly at unitS: V1 x (0.5 + T2 / 2) =
  // unitS. V3 then leads back to 1 in the settle share.
  const float V1 = 2 * unitS / (T2 + 1);
  const float A2 = V1 / T2;
  _iterSymbolCount = 0;

  auto step = [this, duration, T2, count, S, unitS, V3, V1, A2, span](float r) {
    const float x = r / duration;
    float u = 0;
    if (x <= kT1) {
      u = x * V1;
    } else if (const float x2 = x - kT1; x2 <= T2) {
      u = kT1 * V1 + x2 * V1 - 0.5f * x2 * x2 * A2;
    } else {
      u = unitS - (x2 - T2) * V3;
    }
    for (size_t i = 0; i < _nodes.size(); ++i) {
      const ui::Ptr<ui::Component>& node = _nodes[i];
      if (!ui::Alive(node)) continue;
      const float before = Pos(node->position());
      float p = 0;
      if (_horizontal) {
        p = _oposes[i].x - u * S;
        // Both operands are negative here, and C++ keeps the dividend's sign: with yIn 200, yOut
        // -100 and span -300, p = -130 gives -30 and lands on 170.
        if (p < _yOut) p = _yIn + static_cast<float>(static_cast<int>(p - _yOut) % span);
        node->SetX(p);
      } else {
        p = _oposes[i].y + u * S;
        if (p > _yOut) p = _yIn + static_cast<float>(static_cast<int>(p - _yOut) % span);
        node->SetY(p);
      }
      // A move against the roll direction means a wrap. The settle also moves backwards, so from u
      // = 1 on nothing counts as one.
      const bool wrapped = _horizontal ? p > before : p < before;
      if (u >= 1 || !wrapped) continue;
      // Node 0 reaches the exit first in each lap, so its count also tells the lap of the nodes
      // behind it. With 7 laps, its seventh wrap and those following it bring the final content;
      // the node at index _row only gets fillers.
      if (i == 0) ++_iterSymbolCount;
      if (!_setSymbolListener) continue;
      const auto index = static_cast<uint16_t>(i);
      if (_iterSymbolCount < count || index >= _row) {
        _setSymbolListener(node, index, false);
      } else if (_iterSymbolCount == count) {
        _setSymbolListener(node, index, true);
      }
    }
  };

  auto& clock = tween::TweenClock::lib();
  tween::Tween r = clock.To<float>(0.0f, duration, duration, std::move(step));
  r.SetEase(tween::Ease::Linear).SetTarget(_reelRoot);
  tween::Sequence seq = clock.NewSequence();
  seq.Append(r).SetId("roll").SetTarget(_reelRoot);
  seq.OnComplete([this, listener = std::move(listener)] {
    for (size_t i = 0; i < _nodes.size(); ++i) {
      // The wrap cuts positions to whole pixels, so the exact start positions are restored before
      // the listener runs.
      if (ui::Alive(_nodes[i])) _nodes[i]->SetPosition(_oposes[i]);
    }
    if (listener) listener();
  });
  roll_ = seq;
}
