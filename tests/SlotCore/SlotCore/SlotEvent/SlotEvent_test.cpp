/*
 * Pins down how SlotEvent dispatches: the order of handlers, the separate value and object tables,
 * queued removals, owner tags, exceptions and the built-in handlers. Most ordering rules run
 * through Script, a small interpreter that turns a text scenario into SlotEvent calls and a log of
 * handler names. The remaining tests call the bus directly to check handles, payloads, lifetimes
 * and the frame loop. Bus state is shared by the whole process, so tests create a testkit::Harness
 * before touching it.
 */
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "platform/engine/Scene.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

// [SECTION] Dispatch scripts
//
// A script is a list of commands separated by ';'. Handlers are named; each
// call of a handler appends its name to the log, and the first call also runs
// the actions given for it ("A: rm B, tv Z").
//
//   v A E [@tag]     register value handler A for event E (owner tag optional)
//   o A E [@tag]     register object handler A for event E
//   tv E / to E      trigger E in the value / object form
//   rm A             RemoveEvent(event of A, handle of A)
//   rmh E 999        RemoveEvent(E, 999)
//   drop @tag [E]    Remove(tag) / Remove(tag, E)
//   throw            (action only) the handler throws
//
// A top-level trigger logs "|" before it runs and "!" when an exception
// reaches it.
class Script {
 public:
  // Triggers go through one resolved SlotEvent::Name per event, kept for the
  // whole script, so every change of the tables meets names resolved before it.
  explicit Script(bool byName = false) : byName_(byName) {}

  // Executes the commands from left to right and returns the log joined by single spaces. A line
  // whose first word ends in ':' runs nothing; it stores actions for that handler, so it must come
  // before the trigger that should use them. "A: rm B, tv Z" stores {rm, B} and {tv, Z} under A.
  std::string Run(const std::string& script) {
    for (auto& line : Split(script, ';')) {
      auto words = Words(line);
      if (words.empty()) continue;
      if (words[0].back() == ':') {
        std::string name = words[0].substr(0, words[0].size() - 1);
        auto rest = line.substr(line.find(':') + 1);
        for (auto& action : Split(rest, ',')) {
          auto a = Words(action);
          if (!a.empty()) actions_[name].push_back(a);
        }
        continue;
      }
      Exec(words, true);
    }
    std::string out;
    for (auto& w : log_)
      out += (out.empty() ? "" : " ") + w;
    return out;
  }

