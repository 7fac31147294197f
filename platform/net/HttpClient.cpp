/*
 * Puts a World-level client in front of a replaceable transport. Send gives out its own id and
 * maps it to the transport's; the completion wrapper runs the caller's handler only if that
 * mapping still exists, so cancelled and dropped requests stay silent. Fetch builds a task on top
 * of Send, with a guard that cancels when the task is destroyed early. A phase hook drives Poll,
 * which runs the completions.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/net/CurlTransport.h"
#include "platform/task/CompletionSource.h"

namespace net {

namespace {

// Cancels the request when the awaiting task is destroyed before the answer.
struct FetchGuard {
  std::weak_ptr<HttpClient*> client;
  RequestId id = 0;
  ~FetchGuard() {
    if (id == 0) return;
    if (auto c = client.lock()) (*c)->Cancel(id);
  }
};

task::Task<HttpResponse> FetchOn(std::weak_ptr<HttpClient*> client, HttpRequest request) {
  task::CompletionSource<HttpResponse> source;
  FetchGuard guard;
  guard.client = client;
  {
    // The lock is confined to this block. Held across the co_await, it would live in the suspended
    // task and keep the weak pointer valid after the client was destroyed.
    auto self = client.lock();
    if (!self) co_return detail::FailureResponse(HttpResult::ConnectionError, "http client is gone");
    guard.id = (*self)->Send(std::move(request),
                             [source](HttpResponse r) mutable { source.TrySetResult(std::move(r)); });
  }
  HttpResponse response = co_await source.Wait();
  // The answer has arrived, so the guard has nothing left to cancel.
  guard.id = 0;
  co_return response;
}

}  // namespace

HttpClient::HttpClient(engine::World& world)
    : world_(world),
      transport_(std::make_unique<CurlTransport>()),
      self_(std::make_shared<HttpClient*>(this)) {
  hook_ = world_.AddPhaseHook(engine::Phase::DeliverNet, [this](const engine::FrameTime&) { Poll(); });
}

HttpClient::~HttpClient() {
  // The hook captures this, so it must not outlive the client.
  world_.RemovePhaseHook(hook_);
}

HttpClient& HttpClient::Of(engine::World& world) {
  return world.EnsureService<HttpClient>(world);
}

HttpClient& HttpClient::Get() {
  return Of(engine::World::Get());
}

void HttpClient::SetTransport(std::unique_ptr<Transport> transport) {
  // Passing null goes back to a fresh curl transport, so transport_ is never left empty.
  if (!transport) transport = std::make_unique<CurlTransport>();
  if (!inFlight_.empty()) {
    core::Log::Warningf("http: transport replaced with {} request(s) in flight; they are dropped",
                        inFlight_.size());
  }
  // Answers the old transport still delivers find no entry and are dropped.
  inFlight_.clear();
  if (polling_) retired_.push_back(std::move(transport_));
  transport_ = std::move(transport);
}

RequestId HttpClient::Send(HttpRequest request, HttpDone done) {
  RequestId id = nextId_++;
  RequestId tid = transport_->Send(std::move(request), [this, id, done = std::move(done)](HttpResponse r) {
    // Erasing before the handler runs means Pending no longer counts this request inside it.
    if (inFlight_.erase(id) == 0) return;
    if (done) done(std::move(r));
  });
  inFlight_[id] = tid;  // safe after Send: transports never complete from Send
  return id;
}

bool HttpClient::Cancel(RequestId id) {
  auto it = inFlight_.find(id);
  if (it == inFlight_.end()) return false;
  RequestId tid = it->second;
  inFlight_.erase(it);
  transport_->Cancel(tid);
  return true;
}

task::Task<HttpResponse> HttpClient::Fetch(HttpRequest request) {
  return FetchOn(self_, std::move(request));
}

void HttpClient::Poll() {
  polling_ = true;
  transport_->Poll();
  polling_ = false;
  // Waits until the transport's Poll has returned, because a completion may have retired the very
  // transport that was running it.
  retired_.clear();
}

}  // namespace net
