#pragma once
// The World's HTTP service: owns the active transport and delivers its
// completions at the frame's DeliverNet phase.

#include <map>
#include <memory>
#include <vector>

#include "platform/net/Transport.h"
#include "platform/task/Task.h"

namespace engine {
class World;
}

namespace net {

// Starts with a CurlTransport; tests and the harness install a FakeTransport.
class HttpClient {
 public:
  explicit HttpClient(engine::World& world);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The service of `world` (created on first use) / of the current World.
  static HttpClient& Of(engine::World& world);
  static HttpClient& Get();

  // Requests in flight on the old transport are dropped without completion.
  void SetTransport(std::unique_ptr<Transport> transport);
  Transport& transport() { return *transport_; }

  // `done` runs in a later frame's DeliverNet phase, failed or not.
  RequestId Send(HttpRequest request, HttpDone done);
  bool Cancel(RequestId id);
  size_t Pending() const { return inFlight_.size(); }

  // Sends when the task starts and gives the response; the task resumes in
  // the Tasks phase of the frame that delivered it. Destroying the task
  // before then cancels the request.
  task::Task<HttpResponse> Fetch(HttpRequest request);

  // Called by the DeliverNet phase hook.
  void Poll();

 private:
  engine::World& world_;
  int hook_ = 0;
  std::unique_ptr<Transport> transport_;
  // A transport replaced from inside its own completion stays alive until
  // that Poll returns.
  std::vector<std::unique_ptr<Transport>> retired_;
  bool polling_ = false;
  // Client ids are never reused, unlike a new transport's ids, so a stale
  // Cancel can never hit someone else's request.
  std::map<RequestId, RequestId> inFlight_;  // client id -> transport id
  RequestId nextId_ = 1;
  // Lets Fetch tasks that outlive the client notice it is gone.
  std::shared_ptr<HttpClient*> self_;
};

}  // namespace net
