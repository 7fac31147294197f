// Index: [SECTION] instance and start, [SECTION] registration,
// [SECTION] sounds, [SECTION] music, [SECTION] pause, [SECTION] settings.

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"

#include <algorithm>

#include "SlotCore/SlotCore/SlotAudio/VibrationController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Source.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/TextUtil.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/PackageFormat.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"

namespace {

struct InstanceHolder {
  std::weak_ptr<SlotAudio> instance;
  SlotAudio* raw = nullptr;  // the instance's object while it is not expired
};

// The package's sound item, or null when the item is missing or not a sound.
std::shared_ptr<const ui::PackageItem> SoundItem(std::string_view pkg, std::string_view name) {
  auto item = ui::PackageRegistry::Inst().GetItem(pkg, name);
  if (!item || item->kind != ui::ItemKind::Sound || !item->clip) return nullptr;
  return item;
}

// Only a volume of exactly 0 turns interface sounds off; any other value leaves them on at the
// root's own volume, which OnStart sets to 1.
void SetUiSoundEnabled(float soundVolume) {
  ui::Root::Inst().sound.enabled = soundVolume != 0;
}

}  // namespace

// [SECTION] instance and start

SlotAudio& SlotAudio::Inst() {
  InstanceHolder& holder = core::Lazy<InstanceHolder>::Inst();
  // Asked for many times a spin: the weak pointer only says the object is there.
  if (!holder.instance.expired() && engine::Alive(holder.raw)) return *holder.raw;
  // A player already in the scenes is reused, and a new one is created only when none is found, so
  // two do not play side by side.
  auto& scenes = engine::World::Get().scenes();
  auto found = scenes.FindFirst<SlotAudio>();
  if (!found) {
    auto object = scenes.Create("SlotAudio", /*persistent=*/true);
    found = object->AddComponent<SlotAudio>();
  }
  holder.instance = found;
  holder.raw = found.get();
  return *found;
}

// The sources come first, because the volume setters at the end apply their values to the pool and
// the music source. The catalogs must be built before a Register call, which does nothing for a
// package it cannot find in them.
void SlotAudio::OnStart() {
  auto& device = audio::AudioDevice::Get();
  for (int i = 0; i < _asCount; ++i)
    _sourcePool.push_back(&device.AcquireSource());
  _musicSource = &device.MusicSource();

  BuildCustomCatalog();
  BuildBaseCatalog();

  auto& prefs = core::Prefs::Inst();
  // A switch that was never stored counts as on.
  _musicOn = prefs.GetInt(TAG_MUSIC_ON, 1) == 1;
  _soundOn = prefs.GetInt(TAG_SOUND_ON, 1) == 1;
  _vibrateOn = prefs.GetInt(TAG_VIBRATE_ON, 1) == 1;
  _musicVolume = prefs.GetFloat(TAG_MUSIC_VOLUME, 1.0f);
  ui::Root::Inst().sound.volume = 1.0f;
  _soundVolume = prefs.GetFloat(TAG_SOUND_VOLUME, 1.0f);
  // Sets the music volume by the switch alone: a ducked volume stored by a
  // screen does not survive a restart.
  SetMusicOn(_musicOn);
  SetSoundVolume(_soundVolume);
}

// [SECTION] registration

void SlotAudio::RegisterBaseSound(const std::string& pkg) {
  auto entry = _baseCatalog.find(pkg);
  if (entry == _baseCatalog.end()) return;
  // The catalog is searched with the name as passed, but the package registry with its lower-case
  // form.
  const std::string uiPkg = core::ToLower(pkg);
  for (const std::string& name : entry->second) {
    auto item = SoundItem(uiPkg, name);
    if (!item) {
      core::Log::Warning("sound load faild, name is " + name + " package is " + pkg);
      continue;
    }
    // Sounds are keyed by name alone, so a package registered later replaces an equal name from an
    // earlier one.
    _baseSound[name] = Own(item->clip);
    if (pkg == "common" && name == "button_common") ui::Root::Inst().sound.buttonSound = item->url();
  }
}

// Works like RegisterBaseSound but passes the package name on unchanged. A name registered here
// hides the base sound of the same name, as GetSound looks in this map first.
void SlotAudio::RegisterCustomSound(const std::string& pkg) {
  auto entry = _customCatalog.find(pkg);
  if (entry == _customCatalog.end()) return;
  for (const std::string& name : entry->second) {
    auto item = SoundItem(pkg, name);
    if (!item) {
      core::Log::Warning("int game " + pkg + ",sound not found: " + name);
      continue;
    }
    _customSound[name] = Own(item->clip);
  }
}

