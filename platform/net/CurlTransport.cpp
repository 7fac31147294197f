/*
 * Runs HTTP transfers on one curl multi handle. Send builds an easy handle and files it under its
 * request id; a setup failure is stored as a finished response, not reported on the spot. Poll
 * lets curl work, moves finished transfers to the ready list and delivers from that list, so
 * refused and completed requests leave by the same path. The in-flight map owns each transfer
 * until delivery or cancellation, while the handle map only leads from curl's handle back to the
 * id.
 */
#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/net/Url.h"

namespace net {

namespace {

constexpr double kDefaultTimeoutSeconds = 60;

void GlobalInit() {
  static std::once_flag once;
  // Never cleaned up: other threads' worlds may still be using curl at exit.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning a count other than the one offered would make curl abort the transfer with a write
// error.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Zero, negative, NaN and infinite inputs take the default, so 0 gives 60000. The 1e6 second cap
// keeps the product at 1e9, which fits a 32-bit long. The floor of 1 matters because 0.0004 s
// would truncate to 0, which curl does not read as a short timeout.
long Millis(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  return std::max(1L, static_cast<long>(std::min(seconds, 1e6) * 1000));
}

HttpResult Classify(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpResult::Timeout;
    // The server answered, but not with usable HTTP.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
      return HttpResult::ProtocolError;
    // Failed lookups, refused connections, TLS errors and partial bodies all land here.
    default:
      return HttpResult::ConnectionError;
  }
}

}  // namespace

// State of one request. Curl keeps pointers to body, errorText and the header list, so the object
// must stay at one address while the easy handle lives; that is why the map holds it by
// unique_ptr.
struct CurlTransport::Transfer {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpDone done;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;  // set while added to the multi handle
  curl_slist* headers = nullptr;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};
  bool finished = false;
  HttpResponse response;

  // The order matters: an easy handle must leave its multi handle before cleanup, and the header
  // list must outlive the easy handle that uses it.
  ~Transfer() {
    if (multi) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

CurlTransport::CurlTransport(CurlOptions options) : options_(options) {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) core::Log::Error("http: curl could not create a multi handle; every request will fail");
}

// Requests still in flight are dropped without running their completions.
CurlTransport::~CurlTransport() {
  inFlight_.clear();  // detaches every easy handle before the multi handle goes
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestId CurlTransport::Send(HttpRequest request, HttpDone done) {
  RequestId id = nextId_++;
  auto t = std::make_unique<Transfer>();
  t->method = request.method;
  t->url = request.url;
  t->done = std::move(done);
  Transfer& tr = *t;
  // The map takes ownership before setup can fail, so a refused request still has an entry for
  // Poll to deliver. Moving the unique_ptr does not move the Transfer, so tr stays valid.
  inFlight_.emplace(id, std::move(t));

  auto refuse = [&](const char* why) {
    tr.finished = true;
    tr.response = detail::FailureResponse(HttpResult::ConnectionError, why);
    ready_.push_back(id);  // delivered by the next Poll, never from here
    return id;
  };
  if (!multi_) return refuse("curl is not available");
  tr.easy = curl_easy_init();
  if (!tr.easy) return refuse("curl could not start a transfer");

  CURL* e = tr.easy;
  long total = Millis(request.timeoutSeconds);
  // A 10 s request with the default 30 s connect limit gets 10000 ms for both.
  long connect = std::min(total, Millis(options_.connectTimeoutSeconds));
  CURLcode rc = CURLE_OK;
  // The first failure sticks in rc and turns later calls into no-ops, so one check after the last
  // option covers them all. The value goes to a variadic function with its type unchanged, which
  // is why numbers must be passed as long.
  auto set = [&](CURLoption opt, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(e, opt, value);
  };
  set(CURLOPT_URL, tr.url.c_str());
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, tr.errorText);
  set(CURLOPT_WRITEFUNCTION, &AppendBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&tr.body));
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, options_.maxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_TIMEOUT_MS, total);
  set(CURLOPT_CONNECTTIMEOUT_MS, connect);
  for (const auto& [key, value] : request.headers) {
    std::string line = key + ": " + value;
    // On failure the append returns null and leaves the old list intact, still owned by tr and
    // freed with it.
    curl_slist* grown = curl_slist_append(tr.headers, line.c_str());
    if (!grown) return refuse("curl could not add a header");
    tr.headers = grown;
  }
  if (tr.headers) set(CURLOPT_HTTPHEADER, tr.headers);
  // The size is set before COPYPOSTFIELDS because curl uses it to know how many bytes to copy.
  // Curl's own copy lets the form be a local string.
  if (request.method == HttpMethod::Post) {
    // curl sends COPYPOSTFIELDS as application/x-www-form-urlencoded.
    std::string form = FormEncode(request.orderedForm);
    set(CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    set(CURLOPT_COPYPOSTFIELDS, form.c_str());
  } else {
    set(CURLOPT_HTTPGET, 1L);
  }
  if (rc != CURLE_OK) return refuse(curl_easy_strerror(rc));

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    return refuse("curl could not queue the transfer");
  }
  // Set only after curl has accepted the handle, so the destructor never detaches one that was not
  // added.
  tr.multi = static_cast<CURLM*>(multi_);
  byHandle_[e] = id;
  return id;
}

