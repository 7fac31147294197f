/*
 * Drives the star prompt from its opening message to its close, on simulated time. The fixture
 * binds the prompt, opens it through SlotUIMaster and keeps its content, from which the lit stars
 * are read. A handler on "close-window" records the stars at the moment of closing, and a counter
 * records how often the continuation ran. The tests let the intro finish, interrupt it with a star
 * or with the close button, or leave the continuation out.
 */
#include "SlotCore/RateUs/SlotRateUs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controller.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

class RateUsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Binding comes first: without it the RATEUS message in Open would have no prompt to show.
    SlotRateUs::BindRateUs();
    // The stars as they stand when the prompt starts closing.
    SlotEvent::RegisterEvent("close-window", [this](const UniValue&) { atClose = Lit(); });
  }
  void Open(bool withContinuation = true) {
    SlotNextAction next;
    // Without a continuation, next stays an empty function, and the prompt must check for that
    // before calling it.
    if (withContinuation) next = [this] { ++continued; };
    SlotUIMaster::Inst().Trigger(SlotUIMSG::RATEUS, {}, next);
    ui::Window* win = ui::Root::Inst().FindWindow("Popup_Rating");
    ASSERT_NE(win, nullptr);
    // Keeps the content alive after the window has gone, so a test can still ask whether it was
    // disposed.
    content = win->content();
  }
  // "1 2 3": the stars lit, in order.
  std::string Lit() {
    std::string out;
    auto bar = std::dynamic_pointer_cast<ui::Component>(content->FindChild("starbar"));
    for (int k = 1; k <= 5; ++k) {
      auto star = std::dynamic_pointer_cast<ui::Component>(bar->FindChild("star" + std::to_string(k)));
      // A star is lit when its first controller is on page index 1.
      if (star->GetController(0)->selectedIndex() != 1) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(k);
    }
    return out;
  }

  popuptest::PopupWorld w;
  ui::Ptr<ui::Component> content;
  std::string atClose = "not closed";
  int continued = 0;
};

// Twelve steps 0.2 s apart: 1..5 fill, all off and 1, fill again, end on 1.
TEST_F(RateUsTest, IntroFillsTheStarsTwiceAndEndsOnTheFirst) {
  Open();
  const char* expected[] = {"1", "1 2", "1 2 3", "1 2 3 4", "1 2 3 4 5", "1",
                            "1", "1 2", "1 2 3", "1 2 3 4", "1 2 3 4 5", "1"};
  for (int t = 0; t < 12; ++t) {
    // The first wait is half a step, so each reading falls midway between two steps: at 0.1 s, 0.3
    // s and so on up to 2.3 s. Rounding in the clock then cannot move a reading across a step.
    w.h.Advance(t == 0 ? 0.1 : 0.2);
    EXPECT_EQ(Lit(), expected[t]) << "after step " << t;
  }
  w.h.Advance(1);
  EXPECT_EQ(Lit(), "1");
  EXPECT_EQ(continued, 0) << "only a choice or the close goes on";
}

TEST_F(RateUsTest, AStarChosenMidIntroStopsItAndClosesWithOneToK) {
  Open();
  w.h.Advance(0.9);  // steps 0..4 ran: all five lit
  ASSERT_TRUE(w.h.Tap("window:Popup_Rating/starbar/star2"));
  // Five stars were lit, so the choice must also put out stars 3 to 5 before the window begins to
  // close.
  EXPECT_EQ(atClose, "1 2");
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(ui::Root::Inst().FindWindow("Popup_Rating"), nullptr);
  EXPECT_EQ(w.log, (std::vector<std::string>{"close-window Popup_Rating", "window-closed Popup_Rating"}));
}

TEST_F(RateUsTest, CloseMidIntroTouchesNothingDisposed) {
  Open();
  w.h.Advance(0.5);
  ASSERT_TRUE(w.h.Tap("window:Popup_Rating/bt_close"));
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(content->disposed());
  // The whole intro takes 2.2 s, so 3 s more would run every step still pending. A step that
  // touched the disposed stars would show up as a logged error.
  w.h.Advance(3);  // the intro's pending steps die with the content
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(w.h.log().Errors(), 0);
}

TEST_F(RateUsTest, WithoutAContinuationItOnlyCloses) {
  Open(false);
  ASSERT_TRUE(w.h.Tap("window:Popup_Rating/starbar/star5"));
  EXPECT_EQ(atClose, "1 2 3 4 5");
  EXPECT_EQ(ui::Root::Inst().FindWindow("Popup_Rating"), nullptr);
}

}  // namespace
