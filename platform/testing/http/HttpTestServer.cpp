/*
 * Answers HTTP requests on a loopback port from tables of handlers and directories, and can spoil
 * chosen answers on purpose. Start runs an accept loop on one thread, and a pool of four workers
 * takes the connections. Each connection is wrapped in a ConnStream, parsed by httplib and passed
 * to Handle, which logs it, applies a fault if one is set for the path, and otherwise asks Route
 * for the reply. The tables, the log and the set of open sockets are shared between test and
 * worker threads under one mutex, which is released before a handler runs.
 */
#include "platform/testing/http/HttpTestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

// Index: [SECTION] form parsing · [SECTION] connection stream · [SECTION] server
//        · [SECTION] public API

namespace testkit {

// [SECTION] form parsing ---------------------------------------------------

namespace {

// Returns -1 for a character that is not a hex digit, which FormDecode uses to tell a real escape
// from a stray percent sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so decoded output is not decoded again: "a%2Bb+c" becomes "a+b c", with the
// plus from %2B kept. A percent sign without two hex digits after it is copied as it stands, so
// "5%" stays "5%".
std::string FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      // Skips the two digits; the loop's own increment then steps past the percent sign.
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

// Splits before decoding, so an encoded & or = inside a value does not break the pair apart.
// "a=1&&b&c=x=y" gives (a, 1), (b, empty) and (c, x=y): empty pieces are skipped, a name without =
// gets an empty value, and only the first = separates. Repeated names stay as separate entries.
HttpTestFields ParseForm(std::string_view body) {
  HttpTestFields fields;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      if (eq == std::string_view::npos) {
        fields.emplace_back(FormDecode(pair), "");
      } else {
        fields.emplace_back(FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
      }
    }
    // At the last piece end equals body.size(), so start becomes size + 1 and the loop ends. An
    // empty body makes one pass and adds nothing.
    start = end + 1;
  }
  return fields;
}

// [SECTION] connection stream ----------------------------------------------

namespace {

// Limits each single wait for the socket, not a whole transfer: a peer that keeps accepting a few
// bytes at a time can hold a write for longer.
constexpr int kIoTimeoutMs = 5000;

// One accepted socket, with a kill switch so a handler can cut the
// connection or write raw bytes in place of a proper reply.
class ConnStream : public httplib::Stream {
 public:
  // Does not take ownership of the descriptor; process_and_close_socket closes it after the
  // stream's last use.
  explicit ConnStream(int sock) : sock_(sock) {}

  bool is_readable() const override { return !dead_ && Wait(POLLIN); }
  bool is_writable() const override { return !dead_ && Wait(POLLOUT); }