 private:
  static std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, sep))
      parts.push_back(part);
    return parts;
  }
  static std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::stringstream ss(text);
    std::string w;
    while (ss >> w)
      words.push_back(w);
    return words;
  }

  // Body shared by all scripted handlers. The name is logged before the actions run, so calls made
  // by a nested trigger appear after it.
  void Called(const std::string& name) {
    log_.push_back(name);
    // Marking the handler as run before its actions start is what stops recursion. With "A: tv E",
    // the nested trigger calls A again, which now just logs, giving "A A B B" rather than endless
    // nesting.
    if (!ran_.insert(name).second) return;
    auto it = actions_.find(name);
    if (it == actions_.end()) return;
    for (auto& a : it->second)
      Exec(a, false);
  }

  // Runs one command; top is true for script lines and false for handler actions, and affects only
  // the "|" marker and who handles an exception.
  void Exec(const std::vector<std::string>& c, bool top) {
    const std::string& op = c[0];
    if (op == "v" || op == "o") {
      std::string name = c[1], e = c[2];
      int handle = 0;
      if (op == "v") {
        // The name is captured by value because the handler outlives this call, while the captured
        // this means the Script must still exist whenever the bus calls the handler.
        auto fn = [this, name](const UniValue&) { Called(name); };
        if (c.size() > 3) {
          SlotEvent::RegisterEvent(c[3].substr(1), e, fn);
          // The counter holds the handle issued last, so reading it straight after registering
          // yields this handler's handle. Another registration in between would make it wrong.
          handle = SlotEvent::HandleCounter();
        } else {
          handle = SlotEvent::RegisterEvent(e, fn);
        }
      } else {
        auto fn = [this, name](const std::any&) { Called(name); };
        handle =
            c.size() > 3 ? SlotEvent::RegisterEvent(c[3].substr(1), e, fn) : SlotEvent::RegisterEvent(e, fn);
      }
      // Registering a name again overwrites its record, so "rm" acts on the latest registration.
      regs_[name] = {e, handle};
    } else if (op == "tv" || op == "to") {
      if (top) log_.push_back("|");
      try {
        if (byName_) {
          auto& name = names_[c[1]];
          // Resolved at the first trigger of the event and then reused, so later triggers use a
          // name older than any registrations or removals made since.
          if (!name) name = std::make_unique<SlotEvent::Name>(c[1]);
          if (op == "tv") {
            // The payload's type picks the table: UniValue reaches value handlers and std::any
            // reaches object handlers. The zero itself is ignored by scripted handlers.
            SlotEvent::Trigger(*name, UniValue(0));
          } else {
            SlotEvent::Trigger(*name, std::any(0));
          }
        } else if (op == "tv") {
          SlotEvent::Trigger(c[1], UniValue(0));
        } else {
          SlotEvent::Trigger(c[1], std::any(0));
        }
      } catch (const std::runtime_error&) {
        // A nested trigger passes the exception on so that it also unwinds the outer dispatch. In
        // "X: throw; A: tv F" the log therefore gets one "!", written by the top-level trigger,
        // and B is not called.
        if (!top) throw;
        log_.push_back("!");
      }
    } else if (op == "rm") {
      // at() throws std::out_of_range for a handler that was never registered. That is not a
      // runtime_error, so a mistyped script fails the test instead of logging "!".
      SlotEvent::RemoveEvent(regs_.at(c[1]).event, regs_.at(c[1]).handle);
    } else if (op == "rmh") {
      SlotEvent::RemoveEvent(c[1], std::stoi(c[2]));
    } else if (op == "drop") {
      if (c.size() > 2) {
        // substr(1) drops the leading '@', which is script syntax and not part of the tag.
        SlotEvent::Remove(c[1].substr(1), c[2]);
      } else {
        SlotEvent::Remove(c[1].substr(1));
      }
    } else if (op == "throw") {
      throw std::runtime_error("handler failed");
    } else {
      ADD_FAILURE() << "unknown script command " << op;
    }
  }

  struct Reg {
    std::string event;
    int handle;
  };
  std::vector<std::string> log_;
  std::map<std::string, std::vector<std::vector<std::string>>> actions_;
  std::set<std::string> ran_;
  std::map<std::string, Reg> regs_;
  bool byName_ = false;
  std::map<std::string, std::unique_ptr<SlotEvent::Name>> names_;
};

TEST(SlotEvent, DispatchScripts) {
  struct Case {
    const char* name;
    const char* script;
    const char* calls;
  };
  // Removals are queued and applied when a trigger starts, even a nested one, and the walk goes by
  // position. Take "B: rm A, tv Z" with A, B, C: B runs at position 1, the trigger of Z removes A,
  // C slides into position 1, and the walk continues at 2, giving "A B" and then "B C". Value
  // handlers join the live table at once, whereas object handlers wait for a trigger that starts
  // outside any dispatch.
  const Case cases[] = {
      {"registration order", "v A E; v B E; v C E; tv E", "| A B C"},
      {"forms keep separate tables", "v A E; o B E; tv E; to E", "| A | B"},
      {"re-entrant trigger of the same name", "A: tv E; v A E; v B E; tv E", "| A A B B"},
      {"nested triggers run at once", "A: tv F; v A E; v X F; v B E; tv E", "| A X B"},

      {"value handler added during the dispatch runs in it", "A: v C E; v A E; v B E; tv E; tv E",
       "| A B C | A B C"},
      {"value handler added by a nested trigger runs in the outer dispatch",
       "A: tv F; X: v C E; v A E; v X F; v B E; tv E", "| A X B C"},

      {"object handler registered outside a dispatch runs on the next trigger", "o A E; to E", "| A"},
      {"object handler registered in a dispatch waits for the outermost to end",
       "A: o C F, to F; o A E; o X F; to E; to F", "| A X | X C"},
      {"a value trigger merges pending object handlers too", "H: to E; o A E; to E; o B E; tv Z; v H Y; tv Y",
       "| A | | H A B"},
      {"pending handlers join an existing live table behind it", "o A E; to E; o B E; o C E; to E",
       "| A | A B C"},

      {"a removal asked in a dispatch lets a later handler still run", "A: rm B; v A E; v B E; tv E; tv E",
       "| A B | A"},
      {"a nested trigger applies removals: an entry behind the walk is not called",
       "A: rm C, tv Z; v A E; v B E; v C E; tv E; tv E", "| A B | A B"},
      {"a removal before the walk shifts entries: the next one is passed over",
       "B: rm A, tv Z; v A E; v B E; v C E; tv E; tv E", "| A B | B C"},
      {"a handler removing itself makes the walk pass over the next",
       "A: rm A, tv Z; v A E; v B E; tv E; tv E", "| A | B"},
      {"the walk stays on its table when the name is dropped and made again",
       "A: rm A, rm B, tv Z, v C E; v A E; v B E; tv E; tv E", "| A | C"},
      {"removing twice or an unknown handle is harmless", "v A E; v B E; rm A; rm A; rmh E 999; tv E; tv E",
       "| B | B"},
      {"an object handler registered and removed in a dispatch never goes live",
       "A: o P F, rm P, tv Z; v A E; o Q F; tv E; to F", "| A | Q"},

      {"an owner tag removes both forms, then is forgotten",
       "v A E @game; o B E @game; v C E; drop @game; tv E; to E; v D E @game; drop @game; tv E", "| C | | C"},
      {"an owner tag by event removes that event only and keeps the record",
       "v A E @game; v B F @game; drop @game E; tv E; tv F; drop @game; tv F", "| | B |"},
      {"an unknown owner tag does nothing", "v A E @game; drop @mainui; tv E", "| A"},

      {"an exception ends the dispatch and reaches the caller", "A: throw; v A E; v B E; tv E; tv E",
       "| A ! | A B"},
      {"an exception in a nested dispatch ends the outer one too",
       "X: throw; A: tv F; v A E; v X F; v B E; tv E; tv E", "| A X ! | A B"},
      {"after an exception pending object handlers merge again", "A: throw; o A E; to E; o B E; to E",
       "| A ! | A B"},
  };
  for (const auto& c : cases) {
    for (bool byName : {false, true}) {
      // A new harness per run starts from an empty bus, so handlers and pending work from one case
      // cannot leak into the next.
      testkit::Harness h;
      Script script(byName);
      EXPECT_EQ(script.Run(c.script), c.calls)
          << c.name << (byName ? " (by resolved name)" : "") << "\n  script: " << c.script;
      // The depth must return to zero even after a throw; if it stayed raised, the bus would still
      // look busy and pending object handlers would not be merged.
      EXPECT_EQ(SlotEvent::DispatchDepth(), 0) << c.name;
    }
  }
}

