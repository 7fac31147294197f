/*
 * Plays short scripts of queue operations on virtual time and compares a log of timed lines with
 * the expected one. A queued action only opens a popup; the queue itself waits 0.5 s before a step
 * and moves on when the last open window closes. Scripts can also open and close windows outside
 * the queue, which shows how the two interfere. The last test works on the queue directly, to
 * reach its clear operation and its pending listener slot.
 */
#include "SlotCore/SlotCore/PopupQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/debug/Console.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

using popuptest::PopupWorld;
using Lines = std::vector<std::string>;

// Runs one queue script and answers what happened, as "<time> <what>" lines:
//   push A | push -   queue an action opening popup A (or nothing)
//   front A           the same at the front
//   start             StartWindowQueue
//   open X | close X  a popup shown or closed outside the queue
//   wait S            S seconds of frames
//   touch             logs whether the root takes taps
class QueueScript {
 public:
  Lines Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      auto words = debug::SplitWords(line);
      const std::string& op = words[0];
      const std::string arg = words.size() > 1 ? words[1] : "";
      if (op == "push" || op == "front") {
        // The name is captured by value because the action runs during a later "wait", when this
        // loop's locals are gone.
        auto action = [this, arg] {
          Note("run " + arg);
          if (arg != "-") Open(arg);
        };
        if (op == "push")
          PopupQueue::Inst().PushWindow(action);
        else
          PopupQueue::Inst().PushFrontWindow(action);
      } else if (op == "start") {
        PopupQueue::Inst().StartWindowQueue();
      } else if (op == "open") {
        Open(arg);
      } else if (op == "close") {
        // The name must have been opened earlier in the script, by hand or by a queued action that
        // has already run; otherwise at() throws.
        SlotTools::ClosePopupWindow(windows_.at(arg));
      } else if (op == "wait") {
        // Time moves only here, so a script without a wait never gets past the delay of the first
        // step.
        w_.h.Advance(std::stod(arg));
      } else if (op == "touch") {
        Note(ui::Root::Inst().touchable() ? "touchable" : "blocked");
      } else {
        ADD_FAILURE() << "unknown op " << line;
      }
    }
    return out_;
  }

 private:
  // Two decimals keep tiny errors of summed frame times out of the text comparison.
  void Note(const std::string& what) { out_.push_back(fmt::format("{:.2f} {}", w_.Now(), what)); }
  void Open(const std::string& name) {
    auto win = std::make_shared<ui::Window>();
    auto content = std::make_shared<ui::Component>();
    content->name = win->name = name;
    win->modal = true;
    win->SetContent(content);
    // Kept so that a later "close" can find the window; opening the same name again replaces the
    // entry.
    windows_[name] = win;
    SlotTools::ShowPopupWindow(win, "");
  }

  PopupWorld w_;
  std::map<std::string, ui::Ptr<ui::Window>> windows_;
  Lines out_;
};

TEST(PopupQueue, EdgeCases) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    Lines expected;
  };
  // Two traces. With X and Y open, Y closes at 2.00 and the 0.5 s step then runs A at 2.50. When
  // "-" ends the queue at 1.00, closing X finds nothing left and drops the handler, so D, pushed
  // without a new start, does not run when Y closes.
  const Case cases[] = {
      {"an empty start leaves no handler and blocks nothing",
       {"start", "touch", "push A", "open X", "close X", "wait 1", "touch"},
       {"0.00 touchable", "1.00 touchable"}},
      {"a step waits 0.5 s with input blocked, then shows the first",
       {"push A", "start", "touch", "wait 0.4", "touch", "wait 0.1", "touch"},
       {"0.00 blocked", "0.40 blocked", "0.50 run A", "0.50 touchable"}},
      {"windows open at the start: nothing until the last one closes",
       {"open X", "open Y", "push A", "start", "wait 1", "close X", "wait 1", "close Y", "wait 0.5"},
       {"2.50 run A"}},
      {"an action opening nothing is passed over in the same step",
       {"push -", "push B", "push C", "start", "wait 0.5", "close B", "wait 0.5"},
       {"0.50 run -", "0.50 run B", "1.00 run C"}},
      {"ending on an action that opens nothing drops the handler at the next close",
       {"push A", "push -", "start", "wait 0.5", "close A", "wait 0.5", "open X", "close X", "push D",
        "open Y", "close Y", "wait 1"},
       {"0.50 run A", "1.00 run -"}},
      {"two starts in a row keep one handler",
       {"open X", "push A", "push B", "start", "start", "close X", "wait 0.5"},
       {"0.50 run A"}},
      {"a window shown during the wait does not stop the first action",
       {"push A", "push B", "start", "wait 0.2", "open X", "wait 0.3", "wait 1"},
       {"0.50 run A"}},
      {"the front action runs first", {"push A", "front B", "start", "wait 0.5"}, {"0.50 run B"}},
  };
  for (const Case& c : cases) {
    // A new script brings a new world, so time starts at 0.00 and no window or action is carried
    // over.
    QueueScript script;
    EXPECT_EQ(script.Run(c.script), c.expected) << c.name;
  }
}

TEST(PopupQueue, ClearDropsQueuedActionsAndThePendingSlotIsLeftAlone) {
  PopupWorld w;
  int ran = 0;
  PopupQueue::Inst().PushWindow([&] { ++ran; });
  // Does nothing when called but is not an empty function, so the last check can tell it from a
  // slot that was reset.
  PopupQueue::PendingCloseListener() = [] {};
  PopupQueue::Inst().ClearWindowQueue();
  PopupQueue::Inst().StartWindowQueue();
  // One second is well past the 0.5 s step, so an action that survived the clear would have run by
  // now.
  w.h.Advance(1);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(PopupQueue::Inst().IsQueueEmpty());
  EXPECT_TRUE(PopupQueue::PendingCloseListener());
}

}  // namespace
