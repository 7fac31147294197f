/*
 * Drives the sound component and reads the results from the play log, the sources' volumes and the
 * simulated SDK. The component fills its catalogs and source pool in its first world step, so a
 * test steps the harness before it registers packages; registered clips are then found by name.
 * End calls and volume restores are timed by clip length, which is why the tests advance the clock
 * instead of waiting. Switches and volumes are also kept in the preferences.
 */
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotAudio/VibrationController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Source.h"
#include "platform/core/Prefs.h"
#include "platform/engine/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

// UI packages with sound items of known lengths, registered straight with the toolkit.
void AddUi(const std::string& name, const std::string& items) {
  std::string text = R"({"format": 1, "name": ")" + name + R"(", "items": {)" + items + "}}";
  // The loader holds its own copy of the text, because the registry may call it after AddUi has
  // returned. It answers for the .ui.json description and gives nothing for other extensions, so a
  // sound here is no more than a name with a length.
  ui::PackageRegistry::Inst().Add(
      name, [text](const std::string&, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
        if (ext == ".ui.json") return text;
        return std::nullopt;
      });
}

std::string Sound(const std::string& name, double seconds) {
  return "\"" + name + "\": {\"type\": \"sound\", \"duration\": " + std::to_string(seconds) + "}";
}

class SlotAudioTest : public ::testing::Test {
 protected:
  // The component with its start step run, on `prefs` stored beforehand.
  SlotAudio& Started() {
    // Inst creates the component but leaves the catalogs and the pool empty. The Step after it
    // runs the start, so the order cannot be swapped.
    SlotAudio& a = SlotAudio::Inst();
    h.Step();
    return a;
  }
  // "common" and "mainui" as shared sounds, "theme_zeus" as game sounds.
  SlotAudio& WithSounds() {
    AddUi("common", Sound("popup_open", 0.5) + "," + Sound("button_common", 0.2) + "," + Sound("wheel", 2.0) +
                        "," + R"("popup_close": {"type": "component"})");
    AddUi("mainui", Sound("Main2", 60));
    AddUi("theme_zeus", Sound("bg", 30) + "," + Sound("free", 20) + "," + Sound("collect", 1.0));
    AddUi("gameui", Sound("bigwin", 3.0) + "," + Sound("reel_down", 0.3));
    // Registering needs both the packages added above and the catalogs filled by the start step,
    // so it comes after both.
    SlotAudio& a = Started();
    for (const char* pkg : {"common", "mainui", "gameui"})
      a.RegisterBaseSound(pkg);
    a.RegisterCustomSound("theme_zeus");
    return a;
  }
  audio::PlayLog& log() { return h.audio(); }
  const audio::Source& music() { return audio::AudioDevice::Get().MusicSource(); }
  // Clip and action both have to match, so that a one-shot and a plain play of the same clip are
  // counted apart.
  int Plays(const std::string& clip, audio::AudioAction action) {
    return static_cast<int>(std::count_if(log().Entries().begin(), log().Entries().end(), [&](const auto& e) {
      return e.clip == clip && e.action == action;
    }));
  }

  testkit::Harness h;
};

