#pragma once
// MeterLamp: a meter's lamp. Each arrival sounds and counts; the first of a
// burst plays the arrival animation once, the rest only count until it ends.
// A full meter plays the full animation, then opens its feature.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Object.h"

class MeterLamp {
 public:
  struct Names {
    std::string arrival;
    std::string idle;
    std::string full;
  };

  MeterLamp(ui::Ptr<ui::Object> loader, Names names);

  void Arrive();
  // The long "progress_full", the full animation, then open and the idle loop.
  void Full(std::function<void()> open);
  void Idle();
  int arrivals() const { return arrivals_; }

 private:
  std::weak_ptr<ui::Object> loader_;
  Names names_;
  int arrivals_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
