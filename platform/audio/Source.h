#pragma once
// Source: one voice of the audio device. It plays its own clip (looping or
// not) plus any number of overlapping one-shots, in real time.

#include <vector>

#include "platform/audio/Clip.h"
#include "platform/audio/PlayLog.h"

namespace audio {

// One voice of the device: its own clip plus overlapping one-shots.
class Source {
 public:
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Position in the device's pool; -1 for the music source.
  int index() const { return index_; }

  const ClipPtr& clip() const { return clip_; }
  // A different clip stops the source's own play (one-shots go on).
  void SetClip(ClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // Plays the source's clip from the start (a paused source starts over too).
  void Play();
  // Plays `clip` once over whatever else the source plays.
  void PlayOneShot(ClipPtr clip, float volumeScale = 1);
  // Holds everything the source plays; UnPause resumes it.
  void Pause();
  void UnPause();
  // Ends the source's own play and its one-shots.
  void Stop();

  // Something is audible: a paused source counts as idle.
  bool isPlaying() const { return !paused_ && (playing_ || !shots_.empty()); }
  bool isPaused() const { return paused_; }
  // Seconds into the source's own clip.
  double time() const { return time_; }

  // Moves by `dt` seconds of real time.
  void Advance(double dt);

 private:
  friend class AudioDevice;
  friend class PlayLog;
  Source(AudioDevice& device, int index) : device_(device), index_(index) {}

  struct Shot {
    ClipPtr clip;
    float scale = 1;
    double time = 0;
  };

  void Record(AudioAction action, const Clip* clip, float volume);
  void Record(AudioAction action) { Record(action, clip_.get(), volume_); }
  void Settle();

  AudioDevice& device_;
  int index_;
  ClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playing_ = false;  // the source's own clip
  bool paused_ = false;
  double time_ = 0;
  std::vector<Shot> shots_;
};

}  // namespace audio
