/*
 * Gives names to the HTTP enums and holds the helpers the transports share for building responses
 * and running completions.
 */
#include "platform/net/Http.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/net/Transport.h"

namespace net {

const char* HttpMethodName(HttpMethod method) {
  return method == HttpMethod::Post ? "POST" : "GET";
}

const char* HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::Success:
      return "Success";
    case HttpResult::ConnectionError:
      return "ConnectionError";
    case HttpResult::ProtocolError:
      return "ProtocolError";
    case HttpResult::Timeout:
      return "Timeout";
  }
  // Reached only by a value outside the enum; the switch has no default.
  return "?";
}

namespace detail {

HttpResponse StatusResponse(int status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  // Anything outside 200 to 299 counts as ProtocolError, so a 304 does too.
  if (status >= 200 && status < 300) {
    r.result = HttpResult::Success;
  } else {
    r.result = HttpResult::ProtocolError;
    r.error = fmt::format("HTTP status {}", status);
  }
  return r;
}

// Status 0 and the empty body come from the defaults of HttpResponse.
HttpResponse FailureResponse(HttpResult result, std::string error) {
  HttpResponse r;
  r.result = result;
  r.error = std::move(error);
  return r;
}

void Deliver(const HttpDone& done, HttpResponse response) {
  // Calling an empty std::function would throw, so a request without a handler ends quietly here.
  if (!done) return;
  try {
    done(std::move(response));
  } catch (const std::exception& e) {
    core::Log::Errorf("http: completion handler threw: {}", e.what());
  } catch (...) {
    core::Log::Error("http: completion handler threw a non-standard exception");
  }
}

}  // namespace detail

}  // namespace net