// [SECTION] Handles, payloads, the removal log

TEST(SlotEvent, HandlesCountFromOneAcrossBothForms) {
  testkit::Harness h;
  EXPECT_EQ(SlotEvent::RegisterEvent("a", [](const UniValue&) {}), 1);
  EXPECT_EQ(SlotEvent::RegisterEvent("a", [](const std::any&) {}), 2);
  SlotEvent::RegisterEvent("game", "a", [](const UniValue&) {});
  EXPECT_EQ(SlotEvent::HandleCounter(), 3);
  EXPECT_EQ(SlotEvent::RegisterEvent("game", "b", [](const std::any&) {}), 4);
}

TEST(SlotEvent, HandleCounterWrapsPastInt32Max) {
  testkit::Harness h;
  // The counter is raised before use, so the first registration returns INT32_MAX and the second
  // wraps to INT32_MIN.
  SlotEvent::SetHandleCounter(INT32_MAX - 1);
  std::vector<int> calls;
  int last = SlotEvent::RegisterEvent("e", [&](const UniValue&) { calls.push_back(1); });
  int wrapped = SlotEvent::RegisterEvent("e", [&](const UniValue&) { calls.push_back(2); });
  EXPECT_EQ(last, INT32_MAX);
  EXPECT_EQ(wrapped, INT32_MIN);
  // The removal is still queued here; the trigger below applies it before walking the table, so
  // the second handler is not called.
  SlotEvent::RemoveEvent("e", wrapped);
  SlotEvent::Trigger("e", UniValue(0));
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_EQ(SlotEvent::RegisterEvent("e", [](const UniValue&) {}), INT32_MIN + 1);
}

