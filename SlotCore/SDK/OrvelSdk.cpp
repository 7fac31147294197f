// Index:
//   [SECTION] helpers
//   [SECTION] start
//   [SECTION] ads and payments
//   [SECTION] analytics
//   [SECTION] remote values, notifications, device
//   [SECTION] local device id

#include "SlotCore/SDK/OrvelSdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "SlotCore/SDK/OrvelSdkListener.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Entropy.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prng.h"
#include "platform/core/TextUtil.h"
#include "platform/jni/Class.h"
#include "platform/jni/ClassRegistry.h"

// ---------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------
namespace {

// An absent text travels as a default-made jni::Value, so the Java side can tell it from an empty
// string.
jni::Value Nullable(const std::optional<std::string>& text) {
  return text ? jni::Value(*text) : jni::Value();
}

// The Java side gets the enumerator's number, so the values of ConfigKeys are part of the
// protocol; renumbering them would ask for a different setting.
int32_t Wire(OrvelSdk::ConfigKeys key) {
  return static_cast<int32_t>(key);
}

// The running activity, from the player class's static "currentActivity"; null (logged) when absent.
std::shared_ptr<jni::Object> CurrentActivity(const std::string& playerClass, std::string_view what) {
  auto player = jni::ClassRegistry::Get().Open(playerClass);
  if (!player) {
    core::Log::Errorf("{} failed: unable to open the player class {}", what, playerClass);
    return nullptr;
  }
  auto activity = player->GetStatic("currentActivity").AsObject();
  if (!activity) core::Log::Errorf("{} failed: {} has no currentActivity", what, playerClass);
  return activity;
}

}  // namespace

OrvelSdk& OrvelSdk::Instance() {
  return core::Lazy<OrvelSdk>::Inst();
}

// Call this before Init: once the entry class is open, Init returns early and a new entry name has
// no effect. The player class name is read again at each HideSplash.
void OrvelSdk::SetClassNames(std::string entryClass, std::string playerClass) {
  entryClassName_ = std::move(entryClass);
  playerClassName_ = std::move(playerClass);
}

// ---------------------------------------------------------------------------
// [SECTION] start
// ---------------------------------------------------------------------------

void OrvelSdk::Init() {
  // A call after the class was opened ends here, so onCreate goes out at most once. After a failed
  // open entry_ is still null, and Init can be called again.
  if (entry_) return;
  try {
    // The receiver exists before the SDK can answer, and with no SDK at all.
    OrvelSdkListener::Instance();
    entry_ = jni::ClassRegistry::Get().Open(entryClassName_);
    if (!entry_) {
      core::Log::Errorf("unable to init sdk class {}", entryClassName_);
      return;
    }
    if (auto activity = CurrentActivity(playerClassName_, "sdk onCreate"))
      entry_->CallStatic("onCreate", {jni::Value(activity)});
  } catch (const std::exception& e) {
    // A failed start is logged and does not reach the caller. If onCreate itself threw, entry_ was
    // already set, so up() answers true all the same.
    core::Log::Errorf("sdk init failed: {}", e.what());
  }
}

void OrvelSdk::HideSplash() {
  try {
    if (auto activity = CurrentActivity(playerClassName_, "hide splash")) activity->Call("hideSplash");
  } catch (const std::exception& e) {
    core::Log::Errorf("hide splash failed: {}", e.what());
  }
}

// ---------------------------------------------------------------------------
// [SECTION] ads and payments
// ---------------------------------------------------------------------------

void OrvelSdk::ShowBannerAd(const std::string& tag, BannerAdPosition position, const std::string& placement) {
  if (!entry_) return;
  entry_->CallStatic("showBannerAd", {tag, static_cast<int32_t>(position), placement});
}

void OrvelSdk::CloseBannerAd(const std::string& placement) {
  if (!entry_) return;
  entry_->CallStatic("closeBannerAd", {placement});
}

// False covers both a bridge that is down and the fallback handed to AsBool, so callers see "no
// ad" either way.
bool OrvelSdk::HasInterstitialAd() {
  if (!entry_) return false;
  return entry_->CallStatic("hasInterstitialAd").AsBool(false);
}

