#pragma once
// Ticker: anything the UI advances in a timeline phase of a frame
// (transitions, movie clips, press effects).

namespace ui {

class Ticker {
 public:
  // The frame phase a ticker moves in: transitions before movie clips,
  // whichever was started first.
  enum class Lane { Transitions, MovieClips };

  virtual ~Ticker() = default;
  // Advances by `dt` seconds; false once it no longer needs ticks.
  virtual bool Tick(double dt) = 0;
  virtual Lane lane() const { return Lane::Transitions; }
  // True when it moves in unscaled time (it goes on while the game is paused).
  virtual bool unscaled() const { return false; }

 private:
  friend class Stage;
  bool scheduled_ = false;  // in the Stage's list, so it is never ticked twice a frame
};

}  // namespace ui