TEST(SlotEvent, HandlersReceiveTheirPayload) {
  testkit::Harness h;
  std::vector<std::string> seen;
  SlotEvent::RegisterEvent("spin", [&](const UniValue& v) { seen.push_back("value " + v.ToString()); });
  SlotEvent::RegisterEvent("spin", [&](const std::any& v) {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, which lets
    // one handler probe several payload types in turn.
    if (auto* t = std::any_cast<TaskEvent>(&v)) {
      seen.push_back("task " + t->_name + "/" + t->_type + "/" + t->_theme + "/" + std::to_string(t->_count));
    } else if (auto* s = std::any_cast<std::string>(&v)) {
      seen.push_back("text " + *s);
    } else if (auto* i = std::any_cast<int>(&v)) {
      seen.push_back("int " + std::to_string(*i));
    } else if (!v.has_value()) {
      seen.push_back("nothing");
    }
  });
  SlotEvent::Trigger("spin", UniValue(7));
  SlotEvent::Trigger("spin", std::any(TaskEvent("spin", "gold", "theme_zeus", 2000)));
  // A plain literal goes to the object form and arrives as a std::string; likewise the bare 0
  // below arrives as an int, not as a UniValue.
  SlotEvent::Trigger("spin", "free");
  SlotEvent::Trigger("spin", 0);
  SlotEvent::Trigger("spin", std::any());
  // An empty UniValue still goes to the value handler and prints as empty text, hence the expected
  // "value " with nothing after it.
  SlotEvent::Trigger("spin", UniValue::Empty());
  EXPECT_EQ(seen, (std::vector<std::string>{"value 7", "task spin/gold/theme_zeus/2000", "text free", "int 0",
                                            "nothing", "value "}));
}

TEST(SlotEvent, AHandlerRemovedWhileItRunsLivesUntilTheOutermostTriggerEnds) {
  testkit::Harness h;
  for (bool byName : {false, true}) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::vector<std::string> seen;
    int self = 0;
    // self is captured by reference because the handle is known only after registration returns.
    // held is captured by value, making the closure a co-owner whose lifetime watch can observe.
    self = SlotEvent::RegisterEvent("e", [&seen, &self, held](const UniValue&) {
      SlotEvent::RemoveEvent("e", self);
      SlotEvent::Trigger("z", UniValue(0));  // applies the removal, dropping the name's table too
      // Reads the closure's own capture after the nested trigger has applied the removal, so the
      // running handler must have been kept alive until this point.
      seen.push_back(held.use_count() > 0 ? "kept" : "gone");
    });
    // With the local owner gone, the closure alone keeps the int alive, so an expired watch later
    // proves that the handler was destroyed.
    held.reset();
    // The name is still in scope when expiry is checked, so a resolved name must not itself keep a
    // removed handler alive.
    const SlotEvent::Name e("e");
    if (byName) {
      SlotEvent::Trigger(e, UniValue(0));
    } else {
      SlotEvent::Trigger("e", UniValue(0));
    }
    EXPECT_EQ(seen, std::vector<std::string>{"kept"});
    EXPECT_TRUE(watch.expired()) << "let go once the trigger returned";
  }
}

TEST(SlotEvent, QueuedRemovalIsLoggedWhenTheNextTriggerAppliesIt) {
  testkit::Harness h;
  int handle = SlotEvent::RegisterEvent("gold-changed", [](const UniValue&) {});
  SlotEvent::RemoveEvent("gold-changed", handle);
  EXPECT_FALSE(h.log().Contains("slotevent remove gold-changed"));
  // Any trigger applies the queue, even one for an event without handlers. Clearing the log and
  // triggering again then shows that the removal was applied once.
  SlotEvent::Trigger("unrelated", std::any());
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "slotevent remove gold-changed"));
  h.log().Clear();
  SlotEvent::Trigger("unrelated", std::any());
  EXPECT_FALSE(h.log().Contains("slotevent remove"));
}

// [SECTION] Exceptions and the frame loop

struct Spinner : engine::Behaviour {
  int updates = 0;
  void Update() override {
    ++updates;
    SlotEvent::Trigger("spin", UniValue(updates));
  }
};

TEST(SlotEvent, HandlerExceptionStopsAtTheFrameLoop) {
  testkit::Harness h;
  std::vector<int> calls;
  SlotEvent::RegisterEvent("spin", [&](const UniValue& v) {
    calls.push_back(v.Get<int32_t>());
    // Frame 1 records 1 and throws before the second handler can record -1; frame 2 records 2 and
    // -2.
    if (v.Get<int32_t>() == 1) throw std::runtime_error("bad spin");
  });
  SlotEvent::RegisterEvent("spin", [&](const UniValue& v) { calls.push_back(-v.Get<int32_t>()); });
  auto spinner = h.world().scenes().Create("spinner")->AddComponent<Spinner>();

  EXPECT_NO_THROW(h.Step());
  EXPECT_EQ(h.log().Errors(), 1);
  EXPECT_TRUE(h.log().Contains("bad spin"));
  EXPECT_EQ(SlotEvent::DispatchDepth(), 0);

  // The next frame dispatches in full, and object handlers still go live.
  bool objectCalled = false;
  // Registered between frames, this handler is pending until the next outermost trigger, which is
  // the value trigger inside the step below.
  SlotEvent::RegisterEvent("spin", [&](const std::any&) { objectCalled = true; });
  h.Step();
  SlotEvent::Trigger("spin", std::any());
  EXPECT_EQ(calls, (std::vector<int>{1, 2, -2}));
  EXPECT_TRUE(objectCalled);
  EXPECT_EQ(spinner->updates, 2);
}

