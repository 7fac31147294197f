// Index:
//   [SECTION] events and the remembered instance
//   [SECTION] reading fields
//   [SECTION] the callback table
//   [SECTION] receiver

#include "SlotCore/SDK/OrvelSdkListener.h"

#include <charconv>
#include <exception>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/engine/World.h"

// ---------------------------------------------------------------------------
// [SECTION] events and the remembered instance
// ---------------------------------------------------------------------------
namespace {

using PaymentEvent = OrvelSdkListener::PaymentEvent;
using PaymentWithPayloadEvent = OrvelSdkListener::PaymentWithPayloadEvent;
using PaymentShippingEvent = OrvelSdkListener::PaymentShippingEvent;
using CountEvent = OrvelSdkListener::CountEvent;
using SignalEvent = OrvelSdkListener::SignalEvent;
using FlagEvent = OrvelSdkListener::FlagEvent;
using TextEvent = OrvelSdkListener::TextEvent;
using TextFlagEvent = OrvelSdkListener::TextFlagEvent;
using AdEvent = OrvelSdkListener::AdEvent;
using CloudDataEvent = OrvelSdkListener::CloudDataEvent;
using CloudDataResultEvent = OrvelSdkListener::CloudDataResultEvent;
using CloudDataUpdateEvent = OrvelSdkListener::CloudDataUpdateEvent;

// Holds the events apart from the scene component, so subscriptions do not depend on whether the
// receiver exists yet or has been replaced. The cloud handlers below reach their event through a
// pointer to a member of this struct, so a member's type decides which handler fits it.
struct ListenerState {
  PaymentEvent payment;
  PaymentWithPayloadEvent paymentWithPayload;
  PaymentShippingEvent paymentShipping;
  CountEvent helperUnread;
  SignalEvent authPlatformInitialize;
  FlagEvent playGamesLogin, googleLogin, googleLogout, facebookLogin, facebookLogout;
  TextFlagEvent firebaseLogin;
  TextEvent receivedNotification;
  AdEvent interstitialAd, rewardedAd, bannerAd;
  TextFlagEvent firebaseUnlink;
  CloudDataEvent cloudSave;
  CloudDataResultEvent cloudRead;
  CloudDataEvent cloudMerge;
  CloudDataResultEvent cloudQuery;
  CloudDataEvent cloudDelete;
  CloudDataUpdateEvent cloudUpdate;
  CloudDataEvent cloudSnapshot;
  CloudDataEvent cloudFunction;
  SignalEvent abTestConfigsSync, remoteDataSync;
  // Weak, so this state does not keep the receiver alive after its scene object is gone; Instance
  // checks it before use and searches again when it has expired.
  std::weak_ptr<OrvelSdkListener> instance;
};

ListenerState& State() {
  return core::Lazy<ListenerState>::Inst();
}

}  // namespace

