// The redeem-code box against a loopback redeem server: what is sent, what
// each answer pays or toasts, and the test-mode codes of debug builds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "SlotCore/SlotCore/MainUI/Components/MainUIRightBar.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/engine/World.h"
#include "platform/testing/http/HttpTestServer.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextInput.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

constexpr const char* kNetworkError = "Network error, please try again later.";
constexpr const char* kCodeUsed = "This Code has been used.";

// Turns the fake transport off so that requests cross a real loopback socket. Answers then arrive
// in real time and not on the harness clock, which is what Submit has to wait for.
testkit::HarnessOptions RealNet() {
  testkit::HarnessOptions o;
  o.fakeTransport = false;
  return o;
}

// A lobby and its redeem server, made afresh for each case so that coins, toasts and request
// counts don't carry over. Set status and body before submitting; they are what the server will
// answer.
struct Box {
  LobbyWorld l{RealNet()};
  testkit::HttpTestServer server;
  int status = 200;
  std::string body = R"({"status": 200, "data": [{"goods_num": 5000000}]})";

  bool Start() {
    // The handler holds the Box by pointer and reads status and body when a request arrives, so a
    // test may change them even after Start. The Box must stay where it is while the server runs.
    server.Post("/redeem", [this](const testkit::HttpTestRequest&) {
      testkit::HttpTestReply r;
      r.status = status;
      r.body = body;
      r.contentType = "application/json";
      return r;
    });
    if (!server.Start()) return false;
    // The address is taken only once the server is up, and it has to be in the config before a
    // code is submitted.
    SlotConfig::Inst()._redeemUrl = server.url("/redeem");
    l.UI().rightBar().PopupCode();
    l.h().Advance(1);
    return l.Top() == "Popup_Code";
  }
  // Types and submits; true once the answer was handled (the wait closed).
  bool Submit(const std::string& text) {
    // Text that sends nothing opens no wait, so the loop below would end at once and this would
    // still return true. Tests of such text tap the button themselves and look at the request
    // count.
    ui::Query::TryFind("window:Popup_Code/Enter")->As<ui::TextInput>()->Type(text);
    if (!l.Tap("window:Popup_Code/bt_ok")) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Two clocks run here. Step moves the game's time, while the limit of ten seconds is real
    // time, because the answer comes from a socket. The yield lets the server's thread work
    // between frames.
    while (ui::Root::Inst().modalWaitShowing() && std::chrono::steady_clock::now() < deadline) {
      l.h().Step();
      std::this_thread::yield();
    }
    l.h().Advance(2);
    // False when the limit ran out with the wait still showing, so a lost answer fails the
    // caller's assertion and does not hang the test.
    return !ui::Root::Inst().modalWaitShowing();
  }
  num::BigInt Coins() { return l.Player().GetGold(); }
  std::vector<std::string> Toasts() { return l.w.h.sdk()->toasts(); }
};