  ssize_t read(char* ptr, size_t size) override {
    // Waits first, so a silent client costs at most one timeout instead of blocking a worker in
    // recv.
    if (!is_readable()) return -1;
    return ::recv(sock_, ptr, size, 0);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (dead_) return -1;
    // Reports either the full size or failure, even though some bytes may have gone out before the
    // failure.
    return WriteAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  socket_t socket() const override { return sock_; }

  void WriteRaw(std::string_view bytes) {
    if (!dead_) WriteAll(bytes.data(), bytes.size());
  }
  // Every later read or write fails, so httplib gives up on the exchange.
  void Kill() {
    // Shuts the socket down but leaves the descriptor open. It is still listed in openSockets, and
    // closing it here would let the system reuse the number while Stop could still act on it.
    if (dead_) return;
    dead_ = true;
    ::shutdown(sock_, SHUT_RDWR);
  }

 private:
  bool Wait(short events) const {
    pollfd p{sock_, events, 0};
    // A hang-up counts as ready, so the recv that follows can report the end of the stream. A
    // timeout or a failed poll counts as not ready.
    return ::poll(&p, 1, kIoTimeoutMs) > 0 && (p.revents & (events | POLLHUP)) != 0;
  }

  bool WriteAll(const char* ptr, size_t size) {
    while (size > 0) {
      if (!Wait(POLLOUT)) return false;
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
      // would by default end the whole test process. send may take only part of the data, hence
      // the loop.
      ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      ptr += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  void Address(bool peer, std::string& ip, int& port) const {
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    int rc = peer ? ::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                  : ::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
    // The server binds an IPv4 address, so any other family is reported like a failed lookup:
    // empty address, port -1.
    if (rc != 0 || addr.sin_family != AF_INET) {
      ip.clear();
      port = -1;
      return;
    }
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text));
    ip = text;
    port = ntohs(addr.sin_port);
  }

  int sock_;
  bool dead_ = false;
};

// Lets Handle reach the raw stream, since httplib passes it only the request and response. It
// works because process_request calls the handler on the same thread that set the pointer, and one
// pointer per thread keeps concurrent connections apart.
thread_local ConnStream* tCurrentStream = nullptr;

HttpTestReply Text(int status, std::string body) {
  HttpTestReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Used just for the status line of truncated replies, which are written by hand; ordinary replies
// get theirs from httplib.
const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

// [SECTION] server -----------------------------------------------------------

struct HttpTestServer::Impl {
  class Server;

  // Guards the fields from stopping to openSockets. It is not recursive, so code holding it must
  // not call TakeFault, Route or ServeFile, which lock it themselves.
  mutable std::mutex mu;
  // Waits together with mu; Stop signals it to cut fault delays short.
  std::condition_variable cv;
  bool stopping = false;
  // Keyed by exact path, without the query string.
  std::map<std::string, HttpTestHandler> gets;
  std::map<std::string, HttpTestHandler> posts;
  std::map<std::string, std::string> dirs;  // prefix -> directory
  std::map<std::string, HttpFault> faults;
  std::vector<HttpTestRequest> log;
  // Descriptors now being served, which Stop shuts down to wake workers blocked on them. An entry
  // must leave the set before its descriptor is closed.
  std::set<int> openSockets;
  std::unique_ptr<Server> server;

  void Handle(const httplib::Request& req, httplib::Response& res);
  HttpTestReply Route(const HttpTestRequest& request);
  HttpTestReply ServeFile(const HttpTestRequest& request);
  bool TakeFault(const std::string& path, HttpFault* fault);
};

// Runs every connection through ConnStream instead of httplib's own socket
// stream, one exchange per connection, so handlers can misbehave on the wire.
class HttpTestServer::Impl::Server : public httplib::Server {
 public:
  explicit Server(Impl& impl) : impl_(impl) {}

 private:
  bool process_and_close_socket(socket_t sock) override {
    {
      // The check and the insert share one lock with Stop. A connection is therefore either turned
      // away here or already in openSockets when Stop walks the set.
      std::lock_guard<std::mutex> lock(impl_.mu);
      if (impl_.stopping) {
        ::close(sock);
        return false;
      }
      impl_.openSockets.insert(sock);
    }
    ConnStream stream(sock);
    tCurrentStream = &stream;
    bool closed = false;
    // Passing true for close_connection makes httplib end the exchange after one request, so no
    // keep-alive loop reuses the stream.
    bool ok = process_request(stream, true, closed, [](httplib::Request&) {});
    // Cleared before stream goes out of scope, because the pool thread lives on and takes further
    // connections.
    tCurrentStream = nullptr;
    {
      std::lock_guard<std::mutex> lock(impl_.mu);
      impl_.openSockets.erase(sock);
      // Shut down under the lock: Stop never touches a recycled descriptor.
      ::shutdown(sock, SHUT_RDWR);
    }
    ::close(sock);
    return ok;
  }

  Impl& impl_;
};

// Copies the fault out and uses up one hit under the same lock, so parallel requests cannot share
// the last one. With times = 2 the first request leaves 1 and the second reaches 0 and erases the
// entry; a negative count is left alone and keeps matching.
bool HttpTestServer::Impl::TakeFault(const std::string& path, HttpFault* fault) {
  std::lock_guard<std::mutex> lock(mu);
  auto it = faults.find(path);
  if (it == faults.end()) return false;
  *fault = it->second;
  if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
  return true;
}

// Picks the longest matching prefix: with "/a/" and "/a/b/" registered, "/a/b/c.txt" is looked up
// as c.txt in the directory of "/a/b/". The file is read after the lock is released, so slow disk
// access does not hold up other requests.
HttpTestReply HttpTestServer::Impl::ServeFile(const HttpTestRequest& request) {
  std::string prefix, dir;
  {
    std::lock_guard<std::mutex> lock(mu);
    for (const auto& [p, d] : dirs) {
      // The >= lets an empty prefix match as well, since prefix itself starts out empty.
      if (request.path.compare(0, p.size(), p) == 0 && p.size() >= prefix.size()) {
        prefix = p;
        dir = d;
      }
    }
  }
  if (dir.empty()) return Text(404, "not found");
  std::string full = dir;
  std::stringstream rel(request.path.substr(prefix.size()));
  std::string part;
  bool any = false;
  while (std::getline(rel, part, '/')) {
    // Empty parts come from doubled or leading slashes, so "/x//y" and "/x/y" reach the same file.
    if (part.empty() || part == ".") continue;
    if (part == "..") return Text(404, "not found");
    full += "/" + part;
    any = true;
  }
  std::error_code ec;
  // A request for the bare prefix names no file and gets 404, as do directories; there are no
  // listings. The error_code form keeps a failed lookup from throwing.
  if (!any || !std::filesystem::is_regular_file(full, ec)) return Text(404, "not found");
  std::ifstream in(full, std::ios::binary);
  if (!in) return Text(404, "not found");
  std::ostringstream data;
  data << in.rdbuf();
  HttpTestReply r = Text(200, data.str());
  r.contentType = "application/octet-stream";
  return r;
}

HttpTestReply HttpTestServer::Impl::Route(const HttpTestRequest& request) {
  HttpTestHandler handler;
  {
    std::lock_guard<std::mutex> lock(mu);
    auto& table = request.method == "POST" ? posts : gets;
    // Copies the handler so that it can run without the lock. It may then call the server's own
    // methods, such as SetFault or requests, without deadlocking, and replacing the route
    // meanwhile does not disturb it.
    if (auto it = table.find(request.path); it != table.end()) handler = it->second;
  }
  if (handler) {
    try {
      return handler(request);
    } catch (const std::exception& e) {
      return Text(500, std::string("handler threw: ") + e.what());
    }
  }
  // Registered routes win over served directories, and only GET falls back to files.
  if (request.method == "GET") return ServeFile(request);
  return Text(404, "not found");
}

void HttpTestServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  HttpTestRequest request;
  request.method = req.method;
  request.path = req.path;
  // Taken from the raw target, so the query keeps its percent escapes.
  if (size_t q = req.target.find('?'); q != std::string::npos) request.query = req.target.substr(q + 1);
  for (const auto& [k, v] : req.headers)
    request.headers.emplace_back(k, v);
  request.body = req.body;
  // Matches the start only, so a charset parameter after the media type is accepted.
  if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
    request.form = ParseForm(req.body);
  }
  {
    std::lock_guard<std::mutex> lock(mu);
    // Logged before any fault is applied, so dropped and garbled requests count too, and a test
    // can see a request while its delay is still running.
    log.push_back(request);
  }