TEST(SlotAudioStart, ReadsTheSwitchesAndResetsTheMusicVolume) {
  struct Case {
    const char* what;
    std::optional<int> musicOn, soundOn;
    std::optional<float> musicVolume, soundVolume;
    bool expectMusicOn, expectSoundOn;
    float expectMusicVolume, expectSoundVolume;
  };
  // A missing switch counts as on, and a stored 2 counts as off and is written back as 0. The
  // stored music volume is not kept: 0.1 comes back as 1.0 with music on, and music off gives 0.0.
  const Case cases[] = {
      {"empty store", {}, {}, {}, {}, true, true, 1.0f, 1.0f},
      {"a ducked music volume", 1, 1, 0.1f, 1.0f, true, true, 1.0f, 1.0f},
      {"music off", 0, 1, 1.0f, 1.0f, false, true, 0.0f, 1.0f},
      {"sound off", 1, 0, 1.0f, 0.0f, true, false, 1.0f, 0.0f},
      {"a switch of 2 reads off", 2, 1, 1.0f, 1.0f, false, true, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Harness fresh;
    auto& prefs = core::Prefs::Inst();
    if (c.musicOn) prefs.SetInt("musicOn", *c.musicOn);
    if (c.soundOn) prefs.SetInt("soundOn", *c.soundOn);
    if (c.musicVolume) prefs.SetFloat("music_volume", *c.musicVolume);
    if (c.soundVolume) prefs.SetFloat("sound_volume", *c.soundVolume);
    SlotAudio& a = SlotAudio::Inst();
    // Creating the component alone makes no sources; the five of the pool appear in the step
    // below.
    EXPECT_TRUE(a.sourcePool().empty());
    fresh.Step();
    EXPECT_EQ(a._musicOn, c.expectMusicOn);
    EXPECT_EQ(a._soundOn, c.expectSoundOn);
    EXPECT_TRUE(a._vibrateOn);
    EXPECT_FLOAT_EQ(a._musicVolume, c.expectMusicVolume);
    EXPECT_FLOAT_EQ(a._soundVolume, c.expectSoundVolume);
    // The default of -1 tells a value that was written back from a key that is still missing,
    // which matters for the empty store.
    EXPECT_EQ(prefs.GetInt("musicOn", -1), c.expectMusicOn ? 1 : 0);
    EXPECT_FLOAT_EQ(prefs.GetFloat("music_volume", -1), c.expectMusicVolume);
    ASSERT_EQ(a.sourcePool().size(), 5u);
    EXPECT_FLOAT_EQ(a.musicSource()->volume(), c.expectMusicVolume);
    for (auto* s : a.sourcePool())
      EXPECT_FLOAT_EQ(s->volume(), c.expectSoundVolume);
    EXPECT_FLOAT_EQ(ui::Root::Inst().sound.volume, 1.0f);
    // The UI toolkit plays its own sounds, so the switch has to reach it through the enabled flag.
    // Its volume stays at 1.0 even with sound off.
    EXPECT_EQ(ui::Root::Inst().sound.enabled, c.expectSoundOn);
    EXPECT_EQ(&SlotAudio::Inst(), &a);
  }
}

TEST_F(SlotAudioTest, BuiltInCatalogs) {
  SlotAudio& a = Started();
  EXPECT_EQ(a.baseCatalog().size(), 16u);
  // at() throws for a missing package, so a lost catalog entry fails the test and is not taken for
  // an empty list.
  EXPECT_EQ(a.baseCatalog().at("shop"), (std::vector<std::string>{"MainPig", "Pig"}));
  EXPECT_EQ(a.customCatalog().size(), 58u + 8u);  // and the built-in data's eight fixture themes
  EXPECT_EQ(a.baseCatalog().at("gameui").size(), 45u);
  EXPECT_EQ(a.baseCatalog().at("pack_bingo").size(), 83u);
  EXPECT_EQ(a.baseCatalog().at("pack_bingo").back(), "75");
  EXPECT_EQ(a.baseCatalog().at("common").size(), 12u);
  EXPECT_EQ(a.customCatalog().at("theme_emperorstreasure").size(), 34u);
  EXPECT_EQ(a.customCatalog().at("theme_machine"), (std::vector<std::string>{"bg", "free", "loading"}));
  EXPECT_EQ(a.customCatalog().at("theme_zeus").size(), 14u);
  EXPECT_EQ(a.customCatalog().at("GameVegasNight").front(), "free");
}

TEST_F(SlotAudioTest, RegistrationLoadsTheListedSoundItems) {
  AddUi("common", Sound("popup_open", 0.5) + "," + Sound("button_common", 0.2) + "," +
                      R"("popup_close": {"type": "component"})");
  // Before the start step the catalogs are empty.
  SlotAudio& a = SlotAudio::Inst();
  a.RegisterBaseSound("common");
  EXPECT_EQ(a.GetSound("popup_open"), nullptr);
  h.Step();

  // The log is emptied so that the warnings checked below can come only from this second
  // registration.
  h.log().Clear();
  a.RegisterBaseSound("common");
  ASSERT_NE(a.GetSound("popup_open"), nullptr);
  EXPECT_EQ(a.GetSound("popup_open")->name, "popup_open");
  EXPECT_EQ(ui::Root::Inst().sound.buttonSound, "ui://common/button_common");
  // popup_close is in the package but is not a sound, and wheel is listed in the catalog but
  // absent from the package. Both end in the same warning and do not stop the other sounds from
  // loading.
  EXPECT_TRUE(
      h.log().ContainsAt(core::LogLevel::Warning, "sound load faild, name is popup_close package is common"));
  EXPECT_TRUE(
      h.log().ContainsAt(core::LogLevel::Warning, "sound load faild, name is wheel package is common"));

  AddUi("theme_zeus", Sound("bg", 30));
  a.RegisterCustomSound("theme_zeus");
  EXPECT_NE(a.GetSound("bg"), nullptr);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Warning, "int game theme_zeus,sound not found: classic"));

  // A package in neither catalog loads nothing.
  AddUi("odd", Sound("odd_sound", 1));
  h.log().Clear();
  a.RegisterBaseSound("odd");
  a.RegisterCustomSound("odd");
  EXPECT_EQ(a.GetSound("odd_sound"), nullptr);
  EXPECT_EQ(h.log().Warnings(), 0);

  // The package is found in spite of the capital C. An item that is not a sound gives null.
  EXPECT_NE(a.GetUiAudioClip("Common", "popup_open"), nullptr);
  EXPECT_EQ(a.GetUiAudioClip("common", "popup_close"), nullptr);
}

