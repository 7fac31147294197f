/*
 * Plays back scripted HTTP answers without a network, counting time in Poll calls. Send settles
 * the outcome at once from the offline flag, the failure counts and the answer tables, logs the
 * request and stores the response with the poll number at which it is due. Poll advances the
 * counter and delivers what has come due. Changing the script therefore affects later Sends only,
 * not requests already pending.
 */
#include "platform/net/FakeTransport.h"

#include <algorithm>

namespace net {

namespace {

// The longest key of `table` that starts `url`, or end().
template <class Map>
typename Map::iterator LongestPrefix(Map& table, const std::string& url) {
  // With keys "/a" and "/a/b", the url "/a/b/c" picks "/a/b". An empty key matches every url but
  // loses to any longer match.
  auto best = table.end();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (url.compare(0, it->first.size(), it->first) != 0) continue;
    if (best == table.end() || it->first.size() > best->first.size()) best = it;
  }
  return best;
}

}  // namespace

void FakeTransport::Answer(std::string url, FakeReply reply) {
  exact_[std::move(url)] = std::move(reply);
}

void FakeTransport::AnswerPrefix(std::string prefix, FakeReply reply) {
  prefix_[std::move(prefix)] = std::move(reply);
}

void FakeTransport::FailFirst(std::string url, int count, HttpResult kind) {
  // A negative count becomes 0, and an entry at 0 counts as spent.
  failExact_[std::move(url)] = Failure{std::max(count, 0), kind};
}

void FakeTransport::FailFirstPrefix(std::string prefix, int count, HttpResult kind) {
  failPrefix_[std::move(prefix)] = Failure{std::max(count, 0), kind};
}

void FakeTransport::ClearScript() {
  exact_.clear();
  prefix_.clear();
  failExact_.clear();
  failPrefix_.clear();
}

int FakeTransport::CountRequests(std::string_view url) const {
  return static_cast<int>(
      std::count_if(log_.begin(), log_.end(), [&](const HttpRequest& r) { return r.url == url; }));
}

HttpResponse FakeTransport::Failed(HttpResult kind) {
  switch (kind) {
    case HttpResult::Timeout:
      return detail::FailureResponse(kind, "timed out (scripted)");
    case HttpResult::ProtocolError:
    case HttpResult::Success:  // "fail with success" makes no sense; treat as a server error
      return detail::StatusResponse(500, "");
    case HttpResult::ConnectionError:
      break;
  }
  return detail::FailureResponse(HttpResult::ConnectionError, "connection failed (scripted)");
}

// Checks offline mode first, so requests made offline use up no scripted failures. Next come
// failures, then answers, then 404.
HttpResponse FakeTransport::Resolve(const std::string& url, int* latency) {
  *latency = latency_;
  if (offline_) return detail::FailureResponse(HttpResult::ConnectionError, "offline");

  Failure* failure = nullptr;
  // A spent exact entry falls through to the prefix failures.
  if (auto it = failExact_.find(url); it != failExact_.end() && it->second.remaining > 0) {
    failure = &it->second;
  } else {
    // Only prefixes with failures left compete, so a spent one never hides another.
    auto best = failPrefix_.end();
    for (auto p = failPrefix_.begin(); p != failPrefix_.end(); ++p) {
      if (p->second.remaining <= 0 || url.compare(0, p->first.size(), p->first) != 0) continue;
      if (best == failPrefix_.end() || p->first.size() > best->first.size()) best = p;
    }
    if (best != failPrefix_.end()) failure = &best->second;
  }
  if (failure) {
    // With a count of 2, two requests fail and the third reaches the answers.
    --failure->remaining;
    return Failed(failure->kind);
  }

  const FakeReply* reply = nullptr;
  if (auto it = exact_.find(url); it != exact_.end()) {
    reply = &it->second;
  } else if (auto p = LongestPrefix(prefix_, url); p != prefix_.end()) {
    reply = &p->second;
  }
  if (!reply) return detail::StatusResponse(404, "");
  // Only a scripted answer can override the latency; failures and the 404 keep the default.
  if (reply->latencyFrames >= 0) *latency = reply->latencyFrames;
  return detail::StatusResponse(reply->status, reply->body);
}

RequestId FakeTransport::Send(HttpRequest request, HttpDone done) {
  int latency = 0;
  // Must come before the request is moved into the log, since it reads the url.
  HttpResponse response = Resolve(request.url, &latency);
  log_.push_back(std::move(request));
  RequestId id = nextId_++;
  // At poll count 5, a latency of 3 is due at 8, and a latency of 0 is raised to 1 and due at 6.
  pending_[id] = InFlight{polls_ + std::max(latency, 1), std::move(done), std::move(response)};
  return id;
}

bool FakeTransport::Cancel(RequestId id) {
  return pending_.erase(id) > 0;
}

void FakeTransport::Poll() {
  ++polls_;
  // Ids are collected first because completions may Send or Cancel and so change pending_. The map
  // is ordered by id, so requests due together arrive in the order they were sent.
  std::vector<RequestId> due;
  for (const auto& [id, f] : pending_) {
    if (f.dueAt <= polls_) due.push_back(id);
  }
  for (RequestId id : due) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;  // cancelled by an earlier completion
    InFlight f = std::move(it->second);
    pending_.erase(it);
    detail::Deliver(f.done, std::move(f.response));
  }
}

}  // namespace net
