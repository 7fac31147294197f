// Task events from reused boxes: every handler sees the payload of its own
// raise, also when a handler raises the same kind again from inside.
#include "ThemeGame/SlotGame/System/TaskRaise.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "platform/testing/Harness.h"

namespace {

// The pointer form of any_cast gives null for another payload type, so a wrong payload shows up as
// "none" in the log instead of throwing.
std::string Text(const std::any& data) {
  const auto* e = std::any_cast<TaskEvent>(&data);
  return e ? e->_name + "/" + e->_type + "/" + e->_theme + "/" + std::to_string(e->_count) : "none";
}

TEST(TaskRaise, EachHandlerSeesItsOwnRaiseAlsoWhenRaisedAgainInside) {
  testkit::Harness h;
  std::vector<std::string> seen;
  bool nested = false;
  SlotEvent::RegisterEvent("spin", [&](const std::any& data) {
    seen.push_back("a " + Text(data));
    if (!nested) {
      // Set before the raise: the nested event comes back into this same handler, which would
      // otherwise raise without end.
      nested = true;
      RaiseTaskEvent("spin", "time", "theme_b", 2);
    }
  });
  SlotEvent::RegisterEvent("spin", [&](const std::any& data) { seen.push_back("b " + Text(data)); });
  SlotEvent::Trigger("spin", UniValue(0));  // the object handlers go live
  RaiseTaskEvent("spin", "time", "theme_a_with_a_long_name", 1);
  RaiseTaskEvent("spin", "gold", "theme_a", 2000);
  RaiseTaskEvent("spin", "time", "x", 3);
  // The nested raise runs to its end before the outer one goes on: a gets the outer payload, a and
  // b get theme_b, and only then does b get the outer one. It must still read the long theme name
  // and count 1, not the nested theme_b and 2.
  const std::vector<std::string> want = {"a spin/time/theme_a_with_a_long_name/1",
                                         "a spin/time/theme_b/2",
                                         "b spin/time/theme_b/2",
                                         "b spin/time/theme_a_with_a_long_name/1",
                                         "a spin/gold/theme_a/2000",
                                         "b spin/gold/theme_a/2000",
                                         "a spin/time/x/3",
                                         "b spin/time/x/3"};
  EXPECT_EQ(seen, want);
}

}  // namespace
