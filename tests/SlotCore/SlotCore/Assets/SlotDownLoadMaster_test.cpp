/*
 * Checks redeem posts, the reading of their answers and the forced download of a theme, first on a
 * scripted transport and then against a real HTTP server on this machine. A post ends in its
 * listener; Calls counts those calls and keeps the last response, which RedeemAnswer::Read turns
 * into a kind and an amount. The scripted tests run a limited number of frames, while the Loopback
 * tests use Pump, since a real socket needs real time.
 */
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "platform/net/FakeTransport.h"
#include "platform/testing/Harness.h"
#include "platform/testing/http/HttpTestServer.h"
#include "tests/SlotCore/SlotCore/Assets/AssetTestKit.h"

namespace {

const std::string kRedeemUrl = "http://redeem.test/api/redcode";

std::map<std::string, std::string> Message() {
  // Holds one field more than is sent. The map sorts its keys as appid, lang, redcode, uid, so a
  // sender that simply walked it would fail on both the extra field and the order.
  return {{"redcode", "CODE-42"}, {"uid", "device-7"}, {"appid", "app-1"}, {"lang", "en"}};
}

// The listener keeps a pointer to this object, so the object must stay in place and outlive the
// request.
struct Calls {
  int count = 0;
  net::HttpResponse last;
  SlotDownLoadMaster::Listener listener() {
    return [this](const net::HttpResponse& r) {
      ++count;
      last = r;
    };
  }
};

TEST(SlotDownLoadMaster, PostsExactlyTheThreeFieldsInOrder) {
  testkit::Harness h;
  h.net()->SetOffline(false);
  h.net()->Answer(kRedeemUrl, {200, R"({"status": 200, "data": [{"goods_num": "5000"}]})"});
  Calls calls;
  SlotDownLoadMaster::Inst().PorstUrl(kRedeemUrl, Message(), calls.listener());
  ASSERT_TRUE(h.RunUntil([&] { return calls.count > 0; }, 10));
  ASSERT_EQ(h.net()->requests().size(), 1u);
  const auto& sent = h.net()->requests().front();
  EXPECT_EQ(sent.method, net::HttpMethod::Post);
  EXPECT_EQ(sent.url, kRedeemUrl);
  // FormFields keeps the order, so the comparison fails on a swapped field as well as on a missing
  // or extra one.
  net::FormFields expected = {{"appid", "app-1"}, {"uid", "device-7"}, {"redcode", "CODE-42"}};
  EXPECT_EQ(sent.orderedForm, expected);
  EXPECT_TRUE(calls.last.ok());
  auto answer = RedeemAnswer::Read(calls.last);
  EXPECT_EQ(answer.kind, RedeemAnswer::Kind::Granted);
  EXPECT_EQ(answer.goodsNum, 5000u);
  // The frames after the first answer would bring a second call to light.
  h.Step(5);
  EXPECT_EQ(calls.count, 1);
}

TEST(SlotDownLoadMaster, TheListenerHearsOfEveryFailure) {
  struct Case {
    const char* what;
    // Runs before the post and may change both the message and the transport, so each row makes
    // its own kind of failure.
    std::function<void(std::map<std::string, std::string>&, net::FakeTransport&)> setup;
    // Whether the transport records a request. An offline one still does before it fails, while a
    // message without "uid" is turned down before it gets there.
    bool sent;
    const char* logged;
  };
  const Case cases[] = {
      {"no network", [](auto&, net::FakeTransport& n) { n.SetOffline(true); }, true,
       "redeem request to http://redeem.test/api/redcode failed: offline"},
      {"server error",
       [](auto&, net::FakeTransport& n) {
         n.SetOffline(false);
         n.Answer(kRedeemUrl, {500, "<html><body>Internal Server Error</body></html>"});
       },
       true, "failed: HTTP status 500"},
      {"no uid",
       [](std::map<std::string, std::string>& m, net::FakeTransport& n) {
         n.SetOffline(false);
         m.erase("uid");
       },
       false, "redeem message has no \"uid\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Harness h;
    auto message = Message();
    c.setup(message, *h.net());
    Calls calls;
    SlotDownLoadMaster::Inst().PorstUrl(kRedeemUrl, message, calls.listener());
    // Failures arrive through the listener as well, even when nothing was sent, so a caller
    // waiting for it is not left hanging.
    ASSERT_TRUE(h.RunUntil([&] { return calls.count > 0; }, 10));
    h.Step(5);
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(calls.last.ok());
    EXPECT_EQ(h.net()->requests().size(), c.sent ? 1u : 0u);
    EXPECT_GE(h.log().Errors(), 1);
    EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, c.logged));
    EXPECT_EQ(RedeemAnswer::Read(calls.last).kind, RedeemAnswer::Kind::NetworkError);
  }
}

