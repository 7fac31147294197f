/*
 * Turns console lines into settings, queued outcomes and raw callbacks of a simulated SDK.
 * Commands go through one local wrapper that locks the weak pointer first, so their bodies get a
 * live object and only parse their text, call it and answer Ok or a usage text. The small parsers
 * report bad input by their return value and do not throw. The probes at the end lock for
 * themselves and answer with empty text once the SDK is gone, which keeps that case apart from a
 * real count of 0.
 */
#include "sdk_bridge/SdkScript.h"

#include <charconv>

#include "platform/debug/Console.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace sdk {
namespace {

using debug::Arg;
using debug::ArgKind;
using debug::Result;

// Takes exactly "0" or "1", so "true" or "01" fails; `out` is then left as it was.
bool ParseFlag(std::string_view text, bool& out) {
  if (text == "0" || text == "1") {
    out = text == "1";
    return true;
  }
  return false;
}

bool ParseFrames(std::string_view text, int& out) {
  // from_chars stops at the first character that does not fit, hence the check of `end`: "12x"
  // parses 12 but ends early and is refused. "-1" parses whole and fails the range test, and a
  // number too large for an int sets `ec`.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// "KEY rest of the line": the key is one word, the rest keeps its spaces.
std::pair<std::string, std::string> KeyAndRest(std::string_view text) {
  text = debug::Trim(text);
  size_t blank = text.find_first_of(" \t");
  // A lone word is a key with empty text, which the callers accept; only an empty key is an error
  // to them.
  if (blank == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, blank)), std::string(debug::Trim(text.substr(blank)))};
}

// "fail 30" gives Fail with a delay of 30 frames, "fail" alone a delay of 0. `plan` may be half
// filled when this returns false, so callers must drop it then.
bool ParsePayPlan(std::string_view text, PayPlan& plan) {
  auto words = debug::SplitWords(text);
  if (words.empty() || words.size() > 2) return false;
  if (words[0] == "success")
    plan.outcome = PayOutcome::Success;
  else if (words[0] == "fail")
    plan.outcome = PayOutcome::Fail;
  else if (words[0] == "silent")
    plan.outcome = PayOutcome::Silent;
  else
    return false;
  plan.delayFrames = 0;
  return words.size() == 1 || ParseFrames(words[1], plan.delayFrames);
}

}  // namespace