TEST_F(SlotAudioTest, GameSoundsWinUntilTheGameIsLeft) {
  AddUi("gameui", Sound("bigwin", 3.0));
  AddUi("theme_emperorstreasure", Sound("bigwin", 5.0) + "," + Sound("bg", 30));
  AddUi("theme_zeus", Sound("collect", 1.0));
  SlotAudio& a = Started();
  a.RegisterBaseSound("gameui");
  a.RegisterCustomSound("theme_emperorstreasure");
  a.RegisterCustomSound("theme_zeus");
  // The two packages share the name bigwin, and the lengths tell the clips apart: 5.0 is the
  // game's, 3.0 the shared one.
  EXPECT_DOUBLE_EQ(a.GetSound("bigwin")->length, 5.0);

  // A list keeps only the sounds the listed game packages name.
  a.ClearAllCustomSound(std::vector<std::string>{"theme_zeus", "not_a_package"});
  EXPECT_NE(a.GetSound("collect"), nullptr);
  EXPECT_DOUBLE_EQ(a.GetSound("bigwin")->length, 3.0);
  // Game sounds are gone after this, but shared ones can still be played.
  a.RemoveAllSound();
  EXPECT_EQ(a.GetSound("collect"), nullptr);
  a.PlaySound("bigwin");
  EXPECT_TRUE(log().Played("bigwin"));
}

TEST_F(SlotAudioTest, TheSixthSoundOfAFrameGrowsThePoolForGood) {
  SlotAudio& a = WithSounds();
  h.log().Clear();
  // The pool starts with five sources, and a wheel of 2.0 seconds keeps its source busy, so the
  // sixth play in the same frame has to add one.
  for (int i = 0; i < 6; ++i)
    a.PlaySound("wheel");
  EXPECT_EQ(a.sourcePool().size(), 6u);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "source add"));
  // After 2.5 seconds the six clips have ended, so six more plays fit into the grown pool without
  // adding to it.
  h.Advance(2.5);
  for (int i = 0; i < 6; ++i)
    a.PlaySound("wheel");
  EXPECT_EQ(a.sourcePool().size(), 6u);

  // With sound off an added source starts silent.
  a.SetSoundOn(false);
  // The six sources are still busy with the second round, so a seventh is added. It has to take
  // the muted volume, or sound would be heard with the switch off.
  a.PlaySound("wheel");
  ASSERT_EQ(a.sourcePool().size(), 7u);
  EXPECT_FLOAT_EQ(a.sourcePool().back()->volume(), 0.0f);
}

