#pragma once
// The seam between the game and the network: real (curl) or scripted (fake).

#include <cstddef>
#include <functional>
#include <string>

#include "platform/net/Http.h"

namespace net {

using HttpDone = std::function<void(HttpResponse)>;

// Sends requests and hands back their answers. Completions run only inside
// Poll, on the thread that polls (the main thread, once a frame), never from
// within Send; so a caller may Send from a completion and Cancel anything.
class Transport {
 public:
  virtual ~Transport() = default;

  // Queues the request; `done` runs once from a later Poll unless cancelled.
  virtual RequestId Send(HttpRequest request, HttpDone done) = 0;
  // Drops a request in flight: its completion never runs. False when the id
  // is unknown or already delivered.
  virtual bool Cancel(RequestId id) = 0;
  // Advances transfers and delivers every completion that is ready.
  virtual void Poll() = 0;
  // Requests sent and neither delivered nor cancelled.
  virtual size_t Pending() const = 0;
};

namespace detail {
// The answer to a complete HTTP exchange: Success for 2xx, otherwise
// ProtocolError with the status and body kept and "HTTP status N" as error.
HttpResponse StatusResponse(int status, std::string body);
// A broken exchange: no status, no body.
HttpResponse FailureResponse(HttpResult result, std::string error);
// Runs a completion; an exception from it is logged and swallowed so the
// other completions of the same Poll still arrive.
void Deliver(const HttpDone& done, HttpResponse response);
}  // namespace detail

}  // namespace net
