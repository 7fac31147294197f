/*
 * Takes packages through their life in the registry: loading by a callback, lookup by name or url,
 * building objects at once or a frame later, and removal. The last test adds two packages from the
 * fixture directory, builds a full screen from them and works it as a player would, through
 * transitions, a virtual list and a modal popup. Its steps share one world and clock, so each
 * relies on the state the steps before it left behind.
 */
#include "platform/ui/PackageRegistry.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Query.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::PackageRegistry;

TEST(PackageRegistry, AddFindRemoveAndTheLoaderCalls) {
  uitest::UiWorld w;
  std::vector<std::string> asked;
  // The loader is asked for a path without its extension, then the extension, and joining the two
  // gives the file name. It records each request, so the test can see what was read and in which
  // order.
  auto loader = [&](const std::string& name, const std::string& ext,
                    ui::FileKind) -> std::optional<std::string> {
    asked.push_back(name + ext);
    if (ext == ".ui.json")
      return R"({"items": {"home": {"type": "component"}, "bg": {"type": "sound", "duration": 2, "file": "bg.ogg"}}})";
    return std::nullopt;  // media files are optional
  };
  auto& reg = w.packages();
  const ui::Package* p = reg.Add("lobby", loader);
  ASSERT_NE(p, nullptr);
  // The description is read first, then the media file it names. "home" has no file, so nothing is
  // asked for it.
  EXPECT_EQ(asked, (std::vector<std::string>{"lobby/lobby.ui.json", "lobby/bg.ogg"}));
  EXPECT_EQ(reg.Add("lobby", loader), p);  // twice changes nothing
  EXPECT_EQ(asked.size(), 2u);
  // The loader would answer for any name with the same JSON, so the null here comes from the name
  // being refused.
  EXPECT_EQ(reg.Add("lobby!1", loader), nullptr);
  EXPECT_EQ(reg.Find("Lobby"), nullptr);  // case-sensitive
  EXPECT_NE(reg.GetItem("lobby", "home"), nullptr);
  EXPECT_EQ(reg.ItemByUrl("ui://lobby/bg")->kind, ui::ItemKind::Sound);
  // No sound file was supplied, so the length of 2 comes from the description alone.
  EXPECT_DOUBLE_EQ(reg.ItemByUrl("ui://lobby/bg")->duration, 2);
  EXPECT_EQ(reg.ItemByUrl("ui://lobby/detail_howtoplay"), nullptr);
  EXPECT_TRUE(reg.Remove("lobby"));
  EXPECT_FALSE(reg.Remove("lobby"));
  EXPECT_EQ(reg.Find("lobby"), nullptr);
}

TEST(PackageRegistry, CreatesAtOnceOrOnTheNextFrame) {
  uitest::UiWorld w;
  w.AddPackage("game", R"({"items": {"View": {"type": "component", "size": [10, 20]}}})");
  auto& reg = w.packages();
  auto now = reg.CreateObject("game", "View");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->name, "View");
  EXPECT_EQ(now->sourceItem()->url(), "ui://game/View");
  ui::Ptr<ui::Object> later;
  bool called = false;
  // The callback stores a shared pointer, which keeps the object alive after the call for the
  // checks below.
  reg.CreateObjectAsync("game", "View", [&](ui::Ptr<ui::Object> o) {
    later = o;
    called = true;
  });
  // The callback must not run inside CreateObjectAsync, so callers can finish their own setup
  // first; one step of the world delivers it.
  EXPECT_FALSE(called);
  w.Step();
  EXPECT_TRUE(called);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->size(), (ui::Vec2{10, 20}));

  core::LogCapture log;
  EXPECT_EQ(reg.CreateObject("game", "Nope"), nullptr);
  EXPECT_EQ(reg.CreateObject("nope", "View"), nullptr);
  EXPECT_EQ(reg.CreateObjectFromUrl("game/View"), nullptr);
  EXPECT_EQ(log.Errors(), 3);
}