TEST(MainUIRightBarCode, FieldsGoInOrderEncodedAndBlankTextSendsNothing) {
  Box b;
  ASSERT_TRUE(b.l.ok);
  ASSERT_TRUE(b.Start());
  b.l.w.h.sdk()->SetAppId("app&id=1");
  ui::Query::TryFind("window:Popup_Code/Enter")->As<ui::TextInput>()->Type("   ");
  ASSERT_TRUE(b.l.Tap("window:Popup_Code/bt_ok"));
  b.l.h().Advance(1);
  EXPECT_FALSE(ui::Root::Inst().modalWaitShowing());
  EXPECT_EQ(b.server.RequestCount(), 0u);
  // Bytes that are no text show as U+FFFD in the field and are never sent.
  auto field = ui::Query::TryFind("window:Popup_Code/Enter")->As<ui::TextInput>();
  // The literal is split because a hex escape takes in all the hex digits that follow it: "\xff50"
  // would be read as one number too big for a char. The expected text below is split for the same
  // reason.
  field->Type("SPRING\xff" "50");
  EXPECT_EQ(field->text(),
            "SPRING\xEF\xBF\xBD"
            "50");
  ASSERT_TRUE(b.l.Tap("window:Popup_Code/bt_ok"));
  b.l.h().Advance(1);
  EXPECT_FALSE(ui::Root::Inst().modalWaitShowing());
  EXPECT_EQ(b.server.RequestCount(), 0u);
  // The outer spaces must be trimmed and the inner one kept. The signs %, +, & and = all have a
  // meaning in a form body, so each of them has to be escaped to arrive as typed.
  ASSERT_TRUE(b.Submit("  SPRING 50%+&=  "));
  // The count covers the whole test, so 1 also shows that the two taps before sent nothing late.
  ASSERT_EQ(b.server.RequestCount(), 1u);
  const testkit::HttpTestRequest sent = b.server.requests().front();
  const testkit::HttpTestFields expected = {
      {"appid", "app&id=1"}, {"uid", b.l.Player().GetUUID()}, {"redcode", "SPRING 50%+&="}};
  EXPECT_EQ(sent.form, expected);
  // The server's decoded fields alone would not show how the text travelled, so the raw body is
  // checked too. In it %26 is "&" and %3D is "="; left as they are, they would split the app id
  // and add a field named "id".
  EXPECT_EQ(sent.body.find("SPRING 50%+&="), std::string::npos) << sent.body;
  EXPECT_NE(sent.body.find("appid=app%26id%3D1&uid="), std::string::npos) << sent.body;
}

TEST(MainUIRightBarCode, EachAnswerPaysOrToastsAsItSays) {
  struct Case {
    const char* what;
    int status;
    const char* body;
    int64_t paid;
    const char* toast;  // "" for none
  };
  // The first number is the HTTP status and the one in the body is the redeem server's own; a used
  // code is 404 inside an HTTP 200. Empty data with status 200 counts as success: nothing is paid
  // and nothing toasted. 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit
  // number can hold.
  const Case cases[] = {
      {"number", 200, R"({"status": 200, "data": [{"goods_num": 5000000}]})", 5000000, ""},
      {"string", 200, R"({"status": 200, "data": [{"goods_num": "5000000"}]})", 5000000, ""},
      {"empty data", 200, R"({"status": 200, "data": []})", 0, ""},
      {"201", 200, R"({"status": 201})", 0, kNetworkError},
      {"404", 200, R"({"status": 404})", 0, kCodeUsed},
      {"no status", 200, R"({"data": [{"goods_num": 5}]})", 0, kNetworkError},
      {"not json", 200, "<html>busy</html>", 0, kNetworkError},
      {"negative", 200, R"({"status": 200, "data": [{"goods_num": -5}]})", 0, kNetworkError},
      {"letters", 200, R"({"status": 200, "data": [{"goods_num": "5e3x"}]})", 0, kNetworkError},
      {"past 64 bits", 200, R"({"status": 200, "data": [{"goods_num": "18446744073709551616"}]})", 0,
       kNetworkError},
      {"server error", 500, "", 0, kNetworkError},
  };
  for (const Case& c : cases) {
    Box b;
    ASSERT_TRUE(b.l.ok);
    b.status = c.status;
    b.body = c.body;
    ASSERT_TRUE(b.Start());
    const num::BigInt before = b.Coins();
    // Counted before submitting, so that toasts already shown by the lobby don't enter the
    // comparison.
    const size_t toasts = b.Toasts().size();
    ASSERT_TRUE(b.Submit("CODE1")) << c.what;
    EXPECT_EQ(b.Coins() - before, num::BigInt(c.paid)) << c.what;
    // Tests the first character, so an empty string means that no toast is expected.
    if (*c.toast) {
      ASSERT_EQ(b.Toasts().size(), toasts + 1) << c.what;
      EXPECT_EQ(b.Toasts().back(), c.toast) << c.what;
    } else {
      EXPECT_EQ(b.Toasts().size(), toasts) << c.what;
    }
    EXPECT_EQ(b.l.Top(), "Popup_Code") << c.what;
  }
}