// Like the other accessors, this returns the shared event by reference. A subscriber can therefore
// attach before Instance has been called.
PaymentEvent& OrvelSdkListener::OnPaymentEvent() {
  return State().payment;
}
PaymentWithPayloadEvent& OrvelSdkListener::OnPaymentWithPayloadEvent() {
  return State().paymentWithPayload;
}
PaymentShippingEvent& OrvelSdkListener::OnPaymentShippingEvent() {
  return State().paymentShipping;
}
CountEvent& OrvelSdkListener::HelperUnreadMsgCountEvent() {
  return State().helperUnread;
}
SignalEvent& OrvelSdkListener::OnAuthPlatformInitializeEvent() {
  return State().authPlatformInitialize;
}
FlagEvent& OrvelSdkListener::OnPlayGamesLoginEvent() {
  return State().playGamesLogin;
}
FlagEvent& OrvelSdkListener::OnGoogleLoginEvent() {
  return State().googleLogin;
}
FlagEvent& OrvelSdkListener::OnGoogleLogoutEvent() {
  return State().googleLogout;
}
FlagEvent& OrvelSdkListener::OnFacebookLoginEvent() {
  return State().facebookLogin;
}
FlagEvent& OrvelSdkListener::OnFacebookLogoutEvent() {
  return State().facebookLogout;
}
TextFlagEvent& OrvelSdkListener::OnFirebaseLoginEvent() {
  return State().firebaseLogin;
}
TextEvent& OrvelSdkListener::OnReceivedNotificationEvent() {
  return State().receivedNotification;
}
AdEvent& OrvelSdkListener::OnInterstitialAdEvent() {
  return State().interstitialAd;
}
AdEvent& OrvelSdkListener::OnRewardedAdEvent() {
  return State().rewardedAd;
}
AdEvent& OrvelSdkListener::OnBannerAdEvent() {
  return State().bannerAd;
}
TextFlagEvent& OrvelSdkListener::OnFirebaseUnlinkEvent() {
  return State().firebaseUnlink;
}
CloudDataEvent& OrvelSdkListener::OnCloudDataSaveEvent() {
  return State().cloudSave;
}
CloudDataResultEvent& OrvelSdkListener::OnCloudDataReadEvent() {
  return State().cloudRead;
}
CloudDataEvent& OrvelSdkListener::OnCloudDataMergeEvent() {
  return State().cloudMerge;
}
CloudDataResultEvent& OrvelSdkListener::OnCloudDataQueryEvent() {
  return State().cloudQuery;
}
CloudDataEvent& OrvelSdkListener::OnCloudDataDeleteEvent() {
  return State().cloudDelete;
}
CloudDataUpdateEvent& OrvelSdkListener::OnCloudDataUpdateEvent() {
  return State().cloudUpdate;
}
CloudDataEvent& OrvelSdkListener::OnCloudDataSnapshotEvent() {
  return State().cloudSnapshot;
}
CloudDataEvent& OrvelSdkListener::OnFirebaseCloudFunctionEvent() {
  return State().cloudFunction;
}
SignalEvent& OrvelSdkListener::OnAbTestConfigsSyncEvent() {
  return State().abTestConfigsSync;
}
SignalEvent& OrvelSdkListener::OnRemoteDataSyncEvent() {
  return State().remoteDataSync;
}

