/*
 * Drives SlotExpress trees parsed from JSON and checks which leaf's target is current after each
 * step. Reset puts a tree at its start, TriggerSpin counts an event if the current leaf is a spin
 * leaf, and Update moves on from a leaf whose condition no longer holds. Start and Spin keep these
 * calls in that order. The time-leaf test shifts the shared Clock instead of waiting.
 */
#include "ThemeGame/SlotGame/Target/SlotExpress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"

namespace {

SlotExpress ReadTree(const char* text) {
  std::optional<SlotExpress> e = SlotExpress::Read(json::Parse(text));
  EXPECT_TRUE(e.has_value());
  return e ? *e : SlotExpress();
}

// As the generator does on a segment switch.
void Start(SlotExpress& tree) {
  // A tree with children names no target until Reset has run. The update then passes a first leaf
  // that cannot run: the text-op test expects "b" right after this pair, though "never" comes
  // first.
  tree.Reset();
  tree.Update();
}

// One counted "spin" event followed by the generator's one update.
void Spin(SlotExpress& tree) {
  tree.TriggerSpin();
  tree.Update();
}

// Op 60 is the code of '<', so a leaf runs while its counter is below count: the first one for
// counter values 0 to 9, ten spins in all.
const char* kThreeSpinLeaves = R"({"type":"root","count":1000,"op":60,"exps":[
  {"type":"spin","count":10,"op":60,"target":"a"},
  {"type":"spin","count":20,"op":60,"target":"b"},
  {"type":"spin","count":30,"op":60,"target":"c"}]})";

TEST(SlotExpress, SpinLeavesRunInOrderThenStartOverCountingPasses) {
  testkit::Harness h;
  SlotExpress tree = ReadTree(kThreeSpinLeaves);
  Start(tree);
  std::string seen;
  // The target is read before the spin is counted, so each letter names the leaf that spin belongs
  // to. One pass takes 10 + 20 + 30 = 60 spins, and 120 make two.
  for (int i = 0; i < 120; ++i) {
    seen += tree.CurrentTarget();
    Spin(tree);
  }
  const std::string pass = std::string(10, 'a') + std::string(20, 'b') + std::string(30, 'c');
  EXPECT_EQ(seen, pass + pass);
  EXPECT_EQ(tree._current, 2);  // two completed passes
}

TEST(SlotExpress, LoopNodeRunsItsChildrenThatManyTimesBeforeItsParentMovesOn) {
  testkit::Harness h;
  SlotExpress tree = ReadTree(R"({"type":"root","count":1000,"op":60,"exps":[
    {"type":"loop","count":3,"op":60,"exps":[
      {"type":"spin","count":2,"op":60,"target":"x"},
      {"type":"spin","count":1,"op":60,"target":"y"}]},
    {"type":"spin","count":4,"op":60,"target":"z"}]})");
  Start(tree);
  std::string seen;
  // Three rounds of 2 + 1 spins and then 4 more make 13, one full pass of the root.
  for (int i = 0; i < 13; ++i) {
    seen += tree.CurrentTarget();
    Spin(tree);
  }
  EXPECT_EQ(seen, "xxyxxyxxyzzzz");
}

TEST(SlotExpress, ConditionCodes) {
  struct Case {
    int op;
    int value;
    bool runs;
  };
  // count 5 throughout
  const Case cases[] = {{'!', 5, true}, {'!', 4, false}, {'<', 4, true}, {'<', 5, false},
                        {'=', 5, true}, {'=', 6, false}, {'>', 6, true}, {'>', 5, false},
                        {'~', 5, true}, {'~', 6, false}, {0, 0, false},  {'x', 5, false}};
  for (const Case& c : cases) {
    SlotExpress e;
    e._type = SlotExpressType::SPIN;
    e._a = Amount(5, c.op);
    e._current = c.value;
    EXPECT_EQ(e.IsRunning(), c.runs) << "op " << c.op << " value " << c.value;
  }
}

