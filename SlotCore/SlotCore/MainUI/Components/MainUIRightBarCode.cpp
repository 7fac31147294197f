// [redeem] The redeem-code box of the settings menu: the test-mode codes of
// debug and test builds, the form POST and its answers.

#include <fmt/format.h>

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/Debug/DebugController.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIRightBar.h"
#include "SlotCore/SlotCore/MainUI/MainUIKit.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kNetworkError = "Network error, please try again later.";
constexpr const char* kCodeUsed = "This Code has been used.";
// Serves twice: as the text typed in front of a number and as the key that number is stored under.
constexpr const char* kPrefixCode = "Wolk_Tarn_Bedrix";

// A key not yet stored counts as false, so the first use of a code turns its switch on and the
// next one turns it off.
void Flip(const char* key) {
  SlotDB& db = mainui::Default();
  db.SetBool(key, !db.GetBool(key, false));
}

void TimeScale(double scale) {
  if (engine::World* world = engine::World::Current()) world->time().SetTimeScale(scale);
}

// An empty action marks the one entry that is matched by its beginning and followed by a number;
// entries with an action need the whole text to match.
struct TestCode {
  const char* code;
  std::function<void()> action;
};

// In table order; the first exact match wins.
const std::vector<TestCode>& TestCodes() {
  // Built on the first call and kept from then on. Because entries with an action compare the
  // whole text, a code that merely extends another one, as the "777" entry does, still reaches its
  // own action.
  static const std::vector<TestCode> table = {
      {"pomelo_grid_bump_xq", [] { SlotShop::Inst().AddSantaDiceCount(10); }},
      {"brk_ruby_jolt",
       [] {
         // Sixty billion does not fit into 32 bits, hence the explicit int64_t.
         const num::BigInt coins(int64_t{60000000000});
         if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(coins);
         SlotUIMaster::Inst().TriggerGold(coins);
       }},
      {"dune_fog", [] { Flip("easy map"); }},
      {"vox_pin_quiltro",
       [] {
         auto act = SlotActivityMaster::Inst().GetHotMaster("pack_eastercarnival");
         auto egg = std::dynamic_pointer_cast<Zeph::Activity::EasterEgg>(act);
         if (egg && egg->IsUnlocked()) egg->AddHammerCount();
       }},
      {"yarn_kilo_drum", [] { Flip("easy collect"); }},
      {"fobwek_mild_quark", [] { Flip("easy royal"); }},
      {"pewt_mangroves_dib_zolrak", [] { Flip("upgrade_quickly"); }},
      {"pewt_mangroves_dib_zolrak777", [] { Flip("upgrade_quickly222"); }},
      {"plumbox_tazrek_fern_47", [] { Flip("Test_Ani"); }},
      {"plumbox_wendolyn_herb_47", [] { Flip("Test_Ani_free"); }},
      {"plumbox_wendolyn8_herb_47", [] { Flip("Test_Ani_free2"); }},
      {"gravebrim_6_38", [] { TimeScale(2); }},
      {"gravebrim_4_38", [] { TimeScale(1); }},
      {"mulch_pyxbeam_quorn_selvage", [] { Flip("dragonvstriger"); }},
      {kPrefixCode, {}},  // the prefix code: handled by RunTestCode
      {"plumbox_gravid_fern_47", [] { mainui::Default().SetBool("plumbox_gravid_fern_47", true); }},
      {"quernplod",
       [] {
         if (engine::World* world = engine::World::Current()) DebugController::Instantiate(world->scenes());
       }},
  };
  return table;
}

// The length is compared first, so a text shorter than the prefix is refused. A text equal to the
// prefix passes, which sends a bare prefix code on to the number check.
bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

}  // namespace

// True means an entry claimed the text, which includes the prefix code with an unusable number
// after it. Outside debug mode it returns before the table is built.
bool MainUIRightBar::RunTestCode(const std::string& text) {
  // Release builds send every text as typed: the table grants coins and test switches.
  if (!OrvelSdk::Instance().IsDebug()) return false;
  for (const TestCode& t : TestCodes()) {
    if (t.action) {
      if (text != t.code) continue;
      t.action();
      return true;
    }
    if (!StartsWith(text, t.code)) continue;
    const std::string rest = text.substr(std::string_view(t.code).size());
    int32_t value = 0;
    // The whole rest has to be one int32_t: "12" stores 12 and "-3" stores -3. An empty rest,
    // "12x", "+5" or 99999999999 ends in the warning; for "12x" the parse itself succeeds, and
    // only the comparison of end with the end of the text catches the stray letter.
    const auto [end, err] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (rest.empty() || err != std::errc() || end != rest.data() + rest.size()) {
      core::Log::Warningf("redeem: \"{}\" after {} is not a number; nothing stored", rest, t.code);
      return true;
    }
    mainui::Default().SetInt(kPrefixCode, value);
    return true;
  }
  return false;
}

