// SlotNotification: quit notifications, their texts, and the return gift.
//
// Index: [placeholders] · [init] · [schedule] · [gift] · [console]

#include "SlotCore/Loading/SlotNotification.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <stdexcept>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/json/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// [SECTION] placeholders

struct Placeholder {
  // Literal text as it stands in the config: "zzzu" plus four hex digits or "sssU" plus eight.
  // Handle cuts candidates of exactly 8 and 12 characters, so a marker of another length would not
  // match.
  const char* marker;
  char32_t code;
};

// The only placeholders the texts use; any other marker text stays.
constexpr Placeholder kPlaceholders[] = {
    {"sssU0001F60B", 0x1F60B}, {"sssU0001F48B", 0x1F48B}, {"sssU0001F6C1", 0x1F6C1},
    {"zzzu270C", 0x270C},      {"zzzu2757", 0x2757},      {"sssU0001F4B0", 0x1F4B0},
    {"sssU0001F381", 0x1F381}, {"zzzu2728", 0x2728},      {"zzzu26A0", 0x26A0},
    {"sssU0001F3C3", 0x1F3C3}, {"sssU0001F91D", 0x1F91D}, {"sssU0001F4AA", 0x1F4AA},
    {"sssU0001F449", 0x1F449}, {"sssU0001F340", 0x1F340}, {"sssU0001F448", 0x1F448},
    {"sssU0001F4A1", 0x1F4A1}, {"zzzu270A", 0x270A},      {"sssU0001F4AF", 0x1F4AF},
    {"sssU0001F51D", 0x1F51D}, {"sssU0001F3AE", 0x1F3AE},
};

// Encodes one code point as one to four UTF-8 bytes, the lead byte telling the length and each
// later byte carrying six bits. 0x270C gives E2 9C 8C, and 0x1F60B gives F0 9F 98 8B. The value
// isn't checked for being a valid code point.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Goes on searching behind the inserted text, so a replacement that contains the searched text
// can't loop. The searched text must not be empty, since an empty one is found at every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// One quit notification of a pass.
struct Row {
  // Name under which the SDK gets the notification; ResetQuitNotifi cancels by the same tag.
  const char* tag;
  // Number of texts the row rotates through, starting at base. The four rows cover indices 0..3,
  // 4..6, 7..9 and 10..12, which together make up kScheduledTexts; changing one group moves the
  // bases behind it.
  int mod;
  int base;
  int64_t interval;
  bool emptyAction;  // "" rather than no action
};
constexpr Row kRows[] = {
    {"quit-min-5", 4, 0, 900, false},
    {"quit-min-10", 3, 4, 900, false},
    {"quit-min-30", 3, 7, 0, true},
    {"quit-day-1", 3, 10, 0, true},
};
// Seconds after leaving, matched to kRows by position. The last row has no entry here and gets the
// next-day delay instead, so a row put in before it needs a delay at the same position.
constexpr int64_t kRowDelays[] = {300, 600, 1800};

SlotDB& Store() {
  return SlotDB::Inst("default");
}

int32_t Now() {
  return static_cast<int32_t>(core::Clock::Get().NowUnix());
}

// The entry at index, or an error naming what is missing.
const std::string& Entry(const std::vector<std::string>& list, int index, const char* what) {
  // A negative id leaves a negative remainder, so the index can fall below zero: id -5 gives -5 %
  // 4 = -1 for the first row. The exception ends the scheduling pass in RegisterQuitNotifi, which
  // logs it.
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw std::out_of_range(fmt::format("no {} for text {}", what, index));
  return list[static_cast<size_t>(index)];
}

// Position of the language's block in the config array, and so the index into titles and contents.
// A name not listed here takes block 0.
int LanguageIndex(const std::string& language) {
  if (language == "Spanish") return 1;
  if (language == "Portuguese") return 2;
  if (language == "ChineseSimplified") return 3;
  if (language == "ChineseTraditional") return 4;
  return 0;
}

const char* TrueFalse(bool v) {
  return v ? "True" : "False";
}

}  // namespace

SlotNotification& SlotNotification::Inst() {
  return core::Lazy<SlotNotification>::Inst();
}

// Fills nows and origins in step: the marker at position i is replaced by the UTF-8 text at
// position i. Handle depends on that pairing.
SlotNotification::SlotNotification() {
  static_assert(std::size(kPlaceholders) == 20);
  for (const auto& p : kPlaceholders) {
    nows.emplace_back(p.marker);
    origins.push_back(Utf8(p.code));
  }
}

