/*
 * Builds a small screen from a JSON package, operates it with console lines and reads the outcome
 * back through probes. Elements are addressed by path, such as root/Main/rows#1/play for a child
 * of the second list row. Nothing is on screen until "ui create" has run, so the tests begin with
 * it and only then tap, press, drag or dump. Some state is set directly on the ui objects where a
 * test needs a listener, list rows or a sound.
 */
#include "platform/debug/UiCommands.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/debug/PlatformCommands.h"
#include "platform/ui/Button.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Query.h"
#include "platform/ui/ScrollPane.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

// Later children lie above earlier ones. The lid spans x 650 to 950 and y 350 to 550, so it hides
// all of bt_under, which spans 700 to 900 and 400 to 500. "busy" shows only on the page of that
// name, and c1 starts on "idle". Moving or reordering these items changes the expected texts
// below.
constexpr const char* kPackage = R"({"items": {
  "Main": {"size": [1080, 1920], "controllers": [{"name": "c1", "pages": ["idle", "busy"]}], "children": [
    {"name": "title", "type": "text", "text": "Lv.{level=1}", "size": [300, 60]},
    {"name": "bt_go", "type": "button", "pos": [100, 400], "size": [200, 100], "button": {"title": "Go"}},
    {"name": "bt_hold", "type": "button", "pos": [400, 400], "size": [200, 100]},
    {"name": "bt_under", "type": "button", "pos": [700, 400], "size": [200, 100]},
    {"name": "lid", "type": "graph", "pos": [650, 350], "size": [300, 200], "fill": "#000000"},
    {"name": "rows", "type": "list", "pos": [0, 800], "size": [1080, 400], "list": {"item": "ui://p/Row"}},
    {"name": "busy", "type": "text", "text": "wait", "gear": {"display": {"controller": "c1", "pages": ["busy"]}}}]},
  "Row": {"size": [1080, 100], "children": [{"name": "play", "type": "button", "size": [200, 100]}]},
  "Tip": {"size": [600, 400], "children": [{"name": "bt_close", "type": "button", "size": [100, 100]}]}}})";

class UiCommandsTest : public ::testing::Test {
 protected:
  UiCommandsTest() {
    debug::PlatformCommands::Register(console, w.world());
    debug::UiCommands::Register(console, w.world());
    w.AddPackage("p", kPackage);
  }
  debug::Result Run(const std::string& line) { return console.Execute(line); }
  std::string Probe(const std::string& expr) { return console.ReadProbe(expr).value_or("<none>"); }
  // Gives null both when the path finds nothing and when the element is not a Button. The tests
  // use the result directly, so the path must name a button that exists.
  std::shared_ptr<ui::Button> ButtonAt(const char* path) {
    return std::dynamic_pointer_cast<ui::Button>(ui::Query::TryFind(path));
  }

  // Declared before console, so the console and its commands are destroyed first.
  uitest::UiWorld w;
  debug::Console console;
};

TEST_F(UiCommandsTest, CreateListTapAndProbeAScreenByName) {
  ASSERT_TRUE(Run("ui create p Main").ok);
  auto rows = std::dynamic_pointer_cast<ui::List>(ui::Query::TryFind("root/Main/rows"));
  // The list has no rows until this call; with two, rows#0 and rows#1 can be addressed.
  rows->SetNumItems(2);
  auto buttons = Run("ui buttons");
  EXPECT_EQ(buttons.output,
            "root/Main/bt_go \"Go\"\n"
            "root/Main/bt_hold\n"
            "root/Main/rows#0/play\n"
            "root/Main/rows#1/play\n");  // bt_under lies under the lid
  EXPECT_EQ(Probe("ui.blocker(root/Main/bt_under)"), "covered by root/Main/lid");

  EXPECT_TRUE(Run("ui tap root/Main/bt_go").ok);
  EXPECT_TRUE(Run("ui tap root/Main/rows#1/play").ok);
  core::LogCapture quiet;
  auto covered = Run("ui tap root/Main/bt_under");
  EXPECT_FALSE(covered.ok);
  EXPECT_EQ(covered.output, "root/Main/bt_under cannot be tapped: covered by root/Main/lid");
  EXPECT_FALSE(Run("ui tap root/Main/nothing").ok);
  EXPECT_EQ(Probe("ui.clicks(root/Main/bt_go)"), "1");
  EXPECT_EQ(Probe("ui.clicks(root/Main/rows#1/play)"), "1");
  // The refused tap must not have counted as a click on the covered button.
  EXPECT_EQ(Probe("ui.clicks(root/Main/bt_under)"), "0");

  EXPECT_TRUE(Run("ui click root/Main/bt_under").ok);  // code-fired: no hit test
  EXPECT_EQ(Probe("ui.clicks(root/Main/bt_under)"), "1");

  // The template "Lv.{level=1}" shows its default, since no value for level has been set.
  EXPECT_EQ(Probe("ui.text(root/Main/title)"), "Lv.1");
  EXPECT_EQ(Probe("ui.text(root/Main/bt_go)"), "Go");
  EXPECT_EQ(Probe("ui.text(root/Main/none)"), "null");
  EXPECT_EQ(Probe("ui.page(root/Main,c1)"), "idle");
  EXPECT_EQ(Probe("ui.page(root/Main,c9)"), "null");
  EXPECT_EQ(Probe("ui.visible(root/Main/busy)"), "false");
  EXPECT_EQ(Probe("ui.visible(root/Main/title)"), "true");
  EXPECT_EQ(Probe("window.top"), "none");
  EXPECT_TRUE(ui::Diagnostics::Inst().empty());  // console lookups are not the game's misses
}