TEST_F(SlotAudioTest, PlaySoundDoublesTheClipAndPlaySoundLongDoesNot) {
  SlotAudio& a = WithSounds();
  a.PlaySound("popup_open");
  a.PlaySoundLong("collect", {}, {}, true);
  EXPECT_EQ(Plays("popup_open", audio::AudioAction::OneShot), 1);
  EXPECT_EQ(Plays("popup_open", audio::AudioAction::Play), 1);
  EXPECT_EQ(Plays("collect", audio::AudioAction::OneShot), 0);
  EXPECT_EQ(Plays("collect", audio::AudioAction::Play), 1);
  // popup_open still holds source 0, so the looping clip went to source 1.
  EXPECT_TRUE(a.sourcePool()[1]->loop());
}

TEST_F(SlotAudioTest, ListenersRunAtStartAndOnceOneClipLengthLater) {
  SlotAudio& a = WithSounds();
  audio::Source* started = nullptr;
  std::vector<audio::Source*> ended;
  a.PlaySoundLong(
      "popup_open", [&](audio::Source* s) { started = s; }, [&](audio::Source* s) { ended.push_back(s); },
      true);
  ASSERT_NE(started, nullptr);
  a.StopSound("popup_open");  // stopping does not move the end call
  // The clip lasts 0.5 seconds: at 0.45 the end call is still to come, at 0.55 it has run. The two
  // further seconds show that a play started as looping does not repeat it.
  h.Advance(0.45);
  EXPECT_TRUE(ended.empty());
  h.Advance(0.1);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], started);
  h.Advance(2);
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(SlotAudioTest, AnUnknownSoundIsLoggedAndEndsAtOnce) {
  SlotAudio& a = WithSounds();
  h.log().Clear();
  int starts = 0;
  std::vector<audio::Source*> ended;
  a.PlaySound(
      "no_such_sound", [&](audio::Source*) { ++starts; }, [&](audio::Source* s) { ended.push_back(s); });
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Warning, "sound not find no_such_sound"));
  // The end call comes within PlaySound itself, so a caller waiting for it is not left hanging.
  // Its source is null, which an end listener therefore has to accept.
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], nullptr);
  EXPECT_EQ(starts, 0);
  // Calling an empty std::function throws, so the missing listeners have to be checked on this
  // path too.
  a.PlaySoundLong("no_such_sound");  // without listeners
  h.Advance(1);
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_FALSE(log().Played("no_such_sound"));
}

TEST_F(SlotAudioTest, MusicHistory) {
  SlotAudio& a = WithSounds();
  AddUi("theme_buffalowild", Sound("switch", 1) + "," + Sound("free", 20));
  a.RegisterCustomSound("theme_buffalowild");

  // The track already playing goes on with `con`; the history still grows.
  ASSERT_TRUE(a.PlayMusic("bg", true, false, true));
  h.Advance(1);
  EXPECT_TRUE(a.PlayMusic("bg", true, false, true));
  EXPECT_EQ(Plays("bg", audio::AudioAction::Play), 1);
  EXPECT_EQ(log().Music(), "bg");
  EXPECT_EQ(a.musicHistory(), (std::vector<std::string>{"bg", "bg"}));
  // With restart too it starts over.
  EXPECT_TRUE(a.PlayMusic("bg", true, true, true));
  EXPECT_EQ(Plays("bg", audio::AudioAction::Play), 2);

  h.log().Clear();
  EXPECT_FALSE(a.PlayMusic("nope"));
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Warning, "music not find nope"));
  // Three successful calls made three entries. The failed one adds none and leaves the current
  // track running.
  EXPECT_EQ(a.musicHistory().size(), 3u);
  EXPECT_EQ(log().Music(), "bg");
}

