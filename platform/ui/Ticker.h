#pragma once
// Ticker: anything the UI advances in the timeline step of a frame
// (transitions, movie clips, skeleton loaders, press effects).

namespace ui {

class Ticker {
 public:
  virtual ~Ticker() = default;
  // Advances by `dt` seconds; false once it no longer needs ticks.
  virtual bool Tick(double dt) = 0;

 private:
  friend class Stage;
  bool scheduled_ = false;  // in the Stage's list, so it is never ticked twice a frame
};

}  // namespace ui