TEST(RedeemAnswer, ReadsTheAnswerTable) {
  using K = RedeemAnswer::Kind;
  struct Case {
    net::HttpResult result;
    int status;
    const char* body;
    K kind;
    // Stays 0 for each kind other than Granted.
    uint64_t goods;
  };
  const auto ok = net::HttpResult::Success;
  // With HTTP success, the "status" inside the body decides, given as a number or as text. 200
  // grants if "data" holds an entry with goods and otherwise means NothingGranted; 403 means
  // CodeUsed. Another status, a missing one, or a body that isn't a JSON object all end as
  // NetworkError, so HTTP 200 with an HTML page is not taken for an answer.
  const Case cases[] = {
      {ok, 200, R"({"status": 200, "data": [{"goods_num": 12000}]})", K::Granted, 12000},
      {ok, 200, R"({"status": "200", "data": [{"goods_num": "7"}]})", K::Granted, 7},
      {ok, 200, R"({"status": 200, "data": []})", K::NothingGranted, 0},
      {ok, 200, R"({"status": 200})", K::NothingGranted, 0},
      {ok, 200, R"({"status": 201})", K::NetworkError, 0},
      {ok, 200, R"({"status": 403, "msg": "used"})", K::CodeUsed, 0},
      {ok, 200, R"({"data": [{"goods_num": 1}]})", K::NetworkError, 0},  // no "status"
      {ok, 200, "{\"status\": 200, \"data\": [", K::NetworkError, 0},    // garbage JSON
      {ok, 200, "<html><body>502 Bad Gateway</body></html>", K::NetworkError, 0},
      {ok, 200, "", K::NetworkError, 0},
      {ok, 200, "[200]", K::NetworkError, 0},
      {net::HttpResult::ProtocolError, 500, "<html>Internal Server Error</html>", K::NetworkError, 0},
      {net::HttpResult::ConnectionError, 0, "", K::NetworkError, 0},
  };
  for (const auto& c : cases) {
    net::HttpResponse r;
    r.result = c.result;
    r.status = c.status;
    r.body = c.body;
    auto a = RedeemAnswer::Read(r);
    EXPECT_EQ(a.kind, c.kind) << c.body;
    EXPECT_EQ(a.goodsNum, c.goods) << c.body;
  }
}

// Over a real socket, within a bounded real-time budget.
bool Pump(testkit::Harness& h, const std::function<bool()>& done) {
  // The limit is in real time, as the number of frames a socket needs isn't known. A steady clock
  // keeps a change of the system time from shortening or stretching it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    h.Step();
    // Gives the server's side a chance to run between frames.
    std::this_thread::yield();
  }
  // Asks once more, so a condition met by the very last step still counts. The predicate is called
  // often and should have no side effects.
  return done();
}

// Swaps the scripted transport for a real one. SetUp repeats the base steps instead of calling
// them, since the base would build a harness with the fake transport. It sets no CDN root; a test
// that needs one takes it from the running server.
class Loopback : public assettest::AssetFixture {
 protected:
  void SetUp() override {
    testkit::HarnessOptions o;
    o.fakeTransport = false;
    harness = std::make_unique<testkit::Harness>(o);
    PackBuiltin(assettest::BaseFiles(), "1-0-0-0");
    core::Paths::SetStreamingDir(work.Sub("streaming"));
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // The client side goes first, so the server isn't stopped while the harness may still use a
    // connection.
    harness.reset();
    server.Stop();
  }
  testkit::HttpTestServer server;
};

