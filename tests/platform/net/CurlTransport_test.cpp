// Loopback exchanges between CurlTransport and a server the test starts on
// 127.0.0.1, pumped through World::Step within a bounded real-time budget.

#include "platform/net/CurlTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/http/HttpTestServer.h"

namespace {

using net::HttpMethod;
using net::HttpRequest;
using net::HttpResponse;
using net::HttpResult;
using testkit::HttpFault;
using testkit::HttpTestReply;
using testkit::HttpTestRequest;

constexpr double kBudgetSeconds = 10;

HttpTestReply Reply(int status, std::string body) {
  HttpTestReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Gives each test a fresh world, the HttpClient obtained from it, a curl transport and a running
// server on loopback. Completions arrive while the world is stepped, so a test has to pump after
// it sends.
class Loopback : public ::testing::Test {
 protected:
  // Singletons are reset first so that no state from an earlier test reaches the new world, and
  // the transport is set before a test can send its first request.
  void SetUp() override {
    core::ResetAllSingletons();
    world_ = std::make_unique<engine::World>();
    client_ = &net::HttpClient::Of(*world_);
    client_->SetTransport(std::make_unique<net::CurlTransport>());
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    server_.Stop();
    world_.reset();
    core::ResetAllSingletons();
  }

  // Steps frames (1 ms apart in real time) until `done` holds or the budget ends.
  bool Pump(const std::function<bool()>& done, double budget = kBudgetSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget);
    // The condition is tested before the clock and the first frame, so a wait that is already
    // satisfied steps nothing and cannot time out.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world_->Step(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Sends one request and pumps until its completion fills got. If the budget runs out the test is
  // marked failed and an empty response is returned, so callers can go on comparing fields without
  // testing for a value.
  HttpResponse Exchange(HttpRequest request) {
    std::optional<HttpResponse> got;
    client_->Send(std::move(request), [&](HttpResponse r) { got = std::move(r); });
    EXPECT_FALSE(got.has_value());  // never delivered from Send
    EXPECT_TRUE(Pump([&] { return got.has_value(); })) << "no answer within the budget";
    return got.value_or(HttpResponse{});
  }

  HttpRequest Get(std::string_view path) {
    HttpRequest r;
    r.url = server_.url(path);
    return r;
  }

  testkit::HttpTestServer server_;
  std::unique_ptr<engine::World> world_;
  net::HttpClient* client_ = nullptr;
};

TEST_F(Loopback, GetDeliversStatusAndBodyDuringAFrame) {
  server_.Get("/version.txt", [](const HttpTestRequest&) { return Reply(200, "1.0.7"); });
  HttpResponse r = Exchange(Get("/version.txt?638712345"));
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "1.0.7");
  EXPECT_TRUE(r.error.empty());
  auto log = server_.requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].path, "/version.txt");
  // The query is split from the path and the question mark is dropped, so the handler registered
  // for the plain path still matches.
  EXPECT_EQ(log[0].query, "638712345");
  EXPECT_EQ(client_->Pending(), 0u);
}

TEST_F(Loopback, FormPostSendsFieldsInOrderAndEncoded) {
  server_.Post("/redeem", [](const HttpTestRequest&) { return Reply(200, "{\"status\":200}"); });
  HttpRequest post = Get("/redeem");
  post.method = HttpMethod::Post;
  // Deliberately not alphabetical, with bytes that need escaping.
  post.orderedForm = {{"appid", "app 1"}, {"uid", "a&b=c+d"}, {"redcode", "caf\xC3\xA9 100%"}};
  HttpResponse r = Exchange(post);
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_EQ(r.body, "{\"status\":200}");

  auto log = server_.requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].form, post.orderedForm);
  // The raw body shows the encoding that the parsed form hides: a space becomes %20 rather than +,
  // and the accented e goes out as its UTF-8 bytes, %C3%A9.
  EXPECT_EQ(log[0].body, "appid=app%201&uid=a%26b%3Dc%2Bd&redcode=caf%C3%A9%20100%25");
  bool formType = false;
  for (const auto& [k, v] : log[0].headers) {
    if (k == "Content-Type") formType = v == "application/x-www-form-urlencoded";
  }
  EXPECT_TRUE(formType);
}

TEST_F(Loopback, HeadersAreSent) {
  server_.Get("/h", [](const HttpTestRequest& req) {
    for (const auto& [k, v] : req.headers) {
      if (k == "X-Slot") return Reply(200, v);
    }
    return Reply(400, "missing");
  });
  HttpRequest r = Get("/h");
  r.headers = {{"X-Slot", "reel"}};
  EXPECT_EQ(Exchange(r).body, "reel");
}

