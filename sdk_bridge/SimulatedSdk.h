#pragma once
// The publisher SDK as this program runs it on Linux: the SDK's entry class
// and the engine's player class on the Java bridge stand-in, with scriptable
// answers sent back as native messages to "OrvelSdkListener".

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug/Console.h"
#include "platform/jni/Class.h"
#include "sdk_bridge/CallLog.h"

namespace engine {
class World;
}

namespace sdk {

// The class names are settings shared with the game's bridge object.
inline constexpr const char* kDefaultEntryClass = "com.orvel.sdk.OrvelSdk";
inline constexpr const char* kDefaultPlayerClass = "com.orvel.engine.GamePlayer";
// The scene object every answer is addressed to; part of the wire.
inline constexpr const char* kListenerObject = "OrvelSdkListener";
// Where the made-once device id is kept, inside the data directory.
inline constexpr const char* kDeviceIdFile = "sim_sdk_device_id";

struct SdkSettings {
  std::string entryClass = kDefaultEntryClass;
  std::string playerClass = kDefaultPlayerClass;
  std::string deviceId;  // --device-id; empty: the id kept in the data directory
  std::string dataDir;   // empty: the World's data directory
  // Keeps every call (calls()) and analytics event (analytics()); off, a long
  // run (the simulator's) keeps none, as a real SDK sends them on.
  bool keepRecords = true;
};

enum class PayOutcome { Success, Fail, Silent };
enum class AdOutcome { Reward, Close, ShowFail };

struct PayPlan {
  PayOutcome outcome = PayOutcome::Success;
  int delayFrames = 0;
};

// One "pushNotificationTask" as scheduled.
struct Notification {
  std::string tag, title, subtitle, bigText, smallIcon, largeIcon, bigPicture;
  int64_t pushTime = 0;  // seconds from the call
  int64_t interval = 0;
  bool autoCancel = false;
  std::string action;
  bool repeat = false;
  int64_t scheduledAt = 0;  // clock seconds of the call
};

// One analytics event; `params` is null when the JSON text did not parse.
struct AnalyticsEvent {
  std::string backend;  // "firebase" or "appsflyer"
  std::string event;
  std::string json;
  nlohmann::json params;
};

struct BannerState {
  bool shown = false;
  std::string tag, placement;
  int32_t position = 0;
  int shows = 0;
  int closes = 0;
};

// One "vibrate" on the vibrator service: a duration, or a pattern and repeat index.
struct Vibration {
  int64_t ms = 0;
  std::vector<int64_t> pattern;
  int32_t repeat = -1;
};

// The simulated SDK. Made through Create (its methods and console commands
// hold weak references to it) and destroyed before its World.
class SimulatedSdk : public std::enable_shared_from_this<SimulatedSdk> {
 public:
  static std::shared_ptr<SimulatedSdk> Create(engine::World& world, SdkSettings settings = {});
  ~SimulatedSdk();
  SimulatedSdk(const SimulatedSdk&) = delete;
  SimulatedSdk& operator=(const SimulatedSdk&) = delete;

  const SdkSettings& settings() const { return settings_; }
  std::shared_ptr<jni::Class> entryClass() const { return entry_; }
  std::shared_ptr<jni::Class> playerClass() const { return player_; }
  std::shared_ptr<jni::Object> activity() const { return activity_; }
  std::shared_ptr<jni::Object> vibrator() const { return vibrator_; }
  const CallLog& calls() const { return calls_; }
  CallLog& calls() { return calls_; }

  // --- scriptable state
  const std::string& deviceId() const { return deviceId_; }
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }
  void SetAppId(std::string id) { appId_ = std::move(id); }
  void SetVersionCode(int32_t code) { versionCode_ = code; }
  void SetDebug(bool on) { debug_ = on; }
  void SetRemoteBool(const std::string& key, bool value) { remoteBool_[key] = value; }
  void SetRemoteString(const std::string& key, std::string value) { remoteString_[key] = std::move(value); }
  void SetOrvelRemoteString(const std::string& key, std::string value) {
    orvelRemoteString_[key] = std::move(value);
  }
  void SetPermissionState(int32_t state) { permissionState_ = state; }
  int32_t permissionState() const { return permissionState_; }
  void SetPaymentDatas(std::string text) { paymentDatas_ = std::move(text); }
  void SetInterstitialAvailable(bool on) { interstitialAvailable_ = on; }