TEST_F(Loopback, DownForceFetchesAThemeFromThePackedCdn) {
  // Same files and version as the built-in package, so the built-in manifest also describes what
  // the CDN folder holds.
  auto packed = assettest::Pack(work.Sub("src"), assettest::BaseFiles(), "1-0-0-0");
  std::string error;
  ASSERT_TRUE(assets::pack::WriteCdn(packed, work.Sub("cdn"), "20291", 49, &error)) << error;
  server.ServeDir("/cdn/", work.Sub("cdn"));
  // The root comes from the started server and has to be set before the asset start-up.
  AssetManager::SetCdnRoot(server.url("/cdn"));
  ASSERT_TRUE(InitAssets());

  auto d = SlotDownLoadMaster::Inst().DownForce("theme_vegasnight");
  ASSERT_NE(d, nullptr);
  float lastProgress = 0;
  int finishes = 0;
  bool ok = false;
  // The casts matter: whole-number division would give 0 until the end, whereas 1 of 2 files gives
  // 0.5. Attaching the callbacks after DownForce is early enough, as frames run only in Pump
  // below.
  d->onProgress = [&](int total, int done, int64_t, int64_t) { lastProgress = float(done) / float(total); };
  d->onFinish = [&](bool result) {
    ++finishes;
    ok = result;
  };
  ASSERT_TRUE(Pump(*harness, [&] { return finishes > 0; }));
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(lastProgress, 1.0f);
  EXPECT_FLOAT_EQ(d->progress(), 1.0f);
  EXPECT_TRUE(AssetManager::AssetReady("theme_vegasnight", true));
  // One request for each of the theme's two files. A repeated download, or a fetch of the version
  // or manifest, would raise the count.
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(Loopback, RedeemPostReachesTheServerInFieldOrder) {
  // Any other number of fields gets status 1, which reads as NetworkError, so Granted below also
  // proves the field count.
  server.Post("/redcode", [](const testkit::HttpTestRequest& req) {
    testkit::HttpTestReply reply;
    reply.contentType = "application/json";
    reply.body =
        req.form.size() == 3 ? R"({"status": 200, "data": [{"goods_num": 800}]})" : R"({"status": 1})";
    return reply;
  });
  server.Post("/broken", [](const testkit::HttpTestRequest&) {
    testkit::HttpTestReply reply;
    reply.status = 500;
    reply.contentType = "text/html";
    reply.body = "<html><body>Internal Server Error</body></html>";
    return reply;
  });

  // Both posts are under way together and may finish in either order, so each has its own counter.
  Calls granted, broken;
  SlotDownLoadMaster::Inst().PorstUrl(server.url("/redcode"), Message(), granted.listener());
  SlotDownLoadMaster::Inst().PorstUrl(server.url("/broken"), Message(), broken.listener());
  ASSERT_TRUE(Pump(*harness, [&] { return granted.count > 0 && broken.count > 0; }));

  auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  // Both posts carry the same message, so one expected form fits whichever arrived first.
  for (const auto& r : requests) {
    testkit::HttpTestFields expected = {{"appid", "app-1"}, {"uid", "device-7"}, {"redcode", "CODE-42"}};
    EXPECT_EQ(r.form, expected);
  }
  auto answer = RedeemAnswer::Read(granted.last);
  EXPECT_EQ(answer.kind, RedeemAnswer::Kind::Granted);
  EXPECT_EQ(answer.goodsNum, 800u);
  EXPECT_FALSE(broken.last.ok());
  // A failed response still keeps its HTTP status, though the answer read from it is just
  // NetworkError.
  EXPECT_EQ(broken.last.status, 500);
  EXPECT_EQ(RedeemAnswer::Read(broken.last).kind, RedeemAnswer::Kind::NetworkError);
}

}  // namespace