std::string SlotNotification::Handle(std::string s) const {
  for (auto [marker, length] : {std::pair<const char*, size_t>{"zzzu", 8}, {"sssU", 12}}) {
    // The search resumes one character on, whether or not the candidate was known. After a
    // replacement that position lies within the emoji's bytes, which can't start an ASCII marker,
    // so a marker directly behind it is still found.
    for (size_t p = s.find(marker); p != std::string::npos; p = s.find(marker, p + 1)) {
      // A marker too near the end to hold a whole placeholder stays as it is.
      if (s.size() - p < length) break;
      const std::string candidate = s.substr(p, length);
      for (size_t i = 0; i < nows.size() && i < origins.size(); ++i) {
        if (nows[i] != candidate) continue;
        // Replaces every occurrence in the string at once, so the outer search meets only the
        // other markers afterwards.
        ReplaceAll(s, nows[i], origins[i]);
        break;
      }
    }
  }
  return s;
}

// [SECTION] init

void SlotNotification::Init() {
  OrvelSdk& sdk = OrvelSdk::Instance();
  uuid = sdk.GetConfig(ConfigKeys::CONFIG_KEY_UUID);
  open = sdk.GetRemoteConfigBoolean("local_notification");
  core::Log::Info(std::string("notifi switch ") + TrueFalse(open));

  if (const std::optional<std::string> text = engine::Resources::LoadText(kConfigName)) {
    ReadConfig(*text);
  } else {
    // Drops the texts of an earlier Init, so that a missing config doesn't leave old ones to be
    // scheduled.
    for (auto& l : titles)
      l.clear();
    for (auto& l : contents)
      l.clear();
    pics.clear();
    core::Log::Errorf("notifi: {} is missing; no notification has a text", kConfigName);
  }

  engine::World* world = engine::World::Current();
  languageId = world ? LanguageIndex(world->app().systemLanguage()) : 0;
  core::Log::Info("notifi language is " + std::to_string(languageId));
  // With nothing stored the id is -1, so the first registration raises it to 0 and picks texts 0,
  // 4, 7 and 10.
  id = Store().GetInt(kIdKey, -1);
}

// Expects an array with the five language blocks first and an object with the shared "config" list
// after them. The lists are emptied before parsing, so a text that fails to parse leaves them
// empty.
void SlotNotification::ReadConfig(std::string_view text) {
  for (auto& l : titles)
    l.clear();
  for (auto& l : contents)
    l.clear();
  pics.clear();
  std::string err;
  const json::Node root = json::Parse(text, &err);
  if (!err.empty() || !root.IsArray()) {
    core::Log::Errorf("notifi: {} is not a JSON array ({}); no notification has a text", kConfigName,
                      err.empty() ? "another kind of value" : err);
    return;
  }
  for (int lang = 0; lang < kLanguages; ++lang) {
    const json::Node block = root[lang];
    // The groups title1..title4 and content1..content4 are joined into one flat list per language.
    // Row::base counts in that list, so the group sizes in the config have to be 4, 3, 3 and 3 for
    // each row to draw from its own group.
    for (int k = 1; k <= 4; ++k) {
      for (const json::Node& e : block["title" + std::to_string(k)])
        titles[lang].push_back(Handle(e["l"].AsString()));
      for (const json::Node& e : block["content" + std::to_string(k)])
        contents[lang].push_back(Handle(e["l"].AsString()));
    }
  }
  // Pictures are shared by all languages and use the same index as the texts. An entry with an
  // empty name still holds its place and means a notification without pictures.
  for (const json::Node& e : root[kLanguages]["config"])
    pics.push_back(e["pic"].AsString());
  for (int lang = 0; lang < kLanguages; ++lang) {
    // A notification needs both a title and a body at its index, so the shorter list sets how many
    // are usable.
    const size_t have = std::min(titles[lang].size(), contents[lang].size());
    if (have < kScheduledTexts)
      core::Log::Errorf("notifi: {} language {} has {} titles and {} bodies, {} are scheduled", kConfigName,
                        lang, titles[lang].size(), contents[lang].size(), kScheduledTexts);
  }
  if (pics.size() < kScheduledTexts)
    core::Log::Errorf("notifi: {} has {} picture entries, {} are scheduled", kConfigName, pics.size(),
                      kScheduledTexts);
}

// [SECTION] schedule