  // Payments take the queue first, then the default.
  void SetPaymentDefault(PayPlan plan) { payDefault_ = plan; }
  void QueuePayment(PayPlan plan) { payQueue_.push_back(plan); }
  // Rewarded ads take the queue first, then Reward; with no ad available the show fails.
  void SetRewardedAvailable(bool on) { rewardedAvailable_ = on; }
  void QueueAd(AdOutcome outcome) { adQueue_.push_back(outcome); }

  // --- what the game did
  bool created() const { return created_; }
  int splashHides() const { return splashHides_; }
  bool forceQuit() const { return forceQuit_; }
  const BannerState& banner() const { return banner_; }
  const std::map<std::string, Notification>& notifications() const { return notifications_; }
  const std::vector<std::string>& cancelledNotifications() const { return cancelled_; }
  const std::vector<std::string>& toasts() const { return toasts_; }
  const std::vector<AnalyticsEvent>& analytics() const { return analytics_; }
  const std::vector<Vibration>& vibrations() const { return vibrations_; }
  int vibratorCancels() const { return vibratorCancels_; }

  // --- the wire back to the game
  // Posts one callback to "OrvelSdkListener": at once with no delay (it is
  // delivered between this frame and the next), else after `delayFrames` more frames.
  void Send(std::string callback, std::string text, int delayFrames = 0);
  size_t pendingReplies() const { return pending_.size(); }

  // --- console
  // Adds the `sdk …` commands and the sdk.* probes to a console.
  void RegisterCommands(debug::Console& console);
  // Runs one `sdk …` line.
  debug::Result Execute(std::string_view line);
  // Runs a file of `sdk …` lines; an unknown or bad line is one logged error and is skipped.
  debug::ScriptReport LoadScript(const std::string& path);

  std::string Config(int32_t key) const;

 private:
  SimulatedSdk(engine::World& world, SdkSettings settings);
  void Start();
  void LoadDeviceId();
  void DefineEntryMethods();
  void DefineActivity();
  void Pay(int32_t billId);
  void ShowRewarded(const std::string& tag);
  void Flush(int64_t frame);
  int64_t Frame() const;
  // A Java method of the SDK (see the .cpp).
  jni::Method Bind(std::string name, std::vector<std::string> sigs,
                   std::function<jni::Value(const jni::Args&)> body);

  struct Pending {
    int64_t due;  // the frame whose end posts it
    std::string callback, text;
  };

  engine::World& world_;
  SdkSettings settings_;
  std::shared_ptr<jni::Class> entry_, player_;
  std::shared_ptr<jni::Object> activity_, vibrator_;
  CallLog calls_;
  debug::Console script_;  // the sdk commands alone, for script files
  int hookEnd_ = 0;

  std::string deviceId_;
  std::string appId_ = "1";
  int32_t versionCode_ = 100;
  bool debug_ = false;
  std::map<std::string, bool> remoteBool_;
  std::map<std::string, std::string> remoteString_, orvelRemoteString_;
  int32_t permissionState_ = 2;
  std::string paymentDatas_ = "{}";
  bool interstitialAvailable_ = false;
  PayPlan payDefault_;
  std::deque<PayPlan> payQueue_;
  int paySeq_ = 0;
  bool rewardedAvailable_ = true;
  std::deque<AdOutcome> adQueue_;

  bool created_ = false;
  int splashHides_ = 0;
  bool forceQuit_ = false;
  BannerState banner_;
  std::map<std::string, Notification> notifications_;
  std::vector<std::string> cancelled_;
  std::vector<std::string> toasts_;
  std::vector<AnalyticsEvent> analytics_;
  std::vector<Vibration> vibrations_;
  int vibratorCancels_ = 0;
  std::deque<Pending> pending_;
};

}  // namespace sdk
