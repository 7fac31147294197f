#pragma once
// SlotAudio: the one player of music and sound effects, by sound name.
//
// Sounds are the sound items of registered UI packages. The built-in catalogs
// say which items each package contributes: shared packages fill the shared
// map, theme packages the game map, which is looked up first and emptied when
// a game is left. Switches and volumes live in the engine's preferences.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/engine/Scene.h"

namespace audio {
class Source;
}
namespace ui {
struct PackageItem;
}

// The sound player component; lives on a scene object kept across scene loads.
class SlotAudio : public engine::Behaviour {
 public:
  // Called with the pooled source, or with null when the sound was not found.
  using SourceListener = std::function<void(audio::Source*)>;
  using PackageList = std::optional<std::vector<std::string>>;

  static constexpr const char* TAG_MUSIC_ON = "musicOn";
  static constexpr const char* TAG_SOUND_ON = "soundOn";
  static constexpr const char* TAG_VIBRATE_ON = "vibrateOn";
  static constexpr const char* TAG_MUSIC_VOLUME = "music_volume";
  static constexpr const char* TAG_SOUND_VOLUME = "sound_volume";
  // Volume of the other audio while an isolated sound plays.
  static constexpr float kDuckVolume = 0.1f;

  // The instance: the one kept, else one found in the loaded scenes, else a
  // new persistent object "SlotAudio" with it. Its start step runs before
  // the next frame's updates; until then nothing is pooled or catalogued.
  static SlotAudio& Inst();

  void OnStart() override;

  // [registration]
  void RegisterBaseSound(const std::string& pkg);
  void RegisterCustomSound(const std::string& pkg);
  // Without a list the game sounds are emptied; with one, only the clips the
  // listed game packages name are kept.
  void RemoveAllSound(const PackageList& pkgs = std::nullopt) { ClearAllCustomSound(pkgs); }
  void ClearAllCustomSound(const PackageList& pkgs = std::nullopt);
  void ClearAllBaseSound(const PackageList& pkgs = std::nullopt);
  void AppendSound(const std::string& pkg, const std::string& soundId);
  // The UI package's sound item (a button takes its url() as click sound), or null.
  std::shared_ptr<const ui::PackageItem> GetUiAudioClip(const std::string& pkg, const std::string& name);
  // Game sounds first, then shared sounds; null when neither has the name.
  audio::ClipPtr GetSound(std::string_view id) const;

  // [sounds]
  void PlaySoundLong(const std::string& id, SourceListener startListener = {},
                     SourceListener endListener = {}, bool loop = false);
  // As PlaySoundLong, with the clip also played once as a one-shot on the
  // same source, so it is heard doubled.
  void PlaySound(const std::string& id, SourceListener startListener = {}, SourceListener endListener = {},
                 bool loop = false);
  void PlaySoundClip(const audio::ClipPtr& clip);
  // Ducks the music (music on) or the other sounds (music off) while it lasts.
  void PlaySoundIsolate(const std::string& id);
  // Ducks the other sounds, never the music, while it lasts.
  void PlaySoundIsolateSfx(const std::string& id);
  void StopSound(const std::string& soundName);

  // [music]
  // False when the track is unknown. With `con`, the track already playing
  // goes on undisturbed unless `restart` is set too.
  bool PlayMusic(const std::string& id, bool loop = true, bool restart = false, bool con = false);
  void PlayLastMusic();
  void MusicHisAdd(const std::string& id);
  const std::vector<std::string>& musicHistory() const { return _musicHis; }
  void PauseMusic();
  void UnPauseMusic();

  // [pause]
  void PauseSound();
  void UnpauseSound();
  void PauseAll();
  void UnPauseAll();

  // [settings]
  void SetMusicOn(bool on);
  void SetSoundOn(bool on);
  void SetVibrateOn(bool on);
  bool IsMusicOn() const { return _musicOn; }
  void SetMusicVolume(float v);
  void SetSoundVolume(float v);
  void RefreshVolume();
  void Vibrate(int milliseconds);

  // An idle pooled source; the pool grows by one when every source plays.
  audio::Source* GetAudioSource();

  const std::vector<audio::Source*>& sourcePool() const { return _sourcePool; }
  audio::Source* musicSource() const { return _musicSource; }
  const std::map<std::string, std::vector<std::string>>& customCatalog() const { return _customCatalog; }
  const std::map<std::string, std::vector<std::string>>& baseCatalog() const { return _baseCatalog; }

  // Read directly by the settings menus and the big-win, level-up and respin windows.
  bool _musicOn = true;
  bool _soundOn = true;
  bool _vibrateOn = true;
  float _musicVolume = 1;
  float _soundVolume = 1;

 private:
  using ClipMap = std::map<std::string, audio::ClipPtr, std::less<>>;
  using Catalog = std::map<std::string, std::vector<std::string>>;

  void BuildCustomCatalog();
  void BuildBaseCatalog();
  static void KeepListed(ClipMap& clips, const Catalog& catalog, const PackageList& pkgs);
  const audio::ClipPtr& Own(const audio::ClipPtr& packageClip);
  // Shared by the two play operations; `doubled` adds the one-shot.
  void Play(const std::string& id, const SourceListener& startListener, const SourceListener& endListener,
            bool loop, bool doubled);
  void SetPooledVolumes(float v, const audio::Source* except);
  // Delayed calls hold the player by these, never by `this`.
  std::weak_ptr<engine::Behaviour> Weak();
  static SlotAudio* Live(const std::weak_ptr<engine::Behaviour>& self);

  std::vector<audio::Source*> _sourcePool;  // owned by the audio device, whose pool never shrinks
  audio::Source* _musicSource = nullptr;
  std::vector<std::string> _musicHis;
  // How many of the newest entries are the same track.
  size_t _musicHisRun = 0;
  int _asCount = 5;
  ClipMap _baseSound;
  ClipMap _customSound;
  // This player's copy of each package clip it registered, the same one each
  // time: a package may be shared by the games of a run, whose threads would
  // otherwise all count references on its clips at every sound a spin plays.
  // Each holds the package clip too, so that no other clip takes its address.
  struct OwnClip {
    audio::ClipPtr package;
    audio::ClipPtr own;
  };
  std::map<const audio::Clip*, OwnClip> _ownClips;
  // Drops the copies no registered sound and no source uses any more.
  void DropUnusedOwnClips();
  Catalog _customCatalog;
  Catalog _baseCatalog;
};