void MainUIRightBar::PopupCode() {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("Common", "Popup_Code", {}, true, false, false);
  if (!win || !win->content()) return;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  ui::Ptr<ui::Component> box = win->content();
  // Held weakly because the handler belongs to a button inside this very box; a strong pointer
  // would let the box keep itself alive.
  std::weak_ptr<ui::Component> weak = box;
  if (auto ok = box->Child<ui::Button>("bt_ok")) {
    ok->ClearClick();
    ok->onClick.Add([weak](const ui::TouchEvent&) {
      auto b = weak.lock();
      if (!b || !ui::Alive(b)) return;
      auto input = b->Child<ui::TextInput>("Enter");
      // A box without its input field submits an empty text, which SubmitCode drops without a
      // message.
      SubmitCode(b, input ? input->text() : std::string());
    });
  }
  if (auto fan = box->Child<ui::Button>("bt_fanpage")) {
    fan->ClearClick();
    fan->onClick.Add([](const ui::TouchEvent&) { SlotConfig::Inst().GotoFackBookURL(); });
  }
}

// Trims first, so a code pasted with blanks around it still matches, and a text of blanks alone
// ends here with no wait screen and no request.
void MainUIRightBar::SubmitCode(const ui::Ptr<ui::Component>& box, const std::string& typed) {
  const std::string text = SlotTools::Trim(typed);
  if (text.empty()) return;
  // Bytes that were no text show as U+FFFD in the field; no server gets them.
  if (ui::TextInput::HoldsReplacement(text)) {
    core::Log::Warning("redeem: the code holds characters that are no text; not sent");
    return;
  }
  RunTestCode(text);
  // Put up before the request goes out and taken down as the first step of the answer, ahead of
  // the switch, so each outcome below releases it. A new early return must not come between this
  // line and the request.
  ui::Root::Inst().ShowModalWait();
  const SlotPlayer* player = SlotPlayer::Inst();
  // Without a player the request still goes out, with an empty uid. The map is moved into the call
  // below and must not be read afterwards.
  std::map<std::string, std::string> fields = {
      {"appid", OrvelSdk::Instance().GetConfig(ConfigKeys::CONFIG_KEY_APP_ID)},
      {"uid", player ? player->GetUUID() : std::string()},
      {"redcode", text},
  };
  // The player can close the box while the request runs, so the answer looks it up again instead
  // of keeping it alive.
  std::weak_ptr<ui::Component> weak = box;
  SlotDownLoadMaster::Inst().PorstUrl(
      SlotConfig::Inst().GetRedeemUrl(), std::move(fields), [weak](const net::HttpResponse& response) {
        ui::Root::Inst().CloseModalWait();
        const RedeemAnswer answer = RedeemAnswer::Read(response);
        // Only Granted leaves the switch and goes on to the payout. Both error kinds end with a
        // toast, and NothingGranted ends without a word.
        switch (answer.kind) {
          case RedeemAnswer::Kind::NetworkError:
            OrvelSdk::Instance().Toast(kNetworkError);
            return;
          case RedeemAnswer::Kind::CodeUsed:
            OrvelSdk::Instance().Toast(kCodeUsed);
            return;
          case RedeemAnswer::Kind::NothingGranted:
            return;
          case RedeemAnswer::Kind::Granted:
            break;
        }
        // Credited before the box is looked up, so closing it during the request does not cost the
        // player the coins.
        if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(answer.goodsNum));
        auto b = weak.lock();
        // The coins fly from the OK button while the box is open; once it is gone, the animation
        // gets a null start instead.
        ui::Ptr<ui::Object> from = b && ui::Alive(b) ? b->GetChild("bt_ok") : nullptr;
        ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
        SlotTools::CollectCoinUI(from, game ? game->_sCoinPosition() : nullptr, answer.goodsNum, {}, {}, {},
                                 "prop_coins", 10, "common", 1.5f, 0);
      });
}