  HttpFault fault;
  bool faulty = TakeFault(request.path, &fault);
  if (faulty && fault.delayMs > 0) {
    std::unique_lock<std::mutex> lock(mu);
    // Waiting releases mu, so other requests go on during the delay. The predicate ignores
    // spurious wake-ups and returns at once if Stop has already set stopping.
    cv.wait_for(lock, std::chrono::milliseconds(fault.delayMs), [this] { return stopping; });
  }
  ConnStream* stream = tCurrentStream;
  if (faulty && stream && (fault.drop || fault.garbage)) {
    if (fault.garbage) stream->WriteRaw("\x01\x02 this is not an HTTP answer \x7f\r\n\r\n");
    // After Kill, whatever httplib tries to write for the untouched res fails, so no second answer
    // follows the raw bytes.
    stream->Kill();
    return;
  }

  HttpTestReply reply;
  if (faulty && fault.status > 0) {
    // The route's handler is not called for a forced status. The reply still passes through the
    // truncation step below.
    reply = Text(fault.status, "fault " + std::to_string(fault.status));
  } else {
    reply = Route(request);
  }

  // A limit at or above the body length changes nothing and the normal reply is sent. With
  // truncateTo = 4 and a body of 10 bytes, the client is promised 10, gets 4 and then sees the
  // connection close.
  if (faulty && stream && fault.truncateTo >= 0 &&
      static_cast<size_t>(fault.truncateTo) < reply.body.size()) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                       "\r\nContent-Type: " + reply.contentType +
                       "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    stream->WriteRaw(head + reply.body.substr(0, static_cast<size_t>(fault.truncateTo)));
    stream->Kill();
    return;
  }