TEST_F(Loopback, NonSuccessStatusIsProtocolErrorWithStatusAndBody) {
  server_.Get("/busy", [](const HttpTestRequest&) { return Reply(503, "{\"status\":503}"); });
  server_.Get("/ok", [](const HttpTestRequest&) { return Reply(200, "fine"); });
  // A fault replaces the handler's answer: /ok would return 200 with "fine", but the client gets
  // 500 with the body "fault 500".
  server_.SetFault("/ok", HttpFault{.status = 500});
  struct Case {
    std::string path;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"/missing", 404, "not found"},
      {"/ok", 500, "fault 500"},
      {"/busy", 503, "{\"status\":503}"},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    HttpResponse r = Exchange(Get(c.path));
    EXPECT_EQ(r.result, HttpResult::ProtocolError) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.error, "HTTP status " + std::to_string(c.status));
    EXPECT_EQ(log.Warnings(), 1) << c.path;
    EXPECT_EQ(log.Errors(), 0) << c.path;
  }
}

TEST_F(Loopback, BrokenAnswersFailWithOneLoggedError) {
  server_.Get("/file", [](const HttpTestRequest&) { return Reply(200, std::string(4096, 'x')); });
  struct Case {
    const char* name;
    HttpFault fault;
    HttpResult result;
  };
  // Truncation cuts the 4096-byte body to 100 bytes, which counts as a broken connection; the
  // bytes that did arrive are withheld and the status stays 0. Garbage comes over a working
  // connection and is therefore a protocol error.
  const Case cases[] = {
      {"drop", HttpFault{.drop = true}, HttpResult::ConnectionError},
      {"garbage", HttpFault{.garbage = true}, HttpResult::ProtocolError},
      {"truncated", HttpFault{.truncateTo = 100}, HttpResult::ConnectionError},
  };
  for (const auto& c : cases) {
    server_.SetFault("/file", c.fault);
    core::LogCapture log;
    HttpResponse r = Exchange(Get("/file"));
    EXPECT_EQ(r.result, c.result) << c.name << ": " << r.error;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_TRUE(r.body.empty()) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    EXPECT_EQ(log.Errors(), 1) << c.name;
  }
  server_.ClearFaults();
  EXPECT_EQ(Exchange(Get("/file")).body.size(), 4096u);
}

TEST_F(Loopback, FaultsCanHitOnlyTheFirstRequests) {
  server_.Get("/f", [](const HttpTestRequest&) { return Reply(200, "ok"); });
  // The fault is used up after two requests, and dropped requests still count in RequestCount,
  // hence 3 at the end.
  server_.SetFault("/f", HttpFault{.drop = true, .times = 2});
  EXPECT_EQ(Exchange(Get("/f")).result, HttpResult::ConnectionError);
  EXPECT_EQ(Exchange(Get("/f")).result, HttpResult::ConnectionError);
  EXPECT_EQ(Exchange(Get("/f")).result, HttpResult::Success);
  EXPECT_EQ(server_.RequestCount("/f"), 3u);
}

TEST_F(Loopback, SlowServerTimesOut) {
  server_.Get("/slow", [](const HttpTestRequest&) { return Reply(200, "late"); });
  server_.SetFault("/slow", HttpFault{.delayMs = 5000});
  HttpRequest r = Get("/slow");
  r.timeoutSeconds = 0.3;
  auto start = std::chrono::steady_clock::now();
  HttpResponse got = Exchange(r);
  EXPECT_EQ(got.result, HttpResult::Timeout) << got.error;
  EXPECT_TRUE(got.body.empty());
  // The server holds its answer for 5 s, so finishing within 4 s shows that the 0.3 s timeout
  // ended the exchange and not the late reply.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(Loopback, RedirectsAreFollowedAndBounded) {
  // Builds a handler that redirects to the given place. The inner lambda copies the string because
  // the handler runs after this call has returned.
  auto to = [](std::string where) {
    return [where](const HttpTestRequest&) {
      HttpTestReply r = Reply(302, "");
      r.headers = {{"Location", where}};
      return r;
    };
  };
  server_.Get("/old", to("/new"));
  server_.Get("/new", [](const HttpTestRequest&) { return Reply(200, "moved"); });
  server_.Get("/loop", to("/loop"));

  HttpResponse moved = Exchange(Get("/old"));
  EXPECT_EQ(moved.result, HttpResult::Success);
  EXPECT_EQ(moved.body, "moved");

  HttpResponse loop = Exchange(Get("/loop"));
  EXPECT_EQ(loop.result, HttpResult::ProtocolError) << loop.error;
  EXPECT_LE(server_.RequestCount("/loop"), 6u);  // the first try + 5 redirects
}

TEST_F(Loopback, OnlyHttpSchemesAreAccepted) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    core::LogCapture log;
    HttpRequest r;
    r.url = url;
    // Even a refused URL is answered through the completion during a later frame, as Exchange
    // checks, so callers have one path for failures.
    HttpResponse got = Exchange(r);
    EXPECT_NE(got.result, HttpResult::Success) << url;
    EXPECT_TRUE(got.body.empty()) << url;
    EXPECT_EQ(log.Errors(), 1) << url;
  }
}