// ---------------------------------------------------------------------------
// [SECTION] reading fields
//
// Every message the table refuses (empty text, wrong field count, a field
// that is not a 32-bit integer, an unknown ad kind) costs one logged line and
// raises nothing.
// ---------------------------------------------------------------------------
namespace {

using Fields = std::vector<std::string>;

// Both members only refer to text held elsewhere, so a Msg is valid just for the call that
// delivers it and must not be stored. A handler that needs the text later has to copy it.
struct Msg {
  std::string_view name;
  const std::string& text;
};

// Garbled texts can be long; the log keeps their head.
std::string Shown(std::string_view text) {
  constexpr size_t kMax = 80;
  // A text of 80 bytes is shown whole; one of 81 is shown as its first 80 bytes followed by "...".
  return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

bool HasText(const Msg& m) {
  if (!m.text.empty()) return true;
  core::Log::Warningf("sdk callback {}: empty text ignored", m.name);
  return false;
}

std::optional<Fields> Split(const Msg& m, size_t count) {
  if (!HasText(m)) return std::nullopt;
  Fields fields = core::Split(m.text, "|");
  // The count must match exactly, which lets callers index the fields without further checks. With
  // a count of 2, "7|ok" passes and "7|a|b" is refused, so a field that itself contains a bar
  // makes the message fail.
  if (fields.size() == count) return fields;
  core::Log::Warningf("sdk callback {}: {} fields where {} belong, '{}' ignored", m.name, fields.size(),
                      count, Shown(m.text));
  return std::nullopt;
}

// Reads the whole field as one number: "12" and "+12" give 12, while "12x", "+" and "2147483648"
// give no value. The position counts from 1 and is used in the log line alone.
std::optional<int32_t> Int(const Msg& m, const std::string& field, int position) {
  int32_t value = 0;
  const char* first = field.data();
  const char* last = first + field.size();
  if (first != last && *first == '+') ++first;  // a sign the SDK's integer reader accepts
  auto [end, ec] = std::from_chars(first, last, value);
  // Each test catches a different failure: first == last means an empty field or a lone plus sign,
  // ec reports missing digits or overflow, and end short of last means that other characters
  // follow the number.
  if (first != last && ec == std::errc() && end == last) return value;
  core::Log::Errorf("sdk callback {}: field {} '{}' is not a 32-bit integer; ignored", m.name, position,
                    Shown(field));
  return std::nullopt;
}

std::optional<bool> Flag(const Msg& m, const std::string& field, int position) {
  auto v = Int(m, field, position);
  if (!v) return std::nullopt;
  // Only 1 means true. "0" and "2" both give false, whereas "x" gives no value at all, so callers
  // can drop an unreadable message instead of taking it for a failure.
  return *v == 1;
}

// The ad event of a kind field: 1 interstitial, 2 rewarded, 3 banner.
AdEvent* AdKind(const Msg& m, const std::string& field) {
  auto kind = Int(m, field, 1);
  if (!kind) return nullptr;
  // Both ways to a null result, an unreadable kind and an unknown one, have been logged by the
  // time the caller sees it, so callers simply stop.
  switch (*kind) {
    case 1:
      return &State().interstitialAd;
    case 2:
      return &State().rewardedAd;
    case 3:
      return &State().bannerAd;
  }
  core::Log::Warningf("sdk callback {}: unknown ad kind {}; ignored", m.name, *kind);
  return nullptr;
}

// A subscriber's failure is logged and ends this message's handling.
template <class F>
void Raise(const Msg& m, F&& raise) {
  // Nothing thrown by a subscriber gets past this function, so it cannot travel back into the code
  // that delivered the message. The second catch is for thrown values that do not derive from
  // std::exception.
  try {
    raise();
  } catch (const std::exception& e) {
    core::Log::Errorf("sdk callback {}: a handler failed: {}", m.name, e.what());
  } catch (...) {
    core::Log::Errorf("sdk callback {}: a handler failed", m.name);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] the callback table
// ---------------------------------------------------------------------------

// Only a bill this run asked for is handed on; anything else would credit
// coins nobody bought (or credit one purchase twice).
bool TakeBill(const Msg& m, int32_t id) {
  // The check also uses the request up, so call it once per message and only after the fields have
  // been read; a garbled message must not cost a pending bill.
  if (OrvelSdk::Instance().TakePendingBill(id)) return true;
  core::Log::Warningf("sdk callback {}: payment success for unknown bill {}; not credited", m.name, id);
  return false;
}

void PaymentSuccess(const Msg& m) {
  auto f = Split(m, 2);
  if (!f) return;
  auto id = Int(m, (*f)[0], 1);
  // The bill is taken before the event is raised. After one Pay(7), the first "7|x" raises a
  // success and a second one stops here, even if a subscriber threw during the first.
  if (!id || !TakeBill(m, *id)) return;
  Raise(m, [&] { State().payment.Raise(PaymentResult::Success, *id, (*f)[1]); });
}

void PaymentSuccessWithPayload(const Msg& m) {
  auto f = Split(m, 3);
  if (!f) return;
  auto id = Int(m, (*f)[0], 1);
  // Both success callbacks draw on the same pending count. If the SDK sends both for a single
  // request, only the one that arrives first is raised.
  if (!id || !TakeBill(m, *id)) return;
  Raise(m, [&] { State().paymentWithPayload.Raise(PaymentResult::Success, *id, (*f)[1], (*f)[2]); });
}

void PaymentFail(const Msg& m) {
  auto f = Split(m, 2);
  if (!f) return;
  auto id = Int(m, (*f)[0], 1);
  if (!id) return;
  // Closes the request, so a later success for the same id needs a new Pay. The failure is raised
  // whether or not a request was open; the pending count gates successes alone.
  OrvelSdk::Instance().ForgetPendingBill(*id);
  Raise(m, [&] { State().payment.Raise(PaymentResult::Failed, *id, (*f)[1]); });
}

void ShippingResult(const Msg& m) {
  auto f = Split(m, 2);
  if (!f) return;
  // Only the second field has to be a number. "a|1" raises "a" with true and "a|0" raises "a" with
  // false, the first field going on as plain text.
  auto flag = Flag(m, (*f)[1], 2);
  if (!flag) return;
  Raise(m, [&] { State().paymentShipping.Raise((*f)[0], *flag); });
}

void UnreadHelperMsgCount(const Msg& m) {
  if (!HasText(m)) return;
  // The whole text is the number here, so it is read directly without splitting; a bar in it makes
  // the message fail as a non-integer.
  auto count = Int(m, m.text, 1);
  if (!count) return;
  Raise(m, [&] { State().helperUnread.Raise(*count); });
}

// Login answers name a platform; platforms the game has no event for pass quietly.
void LoginEvent(const Msg& m, const std::string& platform, bool ok) {
  // The names are compared exactly, including case. A name that matches none leaves the pointer
  // null, and nothing is raised or logged.
  FlagEvent* event = nullptr;
  if (platform == "play_games") event = &State().playGamesLogin;
  if (platform == "facebook") event = &State().facebookLogin;
  if (platform == "google") event = &State().googleLogin;
  if (event) Raise(m, [&] { event->Raise(ok); });
}

void LoginSuccess(const Msg& m) {
  if (HasText(m)) LoginEvent(m, m.text, true);
}

void LoginFailed(const Msg& m) {
  // A failure carries a second field after the platform. The count check requires it, but its text
  // is not passed on.
  if (auto f = Split(m, 2)) LoginEvent(m, (*f)[0], false);
}

void Logout(const Msg& m) {
  // Logout has no failing counterpart, so the events raised here carry true. "play_games" has a
  // login event but no logout event and passes without effect.
  if (!HasText(m)) return;
  FlagEvent* event = nullptr;
  if (m.text == "facebook") event = &State().facebookLogout;
  if (m.text == "google") event = &State().googleLogout;
  if (event) Raise(m, [&] { event->Raise(true); });
}

void ReceivedNotifyAction(const Msg& m) {
  // The text is handed on whole, so a bar inside it has no special meaning here.
  if (HasText(m)) Raise(m, [&] { State().receivedNotification.Raise(m.text); });
}

// "onAdLoaded" and "onAdLoadFailed" carry the kind alone; their tag is "0".
template <AdEvents kAdEvent>
void AdKindOnly(const Msg& m) {
  if (!HasText(m)) return;
  // The ad event is a template argument, so each table row gets a plain function with its outcome
  // built in, and the message only has to name the kind.
  if (AdEvent* event = AdKind(m, m.text)) Raise(m, [&] { event->Raise(kAdEvent, std::string("0")); });
}

template <AdEvents kAdEvent>
void AdWithTag(const Msg& m) {
  auto f = Split(m, 3);
  if (!f) return;
  // The kind comes from the first field and the tag from the third; the middle one is counted but
  // not read. "2|x|t" raises the rewarded event with the tag "t".
  if (AdEvent* event = AdKind(m, (*f)[0])) Raise(m, [&] { event->Raise(kAdEvent, (*f)[2]); });
}

// The reward's first field is 1 on the wire although rewarded ads are kind 2.
void AdRewardUser(const Msg& m) {
  auto f = Split(m, 3);
  if (!f) return;
  auto first = Int(m, (*f)[0], 1);
  if (!first) return;
  // The number is compared directly and not passed to AdKind, which would send a 1 to the
  // interstitial event. The event raised below is fixed as the rewarded one.
  if (*first != 1) {
    core::Log::Warningf("sdk callback {}: first field {} where 1 belongs; ignored", m.name, *first);
    return;
  }
  Raise(m, [&] { State().rewardedAd.Raise(AdEvents::AD_REWARD_USER, (*f)[2]); });
}

void FirebaseUnlinkSuccess(const Msg& m) {
  // The text goes on as a single value, without a split, and the callback itself supplies the
  // true.
  if (HasText(m)) Raise(m, [&] { State().firebaseUnlink.Raise(m.text, true); });
}

void FirebaseUnlinkFailed(const Msg& m) {
  if (auto f = Split(m, 2)) Raise(m, [&] { State().firebaseUnlink.Raise((*f)[1], false); });
}

void ReloadFBLoginStatus(const Msg& m) {
  auto f = Split(m, 2);
  if (!f) return;
  auto flag = Flag(m, (*f)[1], 2);
  // Shares its event with FirebaseLoginResult but has no text to offer, so subscribers of that
  // event must be ready for an empty string. The first field is counted and otherwise ignored.
  if (flag) Raise(m, [&] { State().firebaseLogin.Raise(std::string(), *flag); });
}

void FirebaseLoginResult(const Msg& m) {
  auto f = Split(m, 3);
  if (!f) return;
  auto flag = Flag(m, (*f)[1], 2);
  // Passes on the first field and the flag; the third field is required by the count but not read.
  // A failed login arrives through this same callback, as a flag other than 1.
  if (flag) Raise(m, [&] { State().firebaseLogin.Raise((*f)[0], *flag); });
}

// Two texts and the outcome.
template <CloudDataEvent ListenerState::*kEvent, bool kOk>
void CloudPair(const Msg& m) {
  // The table picks the event through a member pointer, so this one body serves save, merge,
  // delete, snapshot and cloud function answers. The outcome comes from the callback's name, not
  // from the message text.
  if (auto f = Split(m, 2)) Raise(m, [&] { (State().*kEvent).Raise((*f)[0], (*f)[1], kOk); });
}

// Three texts on success, two and none on failure.
template <CloudDataResultEvent ListenerState::*kEvent>
void CloudResultSuccess(const Msg& m) {
  if (auto f = Split(m, 3))
    Raise(m, [&] { (State().*kEvent).Raise((*f)[0], (*f)[1], std::optional<std::string>((*f)[2]), true); });
}

template <CloudDataResultEvent ListenerState::*kEvent>
void CloudResultFailed(const Msg& m) {
  // The empty optional marks the missing data, so a subscriber can tell a failure from a success
  // whose third text is empty.
  if (auto f = Split(m, 2))
    Raise(m, [&] { (State().*kEvent).Raise((*f)[0], (*f)[1], std::optional<std::string>(), false); });
}

template <bool kOk>
void CloudUpdate(const Msg& m) {
  // Update answers have three fields for both outcomes, unlike read and query, whose failures have
  // two. That is why one template can cover success and failure here.
  if (auto f = Split(m, 3)) Raise(m, [&] { State().cloudUpdate.Raise((*f)[0], (*f)[1], (*f)[2], kOk); });
}

// A row pairs a wire name with its handler. The handler is a plain function pointer, so the table
// can be constexpr, and a lambda placed in it must not capture anything.
struct Callback {
  const char* name;
  void (*handle)(const Msg&);
};

// The wire names are the SDK's; keep them exactly as they are.
constexpr Callback kCallbacks[] = {
    {"onPaymentSuccess", PaymentSuccess},
    {"onPaymentSuccessWithPayload", PaymentSuccessWithPayload},
    {"onPaymentFail", PaymentFail},
    {"onShippingResult", ShippingResult},
    // The next three act on every message and never look at the text.
    {"onPaymentSystemValid",
     [](const Msg& m) {
       // The state of the payment system shares the event used for single bills. The id 0 and the
       // empty text only fill its parameters, so a subscriber should look at the result before the
       // id. Pending bills are left as they are.
       Raise(m, [] { State().payment.Raise(PaymentResult::PaymentSystemValid, 0, std::string()); });
     }},
    {"onPaymentSystemError",
     [](const Msg& m) {
       Raise(m, [] { State().payment.Raise(PaymentResult::PaymentSystemError, 0, std::string()); });
     }},
    {"unreadHelperMsgCount", UnreadHelperMsgCount},
    {"onAuthPlatformsInitialized",
     [](const Msg& m) { Raise(m, [] { State().authPlatformInitialize.Raise(); }); }},
    {"onLoginSuccess", LoginSuccess},
    {"onLoginFailed", LoginFailed},
    {"onLogout", Logout},
    {"onReceivedNotifyAction", ReceivedNotifyAction},
    {"onAdLoaded", AdKindOnly<AdEvents::AD_LOADED>},
    {"onAdLoadFailed", AdKindOnly<AdEvents::AD_LOAD_FAILED>},
    {"onAdShowSuccess", AdWithTag<AdEvents::AD_SHOW_SUCCEED>},
    {"onAdShowFailed", AdWithTag<AdEvents::AD_SHOW_FAILED>},
    {"onAdClicked", AdWithTag<AdEvents::AD_CLICKED>},
    {"onAdClosed", AdWithTag<AdEvents::AD_CLOSED>},
    {"onAdRewardUser", AdRewardUser},
    {"onFirebaseUnlinkSuccess", FirebaseUnlinkSuccess},
    {"onFirebaseUnlinkFailed", FirebaseUnlinkFailed},
    {"onReloadFBLoginStatus", ReloadFBLoginStatus},
    {"onFirebaseLoginResult", FirebaseLoginResult},
    {"onCDSaveSuccess", CloudPair<&ListenerState::cloudSave, true>},
    {"onCDSaveFailed", CloudPair<&ListenerState::cloudSave, false>},
    {"onCDReadSuccess", CloudResultSuccess<&ListenerState::cloudRead>},
    {"onCDReadFailed", CloudResultFailed<&ListenerState::cloudRead>},
    {"onCDMergeSuccess", CloudPair<&ListenerState::cloudMerge, true>},
    {"onCDMergeFailed", CloudPair<&ListenerState::cloudMerge, false>},
    {"onCDQuerySuccess", CloudResultSuccess<&ListenerState::cloudQuery>},
    {"onCDQueryFailed", CloudResultFailed<&ListenerState::cloudQuery>},
    {"onCDDeleteSuccess", CloudPair<&ListenerState::cloudDelete, true>},
    {"onCDDeleteFailed", CloudPair<&ListenerState::cloudDelete, false>},
    {"onCDUpdateSuccess", CloudUpdate<true>},
    {"onCDUpdateFailed", CloudUpdate<false>},
    {"onCDSnapshotSuccess", CloudPair<&ListenerState::cloudSnapshot, true>},
    {"onCDSnapshotFailed", CloudPair<&ListenerState::cloudSnapshot, false>},
    {"onCloudFunctionSuccess", CloudPair<&ListenerState::cloudFunction, true>},
    {"onCloudFunctionFailure", CloudPair<&ListenerState::cloudFunction, false>},
    // No argument: these act on every message as well.
    {"onRemoteConfigSynced", [](const Msg& m) { Raise(m, [] { State().remoteDataSync.Raise(); }); }},
    {"onAbTestConfigsSynced", [](const Msg& m) { Raise(m, [] { State().abTestConfigsSync.Raise(); }); }},
};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] receiver
// ---------------------------------------------------------------------------

std::shared_ptr<OrvelSdkListener> OrvelSdkListener::Instance() {
  auto& state = State();
  // Locking the weak reference only shows that the object's memory is still held, so the engine is
  // asked as well whether the component is alive.
  if (auto remembered = state.instance.lock(); engine::Alive(remembered)) return remembered;
  engine::World* world = engine::World::Current();
  // Callers have to cope with a null result. Nothing is remembered in this case, so a later call
  // tries again once a World exists.
  if (!world) {
    core::Log::Error("sdk listener: no World to place the receiver in");
    return nullptr;
  }
  // Looks for an existing receiver before making one, so a component already present in a scene is
  // reused and a second one is not created beside it.
  auto listener = world->scenes().FindFirst<OrvelSdkListener>();
  if (!listener) listener = world->scenes().Create(kObjectName, true)->AddComponent<OrvelSdkListener>();
  state.instance = listener;
  return listener;
}

// A direct way in that needs no scene object. It goes through the same table as the messages
// registered in OnCreate, so a callback is handled alike on both paths.
void OrvelSdkListener::Receive(std::string_view callback, const std::string& text) {
  for (const auto& c : kCallbacks) {
    // Names must match exactly, and the first match ends the search. Each name appears once in the
    // table, so the order of the rows does not matter.
    if (callback == c.name) {
      c.handle(Msg{c.name, text});
      return;
    }
  }
  core::Log::Warningf("sdk callback {} is unknown; ignored", callback);
}

void OrvelSdkListener::OnCreate() {
  // The messages are registered on the object that carries this component; without one there is
  // nothing to attach to, and only Receive can deliver.
  engine::SceneObject* owner = sceneObject();
  if (!owner) return;
  for (const auto& c : kCallbacks) {
    auto handle = c.handle;
    std::string_view name = c.name;
    // The lambda outlives this loop, so it keeps copies of the function pointer and of the name
    // view, which points at a string literal and stays valid. The Msg is built anew for each
    // delivery. Registration covers the whole table, so a new callback needs just a new row.
    owner->OnMessage(c.name, [handle, name](const std::string& text) { handle(Msg{name, text}); });
  }
}