void OrvelSdk::ShowInterstitialAd(const std::string& tag, const std::string& placement,
                                  const std::optional<std::string>& clientInfo) {
  if (!entry_) return;
  entry_->CallStatic("showInterstitialAd", {tag, placement, Nullable(clientInfo)});
}

bool OrvelSdk::HasRewardedAd() {
  if (!entry_) return false;
  return entry_->CallStatic("hasRewardedAd").AsBool(false);
}

void OrvelSdk::ShowRewardedAd(const std::string& tag, const std::string& placement,
                              const std::optional<std::string>& clientInfo) {
  if (!entry_) return;
  entry_->CallStatic("showRewardedAd", {tag, placement, Nullable(clientInfo)});
}

// With the bridge down nothing is recorded, so no pending request is left behind that could not be
// answered.
void OrvelSdk::Pay(int32_t id) {
  if (!entry_) return;
  // Recorded before the call: a simulated SDK may answer from inside it.
  ++pendingBills_[id];
  entry_->CallStatic("pay", {id});
}

// From a count of 2, the first call leaves 1, the second reaches 0 and erases the entry, and a
// third finds nothing and returns false. Because entries go at zero, finding one is enough to know
// that a request is open.
bool OrvelSdk::TakePendingBill(int32_t id) {
  auto it = pendingBills_.find(id);
  if (it == pendingBills_.end()) return false;
  if (--it->second <= 0) pendingBills_.erase(it);
  return true;
}

// Takes one request off just as a success does and drops the answer; an id with no open request
// changes nothing.
void OrvelSdk::ForgetPendingBill(int32_t id) {
  TakePendingBill(id);
}

std::string OrvelSdk::GetPaymentDatas() {
  if (!entry_) return "{}";
  auto v = entry_->CallStatic("getPaymentDatas");
  // An answer that is not a string becomes an empty JSON object, so a caller that parses the
  // result still has something to parse.
  return v.Is(jni::Value::Kind::String) ? v.AsString() : std::string("{}");
}

// ---------------------------------------------------------------------------
// [SECTION] analytics
// ---------------------------------------------------------------------------

void OrvelSdk::TrackEvent(const char* method, const char* backend, const std::string& eventName,
                          const json::OrderedMap* data) {
  // The conversion runs before the bridge check, so parameters that cannot be written are reported
  // even with the SDK down. The try block covers the conversion only; an exception from the Java
  // call goes on to the caller.
  std::string text;
  try {
    text = json::Write(data);
  } catch (const std::exception&) {
    core::Log::Errorf("track event to {}:{} failed!!!, param convert failed", backend, eventName);
    return;
  }
  if (!entry_) return;
  // The method name selects the back end on the Java side, while the backend label serves the log
  // line alone.
  entry_->CallStatic(method, {eventName, std::move(text)});
}

void OrvelSdk::TrackEventToFirebase(const std::string& eventName, const json::OrderedMap* data) {
  TrackEvent("trackEventToFirebase", "firebase", eventName, data);
}

void OrvelSdk::TrackEventToAppsflyer(const std::string& eventName, const json::OrderedMap* data) {
  TrackEvent("trackEventToAppsflyer", "appsflyer", eventName, data);
}

// ---------------------------------------------------------------------------
// [SECTION] remote values, notifications, device
// ---------------------------------------------------------------------------

bool OrvelSdk::GetRemoteConfigBoolean(const std::string& key) {
  if (!entry_) return false;
  return entry_->CallStatic("getRemoteConfigBoolean", {key}).AsBool(false);
}

// Empty text also stands for a bridge that is down, so a caller that needs a default must supply
// it when the result is empty.
std::string OrvelSdk::GetRemoteConfigString(const std::string& key) {
  if (!entry_) return {};
  return entry_->CallStatic("getRemoteConfigString", {key}).AsString();
}

std::string OrvelSdk::GetOrvelRemoteConfigString(const std::string& key) {
  if (!entry_) return {};
  return entry_->CallStatic("getOrvelRemoteConfigString", {key}).AsString();
}

