/*
 * Checks how text messages posted to a named object reach the handlers registered on it. Post only
 * queues; World::Step delivers what was waiting, in the order posted. Handlers record their calls
 * in a vector, which the tests compare after each step.
 */
#include "platform/engine/NativeMessages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace {

using engine::World;
using Calls = std::vector<std::string>;

TEST(NativeMessages, DeliveredBetweenFramesInOrderOneAtATime) {
  Calls calls;
  World world;
  auto listener = world.scenes().Create("OrvelSdkListener", true);
  bool inHandler = false;
  auto handler = [&](std::string name) {
    // The name is captured by copy because the parameter is gone by the time the handler runs.
    return [&, name](const std::string& text) {
      EXPECT_FALSE(inHandler);  // never nested
      inHandler = true;
      calls.push_back(name + ":" + text);
      // Posting from inside a handler must only queue: an immediate delivery would enter handler B
      // while inHandler is set.
      if (text == "1") world.messages().Post("OrvelSdkListener", "onB", "from handler");
      inHandler = false;
    };
  };
  listener->OnMessage("onA", handler("A"));
  listener->OnMessage("onB", handler("B"));
  world.messages().Post("OrvelSdkListener", "onA", "1");
  world.messages().Post("OrvelSdkListener", "onB", "2");
  world.messages().Post("OrvelSdkListener", "onA", "3");
  EXPECT_TRUE(calls.empty());  // nothing until a frame
  EXPECT_EQ(world.messages().pending(), 3u);

  world.Step();
  EXPECT_EQ(calls, (Calls{"A:1", "B:2", "A:3"}));
  // The message posted during delivery waits for the next frame.
  EXPECT_EQ(world.messages().pending(), 1u);
  calls.clear();
  world.Step();
  EXPECT_EQ(calls, (Calls{"B:from handler"}));
}

TEST(NativeMessages, UnknownTargetsWarnOnceAndFaultyHandlersAreContained) {
  Calls calls;
  World world;
  core::LogCapture log;
  auto obj = world.scenes().Create("Listener");
  obj->OnMessage("ok", [&](const std::string& t) { calls.push_back(t); });
  obj->OnMessage("bad", [](const std::string&) { throw std::runtime_error("parse failed"); });
  auto gone = world.scenes().Create("Gone");
  gone->OnMessage("ok", [&](const std::string& t) { calls.push_back("gone " + t); });
  // Destroyed before the posts, so its message counts as one for an unknown target.
  gone->Destroy();

  world.messages().Post("Nobody", "ok", "x");
  world.messages().Post("Listener", "missing", "y");
  world.messages().Post("Gone", "ok", "z");
  world.messages().Post("Listener", "bad", "w");
  // Posted after the throwing one to show that the exception does not stop the rest of the queue.
  world.messages().Post("Listener", "ok", "after");
  world.Step();

  EXPECT_EQ(calls, (Calls{"after"}));
  // One each for the unknown object, the unknown method and the destroyed object.
  EXPECT_EQ(log.Warnings(), 3);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "Nobody"));
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "missing"));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "parse failed"));
  EXPECT_EQ(world.messages().pending(), 0u);
}

TEST(NativeMessages, HandlerMayReplaceItselfWhileRunning) {
  Calls calls;
  World world;
  auto obj = world.scenes().Create("L");
  std::string captured = "first";
  // Replacing the handler must not destroy the closure that is still running, as it reads its own
  // captured copy afterwards. The second message, delivered in the same step, already goes to the
  // new handler.
  obj->OnMessage("m", [&, captured](const std::string&) {
    obj->OnMessage("m", [&](const std::string&) { calls.push_back("second"); });
    calls.push_back(captured);  // the running handler's state is still intact
  });
  world.messages().Post("L", "m", "");
  world.messages().Post("L", "m", "");
  world.Step();
  EXPECT_EQ(calls, (Calls{"first", "second"}));
}

}  // namespace