// [SECTION] Default events

// Only GetGameId matters here; the rest answers neutral values.
class FakeGame : public FakeLegacySlotGame {
 public:
  explicit FakeGame(std::string id = {}) { gameId = std::move(id); }
};

TEST(SlotEvent, DefaultSpinHandlerSetsFirstSpinFlags) {
  struct Case {
    const char* gameId;  // nullptr: no game controller installed
    int spin;
    int farmFlag;
    int tenFlag;
  };
  // A flag of -1 is the fallback given to GetInt, so it means the key was not written. The farm
  // flag needs both "GameFarmFortune" and spin 1, while the ten-spin flag needs just spin 10, with
  // or without a game installed.
  const Case cases[] = {
      {"GameFarmFortune", 1, 1, -1},  {"theme_zeus", 1, -1, -1},      {"theme_zeus", 10, -1, 1},
      {"GameFarmFortune", 10, -1, 1}, {"GameFarmFortune", 2, -1, -1}, {nullptr, 1, -1, -1},
      {nullptr, 10, -1, 1},
  };
  for (const auto& c : cases) {
    // Created per row so that neither the stored flags nor the installed game carry over; the rows
    // without a game depend on this.
    testkit::Harness h;
    if (c.gameId) LegacySlot::SlotGame::Install(std::make_unique<FakeGame>(c.gameId));
    SlotEvent::registerDefaultEvents();
    SlotEvent::Trigger("spin", UniValue(c.spin));
    auto& db = SlotDB::Inst("default");
    std::string label = std::string(c.gameId ? c.gameId : "(no game)") + " spin " + std::to_string(c.spin);
    EXPECT_EQ(db.GetInt("_first_farm_spin_", -1), c.farmFlag) << label;
    EXPECT_EQ(db.GetInt("_first_10spins_", -1), c.tenFlag) << label;
  }
}

TEST(SlotEvent, DefaultEventsSuppressWheelSpinAndTakeTwoHandles) {
  testkit::Harness h;
  int calls = 0;
  SlotEvent::RegisterEvent("wheel-spin", [&](const UniValue&) { ++calls; });
  SlotEvent::RegisterEvent("wheel-spin", [&](const std::any&) { ++calls; });
  SlotEvent::registerDefaultEvents();
  // Two handles come from the registrations above and two from the default events. Suppressing
  // "wheel-spin" uses no handle, yet silences both forms, including handlers registered earlier.
  EXPECT_EQ(SlotEvent::HandleCounter(), 4);
  SlotEvent::Trigger("wheel-spin", UniValue(0));
  SlotEvent::Trigger("wheel-spin", std::any(0));
  EXPECT_EQ(calls, 0);
  // The "level-up" handler is inert whatever it is given.
  EXPECT_NO_THROW(SlotEvent::Trigger("level-up", std::any(TaskEvent("level-up", "level", "any", 5))));
  // An int where a TaskEvent would be expected must not make the handler throw.
  EXPECT_NO_THROW(SlotEvent::Trigger("level-up", std::any(5)));
}

// A resolved name follows the suppression made after it, and a name kept
// across a reset of the bus reaches the new bus's handlers, never the old ones.
TEST(SlotEvent, AResolvedNameFollowsSuppressionAndAResetBus) {
  // Built before any harness exists and kept past the first one, so this single object meets two
  // separate buses.
  const SlotEvent::Name wheel("wheel-spin");
  int old = 0;
  {
    testkit::Harness h;
    SlotEvent::RegisterEvent("wheel-spin", [&](const UniValue&) { ++old; });
    SlotEvent::Trigger(wheel, UniValue(0));
    EXPECT_EQ(old, 1);
    SlotEvent::registerDefaultEvents();
    SlotEvent::Trigger(wheel, UniValue(0));
    // The handler is still registered, but suppression stops a name that was already resolved and
    // had just worked.
    EXPECT_EQ(old, 1);
  }
  testkit::Harness h;
  int fresh = 0;
  SlotEvent::RegisterEvent("wheel-spin", [&](const UniValue&) { ++fresh; });
  SlotEvent::Trigger(wheel, UniValue(0));
  EXPECT_EQ(old, 1);
  // A count of 1 also shows that the suppression ended with the old bus, since the default events
  // are not registered on this one.
  EXPECT_EQ(fresh, 1);
}

}  // namespace
