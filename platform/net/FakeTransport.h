#pragma once
// A scripted transport for tests: canned answers, latency in frames, injected
// failures, offline mode and a log of every request.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Transport.h"

namespace net {

// One canned answer: a 2xx status is Success, anything else ProtocolError.
struct FakeReply {
  int status = 200;
  std::string body;
  int latencyFrames = -1;  // < 0: the transport's default latency
};

// Answers by exact URL first, then by the longest matching URL prefix; an
// unscripted URL gets 404. A request is delivered by the latency-th Poll after
// its Send (never before the next Poll).
class FakeTransport : public Transport {
 public:
  void Answer(std::string url, FakeReply reply);
  void AnswerPrefix(std::string prefix, FakeReply reply);
  // The next `count` requests to this URL (or prefix) fail with `kind`
  // (ConnectionError, Timeout or ProtocolError as status 500) before any
  // answer applies. Calling again replaces the remaining count.
  void FailFirst(std::string url, int count, HttpResult kind = HttpResult::ConnectionError);
  void FailFirstPrefix(std::string prefix, int count, HttpResult kind = HttpResult::ConnectionError);
  // Forgets every answer and failure count (not the log).
  void ClearScript();

  void SetLatency(int frames) { latency_ = frames; }
  int latency() const { return latency_; }
  // Offline: every request fails with ConnectionError, script or not.
  void SetOffline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }

  // Every request sent, in order, including cancelled and failed ones.
  const std::vector<HttpRequest>& requests() const { return log_; }
  int CountRequests(std::string_view url) const;
  void ClearLog() { log_.clear(); }

  RequestId Send(HttpRequest request, HttpDone done) override;
  bool Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return pending_.size(); }

 private:
  struct Failure {
    int remaining = 0;
    HttpResult kind = HttpResult::ConnectionError;
  };
  struct InFlight {
    int64_t dueAt = 0;  // poll count at which it is delivered
    HttpDone done;
    HttpResponse response;
  };

  HttpResponse Resolve(const std::string& url, int* latency);
  static HttpResponse Failed(HttpResult kind);

  std::map<std::string, FakeReply> exact_;
  std::map<std::string, FakeReply> prefix_;
  std::map<std::string, Failure> failExact_;
  std::map<std::string, Failure> failPrefix_;
  int latency_ = 1;
  bool offline_ = false;
  std::vector<HttpRequest> log_;
  std::map<RequestId, InFlight> pending_;
  RequestId nextId_ = 1;
  int64_t polls_ = 0;
};

}  // namespace net