TEST_F(SlotAudioTest, PlayLastMusicGoesBackOneTrack) {
  SlotAudio& a = WithSounds();
  h.log().Clear();
  // With an empty history there is nothing to go back to, and the call logs an error instead of
  // playing.
  a.PlayLastMusic();
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "not last Music"));

  a.PlayMusic("Main2");
  a.PlayMusic("bg");
  a.PlayMusic("free");
  // Going back drops free from the end, plays bg and records it again, which turns Main2, bg, free
  // into Main2, bg, bg. The next call drops one bg and finds the other, so bg stays on.
  a.PlayLastMusic();
  EXPECT_EQ(log().Music(), "bg");
  EXPECT_EQ(a.musicHistory(), (std::vector<std::string>{"Main2", "bg", "bg"}));
  a.PlayLastMusic();
  EXPECT_EQ(log().Music(), "bg");
  EXPECT_TRUE(music().loop());

  // The history holds ten entries and the oldest leaves first. Of these eleven plays the one for i
  // = 0 is gone, so i = 1 (bg) is at the front and i = 10 (free) at the back.
  for (int i = 0; i < 11; ++i)
    a.PlayMusic(i % 2 ? "bg" : "free");
  ASSERT_EQ(a.musicHistory().size(), 10u);
  EXPECT_EQ(a.musicHistory().front(), "bg");
  EXPECT_EQ(a.musicHistory().back(), "free");
}

TEST_F(SlotAudioTest, AFullHistoryOfOneTrackStillLetsTheOldestGo) {
  SlotAudio& a = WithSounds();
  using History = std::vector<std::string>;
  for (int i = 0; i < 12; ++i)
    a.PlayMusic("bg");
  EXPECT_EQ(a.musicHistory(), History(10, "bg"));
  // With ten equal names in the list, one bg has to make room for free, which leaves nine of them
  // and the new track at the end.
  a.PlayMusic("free");
  History nineAndFree(9, "bg");
  nineAndFree.push_back("free");
  EXPECT_EQ(a.musicHistory(), nineAndFree);
  // This drops free and records bg again, so the list is back at ten; the bg after it pushes out
  // another and the size stays the same.
  a.PlayLastMusic();
  a.PlayMusic("bg");
  EXPECT_EQ(a.musicHistory(), History(10, "bg"));
  a.PlayMusic("free");
  EXPECT_EQ(a.musicHistory(), nineAndFree);
}

TEST_F(SlotAudioTest, IsolatedSoundsDuck) {
  SlotAudio& a = WithSounds();
  a.PlayMusic("Main2");
  a.PlaySoundLong("wheel");
  // Wheel lasts 2.0 seconds and the three timed ducks below take 3 * 0.55 = 1.65, so source 0
  // stays busy and popup_open plays on another one.
  audio::Source* other = a.sourcePool()[0];

  // Music and sound on: the music ducks for one clip length; other sounds do not.
  a.PlaySoundIsolate("popup_open");
  EXPECT_FLOAT_EQ(music().volume(), SlotAudio::kDuckVolume);
  EXPECT_FLOAT_EQ(other->volume(), 1.0f);
  h.Advance(0.55);
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);

  // Music off: the other sounds duck instead.
  a.SetMusicOn(false);
  a.PlaySoundIsolate("popup_open");
  EXPECT_FLOAT_EQ(other->volume(), SlotAudio::kDuckVolume);
  // Source 1 plays the isolated sound itself, so it has to stay at full volume while the rest
  // duck.
  EXPECT_FLOAT_EQ(a.sourcePool()[1]->volume(), 1.0f);
  h.Advance(0.55);
  EXPECT_FLOAT_EQ(other->volume(), 1.0f);

  // An unknown name restores every pooled source at once.
  for (auto* s : a.sourcePool())
    s->SetVolume(0.3f);
  // Without a clip there is no length to time a restore by, so the volumes have to be back before
  // the call returns. The 0.3 makes that visible.
  a.PlaySoundIsolate("no_such_sound");
  for (auto* s : a.sourcePool())
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);

  // The effects-only duck never touches the music.
  a.SetMusicOn(true);
  a.PlaySoundIsolateSfx("popup_open");
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
  EXPECT_FLOAT_EQ(other->volume(), SlotAudio::kDuckVolume);
  h.Advance(0.55);
  EXPECT_FLOAT_EQ(other->volume(), 1.0f);
}