void SlotNotification::RegisterQuitNotifi() {
  // While the switch is off, neither the id nor the stored quit time changes.
  if (!open) return;
  core::Log::Info("notifi register id is " + std::to_string(id));
  // The sum is done unsigned because signed overflow is undefined; the largest id wraps to the
  // smallest negative one.
  id = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
  // Saved before anything is scheduled, so the rotation goes on after a restart and a failed pass
  // still uses up its id.
  Store().SetInt(kIdKey, id);
  const int32_t now = Now();
  // Seconds from now until a day after Today(8), computed in 64 bits. If Today(8) lies 3600
  // seconds back, the delay is 82800.
  const int64_t tomorrow8 = int64_t{SlotTools::Today(8)} + 86400 - now;
  OrvelSdk& sdk = OrvelSdk::Instance();
  try {
    for (size_t r = 0; r < std::size(kRows); ++r) {
      const Row& row = kRows[r];
      // Id 6 gives indices 2, 4, 7 and 10. The first row has mod 4 and base 0, so its index equals
      // the remainder CheckEnter tests: texts 2 and 3 go out with exactly the ids that can earn a
      // gift.
      const int index = id % row.mod + row.base;
      const size_t lang =
          static_cast<size_t>(languageId) < titles.size() ? static_cast<size_t>(languageId) : 0;
      // A missing entry throws here and ends the loop: rows already pushed stay scheduled, later
      // ones are skipped.
      const std::string& title = Entry(titles[lang], index, "title");
      const std::string& subtitle = Entry(contents[lang], index, "body");
      const std::string& pic = Entry(pics, index, "picture entry");
      // Picture "3" becomes "test_icon3.png" and "test_picture3.jpg".
      const std::string largeIcon = pic.empty() ? std::string() : "test_icon" + pic + ".png";
      const std::string bigPicture = pic.empty() ? std::string() : "test_picture" + pic + ".jpg";
      const int64_t delay = r < std::size(kRowDelays) ? kRowDelays[r] : tomorrow8;
      const std::optional<std::string> action =
          row.emptyAction ? std::optional<std::string>(std::string()) : std::nullopt;
      sdk.PushNotificationTask(row.tag, title, subtitle, "", "s_icon.png", largeIcon, bigPicture, delay,
                               row.interval, true, action, false);
    }
  } catch (const std::exception& e) {
    core::Log::Errorf("notifi register failed: {}", e.what());
  }
  // Stands after the catch, so the quit time is recorded even when scheduling failed, and a quick
  // return can still be measured.
  Store().SetInt(kQuitTimeKey, now);
}

void SlotNotification::ResetQuitNotifi() {
  if (!open) return;
  core::Log::Info("notifi request");
  try {
    OrvelSdk& sdk = OrvelSdk::Instance();
    for (const Row& row : kRows)
      sdk.CancelNotification(row.tag);
  } catch (const std::exception& e) {
    core::Log::Errorf("notifi cancel failed: {}", e.what());
  }
  // Zero means no quit on record. It keeps one absence from being counted again at a later
  // CheckEnter.
  Store().SetInt(kQuitTimeKey, 0);
}

void SlotNotification::EnterBack() {
  // Cancelling has to come first: both steps use the same tags, and the reset also zeroes the quit
  // time that the registration stores.
  ResetQuitNotifi();
  RegisterQuitNotifi();
}

void SlotNotification::ExitBack() {
  // Must run before ResetQuitNotifi, which clears the quit time read here.
  CheckEnter();
  CheckPrize(true);
  ResetQuitNotifi();
}

// [SECTION] gift

void SlotNotification::CheckEnter() {
  const int32_t t = Store().GetInt(kQuitTimeKey, 0);
  if (t == 0) return;
  // Widened before subtracting so the difference can't overflow. If the clock was set back it is
  // negative and earns nothing.
  const int64_t d = int64_t{Now()} - t;
  core::Log::Info("noti time dis is" + std::to_string(d));
  // Both bounds are strict, so 300 and 420 seconds miss. The lower one equals the first row's
  // delay: "quit-min-5" is due before a gift can be earned.
  if (d > 300 && d < 300 + duration) {
    // The remainder of a negative id is negative here, as it is for the schedule: no gift.
    if (id % 4 == 3) getPrize2 = true;
    // One call sets at most one flag: id 6 marks the first gift, id 7 the second, ids 4 and 5
    // none. A flag not yet handed out stays set, so both can be pending after several returns.
    if (id % 4 == 2) getPrize1 = true;
  }
}

void SlotNotification::CheckPrize(bool foreHead) {
  // Captures nothing and reads the flags when it runs, which may be after the delay. One call
  // hands out one gift, the first before the second; the other waits for the next CheckPrize.
  auto hand = [] {
    SlotNotification& n = SlotNotification::Inst();
    if (n.getPrize1)
      n.WinPrize1();
    else if (n.getPrize2)
      n.WinPrize2();
  };
  if (foreHead)
    TweenHelper::Delay(0.2f, hand);
  else
    hand();
}

