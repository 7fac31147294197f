/*
 * Registers console commands and probes that drive the asset packages and the sound player by
 * hand. "asset init" runs AssetManager::Initialize as a task and steps frames until it ends; the
 * package commands build on the state it leaves. Commands report failure through Result, while
 * probes answer with plain strings such as "true", "false" or "null".
 */
#include "SlotCore/SlotCore/Assets/AssetCommands.h"

#include <memory>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/PackageRegistry.h"

namespace {

using debug::ArgKind;
using debug::Result;

// Ten seconds of frames: the start-up reads only local files.
constexpr int kInitMaxFrames = 600;

Result InitAssets() {
  engine::World* world = engine::World::Current();
  if (!world) return Result::Fail("no world");
  // The loop below steps the world itself, so it must not be entered from within a running step.
  if (world->stepping()) return Result::Fail("cannot step frames while a frame is being stepped");
  SlotAudio::Inst();  // its start step must run before the first package registers
  // Shared, because the task can outlive this call: when the frame limit is hit, the function
  // returns while the callback still holds the flag.
  auto done = std::make_shared<bool>(false);
  auto manager = AssetManager::Instance();
  if (!manager->sceneObject()->host().Start(AssetManager::Initialize(), [done] { *done = true; }))
    return Result::Fail("the asset start-up did not start");
  engine::FrameLoop loop(*world);
  if (!loop.RunUntil([done] { return *done; }, kInitMaxFrames))
    return Result::Fail("the asset start-up hangs");
  loop.Step(1);  // lets a sound player made just now run its start step
  // The callback tells only that the task ended, and Initialize also ends early on errors. The
  // manifest version is what tells success from failure.
  auto pkg = AssetManager::defaultPackage();
  if (!pkg || pkg->manifestVersion().empty()) return Result::Fail("the asset start-up failed");
  return Result::Ok("asset version " + pkg->manifestVersion());
}

}  // namespace

void RegisterAssetCommands(debug::Console& console) {
  console.Register("asset init", "starts the sound player and the asset packages, steps until ready",
                   ArgKind::None, [](const debug::Arg&) { return InitAssets(); });

  console.Register("asset add-package", "PKG: registers a UI package from the asset package", ArgKind::Text,
                   [](const debug::Arg& a) {
                     auto words = debug::SplitWords(a.text);
                     if (words.size() != 1) return Result::Fail("expects PKG");
                     AssetManager::AddPackageToUi(words[0]);
                     // AddPackageToUi returns nothing, so the registry is asked whether the
                     // package arrived.
                     if (!ui::PackageRegistry::Inst().Find(words[0]))
                       return Result::Fail("package " + words[0] + " was not registered");
                     return Result::Ok();
                   });

  console.Register("asset text", "PKG FILE: prints a text asset", ArgKind::Text, [](const debug::Arg& a) {
    auto words = debug::SplitWords(a.text);
    if (words.size() != 2) return Result::Fail("expects PKG FILE");
    auto text = AssetManager::GetFileText(words[0], words[1]);
    if (!text) return Result::Fail("no text asset " + words[0] + "/" + words[1]);
    return Result::Ok(*text);
  });

  console.Register("audio play", "NAME: plays a sound by name", ArgKind::Text, [](const debug::Arg& a) {
    // The whole trimmed text is one name, so spaces inside it are kept.
    std::string name(debug::Trim(a.text));
    if (name.empty()) return Result::Fail("expects NAME");
    SlotAudio& audio = SlotAudio::Inst();
    // Looked up first, so that an unknown name becomes a failed command.
    if (!audio.GetSound(name)) return Result::Fail("sound not find " + name);
    audio.PlaySound(name);
    return Result::Ok();
  });

  console.RegisterArgProbe("asset.ready", [](std::string_view tag) {
    // With true passed, a tag that matches no file answers "false"; with false it would count as
    // ready.
    return AssetManager::AssetReady(std::string(tag), true) ? "true" : "false";
  });
  console.RegisterArgProbe("asset.text", [](std::string_view arg) {
    // Splits at the first slash only: "pkg/a/b" asks package "pkg" for file "a/b".
    auto slash = arg.find('/');
    if (slash == std::string_view::npos) return std::string("null");
    auto text =
        AssetManager::GetFileText(std::string(arg.substr(0, slash)), std::string(arg.substr(slash + 1)));
    // A missing asset and a text that reads "null" give the same answer.
    return text ? *text : std::string("null");
  });
  console.RegisterArgProbe("audio.played", [](std::string_view name) {
    // Asks the audio device's log, not SlotAudio, so the answer comes from the device's side.
    return audio::AudioDevice::Get().log().Played(name) ? "true" : "false";
  });
}