// A delayed end call holds the player weakly: once it is gone the call still
// comes, once, with no source, and touches nothing of the player.
TEST_F(SlotAudioTest, EndCallsOutliveThePlayer) {
  SlotAudio& a = WithSounds();
  a.PlayMusic("Main2");
  std::vector<audio::Source*> ended;
  a.PlaySoundLong("wheel", {}, [&](audio::Source* s) { ended.push_back(s); });
  a.PlaySoundIsolate("popup_open");
  a.PlaySoundIsolateSfx("popup_open");
  EXPECT_FLOAT_EQ(music().volume(), SlotAudio::kDuckVolume);
  // At this point the end call and both volume restores are still pending. The reference a must
  // not be used from here on, and music() goes to the audio device instead.
  a.sceneObject()->Destroy();
  // 2.5 seconds is past both the wheel's 2.0 and the popup's 0.5, so the pending calls have come
  // due.
  h.Advance(2.5);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], nullptr);
  EXPECT_FLOAT_EQ(music().volume(), SlotAudio::kDuckVolume) << "no restore from a player that is gone";
}

TEST_F(SlotAudioTest, StopSoundStopsOnlyThatName) {
  SlotAudio& a = WithSounds();
  a.PlayMusic("bg");
  a.PlaySoundLong("wheel", {}, {}, true);
  a.PlaySoundLong("popup_open");
  // This sound is not playing, so the call must leave the others alone.
  a.StopSound("reel_down");
  EXPECT_TRUE(log().IsPlaying("wheel"));
  a.StopSound("wheel");
  EXPECT_FALSE(log().IsPlaying("wheel"));
  EXPECT_TRUE(log().IsPlaying("popup_open"));
  // A stopped source gives up its clip and its loop flag. With the flag left set, the next sound
  // on that source could start looping.
  EXPECT_EQ(a.sourcePool()[0]->clip(), nullptr);
  EXPECT_FALSE(a.sourcePool()[0]->loop());
  a.StopSound("bg");  // the music source is not touched
  EXPECT_EQ(log().Music(), "bg");
}

TEST_F(SlotAudioTest, SwitchesSilenceWithoutStopping) {
  SlotAudio& a = WithSounds();
  a.PlayMusic("bg");
  a.PlaySoundLong("wheel");
  a.SetSoundOn(false);
  a.SetMusicOn(false);
  // Both clips go on at volume 0, so switching back on needs no more than the volume and no new
  // play call.
  EXPECT_TRUE(log().IsPlaying("wheel"));
  EXPECT_EQ(log().Music(), "bg");
  EXPECT_FLOAT_EQ(music().volume(), 0.0f);
  EXPECT_FLOAT_EQ(a.sourcePool()[0]->volume(), 0.0f);
  EXPECT_FALSE(ui::Root::Inst().sound.enabled);
  EXPECT_EQ(core::Prefs::Inst().GetInt("soundOn", -1), 0);
  EXPECT_EQ(core::Prefs::Inst().GetInt("musicOn", -1), 0);
  a.SetSoundOn(true);
  EXPECT_FLOAT_EQ(a.sourcePool()[0]->volume(), 1.0f);
  EXPECT_TRUE(ui::Root::Inst().sound.enabled);
}