namespace {

// Shows the gift popup with its amount; "bt_collect" pays, flies the coins
// and closes the popup when the flight ends.
void ShowGift(const num::BigInt& amount) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("common", "Popup_FreeCoin_notification");
  SlotTools::ShowPopupWindow(win, "popup_open");
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  ui::Ptr<ui::Component> n4 = content ? content->Child<ui::Component>("n4") : nullptr;
  if (auto n6 = n4 ? n4->Child<ui::TextField>("n6") : nullptr) n6->SetText(SlotTools::FormatGoldUnit(amount));
  auto collect = content ? content->Child<ui::Button>("bt_collect") : nullptr;
  if (!collect) {
    // The gift is taken once shown; without its button the popup cannot pay it.
    core::Log::Error("notifi: Popup_FreeCoin_notification has no bt_collect; the gift is lost");
    return;
  }
  // The handler is held by a button inside this window, so strong pointers would form a cycle and
  // keep the popup alive.
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Component> weakN4 = n4;
  // Shared between copies of the handler, so a second click during the coin flight pays nothing.
  auto paid = std::make_shared<bool>(false);
  collect->onClick.Add([weakWin, weakN4, amount, paid](const ui::TouchEvent&) {
    if (*paid) return;
    *paid = true;
    // The gold is credited before the animation starts, so the payment doesn't depend on the
    // flight finishing.
    if (SlotPlayer* player = SlotPlayer::Inst())
      player->UpdateGold(amount, true);
    else
      core::Log::Error("notifi: no player to pay the gift " + amount.ToString());
    auto n4 = weakN4.lock();
    ui::Ptr<ui::Object> from = n4 ? n4->Child<ui::Object>("n5") : nullptr;
    // Only the animation gets this number; an amount beyond 64 bits shows as 0 there, while the
    // payment above used the full value.
    const uint64_t coins = amount.FitsUInt64() ? amount.ToUInt64() : 0;
    SlotTools::CreateCoinAction(from, coins, [weakWin](bool done) {
      if (!done) return;
      // The window may have been closed or destroyed during the flight, hence the lock and the
      // Alive check.
      if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    });
  });
}

}  // namespace

void SlotNotification::WinPrize1() {
  // Cleared before the popup opens, so the same gift isn't handed out twice.
  getPrize1 = false;
  ShowGift(num::BigInt(10000000));
}

void SlotNotification::WinPrize2() {
  getPrize2 = false;
  // Inclusive of 46,000,000.
  ShowGift(num::BigInt(core::EngineRandom::Range(20000000, 46000001)));
}

// [SECTION] console

void RegisterNotificationCommands(debug::Console& console) {
  console.Register(
      "notify", "state|init|enter|prize|back|return: the local notifications' state, or one of their steps",
      debug::ArgKind::Text, [](const debug::Arg& a) {
        SlotNotification& n = SlotNotification::Inst();
        const std::string what(debug::Trim(a.text));
        if (what.empty() || what == "state")
          return debug::Result::Ok(fmt::format("id {} open {} language {} quit-time {} gift1 {} gift2 {}",
                                               n.id, TrueFalse(n.open), n.languageId,
                                               Store().GetInt(SlotNotification::kQuitTimeKey, 0),
                                               TrueFalse(n.getPrize1), TrueFalse(n.getPrize2)));
        if (what == "init") {
          // As the boot does it, the SDK is open before the manager reads from it.
          OrvelSdk::Instance().Init();
          n.Init();
        } else if (what == "enter")
          n.CheckEnter();
        else if (what == "prize")
          n.CheckPrize(false);
        else if (what == "back")
          n.EnterBack();
        else if (what == "return")
          n.ExitBack();
        else
          return debug::Result::Fail("expects state, init, enter, prize, back or return");
        // Ok says that the step ran, not that it changed something: "prize" with no gift pending
        // also ends here.
        return debug::Result::Ok();
      });
  console.RegisterProbe("notify.id", [] { return std::to_string(SlotNotification::Inst().id); });
  console.RegisterProbe("notify.open", [] { return std::string(TrueFalse(SlotNotification::Inst().open)); });
  console.RegisterProbe("notify.pending", [] {
    const SlotNotification& n = SlotNotification::Inst();
    if (n.getPrize1 && n.getPrize2) return std::string("1,2");
    if (n.getPrize1) return std::string("1");
    if (n.getPrize2) return std::string("2");
    return std::string("none");
  });
}
