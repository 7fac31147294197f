// Index:
//   [SECTION] helpers: argument signatures, device id
//   [SECTION] life cycle
//   [SECTION] the entry class
//   [SECTION] the player class, activity and vibrator
//   [SECTION] payments and ads
//   [SECTION] the wire back to the game

#include "sdk_bridge/SimulatedSdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Entropy.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prng.h"
#include "platform/core/TextUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/NativeMessages.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/jni/ClassRegistry.h"
#include "sdk_bridge/SdkScript.h"

namespace sdk {

// ---------------------------------------------------------------------------
// [SECTION] helpers: argument signatures, device id
// ---------------------------------------------------------------------------
namespace {

// One letter per Java parameter: S String (null allowed), I int, J long,
// Z boolean, O object (null allowed), A long[].
bool ArgMatches(const jni::Value& v, char code) {
  using K = jni::Value::Kind;
  // Kinds are compared strictly, without Java's widening: an Int given for 'J' does not match. A
  // null fits only 'S' and 'O', so a null long[] is refused. A letter outside this list matches
  // nothing.
  switch (code) {
    case 'S':
      return v.Is(K::String) || v.IsNull();
    case 'I':
      return v.Is(K::Int);
    case 'J':
      return v.Is(K::Long);
    case 'Z':
      return v.Is(K::Bool);
    case 'O':
      return v.Is(K::Object) || v.IsNull();
    case 'A':
      return v.Is(K::LongArray);
  }
  return false;
}

bool Matches(const jni::Args& args, std::string_view sig) {
  // One letter stands for one parameter, so equal sizes mean an equal argument count. The empty
  // signature matches only a call without arguments.
  if (args.size() != sig.size()) return false;
  for (size_t i = 0; i < sig.size(); ++i)
    if (!ArgMatches(args[i], sig[i])) return false;
  return true;
}

// Writes a signature for the error log: "AI" becomes "(long[], int)" and the empty one "()".
std::string SigText(std::string_view sig) {
  std::vector<std::string> names;
  for (char c : sig) {
    switch (c) {
      case 'S':
        names.emplace_back("String");
        break;
      case 'I':
        names.emplace_back("int");
        break;
      case 'J':
        names.emplace_back("long");
        break;
      case 'Z':
        names.emplace_back("boolean");
        break;
      case 'O':
        names.emplace_back("Object");
        break;
      case 'A':
        names.emplace_back("long[]");
        break;
    }
  }
  return fmt::format("({})", fmt::join(names, ", "));
}

// Lists the kinds a call really brought, in the same form as SigText, so that the log can set the
// two side by side.
std::string KindsText(const jni::Args& args) {
  std::vector<std::string> names;
  for (const auto& a : args)
    names.emplace_back(jni::KindName(a.kind()));
  return fmt::format("({})", fmt::join(names, ", "));
}

// At random, as a real SDK gives every install its own id: two fresh data
// directories never share one, whatever the seed.
std::string MakeDeviceId() {
  return core::RandomUuid();
}

bool ValidDeviceId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  // Allows only printable ASCII without blanks. Bytes from 0x80 up fail whether char is signed
  // (they are negative, so below ' ') or unsigned (they are above 0x7F).
  return std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] life cycle
// ---------------------------------------------------------------------------

std::shared_ptr<SimulatedSdk> SimulatedSdk::Create(engine::World& world, SdkSettings settings) {
  std::shared_ptr<SimulatedSdk> sdk(new SimulatedSdk(world, std::move(settings)));
  // Start calls weak_from_this, which gives a usable pointer only once a shared_ptr owns the
  // object. That is why this work cannot move into the constructor.
  sdk->Start();
  return sdk;
}

SimulatedSdk::SimulatedSdk(engine::World& world, SdkSettings settings)
    : world_(world), settings_(std::move(settings)) {
  // The first directory that is not empty wins: the one in the settings, then the world's, then
  // the default path.
  if (settings_.dataDir.empty()) settings_.dataDir = world_.config().dataDir;
  if (settings_.dataDir.empty()) settings_.dataDir = core::Paths::DataDir();
}

SimulatedSdk::~SimulatedSdk() {
  // Undoes what Start registered. The world must still exist at this point, because the hook is
  // removed from it.
  auto& registry = jni::ClassRegistry::Get();
  registry.Unregister(settings_.entryClass, entry_.get());
  registry.Unregister(settings_.playerClass, player_.get());
  world_.RemovePhaseHook(hookEnd_);
}

void SimulatedSdk::Start() {
  // The order matters: the class objects must exist before the two Define methods fill them, and
  // they are registered last so that a lookup never finds a class without its methods.
  LoadDeviceId();
  entry_ = std::make_shared<jni::Class>(settings_.entryClass);
  player_ = std::make_shared<jni::Class>(settings_.playerClass);
  DefineEntryMethods();
  DefineActivity();
  auto& registry = jni::ClassRegistry::Get();
  registry.Register(settings_.entryClass, entry_);
  registry.Register(settings_.playerClass, player_);

  std::weak_ptr<SimulatedSdk> weak = weak_from_this();
  // Replies due next frame are posted at the end of this one, so they are
  // delivered in the next frame's message step like any other message.
  // Every frame: nothing is locked unless a reply waits (Flush only posts).
  hookEnd_ = world_.AddPhaseHook(engine::Phase::EndOfFrame, [weak, self = this](const engine::FrameTime& t) {
    if (!weak.expired() && !self->pending_.empty()) self->Flush(t.frame);
  });
  // Fills the SDK's own console, the one Execute and LoadScript run on.
  RegisterSdkCommands(script_, weak);
}

void SimulatedSdk::LoadDeviceId() {
  // An id from the settings beats the file. It is taken as it is, without the validity check, and
  // is not written to disk.
  if (!settings_.deviceId.empty()) {
    deviceId_ = settings_.deviceId;
    return;
  }
  const std::string path = core::Paths::Join(settings_.dataDir, kDeviceIdFile);
  // A missing or unreadable file goes straight on to a new id; only a file with invalid text is
  // logged first. The trim drops the newline that is written after the id below.
  if (auto text = core::Files::ReadText(path)) {
    std::string id = core::Trim(*text);
    if (ValidDeviceId(id)) {
      deviceId_ = std::move(id);
      return;
    }
    core::Log::Errorf("sdk: device id file {} is corrupt, making a new id", path);
  }
  deviceId_ = MakeDeviceId();
  // The directory has to exist before the write. A failure is only logged: this run keeps the id
  // in memory, but the next one finds no file and makes another.
  if (!core::Files::MakeDirs(settings_.dataDir) || !core::AtomicWrite(path, deviceId_ + "\n"))
    core::Log::Errorf("sdk: cannot keep the device id in {}", path);
}

int64_t SimulatedSdk::Frame() const {
  return world_.time().frameCount();
}

// Checks the argument types against the method's overloads (a call that fits
// none never reaches the SDK, like a missing Java method), records the call,
// then runs the body. The body runs only while the SDK is alive.
jni::Method SimulatedSdk::Bind(std::string name, std::vector<std::string> sigs,
                               std::function<jni::Value(const jni::Args&)> body) {
  // The game may still hold a method after the SDK is gone, so the method must not own the SDK or
  // trust a plain pointer to it.
  std::weak_ptr<SimulatedSdk> weak = weak_from_this();
  return [weak, name = std::move(name), sigs = std::move(sigs),
          body = std::move(body)](const jni::Args& args) -> jni::Value {
    // `self` also keeps the SDK alive until the body returns, even if the last other owner lets go
    // during the call.
    auto self = weak.lock();
    if (!self) {
      core::Log::Warningf("sdk: {} called after the simulated SDK closed", name);
      return {};
    }
    // One fitting overload is enough. For "vibrate" with {"J", "AI"}, a single Long passes, while
    // a single Int fits neither and is logged as "(long) or (long[], int)" against what came.
    if (std::none_of(sigs.begin(), sigs.end(), [&](const std::string& s) { return Matches(args, s); })) {
      std::vector<std::string> wanted;
      for (const auto& s : sigs)
        wanted.push_back(SigText(s));
      core::Log::Errorf("sdk: {} takes {}, got {}", name, fmt::join(wanted, " or "), KindsText(args));
      return {};
    }
    // Refused calls are not recorded. With keepRecords off the log stays empty, and so do the
    // counts the probes read from it.
    if (self->settings_.keepRecords) self->calls_.Add(Call{self->Frame(), name, args});
    return body(args);
  };
}

// ---------------------------------------------------------------------------
// [SECTION] the entry class
// ---------------------------------------------------------------------------

std::string SimulatedSdk::Config(int32_t key) const {
  // Every answer is text, numbers included. Screen size and network state are read from the app at
  // each call, so a change shows up in the next answer.
  switch (key) {
    case 1:  // app id
      return appId_;
    case 3:  // api version
      return "1";
    case 4:  // screen width
      return std::to_string(world_.app().screen().width);
    case 5:  // screen height
      return std::to_string(world_.app().screen().height);
    case 6:
      return "en";
    case 7:
      return "US";
    case 8:
      return std::to_string(versionCode_);
    case 9:
      return "1.0.0";
    case 10:
      return "com.orvel.slots";
    case 11:  // uuid
      return deviceId_;
    case 21:  // sdk json version
      return "1";
    case 22:  // network type
      return world_.app().reachable() ? "wifi" : "none";
    default:  // 2 (leader board url) and unknown keys
      return "";
  }
}

void SimulatedSdk::DefineEntryMethods() {
  auto def = [&](const char* name, std::vector<std::string> sigs, auto body) {
    // The name goes in twice: once as the key of the method in the class and once for Bind's log
    // and call records.
    entry_->DefineStatic(name, Bind(name, std::move(sigs), std::move(body)));
  };
  // Bind runs a body only while the SDK is alive, so `this` is safe in them.
  using jni::Args;
  using jni::Value;

  def("onCreate", {"O"}, [this](const Args&) {
    created_ = true;
    return Value();
  });
  def("showBannerAd", {"SIS"}, [this](const Args& a) {
    // The fields hold the latest show, while `shows` goes on counting over all of them.
    banner_.shown = true;
    banner_.tag = a[0].AsString();
    banner_.position = a[1].AsInt();
    banner_.placement = a[2].AsString();
    ++banner_.shows;
    return Value();
  });
  def("closeBannerAd", {"S"}, [this](const Args& a) {
    // Tag and position keep the values of the last show; only the placement is replaced by the one
    // given here.
    banner_.shown = false;
    banner_.placement = a[0].AsString();
    ++banner_.closes;
    return Value();
  });
  def("hasInterstitialAd", {""}, [this](const Args&) { return Value(interstitialAvailable_); });
  // Has no effect beyond the call record: no callback is sent, whatever the availability flag
  // says.
  def("showInterstitialAd", {"SSS"}, [](const Args&) { return Value(); });
  def("hasRewardedAd", {""}, [this](const Args&) { return Value(rewardedAvailable_); });
  def("showRewardedAd", {"SSS"}, [this](const Args& a) {
    // Only the first argument is used, and it comes back as the last field of each ad callback.
    ShowRewarded(a[0].AsString());
    return Value();
  });
  def("pay", {"I"}, [this](const Args& a) {
    Pay(a[0].AsInt());
    return Value();
  });
  def("getPaymentDatas", {""}, [this](const Args&) { return Value(paymentDatas_); });

  // Builds one body per analytics backend. Only the pointer to the name is captured, which is
  // enough because the callers pass string literals.
  auto track = [this](const char* backend) {
    return [this, backend](const Args& a) {
      AnalyticsEvent e{backend, a[0].AsString(), a[1].AsString(), nullptr};
      // A null string is logged apart from bad JSON. Either way the event is still recorded, with
      // null `params`.
      if (a[1].IsNull()) {
        core::Log::Errorf("sdk: {} event {} came without parameters", backend, e.event);
      } else {
        // The last argument turns exceptions off: malformed text yields a discarded value, which
        // is swapped for a plain null below.
        e.params = nlohmann::json::parse(e.json, nullptr, false);
        if (e.params.is_discarded()) {
          core::Log::Errorf("sdk: {} event {} has malformed JSON parameters", backend, e.event);
          e.params = nullptr;
        }
      }
      if (settings_.keepRecords) analytics_.push_back(std::move(e));
      return Value();
    };
  };
  def("trackEventToFirebase", {"SS"}, track("firebase"));
  def("trackEventToAppsflyer", {"SS"}, track("appsflyer"));

  def("getRemoteConfigBoolean", {"S"}, [this](const Args& a) {
    auto it = remoteBool_.find(a[0].AsString());
    // An unknown key answers false, the same as a flag set to 0.
    return Value(it != remoteBool_.end() && it->second);
  });
  def("getRemoteConfigString", {"S"}, [this](const Args& a) {
    auto it = remoteString_.find(a[0].AsString());
    return Value(it == remoteString_.end() ? std::string() : it->second);
  });
  def("getOrvelRemoteConfigString", {"S"}, [this](const Args& a) {
    // Looks in a store of its own, so a key set for getRemoteConfigString is not found here.
    auto it = orvelRemoteString_.find(a[0].AsString());
    return Value(it == orvelRemoteString_.end() ? std::string() : it->second);
  });

  def("loadNotificationPermissionState", {""}, [this](const Args&) { return Value(permissionState_); });
  // Takes effect at once and sends no callback; the game learns the result by asking for the state
  // again.
  def("requestNotificationPermission", {""}, [this](const Args&) {
    permissionState_ = 1;  // the player allows it
    return Value();
  });
  def("pushNotificationTask", {"SSSSSSSJJZSZ"}, [this](const Args& a) {
    // The values go in by position: the twelve arguments in signature order, then the current time
    // as the thirteenth. A change to the order of Notification's fields or to the signature needs
    // the same change here.
    Notification n{a[0].AsString(),
                   a[1].AsString(),
                   a[2].AsString(),
                   a[3].AsString(),
                   a[4].AsString(),
                   a[5].AsString(),
                   a[6].AsString(),
                   a[7].AsLong(),
                   a[8].AsLong(),
                   a[9].AsBool(),
                   a[10].AsString(),
                   a[11].AsBool(),
                   core::Clock::Get().NowUnix()};
    // std::move is only a cast, so n.tag is still intact when it picks the slot; the contents move
    // in the assignment itself.
    notifications_[n.tag] = std::move(n);  // a tag holds one notification, as on the device
    return Value();
  });
  def("cancelNotification", {"S"}, [this](const Args& a) {
    // A tag that is not scheduled erases nothing, yet it is still noted as cancelled.
    notifications_.erase(a[0].AsString());
    cancelled_.push_back(a[0].AsString());
    return Value();
  });

  def("getConfig", {"I"}, [this](const Args& a) { return Value(Config(a[0].AsInt())); });
  def("toast", {"S"}, [this](const Args& a) {
    toasts_.push_back(a[0].AsString());
    return Value();
  });
  def("forceQuit", {""}, [this](const Args&) {
    // Only raises a flag; the process goes on running.
    forceQuit_ = true;
    return Value();
  });
  def("isDebug", {""}, [this](const Args&) { return Value(debug_); });
}

// ---------------------------------------------------------------------------
// [SECTION] the player class, activity and vibrator
// ---------------------------------------------------------------------------

void SimulatedSdk::DefineActivity() {
  using jni::Args;
  using jni::Value;
  // Both objects are shared: the activity is handed out through the player class and the vibrator
  // through the activity, so the game can hold either one longer than the SDK.
  activity_ = std::make_shared<jni::Object>(settings_.playerClass + "$Activity");
  vibrator_ = std::make_shared<jni::Object>("android.os.Vibrator");

  activity_->Define("hideSplash", Bind("hideSplash", {""}, [this](const Args&) {
                      ++splashHides_;
                      return Value();
                    }));
  activity_->Define("getSystemService", Bind("getSystemService", {"S"}, [this](const Args& a) {
                      // Any service other than "vibrator" answers with an empty value.
                      return a[0].AsString() == "vibrator" ? Value(vibrator_) : Value();
                    }));
  vibrator_->Define("vibrate", Bind("vibrate", {"J", "AI"}, [this](const Args& a) {
                      Vibration v;
                      // Bind has let only "J" or "AI" through, so the argument count alone tells
                      // the two apart: one is a duration, two are a pattern and its repeat value.
                      if (a.size() == 1) {
                        v.ms = a[0].AsLong();
                      } else {
                        v.pattern = a[0].AsLongArray();
                        v.repeat = a[1].AsInt();
                      }
                      vibrations_.push_back(std::move(v));
                      return Value();
                    }));
  vibrator_->Define("cancel", Bind("cancel", {""}, [this](const Args&) {
                      ++vibratorCancels_;
                      return Value();
                    }));
  player_->SetStatic("currentActivity", Value(activity_));
}

// ---------------------------------------------------------------------------
// [SECTION] payments and ads
// ---------------------------------------------------------------------------

void SimulatedSdk::Pay(int32_t billId) {
  // A queued plan is used up by one payment, and the default serves when the queue is empty.
  PayPlan plan = payDefault_;
  if (!payQueue_.empty()) {
    plan = payQueue_.front();
    payQueue_.pop_front();
  }
  // Counts every payment, whatever its outcome, so order numbers stay unique but can skip: a
  // failed payment between two successes gives order-4 and then order-6.
  ++paySeq_;
  switch (plan.outcome) {
    case PayOutcome::Success:
      // Bill 7 as the third payment sends "7|order-3". The bill id comes first in the failure text
      // too.
      Send("onPaymentSuccess", fmt::format("{}|order-{}", billId, paySeq_), plan.delayFrames);
      break;
    case PayOutcome::Fail:
      Send("onPaymentFail", fmt::format("{}|fail", billId), plan.delayFrames);
      break;
    // The game gets no answer at all, but a queued plan has been consumed all the same.
    case PayOutcome::Silent:
      break;
  }
}

void SimulatedSdk::ShowRewarded(const std::string& tag) {
  // Rewarded videos are ad kind 2; the reward callback's first field is 1 on
  // the real wire too, and the game only accepts it that way.
  if (!rewardedAvailable_) {
    // The queue is not touched here, so a queued outcome waits for the next ad that is asked for
    // while one is available.
    Send("onAdShowFailed", "2|x|" + tag);
    return;
  }
  // With nothing queued the ad plays through and pays its reward.
  AdOutcome outcome = AdOutcome::Reward;
  if (!adQueue_.empty()) {
    outcome = adQueue_.front();
    adQueue_.pop_front();
  }
  switch (outcome) {
    case AdOutcome::Reward:
      Send("onAdShowSuccess", "2|x|" + tag);
      // The reward goes out between show and close, so a game that settles the ad on close already
      // knows about it.
      Send("onAdRewardUser", "1|x|" + tag);
      Send("onAdClosed", "2|x|" + tag);
      break;
    case AdOutcome::Close:
      Send("onAdShowSuccess", "2|x|" + tag);
      Send("onAdClosed", "2|x|" + tag);
      break;
    case AdOutcome::ShowFail:
      Send("onAdShowFailed", "2|x|" + tag);
      break;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] the wire back to the game
// ---------------------------------------------------------------------------

void SimulatedSdk::Send(std::string callback, std::string text, int delayFrames) {
  // Without a delay the message is posted directly and does not pass through `pending_`.
  if (delayFrames <= 0) {
    world_.messages().Post(kListenerObject, callback, text);
    return;
  }
  // Sent in frame 10 with a delay of 3, a reply is due in frame 14. Flush posts it at the end of
  // frame 13, where 14 <= 13 + 1 holds for the first time.
  pending_.push_back(Pending{Frame() + 1 + delayFrames, std::move(callback), std::move(text)});
}

void SimulatedSdk::Flush(int64_t frame) {
  // Due replies are taken out of `pending_` before the first one is posted, so the list is not
  // being walked while messages go out.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Testing with <= instead of == also catches a reply whose exact frame was passed over.
    if (it->due <= frame + 1) {
      due.push_back(std::move(*it));
      // erase returns the next element, so the iterator moves on only in the other branch.
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Earlier due frames go first; the stable sort keeps replies for the same frame in the order
  // they were sent.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  for (auto& p : due)
    world_.messages().Post(kListenerObject, p.callback, p.text);
}

// ---------------------------------------------------------------------------
// console

void SimulatedSdk::RegisterCommands(debug::Console& console) {
  // Puts the same commands on a console of the caller's, next to the SDK's own; both act on this
  // one SDK.
  RegisterSdkCommands(console, weak_from_this());
}

// Runs one line on the SDK's own console, so it works without RegisterCommands.
debug::Result SimulatedSdk::Execute(std::string_view line) {
  return script_.Execute(line);
}

debug::ScriptReport SimulatedSdk::LoadScript(const std::string& path) {
  // Uses the same console as Execute, so a script can use the same commands.
  return debug::RunScriptFile(script_, path);
}

}  // namespace sdk
