#pragma once
// Plain data of one HTTP exchange: what the game asks for and what it gets back.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace net {

enum class HttpMethod { Get, Post };

// Success is a 2xx answer. A non-2xx answer is ProtocolError with its status
// and body kept, so callers that care (a redeem endpoint's JSON error) can
// still read it; a broken exchange (no connection, garbage, cut short) has
// status 0 and no body.
enum class HttpResult { Success, ConnectionError, ProtocolError, Timeout };

// Field order is part of the contract: forms are sent in exactly this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Identifies a request in flight on one transport; 0 is never a valid id.
using RequestId = uint64_t;

const char* HttpMethodName(HttpMethod method);
const char* HttpResultName(HttpResult result);

// One request: a GET, or a form POST whose body is `orderedForm`.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  FormFields orderedForm;
  HttpHeaders headers;
  double timeoutSeconds = 60;  // whole exchange; <= 0 means the default
};

// The finished exchange, delivered exactly once unless cancelled.
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  int status = 0;
  std::string error;  // empty on success
  std::string body;

  bool ok() const { return result == HttpResult::Success; }
};

}  // namespace net
