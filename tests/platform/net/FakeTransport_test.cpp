/*
 * Checks FakeTransport, which answers requests from registered replies instead of a network. Send
 * records the request and queues its completion, and Poll delivers what is due, so nothing
 * completes until a test polls. Scripted failures and the offline switch take precedence over the
 * registered replies. The helper Exchange sends one GET and polls until the answer arrives.
 */
#include "platform/net/FakeTransport.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/core/Log.h"

namespace {

using net::FakeReply;
using net::FakeTransport;
using net::HttpMethod;
using net::HttpRequest;
using net::HttpResponse;
using net::HttpResult;

HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

// Sends one GET and polls until it is answered (at most `maxPolls` times).
HttpResponse Exchange(FakeTransport& t, const std::string& url, int maxPolls = 10) {
  std::optional<HttpResponse> got;
  t.Send(Get(url), [&](HttpResponse r) { got = std::move(r); });
  for (int i = 0; i < maxPolls && !got; ++i)
    t.Poll();
  EXPECT_TRUE(got.has_value()) << url;
  return got.value_or(HttpResponse{});
}

TEST(FakeTransport, AnswersByExactUrlThenLongestPrefix) {
  FakeTransport t;
  t.Answer("http://cdn/a/v.txt", {200, "exact"});
  t.AnswerPrefix("http://cdn/", {200, "short"});
  t.AnswerPrefix("http://cdn/a/", {200, "long"});
  t.Answer("http://api/redeem", {503, "{\"status\":503}"});

  struct Case {
    std::string url;
    HttpResult result;
    int status;
    std::string body;
  };
  // A query is part of the URL, so v.txt?1 misses the exact entry and falls to the longer of the
  // two matching prefixes. An unregistered URL is answered with 404 rather than left pending.
  const Case cases[] = {
      {"http://cdn/a/v.txt", HttpResult::Success, 200, "exact"},
      {"http://cdn/a/v.txt?1", HttpResult::Success, 200, "long"},
      {"http://cdn/b/x", HttpResult::Success, 200, "short"},
      {"http://api/redeem", HttpResult::ProtocolError, 503, "{\"status\":503}"},
      {"http://nowhere/", HttpResult::ProtocolError, 404, ""},
  };
  for (const auto& c : cases) {
    HttpResponse r = Exchange(t, c.url);
    EXPECT_EQ(r.result, c.result) << c.url;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_EQ(r.body, c.body) << c.url;
    EXPECT_EQ(r.error.empty(), c.result == HttpResult::Success) << c.url;
  }
  EXPECT_EQ(Exchange(t, "http://api/redeem").error, "HTTP status 503");
}

TEST(FakeTransport, LatencyCountsPollsAndNeverDeliversFromSend) {
  struct Case {
    int transportLatency;
    int replyLatency;
    int deliveredOnPoll;
  };
  // A reply latency of -1 leaves the transport's value in force, while 3 replaces 1 and 0 replaces
  // 5. A latency of 0 acts like 1, since delivery has to wait for a Poll.
  const Case cases[] = {{1, -1, 1}, {0, -1, 1}, {4, -1, 4}, {1, 3, 3}, {5, 0, 1}};
  for (const auto& c : cases) {
    FakeTransport t;
    t.SetLatency(c.transportLatency);
    t.Answer("http://h/x", {200, "ok", c.replyLatency});
    int delivered = 0;
    t.Send(Get("http://h/x"), [&](HttpResponse) { ++delivered; });
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(t.Pending(), 1u);
    int poll = 0;
    while (delivered == 0 && poll < 20) {
      ++poll;
      t.Poll();
    }
    EXPECT_EQ(poll, c.deliveredOnPoll) << c.transportLatency << "/" << c.replyLatency;
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(t.Pending(), 0u);
    t.Poll();
    EXPECT_EQ(delivered, 1);  // exactly once
  }
}

TEST(FakeTransport, FailsTheFirstRequestsThenAnswers) {
  FakeTransport t;
  t.Answer("http://cdn/f.bin", {200, "data"});
  t.FailFirst("http://cdn/f.bin", 2, HttpResult::Timeout);
  t.AnswerPrefix("http://cdn/p/", {200, "p"});
  t.FailFirstPrefix("http://cdn/p/", 1);

  HttpResponse first = Exchange(t, "http://cdn/f.bin");
  EXPECT_EQ(first.result, HttpResult::Timeout);
  EXPECT_EQ(first.status, 0);
  EXPECT_TRUE(first.body.empty());
  EXPECT_FALSE(first.error.empty());
  EXPECT_EQ(Exchange(t, "http://cdn/f.bin").result, HttpResult::Timeout);
  EXPECT_EQ(Exchange(t, "http://cdn/f.bin").body, "data");
  // Failed requests are logged like answered ones: two timeouts and one success make 3.
  EXPECT_EQ(t.CountRequests("http://cdn/f.bin"), 3);

  // The prefix count is shared by every URL under it.
  EXPECT_EQ(Exchange(t, "http://cdn/p/1").result, HttpResult::ConnectionError);
  EXPECT_EQ(Exchange(t, "http://cdn/p/2").result, HttpResult::Success);

  // Failures can be scripted again once the first batch is used up. A scripted protocol error
  // carries status 500, while a timeout carries 0 because no answer came.
  t.FailFirst("http://cdn/f.bin", 1, HttpResult::ProtocolError);
  HttpResponse server = Exchange(t, "http://cdn/f.bin");
  EXPECT_EQ(server.result, HttpResult::ProtocolError);
  EXPECT_EQ(server.status, 500);
}

TEST(FakeTransport, OfflineFailsEverythingButStillLogs) {
  FakeTransport t;
  t.Answer("http://h/x", {200, "ok"});
  // Offline hides the registered reply without removing it, so the same URL succeeds once the
  // switch is off.
  t.SetOffline(true);
  HttpResponse r = Exchange(t, "http://h/x");
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(t.CountRequests("http://h/x"), 1);
  t.SetOffline(false);
  EXPECT_EQ(Exchange(t, "http://h/x").result, HttpResult::Success);
}

TEST(FakeTransport, LogsMethodUrlAndFormInOrder) {
  FakeTransport t;
  HttpRequest post;
  post.method = HttpMethod::Post;
  post.url = "http://api/redeem";
  post.orderedForm = {{"appid", "7"}, {"uid", "u-1"}, {"redcode", "CODE 1"}};
  // A null completion is allowed; Poll has to skip the call when the request falls due.
  t.Send(post, nullptr);
  t.Send(Get("http://cdn/v"), nullptr);
  t.Poll();

  ASSERT_EQ(t.requests().size(), 2u);
  EXPECT_EQ(t.requests()[0].method, HttpMethod::Post);
  EXPECT_EQ(t.requests()[0].url, "http://api/redeem");
  EXPECT_EQ(t.requests()[0].orderedForm, post.orderedForm);
  EXPECT_EQ(t.requests()[1].method, HttpMethod::Get);
  t.ClearLog();
  EXPECT_TRUE(t.requests().empty());
}

TEST(FakeTransport, CompletionsMayCancelAndSendWithoutReentrancy) {
  FakeTransport t;
  std::vector<std::string> seen;
  // Declared before the first Send because that completion captures it by reference; it holds the
  // real id by the time Poll runs.
  net::RequestId second = 0;
  t.Send(Get("http://h/1"), [&](HttpResponse) {
    seen.push_back("1");
    EXPECT_TRUE(t.Cancel(second));  // due in this same Poll, never delivered
    t.Send(Get("http://h/3"), [&](HttpResponse) { seen.push_back("3"); });
  });
  second = t.Send(Get("http://h/2"), [&](HttpResponse) { seen.push_back("2"); });
  // Both requests are due, but the first completion cancels the second, and the request it sends
  // waits for the next Poll instead of running inside this one.
  t.Poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"1"}));
  t.Poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "3"}));
  // Cancel reports false for an id that is no longer pending as well as for one that was not
  // handed out.
  EXPECT_FALSE(t.Cancel(second));
  EXPECT_FALSE(t.Cancel(12345));
}

TEST(FakeTransport, AThrowingCompletionIsLoggedAndTheRestStillArrive) {
  core::LogCapture log;
  FakeTransport t;
  bool later = false;
  t.Send(Get("http://h/1"), [](HttpResponse) { throw std::runtime_error("listener broke"); });
  t.Send(Get("http://h/2"), [&](HttpResponse) { later = true; });
  // Poll catches what a completion throws, so the first one costs a log entry and does not keep
  // the second from running.
  t.Poll();
  EXPECT_TRUE(later);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("listener broke"));
}

}  // namespace