// The fixture package builds a whole screen: windows, a virtual list,
// transitions, gears, a skeleton and the lookups tests make.
TEST(PackageRegistry, FixturePackageBuildsAScreen) {
  uitest::UiWorld w;
  core::LogCapture log;
  // The diagnostics are a shared instance, so misses left from earlier would spoil the check for
  // an empty report near the end.
  ui::Diagnostics::Inst().Clear();
  auto& reg = w.packages();
  ASSERT_NE(reg.Add("common", PackageRegistry::DirectoryLoader(uitest::FixtureDir())), nullptr);
  ASSERT_NE(reg.Add("uitest", PackageRegistry::DirectoryLoader(uitest::FixtureDir())), nullptr);
  EXPECT_EQ(log.Errors() + log.Warnings(), 0) << log.lines().front().text;

  auto screen = std::dynamic_pointer_cast<ui::Component>(reg.CreateObject("uitest", "Screen"));
  ASSERT_NE(screen, nullptr);
  // The queries below start at root/mainui, so the new name has to be set before the first of
  // them.
  screen->name = "mainui";
  screen->MakeFullScreen();
  w.root().AddChild(screen);

  // A 3-row reel from shared items.
  auto reel = ui::Query::Find("root/mainui/main_reel/r2");
  ASSERT_NE(reel, nullptr);
  EXPECT_EQ(reel->x(), 180);
  auto sym = std::dynamic_pointer_cast<ui::MovieClip>(ui::Query::Find("root/mainui/main_reel/r2/n1/sym"));
  ASSERT_NE(sym, nullptr);
  EXPECT_EQ(sym->frameCount(), 12);
  auto coin = std::dynamic_pointer_cast<ui::TextField>(ui::Query::Find("root/mainui/top/coin"));
  ASSERT_NE(coin, nullptr);
  // SetVar fills the count placeholder in the coin text, and displayText gives the result after
  // filling.
  coin->SetVar("count", "1500");
  EXPECT_EQ(coin->displayText(), "1500");

  // The transition switches the gear page's background on at 1 s.
  auto bg = screen->FindChild("feature_bg");
  EXPECT_FALSE(bg->shown());
  screen->GetController("c1")->SetSelectedPage("feature");
  auto trans = screen->GetTransition("trans");
  ASSERT_NE(trans, nullptr);
  bool mid = false;
  // The hook is attached before Play and is tied to a label in the transition, which has been
  // reached once 1 s has passed.
  trans->SetHook("mid", [&] { mid = true; });
  trans->Play();
  w.Advance(1.0);
  EXPECT_TRUE(mid);
  EXPECT_TRUE(bg->shown());
  // Two seconds in all bring the transition to its end, with the reel at its final y of 400.
  w.Advance(1.0);
  EXPECT_FALSE(trans->playing());
  EXPECT_EQ(screen->FindChild("main_reel")->y(), 400);

  // The virtual list renders rows that touch its 700 high view, plus one.
  auto list = std::dynamic_pointer_cast<ui::List>(screen->FindChild("Theme_List"));
  ASSERT_NE(list, nullptr);
  list->SetNumItems(25);
  EXPECT_EQ(list->numChildren(), 5);  // rows 0..3 touch the view, plus row 4
  // #3 picks the row by its item index and /1 its second child.
  ASSERT_NE(ui::Query::Find("list:Theme_List#3/1"), nullptr);
  EXPECT_EQ(ui::Query::Find("list:Theme_List#3/1")->name, "right");

  // A popup window with its close button.
  auto popup = std::make_shared<ui::Window>();
  popup->name = "Popup_Tip";
  popup->modal = true;
  // The content goes in before Show, and the close button is then found by way of the window's
  // name.
  popup->SetContent(std::dynamic_pointer_cast<ui::Component>(reg.CreateObject("uitest", "Popup_Tip")));
  popup->Show();
  auto close = std::dynamic_pointer_cast<ui::Button>(ui::Query::Find("window:Popup_Tip/bt_close"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->sound, std::optional<std::string>("ui://common/popup_close"));
  // The popup is hidden only when its closing transition has finished, so it is still showing just
  // after the tap. The 0.4 s advance below lets the transition run out.
  close->onClick.Add([&](const ui::TouchEvent&) {
    popup->content()->GetTransition("diappear")->Play([&] { popup->Hide(); });
  });
  // This tap has to come before the one on the close button, while the modal window still covers
  // the screen. Tap returns false when something else would receive the touch.
  EXPECT_FALSE(
      ui::Input::Tap(std::dynamic_pointer_cast<ui::Object>(screen->FindChild("top"))));  // modal above
  EXPECT_TRUE(ui::Input::Tap(close));
  w.Advance(0.4);
  EXPECT_FALSE(popup->showing());
  EXPECT_EQ(w.root().openWindowCount(), 0);

  // The skeleton item carries its animations.
  auto box = std::dynamic_pointer_cast<ui::SkeletonLoader>(screen->FindChild("box"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->skeleton(), nullptr);
  EXPECT_NE(box->skeleton()->FindAnimation("box4"), nullptr);
  EXPECT_EQ(box->size(), (ui::Vec2{300, 300}));

  // The whole run must leave no diagnostics, and that includes the blocked tap above.
  EXPECT_TRUE(ui::Diagnostics::Inst().empty()) << ui::Diagnostics::Inst().Report();
  std::string dump = ui::Query::DumpUi();
  EXPECT_NE(dump.find("mainui [component]"), std::string::npos) << dump;
  // An entry gives name, type, position, size and shown text, so the value set through SetVar
  // appears here.
  EXPECT_NE(dump.find("coin [text] (400,40 0x0) \"1500\""), std::string::npos) << dump;
}

}  // namespace