TEST_F(UiCommandsTest, AGuidedButtonUnderItsGuideTakesTheGuidedTap) {
  ASSERT_TRUE(Run("ui create p Main").ok);
  auto lid = ui::Query::TryFind("root/Main/lid");
  int guided = 0;
  lid->onTouchEnd.Add([&guided](const ui::TouchEvent&) { ++guided; });
  core::LogCapture quiet;
  // This tap is refused before any touch is sent, so guided stays 0 and the count of 1 below comes
  // from the second tap alone.
  EXPECT_FALSE(Run("ui tap root/Main/bt_under").ok) << "a cover is no guide";
  ui::Input::SetGuided({ButtonAt("root/Main/bt_under")});
  const auto tapped = Run("ui tap root/Main/bt_under");
  EXPECT_TRUE(tapped.ok) << tapped.output;
  EXPECT_EQ(guided, 1) << "the guide's layer takes the touch, as a finger's";
  // SetGuided is static and not tied to this fixture, so the list is emptied before the test ends.
  ui::Input::SetGuided({});
}

TEST_F(UiCommandsTest, AModalWindowTakesEveryTapAndIsDrawnAboveTheDim) {
  ASSERT_TRUE(Run("ui create p Main").ok);
  auto shown = Run("ui create p Tip window");
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.output, "showing window root/Tip");
  EXPECT_EQ(Probe("window.top"), "Tip");
  // bt_go has nothing drawn over it in Main; the modal window blocks it regardless of position.
  // For the same reason only the window's own button is listed next.
  EXPECT_EQ(Probe("ui.blocker(root/Main/bt_go)"), "modal window Tip lies above");
  EXPECT_EQ(Run("ui buttons").output, "root/Tip/bt_close\n");
  EXPECT_TRUE(Run("ui tap window:Tip/bt_close").ok);
  EXPECT_EQ(Probe("ui.clicks(window:Tip/bt_close)"), "1");
  std::string draw = Run("draw dump").output;
  // The dump lists items in drawing order, so an earlier position in the text means further back:
  // the lid, then the dim, then the window.
  EXPECT_LT(draw.find("rect root/Main/lid"), draw.find("dim root"));
  EXPECT_LT(draw.find("dim root"), draw.find("root/Tip"));
  EXPECT_EQ(draw, Probe("draw.text"));
}

TEST_F(UiCommandsTest, PressAndDragStepUntilTheFingerIsLifted) {
  ASSERT_TRUE(Run("ui create p Main").ok);
  auto hold = ButtonAt("root/Main/bt_hold");
  int longs = 0;
  // The long press fires after 0.3 seconds. Holding for 0.5 triggers it and suppresses the click,
  // while holding for 0.1 ends as an ordinary click.
  hold->longPress(0.3f)->onAction.Add([&] { ++longs; });
  EXPECT_TRUE(Run("ui press root/Main/bt_hold 0.5").ok);
  EXPECT_EQ(longs, 1);
  EXPECT_EQ(hold->clickCount(), 0);
  EXPECT_TRUE(Run("ui press root/Main/bt_hold 0.1").ok);
  EXPECT_EQ(hold->clickCount(), 1);
  auto rows = std::dynamic_pointer_cast<ui::List>(ui::Query::TryFind("root/Main/rows"));
  // Twenty rows of height 100 in a pane of 400 leave ample room to scroll, so dragging up by 300
  // ends at 300 and is not held back by the end of the list.
  rows->SetNumItems(20);
  EXPECT_TRUE(Run("ui drag root/Main/rows 0 -300").ok);
  EXPECT_NEAR(rows->scroll().posY(), 300, 0.01);
  core::LogCapture quiet;
  // Covers missing arguments, a negative and an excessive duration, an unknown create mode, an
  // unknown package, an unknown item and a count that is not a number.
  for (const char* bad : {"ui press root/Main/bt_hold", "ui press root/Main/bt_hold -1",
                          "ui press root/Main/bt_hold 1e9", "ui drag root/Main/rows 0", "ui create p",
                          "ui create p Main popup", "ui create nope Main", "ui create p Nope", "audio log x"})
    EXPECT_FALSE(Run(bad).ok) << bad;
}

TEST_F(UiCommandsTest, DumpMissesAndTheAudioLog) {
  ASSERT_TRUE(Run("ui create p Main").ok);
  std::string dump = Run("ui dump root/Main").output;
  EXPECT_NE(dump.find("Main [component] (0,0 1080x1920) c1=idle"), std::string::npos) << dump;
  EXPECT_NE(dump.find("  busy [text] (0,0 0x0) hidden by its controller"), std::string::npos) << dump;
  EXPECT_EQ(Run("ui misses").output, "no misses");
  core::LogCapture quiet;
  // A lookup through Query::Find is recorded as a miss, together with the part of the path that
  // could not be resolved.
  ui::Query::Find("root/Main/coin");
  EXPECT_EQ(Run("ui misses").output, "root/Main/coin (missing at \"coin\")\n");
  EXPECT_EQ(Run("audio log").output, "no audio");
  w.AddPackage("snd", R"({"items": {"click": {"type": "sound", "duration": 0.2}}})");
  ButtonAt("root/Main/bt_go")->sound = "ui://snd/click";
  ASSERT_TRUE(Run("ui tap root/Main/bt_go").ok);
  // Frame 1 at 0.017 seconds, which is 1/60 rounded, shows that the tap stepped a frame and that
  // the create, dump and misses commands before it stepped none.
  EXPECT_EQ(Run("audio log 1").output, "frame 1 t=0.017 src0 oneshot click vol=1\n");
}

}  // namespace