  res.status = reply.status;
  for (const auto& [k, v] : reply.headers)
    res.set_header(k.c_str(), v);
  res.set_content(reply.body, reply.contentType.c_str());
}

// [SECTION] public API -------------------------------------------------------

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {}

HttpTestServer::~HttpTestServer() {
  Stop();
}

bool HttpTestServer::Start() {
  // A second call while the server thread exists changes nothing and keeps the port.
  if (thread_.joinable()) return true;
  impl_->stopping = false;
  auto server = std::make_unique<Impl::Server>(*impl_);
  Impl* impl = impl_.get();
  auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->new_task_queue = [] { return new httplib::ThreadPool(4); };
  int port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return false;
  Impl::Server* raw = server.get();
  // Moving the unique_ptr does not move the server object, so raw stays valid for the thread. Stop
  // joins that thread before it destroys the server.
  impl_->server = std::move(server);
  thread_ = std::thread([raw] { raw->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs, so wait for it (bounded).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!raw->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  port_ = port;
  return raw->is_running();
}

void HttpTestServer::Stop() {
  // Makes repeated calls harmless, including the one from the destructor after an explicit Stop.
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Set before the notify and the shutdowns take effect, so delayed requests wake up and newly
    // accepted connections are closed. A handler already running is not interrupted; the join
    // waits for it.
    impl_->stopping = true;
    for (int sock : impl_->openSockets)
      ::shutdown(sock, SHUT_RDWR);
  }
  impl_->cv.notify_all();
  impl_->server->stop();
  thread_.join();
  // Routes, directories, faults and the log live in impl_ and survive, so a later Start serves the
  // same setup, usually on another port.
  impl_->server.reset();
  port_ = 0;
}

std::string HttpTestServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpTestServer::Get(std::string path, HttpTestHandler handler) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->gets[std::move(path)] = std::move(handler);
}

void HttpTestServer::Post(std::string path, HttpTestHandler handler) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->posts[std::move(path)] = std::move(handler);
}

void HttpTestServer::ServeDir(std::string prefix, std::string dir) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->dirs[std::move(prefix)] = std::move(dir);
}

// Replaces an earlier fault for the path together with its remaining count. A count of 0 means no
// hits, so it removes the entry.
void HttpTestServer::SetFault(std::string path, HttpFault fault) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (fault.times == 0) {
    impl_->faults.erase(path);
  } else {
    impl_->faults[std::move(path)] = fault;
  }
}

void HttpTestServer::ClearFault(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->faults.erase(path);
}

void HttpTestServer::ClearFaults() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->faults.clear();
}

std::vector<HttpTestRequest> HttpTestServer::requests() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->log;
}

size_t HttpTestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->log.size();
}

size_t HttpTestServer::RequestCount(std::string_view path) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  size_t n = 0;
  for (const auto& r : impl_->log)
    n += r.path == path ? 1 : 0;
  return n;
}

void HttpTestServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->log.clear();
}

}  // namespace testkit
