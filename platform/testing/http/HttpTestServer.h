#pragma once
// A loopback HTTP server for tests: routes, a static file tree, scripted
// faults and a request log, serving 127.0.0.1 on its own threads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

using HttpTestFields = std::vector<std::pair<std::string, std::string>>;

// What the server saw. `form` holds url-encoded POST fields in wire order.
struct HttpTestRequest {
  std::string method;
  std::string path;
  std::string query;  // raw text after '?', if any
  HttpTestFields headers;
  std::string body;
  HttpTestFields form;
};

struct HttpTestReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  HttpTestFields headers;  // extra headers, e.g. Location
};

using HttpTestHandler = std::function<HttpTestReply(const HttpTestRequest&)>;

// A misbehaviour for one path. Applied in this order: delay, then drop or
// garbage, else a forced status, else the body truncated to `truncateTo`
// bytes while the headers announce the full length.
struct HttpFault {
  int delayMs = 0;
  bool drop = false;     // close the connection without a reply
  bool garbage = false;  // answer bytes that are not HTTP, then close
  int status = 0;        // > 0: answer this status instead of the route
  int truncateTo = -1;   // >= 0: cut the body to this many bytes, then close
  int times = -1;        // how many requests it hits; < 0: all of them
};

class HttpTestServer {
 public:
  HttpTestServer();
  ~HttpTestServer();  // stops
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Binds a free port on 127.0.0.1 and serves until Stop. False when the
  // socket cannot be bound.
  bool Start();
  // Interrupts delays and open connections, then joins the server threads.
  void Stop();
  bool running() const { return port_ > 0; }

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path (path starts with "/").
  std::string url(std::string_view path) const;

  // Exact-path routes; a later registration of the same path replaces it.
  void Get(std::string path, HttpTestHandler handler);
  void Post(std::string path, HttpTestHandler handler);
  // GET prefix + "rel/path" serves dir/rel/path (no ".." escapes); missing files 404.
  void ServeDir(std::string prefix, std::string dir);

  void SetFault(std::string path, HttpFault fault);
  void ClearFault(const std::string& path);
  void ClearFaults();

  // A copy of the log, safe to call while the server runs.
  std::vector<HttpTestRequest> requests() const;
  size_t RequestCount() const;
  size_t RequestCount(std::string_view path) const;
  void ClearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  int port_ = 0;
};

// Parses an application/x-www-form-urlencoded body keeping field order.
HttpTestFields ParseForm(std::string_view body);

}  // namespace testkit