TEST(MainUIRightBarCode, NoConnectionToastsAndPaysNothing) {
  Box b;
  ASSERT_TRUE(b.l.ok);
  ASSERT_TRUE(b.Start());
  // Stopped only after Start has opened the window and set the address, so the request goes to a
  // port where nothing answers. Submit still has to return true: a failed connection must close
  // the wait as well.
  b.server.Stop();
  const num::BigInt before = b.Coins();
  ASSERT_TRUE(b.Submit("CODE1"));
  EXPECT_EQ(b.Coins(), before);
  EXPECT_EQ(b.Toasts().back(), kNetworkError);
}

TEST(MainUIRightBarCode, TestCodesActOnlyInDebugBuildsAndAreSentAnyway) {
  struct Case {
    const char* code;
    std::function<int64_t()> probe;  // the value the code changes
    int64_t before, after;
  };
  // Makes a probe for one saved switch. The key is captured by value, so the probe stays good
  // after this call returns.
  auto flag = [](const char* key) {
    return [key] { return int64_t{SlotDB::Inst("default").GetBool(key, false)}; };
  };
  auto scale = [] { return static_cast<int64_t>(engine::World::Current()->time().timeScale()); };
  // Each row gives the probed value before and after the code. "Wolk_Tarn_Bedrix3" saves its last
  // digit, 3, while the same name ending in "A" has no digit to save and leaves the default of -1.
  const Case cases[] = {
      {"pomelo_grid_bump_xq", [] { return int64_t{SlotShop::Inst().GetSantaDiceCount()}; }, 0, 10},
      {"brk_ruby_jolt",
       [] { return int64_t{SlotPlayer::Inst()->GetGold() > num::BigInt(int64_t{60000000000})}; }, 0, 1},
      {"dune_fog", flag("easy map"), 0, 1},
      {"yarn_kilo_drum", flag("easy collect"), 0, 1},
      {"fobwek_mild_quark", flag("easy royal"), 0, 1},
      {"pewt_mangroves_dib_zolrak", flag("upgrade_quickly"), 0, 1},
      {"pewt_mangroves_dib_zolrak777", flag("upgrade_quickly222"), 0, 1},
      {"plumbox_tazrek_fern_47", flag("Test_Ani"), 0, 1},
      {"plumbox_wendolyn_herb_47", flag("Test_Ani_free"), 0, 1},
      {"plumbox_wendolyn8_herb_47", flag("Test_Ani_free2"), 0, 1},
      {"gravebrim_6_38", scale, 1, 2},
      {"mulch_pyxbeam_quorn_selvage", flag("dragonvstriger"), 0, 1},
      {"Wolk_Tarn_Bedrix3", [] { return int64_t{SlotDB::Inst("default").GetInt("Wolk_Tarn_Bedrix", -1)}; },
       -1, 3},
      {"Wolk_Tarn_BedrixA", [] { return int64_t{SlotDB::Inst("default").GetInt("Wolk_Tarn_Bedrix", -1)}; },
       -1, -1},
      {"plumbox_gravid_fern_47", flag("plumbox_gravid_fern_47"), 0, 1},
      {"DUNE_FOG", flag("easy map"), 0, 0},  // exact, case and all
  };
  for (bool debugBuild : {true, false}) {
    for (const Case& c : cases) {
      Box b;
      ASSERT_TRUE(b.l.ok);
      b.l.w.h.sdk()->SetDebug(debugBuild);
      // The server refuses each code as used, so whatever the probe sees change was done by the
      // game itself, without the server's consent.
      b.body = R"({"status": 404})";
      ASSERT_TRUE(b.Start());
      ASSERT_EQ(c.probe(), c.before) << c.code;
      ASSERT_TRUE(b.Submit(c.code)) << c.code;
      // In a build that is not debug the value must stay at "before", though the request and the
      // toast checked below are the same in both.
      EXPECT_EQ(c.probe(), debugBuild ? c.after : c.before) << c.code << " debug " << debugBuild;
      ASSERT_EQ(b.server.RequestCount(), 1u) << c.code;
      EXPECT_EQ(b.server.requests().front().form.back().second, c.code);
      EXPECT_EQ(b.Toasts().back(), kCodeUsed) << c.code;
      // One of the codes doubles the time scale. It is put back so that the cases after it start
      // from 1.
      engine::World::Current()->time().SetTimeScale(1);
    }
  }
}

}  // namespace