// Keeps one copy per package clip, keyed by the clip's address. Registering the same clip again
// returns the same copy, which lets PlayMusic recognise a running track by comparing pointers. The
// reference points into the table, so callers copy it before an entry can be dropped.
const audio::ClipPtr& SlotAudio::Own(const audio::ClipPtr& packageClip) {
  OwnClip& entry = _ownClips[packageClip.get()];
  if (!entry.own) entry = {packageClip, std::make_shared<audio::Clip>(*packageClip)};
  return entry.own;
}

void SlotAudio::DropUnusedOwnClips() {
  // A count of 1 means that only this table still holds the copy. It therefore has to run after
  // the sound maps are cut down; a copy still held by the other map stays.
  std::erase_if(_ownClips, [](const auto& e) { return e.second.own.use_count() == 1; });
}

// Without a list the map is emptied. With one, only names catalogued for the listed packages
// survive: sounds a, b and c with a package listing a and d leave just a. An empty list or unknown
// packages keep nothing.
void SlotAudio::KeepListed(ClipMap& clips, const Catalog& catalog, const PackageList& pkgs) {
  if (!pkgs) {
    clips.clear();
    return;
  }
  ClipMap kept;
  for (const std::string& pkg : *pkgs) {
    auto entry = catalog.find(pkg);
    if (entry == catalog.end()) continue;
    for (const std::string& name : entry->second) {
      if (auto it = clips.find(name); it != clips.end()) kept[name] = it->second;
    }
  }
  clips = std::move(kept);
}

void SlotAudio::ClearAllCustomSound(const PackageList& pkgs) {
  KeepListed(_customSound, _customCatalog, pkgs);
  DropUnusedOwnClips();
}

void SlotAudio::ClearAllBaseSound(const PackageList& pkgs) {
  KeepListed(_baseSound, _baseCatalog, pkgs);
  DropUnusedOwnClips();
}

void SlotAudio::AppendSound(const std::string& pkg, const std::string& soundId) {
  auto item = SoundItem(pkg, soundId);
  if (!item) {
    core::Log::Warning("int game " + pkg + ",sound not found: " + soundId);
    return;
  }
  // The sound does not enter the catalog, so ClearAllCustomSound drops it unless a kept package
  // lists the same name.
  _customSound[soundId] = Own(item->clip);
}

// Hands out the package's item itself and leaves the sound maps untouched; the result is null on a
// miss.
std::shared_ptr<const ui::PackageItem> SlotAudio::GetUiAudioClip(const std::string& pkg,
                                                                 const std::string& name) {
  auto item = SoundItem(core::ToLower(pkg), name);
  if (!item) core::Log::Warning("sound load faild, name is " + name + " package is " + pkg);
  return item;
}

audio::ClipPtr SlotAudio::GetSound(std::string_view id) const {
  if (auto it = _customSound.find(id); it != _customSound.end()) return it->second;
  if (auto it = _baseSound.find(id); it != _baseSound.end()) return it->second;
  return nullptr;
}

// [SECTION] sounds

std::weak_ptr<engine::Behaviour> SlotAudio::Weak() {
  return weak_from_this();
}

// The lock ends on return, so the raw pointer is for immediate use within the calling callback and
// must not be stored.
SlotAudio* SlotAudio::Live(const std::weak_ptr<engine::Behaviour>& self) {
  auto p = self.lock();
  return engine::Alive(p) ? static_cast<SlotAudio*>(p.get()) : nullptr;
}

// Takes the first idle source and grows the pool when all are busy, so a new sound does not cut
// off a running one.
audio::Source* SlotAudio::GetAudioSource() {
  for (audio::Source* source : _sourcePool) {
    if (!source->isPlaying()) return source;
  }
  audio::Source* added = &audio::AudioDevice::Get().AcquireSource();
  // The sound switch acts through source volumes, so a source added while sound is off has to be
  // muted here.
  if (!_soundOn) added->SetVolume(0);
  core::Log::Info("source add");
  _sourcePool.push_back(added);
  return added;
}

void SlotAudio::Play(const std::string& id, const SourceListener& startListener,
                     const SourceListener& endListener, bool loop, bool doubled) {
  audio::ClipPtr clip = GetSound(id);
  if (!clip) {
    // An unknown id still ends at once with a null source, so a caller waiting for the end does
    // not hang; the start listener is not called.
    if (endListener) endListener(nullptr);
    core::Log::Warning("sound not find " + id);
    return;
  }
  audio::Source* source = GetAudioSource();
  source->SetClip(clip);
  // Starts the clip a second time on the same source, so PlaySound layers two plays where
  // PlaySoundLong has one.
  if (doubled) source->PlayOneShot(clip);
  source->Play();
  source->SetLoop(loop);
  if (startListener) startListener(source);
  // One clip length from now, whatever happens to the source meanwhile. The
  // call holds the player weakly and finds the source again by its place in
  // the pool (which never shrinks); once the player is gone it gets none.
  if (endListener) {
    const size_t slot =
        static_cast<size_t>(std::find(_sourcePool.begin(), _sourcePool.end(), source) - _sourcePool.begin());
    // A looping sound gets its end call after the first pass, since the timer covers a single clip
    // length.
    tween::TweenClock::lib()
        .NewSequence()
        .AppendInterval(clip->length)
        .AppendCallback([endListener, self = Weak(), slot] {
          SlotAudio* audio = Live(self);
          endListener(audio && slot < audio->_sourcePool.size() ? audio->_sourcePool[slot] : nullptr);
        });
  }
}