// Destroying the Transfer also takes its handle out of curl. An id already in ready_ stays there,
// and Poll skips it because its entry is gone.
bool CurlTransport::Cancel(RequestId id) {
  auto it = inFlight_.find(id);
  if (it == inFlight_.end()) return false;
  if (it->second->easy) byHandle_.erase(it->second->easy);
  inFlight_.erase(it);
  return true;
}

// Stores the outcome and queues the id; the completion itself runs in the second half of Poll.
void CurlTransport::Finish(RequestId id, HttpResponse response) {
  auto it = inFlight_.find(id);
  if (it == inFlight_.end()) return;
  Transfer& t = *it->second;
  t.finished = true;
  t.response = std::move(response);
  ready_.push_back(id);
}

void CurlTransport::Poll() {
  if (multi_ && !byHandle_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    CURLMcode mc = curl_multi_perform(multi, &running);
    if (mc != CURLM_OK) core::Log::Errorf("http: curl_multi_perform failed: {}", curl_multi_strerror(mc));
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Copied out now because removing the handle from the multi invalidates msg.
      CURL* e = msg->easy_handle;
      CURLcode code = msg->data.result;
      auto h = byHandle_.find(e);
      if (h == byHandle_.end()) continue;
      RequestId id = h->second;
      byHandle_.erase(h);
      // The entry must exist: Cancel removes an id from both maps, and delivery starts only after
      // this loop.
      Transfer& t = *inFlight_.at(id);
      curl_multi_remove_handle(multi, e);
      // Keeps the destructor from detaching the handle a second time.
      t.multi = nullptr;
      HttpResponse r;
      // A 404 comes this way too, since curl reports a complete exchange as OK whatever its
      // status.
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        r = detail::StatusResponse(static_cast<int>(status), std::move(t.body));
      } else {
        // A cut-short body is not an answer; drop what arrived.
        r = detail::FailureResponse(Classify(code), t.errorText[0] ? t.errorText : curl_easy_strerror(code));
      }
      Finish(id, std::move(r));
    }
  }

  std::vector<RequestId> due;
  // Completions may call Send, and a refusal there appends to ready_. Swapping keeps this loop's
  // list stable and leaves such a refusal for the next Poll.
  due.swap(ready_);
  for (RequestId id : due) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) continue;  // cancelled meanwhile
    std::unique_ptr<Transfer> t = std::move(it->second);
    // Removed before the completion runs, so Pending no longer counts the request and cancelling
    // it from inside returns false.
    inFlight_.erase(it);
    const HttpResponse& r = t->response;
    if (r.result != HttpResult::Success) {
      if (r.status != 0) {
        core::Log::Warningf("http: {} {} answered {}", HttpMethodName(t->method), t->url, r.status);
      } else {
        core::Log::Errorf("http: {} {} failed ({}): {}", HttpMethodName(t->method), t->url,
                          HttpResultName(r.result), r.error);
      }
    }
    HttpDone done = std::move(t->done);
    HttpResponse response = std::move(t->response);
    // Releases the curl handle and headers before the caller's code runs.
    t.reset();
    detail::Deliver(done, std::move(response));
  }
}

}  // namespace net
