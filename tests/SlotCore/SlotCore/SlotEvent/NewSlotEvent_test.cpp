/*
 * Checks the static NewSlotEvent bus, where one event name can hold handlers that take no argument
 * and handlers that take a std::any. The bus is process-wide state, so the fixture resets the
 * singletons around each test, which is what lets ids be compared with fixed numbers. Handlers
 * append to the fixture's calls list, and comparing that list shows both which handlers ran and in
 * what order.
 */
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "platform/core/Lazy.h"

namespace {

class NewSlotEventTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetAllSingletons(); }
  void TearDown() override { core::ResetAllSingletons(); }
  std::vector<std::string> calls;
};

TEST_F(NewSlotEventTest, IdsCountFromOneAcrossBothForms) {
  EXPECT_EQ(NewSlotEvent::Register("a", [](const std::any&) {}), 1);
  EXPECT_EQ(NewSlotEvent::Register("a", [] {}), 2);
  EXPECT_EQ(NewSlotEvent::Register("b", [] {}), 3);
}

TEST_F(NewSlotEventTest, FormsDoNotReachEachOther) {
  NewSlotEvent::Register("UpdateAllEventRed", [&] { calls.push_back("none"); });
  NewSlotEvent::Register("UpdateAllEventRed", [&](const std::any&) { calls.push_back("object"); });
  NewSlotEvent::Trigger("UpdateAllEventRed");
  // An empty std::any still selects the object form: the overload chosen by the call decides which
  // handlers run, not whether the payload holds a value.
  NewSlotEvent::Trigger("UpdateAllEventRed", std::any());
  EXPECT_EQ(calls, (std::vector<std::string>{"none", "object"}));
}

TEST_F(NewSlotEventTest, OnBetChangedTravelsAsBetChanged) {
  // The constant's event text is "BetChanged", without the "On" of its own name, so triggering by
  // the constant's spelling reaches nobody.
  NewSlotEvent::Register(SlotEventCmd::OnBetChanged, [&] { calls.push_back("bet"); });
  NewSlotEvent::Trigger("OnBetChanged");
  EXPECT_TRUE(calls.empty());
  NewSlotEvent::Trigger("BetChanged");
  EXPECT_EQ(calls, (std::vector<std::string>{"bet"}));
}

TEST_F(NewSlotEventTest, PayloadReachesObjectHandlers) {
  NewSlotEvent::Register(SlotEventCmd::OnShowEvent,
                         [&](const std::any& d) { calls.push_back(std::any_cast<std::string>(d)); });
  NewSlotEvent::Register("ttttt",
                         [&](const std::any& d) { calls.push_back(std::to_string(std::any_cast<int>(d))); });
  // The literal has to arrive as a std::string, because the handler's any_cast<std::string> would
  // throw on a const char* payload.
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, "PIGGY DAY");
  NewSlotEvent::Trigger("ttttt", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"PIGGY DAY", "0"}));
}

TEST_F(NewSlotEventTest, RemoveByIdAndRemoveAll) {
  int a = NewSlotEvent::Register("x", [&] { calls.push_back("a"); });
  int b = NewSlotEvent::Register("x", [&](const std::any&) { calls.push_back("b"); });
  NewSlotEvent::Register("y", [&] { calls.push_back("y"); });
  NewSlotEvent::Register("y", [&](const std::any&) { calls.push_back("y1"); });
  NewSlotEvent::Remove("x", a);
  NewSlotEvent::Remove("x", b);
  // An unknown id and an unknown event name must both be accepted as no-ops.
  NewSlotEvent::Remove("x", 999);
  NewSlotEvent::Remove("nobody", a);
  NewSlotEvent::RemoveAll("y");
  NewSlotEvent::Trigger("x");
  NewSlotEvent::Trigger("x", std::any());
  NewSlotEvent::Trigger("y");
  NewSlotEvent::Trigger("y", std::any());
  EXPECT_TRUE(calls.empty());
  // The lobby's pattern: RemoveAll then Register keeps one handler.
  NewSlotEvent::Register("y", [&] { calls.push_back("y2"); });
  NewSlotEvent::Trigger("y");
  EXPECT_EQ(calls, (std::vector<std::string>{"y2"}));
}

TEST_F(NewSlotEventTest, ChangesDuringATriggerTakeEffectFromTheNextOne) {
  int later = 0;
  NewSlotEvent::Register("e", [&] {
    calls.push_back("first");
    // True on the first run alone, when calls holds just "first". Trigger one still reaches
    // "later" despite its removal and skips "added"; trigger two does the reverse.
    if (calls.size() == 1) {
      NewSlotEvent::Remove("e", later);
      NewSlotEvent::Register("e", [&] { calls.push_back("added"); });
    }
  });
  later = NewSlotEvent::Register("e", [&] { calls.push_back("later"); });
  NewSlotEvent::Trigger("e");
  NewSlotEvent::Trigger("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "later", "first", "added"}));
}

TEST_F(NewSlotEventTest, FailingHandlerEndsTheTriggerOnly) {
  bool fail = true;
  NewSlotEvent::Register("e", [&] {
    calls.push_back("a");
    if (fail) throw std::runtime_error("a failed");
  });
  NewSlotEvent::Register("e", [&] { calls.push_back("b"); });
  // The throw skips "b" this time, yet both handlers stay registered, so the second trigger
  // records "a" and "b".
  EXPECT_THROW(NewSlotEvent::Trigger("e"), std::runtime_error);
  fail = false;
  NewSlotEvent::Trigger("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NewSlotEventTest, IdCounterWraps) {
  // The next id is the counter plus one, so it wraps to INT32_MIN; a negative id must still work
  // for removal.
  NewSlotEvent::SetIdCounter(INT32_MAX);
  int id = NewSlotEvent::Register("e", [&] { calls.push_back("e"); });
  EXPECT_EQ(id, INT32_MIN);
  NewSlotEvent::Trigger("e");
  NewSlotEvent::Remove("e", id);
  NewSlotEvent::Trigger("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"e"}));
}

}  // namespace