void SlotAudio::PlaySoundLong(const std::string& id, SourceListener startListener, SourceListener endListener,
                              bool loop) {
  Play(id, startListener, endListener, loop, /*doubled=*/false);
}

void SlotAudio::PlaySound(const std::string& id, SourceListener startListener, SourceListener endListener,
                          bool loop) {
  Play(id, startListener, endListener, loop, /*doubled=*/true);
}

void SlotAudio::PlaySoundClip(const audio::ClipPtr& clip) {
  audio::Source* source = GetAudioSource();
  source->SetClip(clip);
  source->Play();
}

void SlotAudio::SetPooledVolumes(float v, const audio::Source* except) {
  for (audio::Source* source : _sourcePool) {
    if (source != except) source->SetVolume(v);
  }
}

// Lowers the competing sound while this one plays. With music and sound on, the music is lowered;
// with only sound on, the other pooled sources are; with sound off nothing changes. Volumes are
// set on the sources directly, leaving the members and the stored settings intact for the restore.
void SlotAudio::PlaySoundIsolate(const std::string& id) {
  auto duck = [self = Weak()](audio::Source* source) {
    SlotAudio* a = Live(self);
    if (!a) return;
    if (a->_musicOn && a->_soundOn) {
      if (a->_musicSource) a->_musicSource->SetVolume(kDuckVolume);
    } else if (a->_soundOn) {
      a->SetPooledVolumes(kDuckVolume, source);
    }
  };
  // Reads the switches and volumes when the clip length has passed, so a volume changed meanwhile
  // is the one that comes back.
  auto restore = [self = Weak()](audio::Source* source) {
    SlotAudio* a = Live(self);
    if (!a) return;
    if (a->_musicOn && a->_soundOn) {
      if (a->_musicSource) a->_musicSource->SetVolume(a->_musicVolume);
    } else if (a->_soundOn) {
      a->SetPooledVolumes(a->_soundVolume, source);
    }
  };
  PlaySoundLong(id, duck, restore, false);
}

// Differs from PlaySoundIsolate in leaving the music at its volume: only the other pooled sources
// are lowered, whether music is on or not.
void SlotAudio::PlaySoundIsolateSfx(const std::string& id) {
  auto duck = [self = Weak()](audio::Source* source) {
    SlotAudio* a = Live(self);
    if (a && a->_soundOn) a->SetPooledVolumes(kDuckVolume, source);
  };
  auto restore = [self = Weak()](audio::Source* source) {
    SlotAudio* a = Live(self);
    if (a && a->_soundOn) a->SetPooledVolumes(a->_soundVolume, source);
  };
  PlaySoundLong(id, duck, restore, false);
}

void SlotAudio::StopSound(const std::string& soundName) {
  for (audio::Source* source : _sourcePool) {
    // Compares the clip's own name, not the id it was registered under, and handles every source
    // that holds it.
    if (source->clip() && source->clip()->name == soundName) {
      // With the clip removed, a later UnpauseSound has nothing to resume on this source.
      source->SetClip(nullptr);
      source->SetLoop(false);
      source->Pause();
    }
  }
}

// [SECTION] music

bool SlotAudio::PlayMusic(const std::string& id, bool loop, bool restart, bool con) {
  audio::ClipPtr clip = GetSound(id);
  if (!clip) {
    core::Log::Warning("music not find " + id);
    return false;
  }
  // Before the start step there is no music source to play on.
  if (!_musicSource) {
    core::Log::Warning("music source not ready for " + id);
    return false;
  }
  // Recorded only once the clip and the source are known to exist, so failed requests do not enter
  // the history. A track that merely continues is recorded too.
  MusicHisAdd(id);
  _musicSource->SetLoop(loop);
  if (restart) _musicSource->Pause();
  // With con set, a track that is already playing goes on from where it is instead of starting
  // over.
  if (con && _musicSource->clip() == clip && _musicSource->isPlaying()) return true;
  _musicSource->SetClip(clip);
  _musicSource->Play();
  return true;
}

