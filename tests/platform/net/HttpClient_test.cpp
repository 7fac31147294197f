/*
 * Runs the per-world HTTP client against a FakeTransport that plays back prepared answers instead
 * of using a network. Each test builds a ClientWorld, sends requests by callback or by coroutine,
 * and calls World::Step to move frames forward until the answer is due. The later tests run
 * FetchInto on a TaskHost to pin when a coroutine request starts, when it resumes and how it is
 * cancelled.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Lazy.h"
#include "platform/engine/World.h"
#include "platform/net/FakeTransport.h"
#include "platform/task/TaskHost.h"

namespace {

using net::FakeTransport;
using net::HttpRequest;
using net::HttpResponse;

HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

struct ClientWorld {
  ClientWorld() {
    // Singletons left over from an earlier test must be gone before Of(world) looks up the client.
    core::ResetAllSingletons();
    auto fake = std::make_unique<FakeTransport>();
    // The raw pointer has to be taken before the move. The client owns the fake from SetTransport
    // on, so a test that replaces the transport must refresh this pointer too.
    transport = fake.get();
    client = &net::HttpClient::Of(world);
    client->SetTransport(std::move(fake));
  }
  // A destructor body runs before the members are destroyed, so the singletons are reset while
  // world still exists.
  ~ClientWorld() { core::ResetAllSingletons(); }

  engine::World world;
  net::HttpClient* client = nullptr;
  FakeTransport* transport = nullptr;
};

TEST(HttpClient, IsOneServicePerWorld) {
  ClientWorld w;
  EXPECT_EQ(&net::HttpClient::Get(), w.client);
  EXPECT_EQ(&net::HttpClient::Of(w.world), w.client);
  EXPECT_EQ(&w.client->transport(), w.transport);
}

TEST(HttpClient, CompletionsArriveInTheDeliverNetPhase) {
  ClientWorld w;
  w.transport->Answer("http://h/x", {200, "ok"});
  std::vector<std::string> order;
  w.world.AddPhaseHook(engine::Phase::DeliverMessages,
                       [&](const engine::FrameTime&) { order.push_back("messages"); });
  w.world.AddPhaseHook(engine::Phase::DeliverAssets,
                       [&](const engine::FrameTime&) { order.push_back("assets"); });
  std::optional<HttpResponse> got;
  w.client->Send(Get("http://h/x"), [&](HttpResponse r) {
    order.push_back("net");
    got = std::move(r);
  });
  EXPECT_EQ(w.client->Pending(), 1u);
  w.world.Step();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->body, "ok");
  // The hooks on the two neighbouring phases bracket the callback, so the recorded order shows
  // where in the frame the answer arrives.
  EXPECT_EQ(order, (std::vector<std::string>{"messages", "net", "assets"}));
  EXPECT_EQ(w.client->Pending(), 0u);
}

TEST(HttpClient, LatencyIsCountedInFrames) {
  ClientWorld w;
  w.transport->SetLatency(3);
  int frameOfAnswer = -1;
  int frame = 0;
  w.client->Send(Get("http://h/x"), [&](HttpResponse) { frameOfAnswer = frame; });
  // The loop uses the captured variable itself, so the callback records the number of the Step
  // that ran it: 3 for a latency of 3.
  for (frame = 1; frame <= 5; ++frame)
    w.world.Step();
  EXPECT_EQ(frameOfAnswer, 3);
}

TEST(HttpClient, TransportReplacedFromItsOwnCompletionStaysValid) {
  ClientWorld w;
  bool second = false;
  // This callback replaces the very transport that is still delivering its answer, while a second
  // request waits in it.
  w.client->Send(Get("http://h/1"), [&](HttpResponse) {
    auto next = std::make_unique<FakeTransport>();
    w.transport = next.get();
    w.client->SetTransport(std::move(next));
  });
  w.client->Send(Get("http://h/2"), [&](HttpResponse) { second = true; });
  w.world.Step();  // ASan catches a use of the replaced transport here
  w.world.Step();
  EXPECT_FALSE(second);  // dropped with the old transport
  EXPECT_EQ(&w.client->transport(), w.transport);
  bool third = false;
  w.client->Send(Get("http://h/3"), [&](HttpResponse) { third = true; });
  w.world.Step();
  EXPECT_TRUE(third);
}

// The parameters live in the coroutine frame, so the request survives the caller's temporary. out
// is only a pointer, and its target must outlive the task.
task::Task<> FetchInto(net::HttpClient* client, HttpRequest request, std::optional<HttpResponse>* out) {
  HttpResponse r = co_await client->Fetch(std::move(request));
  *out = std::move(r);
}

TEST(HttpClient, FetchSendsWhenStartedAndResumesInTheDeliveringFrame) {
  ClientWorld w;
  w.transport->Answer("http://h/x", {200, "ok", 2});
  std::optional<HttpResponse> got;
  task::TaskHost host;

  // This task is never started, so the single request counted below comes from the hosted task
  // alone.
  auto lazy = w.client->Fetch(Get("http://h/x"));
  EXPECT_TRUE(w.transport->requests().empty());  // nothing until started

  // The hook overwrites this flag in each frame. Still false after the second Step, it proves the
  // answer was stored later in that frame than Input.
  bool seenBeforeTasks = false;
  w.world.AddPhaseHook(engine::Phase::Input,
                       [&](const engine::FrameTime&) { seenBeforeTasks = got.has_value(); });
  ASSERT_NE(host.Start(FetchInto(w.client, Get("http://h/x"), &got)), 0u);
  EXPECT_EQ(w.transport->requests().size(), 1u);
  w.world.Step();
  EXPECT_FALSE(got.has_value());
  w.world.Step();  // delivered at DeliverNet, resumed at Tasks
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(seenBeforeTasks);
  EXPECT_EQ(got->body, "ok");
  EXPECT_EQ(host.running(), 0);
}

TEST(HttpClient, FetchDeliversFailuresToo) {
  ClientWorld w;
  w.transport->SetOffline(true);
  std::optional<HttpResponse> got;
  task::TaskHost host;
  host.Start(FetchInto(w.client, Get("http://h/x"), &got));
  w.world.Step();
  ASSERT_TRUE(got.has_value());
  // A failed connection arrives as an ordinary response value with its result set, so FetchInto
  // needs no error path.
  EXPECT_EQ(got->result, net::HttpResult::ConnectionError);
}

TEST(HttpClient, DestroyingAFetchingTaskCancelsItsRequest) {
  ClientWorld w;
  w.transport->SetLatency(5);
  std::optional<HttpResponse> got;
  task::TaskHost host;
  host.Start(FetchInto(w.client, Get("http://h/x"), &got));
  EXPECT_EQ(w.client->Pending(), 1u);
  host.CancelAll();
  EXPECT_EQ(w.client->Pending(), 0u);
  EXPECT_EQ(w.transport->Pending(), 0u);
  // Ten Steps are twice the latency, enough for a stray answer to show up.
  for (int i = 0; i < 10; ++i)
    w.world.Step();
  EXPECT_FALSE(got.has_value());
}

TEST(HttpClient, FetchingTaskMayOutliveTheWorld) {
  // Declared before host and therefore destroyed after it, because the task holds its address.
  std::optional<HttpResponse> got;
  task::TaskHost host;  // destroyed after the World and its client
  {
    ClientWorld w;
    w.transport->SetLatency(5);
    host.Start(FetchInto(w.client, Get("http://h/x"), &got));
  }
  host.CancelAll();
  EXPECT_FALSE(got.has_value());
}

}  // namespace