TEST_F(Loopback, ClosedPortIsAConnectionError) {
  // The address is taken while the server still runs; after Stop nothing listens on that port.
  // TearDown calls Stop again, so a second Stop has to be harmless.
  std::string url = server_.url("/x");
  server_.Stop();
  HttpRequest r;
  r.url = url;
  EXPECT_EQ(Exchange(r).result, HttpResult::ConnectionError);
}

TEST_F(Loopback, CancelledRequestNeverCompletes) {
  server_.Get("/slow", [](const HttpTestRequest&) { return Reply(200, "late"); });
  server_.SetFault("/slow", HttpFault{.delayMs = 300});
  bool called = false;
  net::RequestId id = client_->Send(Get("/slow"), [&](HttpResponse) { called = true; });
  // Waits until the server has the request, so that Cancel meets one that is truly in flight and
  // not one still queued.
  ASSERT_TRUE(Pump([&] { return server_.RequestCount("/slow") == 1; }));
  EXPECT_TRUE(client_->Cancel(id));
  EXPECT_EQ(client_->Pending(), 0u);
  // 30 frames of 20 ms make about 600 ms, twice the server's delay, so a late answer would have
  // had time to show up.
  for (int i = 0; i < 30; ++i) {
    world_->Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(called);
}

TEST_F(Loopback, ManyRequestsInFlightAllComplete) {
  server_.Get("/n", [](const HttpTestRequest& req) { return Reply(200, req.query); });
  // One slot per request, sized before sending so that the indexes in the completions stay valid;
  // i is copied because the loop changes it. Each answer echoes its query, which would expose a
  // body delivered to the wrong request.
  std::vector<std::optional<HttpResponse>> got(8);
  for (size_t i = 0; i < got.size(); ++i) {
    client_->Send(Get("/n?" + std::to_string(i)), [&got, i](HttpResponse r) { got[i] = std::move(r); });
  }
  EXPECT_EQ(client_->Pending(), got.size());
  ASSERT_TRUE(Pump([&] { return client_->Pending() == 0; }));
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_TRUE(got[i].has_value());
    EXPECT_EQ(got[i]->body, std::to_string(i));
  }
}

TEST_F(Loopback, ServeDirServesFilesButNotOutsideTheTree) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("net_test_" + std::to_string(server_.port()));
  fs::create_directories(root / "tree" / "pkg");
  // The length is given because the content starts with a NUL byte, which would end a plain
  // literal at once.
  std::ofstream(root / "tree" / "pkg" / "a.bin", std::ios::binary) << std::string("\0\x01\x02", 3);
  std::ofstream(root / "secret.txt") << "secret";
  server_.ServeDir("/cdn/", (root / "tree").string());

  HttpResponse file = Exchange(Get("/cdn/pkg/a.bin"));
  EXPECT_EQ(file.result, HttpResult::Success);
  EXPECT_EQ(file.body, std::string("\0\x01\x02", 3));
  // %2e%2e decodes to two dots, which would lead out of the tree to the secret.txt beside it.
  // Directories get 404 as well and are not listed.
  for (const char* path : {"/cdn/pkg/none.bin", "/cdn/%2e%2e/secret.txt", "/cdn/pkg", "/cdn/"}) {
    EXPECT_EQ(Exchange(Get(path)).status, 404) << path;
  }
  fs::remove_all(root);
}

// Writes a freshly made self-signed certificate for 127.0.0.1 and its key.
bool WriteSelfSignedCert(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name and the key signs its own certificate, so no known
    // authority stands behind it.
    X509_set_issuer_name(cert, name);
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    // Either open may fail; the chain stops before writing to a null file, and the lines below
    // close whichever one opened.
    ok = c && k && PEM_write_X509(c, cert) &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

TEST_F(Loopback, UntrustedCertificateIsRefused) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("net_tls_" + std::to_string(server_.port()));
  fs::create_directories(dir);
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  ASSERT_TRUE(WriteSelfSignedCert(cert, key));

  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  int port = tls.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // The thread uses tls by reference and must be joined before tls goes away. Use EXPECT rather
  // than ASSERT from here on, since an early return would destroy a joinable thread and end the
  // process.
  std::thread serving([&] { tls.listen_after_bind(); });

  core::LogCapture log;
  HttpRequest r;
  r.url = "https://127.0.0.1:" + std::to_string(port) + "/";
  HttpResponse got = Exchange(r);
  // The handshake fails on the unknown issuer, so no HTTP exchange takes place and the body is not
  // received.
  EXPECT_EQ(got.result, HttpResult::ConnectionError) << got.error;
  EXPECT_TRUE(got.body.empty());
  EXPECT_EQ(log.Errors(), 1);

  // stop() is a no-op until the accept loop runs.
  EXPECT_TRUE(Pump([&] { return tls.is_running(); }));
  tls.stop();
  serving.join();
  fs::remove_all(dir);
}

}  // namespace
