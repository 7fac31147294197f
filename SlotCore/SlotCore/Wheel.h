#pragma once
// Wheel: turns a wheel-shaped UI component so that a sector drawn by weight
// stops under a fixed pointer. Theme features, the daily bonus wheel, the
// dice board and the daily mini-game wheel spin through it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Component.h"

// One per wheel component. The sectors are the component's children "n1" ..
// "n" + count; turning by 360 / count brings the next sector under the
// pointer. Holds the component weakly: a spin whose component is disposed
// stops silently and never calls its listener.
class Wheel {
 public:
  // (wheel, the sector's child or null when the component lacks it, sector index)
  using ItemListener = std::function<void(Wheel&, const ui::Ptr<ui::Object>&, int32_t)>;
  using StopListener = std::function<void(uint16_t)>;

  explicit Wheel(const ui::Ptr<ui::Component>& root, ItemListener setItemListener = {});

  // ws holds step entries per sector; entry offset of each is its weight, and
  // total is what the draw spreads over (a total above the sum leaves the rest
  // to sector 0). The item listener, when set, hears every sector in wheel
  // order from the pointer: "n" + pointerIdx .. "n" + count, then "n1" ..
  // "n" + (pointerIdx - 1), as sectors 0, 1, 2, ...
  void SetWeights(std::vector<int32_t> ws, int32_t total, int32_t pointerIdx, int32_t step = 1,
                  int32_t offset = 0);
  // The 16-bit fields keep the low 16 bits of what the other overload is given.
  void SetWeights(std::vector<int32_t> ws, int32_t total, uint16_t pointerIdx, uint16_t step,
                  uint16_t offset);

  // Draws the target and turns onto it after `delay`, over `duration`
  // seconds, eased in and out: ten turns and the "wheel" sound with
  // soundFull, six turns and "wheel_inter" ticks without; then "wheel_get"
  // and listener(target). `sound` is not used. A wheel without sectors logs
  // and answers 0 at once, unturned.
  void Start(bool clockWise, StopListener listener, float delay = 0, float duration = 4,
             bool soundFull = true, bool sound = true);

  // Removes the component from its parent, disposes it and forgets it and
  // the item listener.
  void Dispose();

  ui::Ptr<ui::Component> wheel() const { return wheel_.lock(); }
  uint16_t lastIdx = 0;  // the sector under the pointer
  int32_t totalWeights = 0;
  uint16_t step = 0;
  uint16_t offset = 0;
  uint16_t count = 0;
  ItemListener setItemListener;
  std::vector<int32_t> weights;

 private:
  std::weak_ptr<ui::Component> wheel_;
};
