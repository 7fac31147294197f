/*
 * Stores the recorded changes, tallies starts per clip and answers queries about sound. Count
 * reads the tally kept beside the entries, while IsPlaying and Music look at the device's live
 * sources, so clearing the log does not affect them.
 */
#include "platform/audio/PlayLog.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"

namespace audio {

const char* AudioActionName(AudioAction action) {
  switch (action) {
    case AudioAction::Play:
      return "play";
    case AudioAction::OneShot:
      return "oneshot";
    case AudioAction::Pause:
      return "pause";
    case AudioAction::UnPause:
      return "unpause";
    case AudioAction::Stop:
      return "stop";
    case AudioAction::End:
      return "end";
    case AudioAction::OneShotEnd:
      return "oneshot-end";
    case AudioAction::Clip:
      return "clip";
    case AudioAction::Volume:
      return "volume";
    case AudioAction::Loop:
      return "loop";
  }
  return "?";
}

void PlayLog::Add(PlayEntry entry) {
  // Has to come before the move below, which gives away the clip name used as the key.
  if (entry.action == AudioAction::Play || entry.action == AudioAction::OneShot) ++starts_[entry.clip];
  entries_.push_back(std::move(entry));
}

int PlayLog::Count(std::string_view clip) const {
  auto it = starts_.find(clip);
  return it == starts_.end() ? 0 : it->second;
}

bool PlayLog::IsPlaying(std::string_view clip) const {
  auto plays = [&](const Source& s) {
    if (!s.isPlaying()) return false;
    // An assigned clip matches only while playing_ is set. One-shots are compared separately, so
    // one source can match several names.
    if (s.playing_ && s.clip_ && s.clip_->name == clip) return true;
    return std::any_of(s.shots_.begin(), s.shots_.end(),
                       [&](const Source::Shot& shot) { return shot.clip->name == clip; });
  };
  if (plays(device_.MusicSource())) return true;
  return std::any_of(device_.Sources().begin(), device_.Sources().end(),
                     [&](const std::unique_ptr<Source>& s) { return plays(*s); });
}

std::string PlayLog::Music() const {
  const Source& m = device_.MusicSource();
  // One-shots alone on the music source give an empty name, because playing_ covers just its own
  // clip.
  return m.isPlaying() && m.playing_ && m.clip_ ? m.clip_->name : std::string();
}

}  // namespace audio
