#pragma once
// The real transport: libcurl's multi interface, advanced without blocking
// once a frame from Poll, on the polling thread (no threads of our own).

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/net/Transport.h"

namespace net {

struct CurlOptions {
  double connectTimeoutSeconds = 30;  // capped by each request's own timeout
  long maxRedirects = 5;
};

// HTTP and HTTPS only, with peer and host verification against the system
// CAs. Every failed exchange logs one line: an error for a broken exchange,
// a warning for a non-2xx answer.
class CurlTransport : public Transport {
 public:
  explicit CurlTransport(CurlOptions options = {});
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  RequestId Send(HttpRequest request, HttpDone done) override;
  bool Cancel(RequestId id) override;
  void Poll() override;
  size_t Pending() const override { return inFlight_.size(); }

 private:
  struct Transfer;

  void Finish(RequestId id, HttpResponse response);

  CurlOptions options_;
  void* multi_ = nullptr;  // CURLM*; kept opaque so the header needs no curl.h
  std::map<RequestId, std::unique_ptr<Transfer>> inFlight_;
  std::unordered_map<void*, RequestId> byHandle_;
  // Finished (or refused at Send) and waiting for this Poll's delivery.
  std::vector<RequestId> ready_;
  RequestId nextId_ = 1;
};

}  // namespace net