void SlotAudio::MusicHisAdd(const std::string& id) {
  constexpr size_t kKept = 10;
  // The same track again on a history full of it (every paid spin's "bg") changes nothing.
  if (_musicHisRun == kKept && _musicHis.back() == id) return;
  // Counts how many entries at the end equal the newest one: after a, bg, bg another bg makes the
  // run 3, and a different track sets it back to 1.
  _musicHisRun = !_musicHis.empty() && _musicHis.back() == id ? _musicHisRun + 1 : 1;
  if (_musicHis.size() < kKept) {
    _musicHis.push_back(id);
  } else {
    // The oldest goes; its string takes the newest.
    std::rotate(_musicHis.begin(), _musicHis.begin() + 1, _musicHis.end());
    _musicHis.back() = id;
  }
  _musicHisRun = std::min(_musicHisRun, _musicHis.size());
}

void SlotAudio::PlayLastMusic() {
  if (_musicHis.size() < 2) {
    core::Log::Error("not last Music");
    return;
  }
  // Must be a copy, because the pop and PlayMusic both change the history it comes from. With a,
  // b, c the name is b; the pop leaves a, b and PlayMusic records b again, giving a, b, b.
  std::string name = _musicHis[_musicHis.size() - 2];
  _musicHis.pop_back();
  // The popped entry may have been a run of its own, so the run is counted afresh from the end: a,
  // b, b, c becomes a, b, b with a run of 2. The list cannot be empty here, as it held at least
  // two entries.
  _musicHisRun = 0;
  for (auto it = _musicHis.rbegin(); it != _musicHis.rend() && *it == _musicHis.back(); ++it)
    ++_musicHisRun;
  PlayMusic(name, true, true, false);
}

void SlotAudio::PauseMusic() {
  if (_musicSource && _musicSource->isPlaying()) _musicSource->Pause();
}

void SlotAudio::UnPauseMusic() {
  if (_musicSource) _musicSource->UnPause();
}

// [SECTION] pause

void SlotAudio::PauseSound() {
  for (audio::Source* source : _sourcePool)
    source->Pause();
  ui::Root::Inst().sound.enabled = false;
}

void SlotAudio::UnpauseSound() {
  for (audio::Source* source : _sourcePool)
    source->UnPause();
  // Interface sounds come back only if the sound volume is not 0, so resuming does not switch them
  // on for a player who turned sound off.
  SetUiSoundEnabled(_soundVolume);
}

void SlotAudio::PauseAll() {
  if (_musicSource) _musicSource->Pause();
  PauseSound();
}

void SlotAudio::UnPauseAll() {
  if (_musicSource) _musicSource->UnPause();
  UnpauseSound();
}

// [SECTION] settings

void SlotAudio::SetMusicOn(bool on) {
  _musicOn = on;
  // The switch works by volume: on means full and off means 0, so a level set in between is
  // replaced and the new one stored.
  SetMusicVolume(on ? 1.0f : 0.0f);
  core::Prefs::Inst().SetInt(TAG_MUSIC_ON, on ? 1 : 0);
}

void SlotAudio::SetSoundOn(bool on) {
  _soundOn = on;
  // Also turns interface sounds on or off, through SetSoundVolume.
  SetSoundVolume(on ? 1.0f : 0.0f);
  core::Prefs::Inst().SetInt(TAG_SOUND_ON, on ? 1 : 0);
}

void SlotAudio::SetVibrateOn(bool on) {
  _vibrateOn = on;
  // A short buzz confirms the switch. OnStart sets the member directly instead of calling this, so
  // starting the game does not buzz.
  if (on) VibrationController::Vibrate(30);
  core::Prefs::Inst().SetInt(TAG_VIBRATE_ON, on ? 1 : 0);
}

// The value is kept and stored even before the start step has provided a source. The member is
// what PlaySoundIsolate and RefreshVolume later restore from.
void SlotAudio::SetMusicVolume(float v) {
  _musicVolume = v;
  if (_musicSource) _musicSource->SetVolume(v);
  core::Prefs::Inst().SetFloat(TAG_MUSIC_VOLUME, v);
}

void SlotAudio::SetSoundVolume(float v) {
  _soundVolume = v;
  SetPooledVolumes(v, nullptr);
  core::Prefs::Inst().SetFloat(TAG_SOUND_VOLUME, v);
  SetUiSoundEnabled(v);
}

// Puts the remembered volumes back on the sources, undoing a lowering made directly on them,
// without writing any setting.
void SlotAudio::RefreshVolume() {
  if (_musicSource) _musicSource->SetVolume(_musicVolume);
  SetPooledVolumes(_soundVolume, nullptr);
}

void SlotAudio::Vibrate(int milliseconds) {
  if (_vibrateOn) VibrationController::Vibrate(milliseconds);
}