void RegisterSdkCommands(debug::Console& console, std::weak_ptr<SimulatedSdk> weak) {
  // Every command runs on the live SDK or fails cleanly.
  auto add = [&](const char* name, const char* help, ArgKind kind, auto fn) {
    // The handler keeps its own copies of `weak` and `fn`, since it outlives this function. The
    // locked pointer holds the SDK until `fn` has returned.
    console.Register(name, help, kind, [weak, fn](const Arg& arg) -> Result {
      auto sdk = weak.lock();
      if (!sdk) return Result::Fail("the simulated SDK is closed");
      return fn(*sdk, arg);
    });
  };

  add("sdk remote-bool", "KEY 0|1: a remote-config flag", ArgKind::Text, [](SimulatedSdk& s, const Arg& a) {
    auto words = debug::SplitWords(a.text);
    bool on = false;
    // The count is tested first, so words[1] is read only when it exists.
    if (words.size() != 2 || !ParseFlag(words[1], on)) return Result::Fail("expects KEY 0|1");
    s.SetRemoteBool(words[0], on);
    return Result::Ok();
  });
  add("sdk remote-string", "KEY TEXT: a remote-config text", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        auto [key, text] = KeyAndRest(a.text);
        if (key.empty()) return Result::Fail("expects KEY TEXT");
        // A key without text stores an empty string, the same answer the game gets for a key that
        // was never set.
        s.SetRemoteString(key, text);
        return Result::Ok();
      });
  add("sdk orvel-remote-string", "KEY TEXT: a publisher remote value (InterAdJson)", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        auto [key, text] = KeyAndRest(a.text);
        if (key.empty()) return Result::Fail("expects KEY TEXT");
        s.SetOrvelRemoteString(key, text);
        return Result::Ok();
      });
  add("sdk pay", "success|fail|silent [delayFrames]: the outcome of the next payment", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        PayPlan plan;
        if (!ParsePayPlan(a.text, plan)) return Result::Fail("expects success|fail|silent [delayFrames]");
        // Each command adds one plan to the queue: "success" and then "fail 10" settle the next
        // two payments in that order.
        s.QueuePayment(plan);
        return Result::Ok();
      });
  add("sdk pay-default", "success|fail|silent [delayFrames]: the outcome when no payment is queued",
      ArgKind::Text, [](SimulatedSdk& s, const Arg& a) {
        PayPlan plan;
        if (!ParsePayPlan(a.text, plan)) return Result::Fail("expects success|fail|silent [delayFrames]");
        // Stays in force until it is set again, but a queued plan goes before it.
        s.SetPaymentDefault(plan);
        return Result::Ok();
      });
  add("sdk ad", "reward|close|showfail: the outcome of the next rewarded ad", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        // The whole text is compared, so an extra word after the outcome is refused.
        if (a.text == "reward")
          s.QueueAd(AdOutcome::Reward);
        else if (a.text == "close")
          s.QueueAd(AdOutcome::Close);
        else if (a.text == "showfail")
          s.QueueAd(AdOutcome::ShowFail);
        else
          return Result::Fail("expects reward|close|showfail");
        return Result::Ok();
      });
  add("sdk ad-available", "0|1: whether a rewarded ad is ready", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        bool on = false;
        if (!ParseFlag(a.text, on)) return Result::Fail("expects 0|1");
        s.SetRewardedAvailable(on);
        return Result::Ok();
      });
  add("sdk permission", "STATE: the notification permission state", ArgKind::Int,
      [](SimulatedSdk& s, const Arg& a) {
        s.SetPermissionState(static_cast<int32_t>(a.integer));
        return Result::Ok();
      });
  add("sdk debug", "0|1: the isDebug answer", ArgKind::Text, [](SimulatedSdk& s, const Arg& a) {
    bool on = false;
    if (!ParseFlag(a.text, on)) return Result::Fail("expects 0|1");
    s.SetDebug(on);
    return Result::Ok();
  });
  add("sdk device-id", "ID: the device id", ArgKind::Text, [](SimulatedSdk& s, const Arg& a) {
    // The id has to be a single word; the app id below may contain blanks and is only refused when
    // empty.
    if (a.text.empty() || debug::SplitWords(a.text).size() != 1) return Result::Fail("expects one ID");
    s.SetDeviceId(a.text);
    return Result::Ok();
  });
  add("sdk app-id", "ID: the app id", ArgKind::Text, [](SimulatedSdk& s, const Arg& a) {
    if (a.text.empty()) return Result::Fail("expects an ID");
    s.SetAppId(a.text);
    return Result::Ok();
  });
  add("sdk version-code", "N: the app's version code", ArgKind::Int, [](SimulatedSdk& s, const Arg& a) {
    s.SetVersionCode(static_cast<int32_t>(a.integer));
    return Result::Ok();
  });
  add("sdk payment-datas", "TEXT: the getPaymentDatas answer", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        // Taken without a check: empty text is a valid answer to set.
        s.SetPaymentDatas(a.text);
        return Result::Ok();
      });
  add("sdk send", "CALLBACK [TEXT]: sends one raw callback to OrvelSdkListener", ArgKind::Text,
      [](SimulatedSdk& s, const Arg& a) {
        auto [callback, text] = KeyAndRest(a.text);
        // The text may be missing, and the callback then goes out with an empty one; its name is
        // not checked against a list.
        if (callback.empty()) return Result::Fail("expects CALLBACK [TEXT]");
        s.Send(callback, text);
        return Result::Ok();
      });
  add("sdk notifications", "lists the scheduled local notifications, one a line", ArgKind::None,
      [](SimulatedSdk& s, const Arg&) {
        std::string out;
        for (const auto& [tag, n] : s.notifications())
          out += tag + " in " + std::to_string(n.pushTime) + " s every " + std::to_string(n.interval) +
                 " s: " + n.title + " | " + n.subtitle + " | " + n.largeIcon + " " + n.bigPicture + "\n";
        // An empty list answers "none", so the output is never blank.
        return Result::Ok(out.empty() ? std::string("none") : out);
      });
  add("sdk calls", "prints the calls the SDK received", ArgKind::None,
      [](SimulatedSdk& s, const Arg&) { return Result::Ok(s.calls().Dump()); });

  console.RegisterProbe("sdk.calls", [weak] {
    auto s = weak.lock();
    return s ? std::to_string(s->calls().size()) : std::string();
  });
  console.RegisterProbe("sdk.last", [weak] {
    auto s = weak.lock();
    // Last() without a name means the newest call of any method. `s` has to stay in scope until
    // Text() is done, because `c` points into its log.
    const Call* c = s ? s->calls().Last() : nullptr;
    return c ? c->Text() : std::string();
  });
  console.RegisterProbe("sdk.notifications", [weak] {
    auto s = weak.lock();
    return s ? std::to_string(s->notifications().size()) : std::string();
  });
  // Three answers are possible: empty text without an SDK, "none" for a tag that is not scheduled,
  // and otherwise the push time.
  console.RegisterArgProbe("sdk.notification", [weak](std::string_view tag) {
    auto s = weak.lock();
    if (!s) return std::string();
    auto it = s->notifications().find(std::string(tag));
    return it == s->notifications().end() ? std::string("none") : std::to_string(it->second.pushTime);
  });
  console.RegisterArgProbe("sdk.count", [weak](std::string_view method) {
    auto s = weak.lock();
    return s ? std::to_string(s->calls().Count(method)) : std::string();
  });
}

}  // namespace sdk
