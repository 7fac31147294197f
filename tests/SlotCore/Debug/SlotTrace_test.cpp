/*
 * Follows the trace from Start to Stop: while it is on, triggers on both event buses, window shows
 * and touch changes become entries stamped with the harness's virtual time. Tests fire such
 * events, then query the entries by label, by "label:detail" or as text. Start has to come before
 * the events of interest, since nothing is kept while the trace is off.
 */
#include "SlotCore/Debug/SlotTrace.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

TEST(SlotTrace, RecordsBothBusesWindowsAndTouchAtVirtualTimes) {
  popuptest::PopupWorld w;
  SlotTrace::Note("touch", "block", "root");
  EXPECT_TRUE(SlotTrace::entries().empty()) << "off until started";
  SlotTrace::Start();
  w.h.Advance(0.5);

  SlotEvent::Trigger("spin", std::any(TaskEvent("spin", "normal", "any", 1)));
  SlotEvent::Trigger("window-closed", UniValue(std::string("Popup_Tip")));
  // No handler is bound for GOLD at this point, yet the message must still be recorded, marked
  // "(no handler)".
  SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD, std::any(num::BigInt(250)));
  SlotNextAction pending;
  // The handler keeps the continuation instead of calling it, so the test decides when it runs.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::RATEUS,
                              [&](const std::any&, SlotNextAction next) { pending = next; });
  int ran = 0;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::RATEUS, {}, [&] { ++ran; });
  auto win = SlotTools::CreatePopupWindow("popuptest", "PopupPlain");
  SlotTools::ShowPopupWindow(win, "");
  SlotTrace::SetTouchable(ui::Root::Inst(), false);
  // The call must really change the touch state as well as record it.
  EXPECT_FALSE(ui::Root::Inst().touchable());
  w.h.Advance(0.25);
  // Runs at 0.5 + 0.25 = 0.75, which is the time expected for the "next" entry. The caller's own
  // callback must still run, hence the count of 1.
  pending();
  EXPECT_EQ(ran, 1);

  EXPECT_EQ(SlotTrace::Count("spin"), 1);
  EXPECT_EQ(SlotTrace::Count("window-closed:Popup_Tip"), 1);
  EXPECT_EQ(SlotTrace::Count("GOLD:250"), 1);
  EXPECT_EQ(SlotTrace::Count("show:PopupPlain"), 1);
  EXPECT_EQ(SlotTrace::Count("block:root"), 1);
  EXPECT_EQ(SlotTrace::Count("next:RATEUS"), 1);
  EXPECT_NEAR(SlotTrace::FirstTime("spin"), 0.5, 1e-9);
  EXPECT_NEAR(SlotTrace::FirstTime("next"), 0.75, 1e-9);
  // A label that was never recorded gives a negative time, which can't be confused with an event
  // at 0.
  EXPECT_LT(SlotTrace::FirstTime("nothing"), 0);
  const std::string text = SlotTrace::Text();
  EXPECT_NE(text.find("spin normal any 1  (object)"), std::string::npos) << text;
  EXPECT_NE(text.find("Popup_Tip  (value std::string)"), std::string::npos) << text;
  EXPECT_NE(text.find("GOLD             250  (no handler)"), std::string::npos) << text;
  EXPECT_NE(text.find("RATEUS           -  (continuation ran at 0.750)"), std::string::npos) << text;

  // Stopped: neither bus is watched any more.
  SlotTrace::Stop();
  SlotEvent::Trigger("spin", std::any());
  EXPECT_EQ(SlotTrace::Count("spin"), 1);
}

TEST(SlotTrace, AnOldContinuationDoesNotWriteIntoANewTimeline) {
  popuptest::PopupWorld w;
  SlotTrace::Start();
  SlotNextAction pending;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::RATEUS,
                              [&](const std::any&, SlotNextAction next) { pending = next; });
  SlotUIMaster::Inst().Trigger(SlotUIMSG::RATEUS, {}, [] {});
  // Starting again empties the timeline while the first run's continuation is still open; calling
  // it afterwards must leave the new one empty.
  SlotTrace::Start();
  pending();
  EXPECT_TRUE(SlotTrace::entries().empty());
}

}  // namespace