TEST_F(SlotAudioTest, PauseAndResume) {
  SlotAudio& a = WithSounds();
  a.PlayMusic("bg");
  a.PlaySoundLong("wheel");
  a.PauseAll();
  // The log does not report a paused track as playing. UnPauseAll brings back both music and sound
  // without another play call.
  EXPECT_TRUE(log().Music().empty());
  EXPECT_FALSE(log().IsPlaying("wheel"));
  EXPECT_FALSE(ui::Root::Inst().sound.enabled);
  a.UnPauseAll();
  EXPECT_EQ(log().Music(), "bg");
  EXPECT_TRUE(log().IsPlaying("wheel"));
  EXPECT_TRUE(ui::Root::Inst().sound.enabled);

  // A feature's own PauseSound leaves the UI's sound off until the next resume.
  a.PauseSound();
  a.UnpauseSound();
  EXPECT_TRUE(ui::Root::Inst().sound.enabled);
  a.PauseSound();
  EXPECT_FALSE(ui::Root::Inst().sound.enabled);
  EXPECT_EQ(log().Music(), "bg");
}

TEST_F(SlotAudioTest, VibrationFollowsTheSwitch) {
  SlotAudio& a = Started();
  auto& vib = h.sdk()->vibrations();
  // Switching vibration on gives a pulse of 30 ms at once, so the counts below start from one.
  a.SetVibrateOn(true);
  ASSERT_EQ(vib.size(), 1u);
  EXPECT_EQ(vib[0].ms, 30);
  a.Vibrate(2000);
  ASSERT_EQ(vib.size(), 2u);
  EXPECT_EQ(vib[1].ms, 2000);
  a.SetVibrateOn(false);
  // Switching off gave no pulse, and this request is dropped, so the count stays at two.
  a.Vibrate(2000);
  EXPECT_EQ(vib.size(), 2u);
  EXPECT_EQ(core::Prefs::Inst().GetInt("vibrateOn", -1), 0);

  // The switch is still off here, yet the pattern arrives: VibrationController does not ask it,
  // and a caller that goes there directly has to do so itself.
  VibrationController::Vibrate({100, 50, 100}, -1);
  VibrationController::Cancel();
  ASSERT_EQ(vib.size(), 3u);
  EXPECT_EQ(vib[2].pattern, (std::vector<int64_t>{100, 50, 100}));
  EXPECT_EQ(h.sdk()->vibratorCancels(), 1);
}

// The vibrator is reached through the player class the SDK bridge is set to.
TEST_F(SlotAudioTest, VibrationUsesTheBridgesPlayerClass) {
  sdk::SdkSettings settings;
  settings.entryClass = "com.other.sdk.Entry";
  settings.playerClass = "com.other.engine.Player";
  settings.dataDir = h.dataDir() + "/other";
  auto other = sdk::SimulatedSdk::Create(h.world(), settings);
  // Both simulated SDKs exist side by side, and the class names decide which one gets the
  // vibration. The harness's own SDK serves as the check that nothing went to the old class.
  OrvelSdk::Instance().SetClassNames(settings.entryClass, settings.playerClass);
  SlotAudio& a = Started();
  const size_t before = h.sdk()->vibrations().size();
  a.Vibrate(2000);
  ASSERT_EQ(other->vibrations().size(), 1u);
  EXPECT_EQ(other->vibrations()[0].ms, 2000);
  EXPECT_EQ(h.sdk()->vibrations().size(), before);
  // Let go while the world it was created on still exists.
  other.reset();
}

TEST(SlotAudioNoBridge, VibrationWithoutTheBridgeDoesNothing) {
  testkit::HarnessOptions o;
  o.simulatedSdk = false;
  testkit::Harness h(o);
  SlotAudio& a = SlotAudio::Inst();
  h.Step();
  a.SetVibrateOn(true);
  a.Vibrate(2000);
  VibrationController::Cancel();
  // A missing bridge drops the pulses without an error, and the switch still keeps its value.
  EXPECT_EQ(h.log().Errors(), 0);
  EXPECT_TRUE(a._vibrateOn);
}

}  // namespace