// 0 is the answer with the bridge down and also the fallback given to AsInt.
int32_t OrvelSdk::LoadNotificationPermissionState() {
  if (!entry_) return 0;
  return entry_->CallStatic("loadNotificationPermissionState").AsInt(0);
}

void OrvelSdk::RequestNotificationPermission() {
  if (!entry_) return;
  entry_->CallStatic("requestNotificationPermission");
}

void OrvelSdk::PushNotificationTask(const std::string& tag, const std::string& title,
                                    const std::string& subtitle, const std::string& bigText,
                                    const std::string& smallIcon, const std::string& largeIcon,
                                    const std::string& bigPicture, int64_t pushTime, int64_t interval,
                                    bool autoCancel, const std::optional<std::string>& action, bool repeat) {
  if (!entry_) return;
  // The arguments go by position, so their order and types have to stay in step with the Java
  // method. The two times are 64-bit, and action is the one argument that can travel as null.
  entry_->CallStatic("pushNotificationTask", {tag, title, subtitle, bigText, smallIcon, largeIcon, bigPicture,
                                              pushTime, interval, autoCancel, Nullable(action), repeat});
}

void OrvelSdk::CancelNotification(const std::string& tag) {
  if (!entry_) return;
  entry_->CallStatic("cancelNotification", {tag});
}

std::string OrvelSdk::GetConfig(ConfigKeys key) {
  std::string value;
  if (entry_) value = entry_->CallStatic("getConfig", {Wire(key)}).AsString();
  // Other keys leave here with whatever the SDK gave, empty text included; the checks below
  // concern the device id alone.
  if (key != ConfigKeys::CONFIG_KEY_UUID) return value;
  if (value.empty()) return LocalDeviceId();
  // The id names the player's save folder.
  if (!SlotDB::IsSafeUUID(value)) {
    core::Log::Errorf("sdk device id \"{}\" cannot name a save folder; using the local id", value);
    return LocalDeviceId();
  }
  return value;
}

void OrvelSdk::Toast(const std::string& message) {
  if (!entry_) return;
  entry_->CallStatic("toast", {message});
}

void OrvelSdk::ForceQuit() {
  if (!entry_) return;
  entry_->CallStatic("forceQuit");
}

bool OrvelSdk::IsDebug() {
  if (!entry_) return false;
  return entry_->CallStatic("isDebug").AsBool(false);
}

// ---------------------------------------------------------------------------
// [SECTION] local device id
// ---------------------------------------------------------------------------
namespace {

// Every data directory gets its own id, whatever the world seed.
std::string MakeLocalId() {
  return core::RandomUuid();
}

}  // namespace

// Tries three sources in turn: the id remembered in memory, the one in the file, and a new one.
// Once chosen, the id stays the same for the rest of the run.
std::string OrvelSdk::LocalDeviceId() {
  if (!localDeviceId_.empty()) return localDeviceId_;
  const std::string dir = core::Paths::DataDir();
  const std::string path = core::Paths::Join(dir, kLocalDeviceIdFile);
  if (auto text = core::Files::ReadText(path)) {
    // The file is written with a line end, which Trim takes off so that it does not become part of
    // the id.
    std::string id = core::Trim(*text);
    // Text from disk has to pass the same check as an id from the SDK. A file that fails it is
    // logged, and the write below replaces its content with a new id.
    if (SlotDB::IsSafeUUID(id)) {
      localDeviceId_ = std::move(id);
      core::Log::Infof("sdk gave no device id; using the local id {}", localDeviceId_);
      return localDeviceId_;
    }
    core::Log::Errorf("local device id file {} is corrupt; making a new id", path);
  }
  localDeviceId_ = MakeLocalId();
  // The directory has to exist before the file can be written, and the write is skipped when it
  // cannot be made. The id is already in memory by then, so a failure costs only the next start,
  // which will make another one.
  if (!core::Files::MakeDirs(dir) || !core::AtomicWrite(path, localDeviceId_ + "\n"))
    core::Log::Errorf("cannot keep the local device id in {}; it lasts this run only", path);
  core::Log::Infof("sdk gave no device id; using the new local id {}", localDeviceId_);
  return localDeviceId_;
}