TEST(SlotExpress, OpGivenAsTextNeverRunsAndIsPassedOnEveryUpdate) {
  testkit::Harness h;
  SlotExpress tree = ReadTree(R"({"type":"root","count":1000,"op":60,"exps":[
    {"type":"spin","count":10,"op":"<","target":"never"},
    {"type":"spin","count":2,"op":60,"target":"b"}]})");
  // The text is not turned into a character code: the type is 0, which ConditionCodes shows not
  // running.
  EXPECT_EQ(tree._expresses[0]._a._type, 0);
  Start(tree);
  EXPECT_EQ(tree.CurrentTarget(), "b");
  Spin(tree);
  Spin(tree);
  // b ran out: the update passes the text-op leaf by on its own step.
  EXPECT_EQ(tree.CurrentTarget(), "never");
  tree.Update();
  EXPECT_EQ(tree.CurrentTarget(), "b");
}

TEST(SlotExpress, TimeLeafMeasuresWholeSecondsFromItsLastReset) {
  testkit::Harness h;
  core::Clock& clock = core::Clock::Get();
  clock.Shift(5000);  // the file was read long ago: that time must not count
  SlotExpress tree = ReadTree(R"({"type":"root","count":1000,"op":60,"exps":[
    {"type":"time","count":3600,"op":60,"target":"hour"},
    {"type":"spin","count":1,"op":60,"target":"after"}]})");
  Start(tree);
  EXPECT_EQ(tree.CurrentTarget(), "hour");
  // 3599.9 seconds count as 3599, still below 3600; the next 0.1 brings the count to 3600 and ends
  // the leaf.
  clock.Shift(3599.9);
  tree.Update();
  EXPECT_EQ(tree.CurrentTarget(), "hour");
  clock.Shift(0.1);
  tree.Update();
  EXPECT_EQ(tree.CurrentTarget(), "after");
  Spin(tree);
  EXPECT_EQ(tree.CurrentTarget(), "hour");  // restarted: a fresh hour
  // Measured from the first start this would be 3600 + 3599 = 7199 seconds and the leaf would end;
  // from the restart it is 3599.
  clock.Shift(3599);
  tree.Update();
  EXPECT_EQ(tree.CurrentTarget(), "hour");
}

TEST(SlotExpress, OnlySpinLeavesCountEvents) {
  testkit::Harness h;
  SlotExpress tree = ReadTree(R"({"type":"root","count":1000,"op":60,"exps":[
    {"type":"time","count":10,"op":60,"target":"t"}]})");
  Start(tree);
  EXPECT_FALSE(tree.TriggerSpin());
  // A lone spin leaf counts without a Reset, unlike a tree with children, which needs one to have
  // a current leaf.
  SlotExpress spin = ReadTree(R"({"type":"spin","count":10,"op":60,"target":"s"})");
  EXPECT_TRUE(spin.TriggerSpin());
  EXPECT_EQ(spin._current, 1);
  spin.Trigger(4);
  EXPECT_EQ(spin._current, 5);
}

TEST(SlotExpress, UnknownNodeTypesAreSkippedWithAWarning) {
  testkit::Harness h;
  EXPECT_FALSE(SlotExpress::Read(json::Parse(R"({"type":"forever"})")).has_value());
  SlotExpress tree = ReadTree(R"({"type":"root","count":1000,"op":60,"exps":[
    {"type":"weekly","count":1,"op":60,"target":"bad"},
    {"type":"spin","count":1,"op":60,"target":"good"}]})");
  ASSERT_EQ(tree._expresses.size(), 1u);
  EXPECT_EQ(tree._expresses[0]._target, "good");
  // One warning comes from the refused root and one from the dropped weekly child.
  EXPECT_EQ(h.log().Warnings(), 2);
}

TEST(SlotExpress, ATreeNeverResetNamesNothingAndCountsNothing) {
  SlotExpress tree = ReadTree(kThreeSpinLeaves);
  EXPECT_EQ(tree._frameIdx, -1);
  EXPECT_EQ(tree.CurrentTarget(), "");
  EXPECT_FALSE(tree.TriggerSpin());
}

}  // namespace
