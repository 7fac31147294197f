/*
 * Drives a package through start, loading, version checks, manifest updates and tag downloads
 * against the fixture's scripted transport. Operations are started by a call and often finish in a
 * later frame, so the tests check their state before and after Step or RunUntil. Tables that send
 * requests clear the transport's script and log on each pass, so request counts belong to one
 * case. The active manifest decides which assets are listed, while the cache and the built-in copy
 * decide which of them can be read.
 */
#include "platform/assets/Package.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/task/TaskHost.h"
#include "tests/platform/assets/PackageFixture.h"

namespace {

namespace fs = std::filesystem;
using assets_test::kRoot;
using assets_test::TestAsset;
using PackageTest = assets_test::PackageFixture;

// Startup takes its manifest from the built-in copy and also leaves one in the cache's manifests
// folder, all without a request. The manifest lists five assets but the copy holds files for
// common alone, so two are ready and three need a download.
TEST_F(PackageTest, HostStartsOnTheBuiltinCopy) {
  EXPECT_TRUE(pkg->initialized());
  EXPECT_EQ(pkg->builtinVersion(), "1-0-0-0");
  EXPECT_EQ(pkg->manifestVersion(), "1-0-0-0");
  EXPECT_TRUE(
      assets_test::Exists(dir / "data/AssetCache/DefaultPackage/manifests/DefaultPackage_1-0-0-0.json"));

  auto common = pkg->InfosByTag("common");
  ASSERT_EQ(common.size(), 2u);
  for (const auto& i : common) {
    EXPECT_TRUE(i.valid);
    EXPECT_FALSE(i.needsDownload) << i.location;
    EXPECT_FALSE(pkg->NeedsDownload(i));
  }
  auto zeus = pkg->InfosByTag("theme_zeus");
  ASSERT_EQ(zeus.size(), 3u);
  for (const auto& i : zeus) {
    EXPECT_TRUE(i.valid);
    EXPECT_TRUE(i.needsDownload) << i.location;
  }
  EXPECT_TRUE(pkg->InfosByTag("font").empty());
  EXPECT_TRUE(fake->requests().empty());
}

// A second initialization finishes inside the call, yet its callbacks wait for the next step. Code
// can therefore attach OnComplete after starting an operation without missing the result.
TEST_F(PackageTest, CompletionCallbacksRunAtTheNextPoll) {
  auto again = pkg->InitializeHost({{kRoot, kRoot}, dir / "builtin", ""});
  bool called = false;
  again->OnComplete([&](assets::Operation& op) { called = op.ok(); });
  EXPECT_TRUE(again->isDone());
  EXPECT_FALSE(called);
  Step();
  EXPECT_TRUE(called);
  // Added after the callbacks ran: runs at once.
  bool late = false;
  again->OnComplete([&](assets::Operation&) { late = true; });
  EXPECT_TRUE(late);
}

// pkg is taken by value so the coroutine frame keeps the package alive across each co_await; trace
// is a plain pointer and must outlive the task. A failed step adds its error text to the trace,
// which then shows up in the test's comparison.
task::Task<> UpdateThenDownload(std::shared_ptr<assets::Package> pkg, std::vector<std::string>* trace) {
  auto manifest = pkg->UpdateManifest("1-0-0-1");
  co_await manifest->Wait();
  trace->push_back(manifest->ok() ? "manifest" : "manifest failed: " + manifest->error());
  auto download = pkg->CreateTagDownloader({"theme_zeus"}, 5, 4);
  download->Begin();
  co_await download->Wait();
  trace->push_back(download->ok() ? "download" : "download failed: " + download->error());
  // Already delivered: goes on at once.
  co_await download->Wait();
  trace->push_back("again");
}

TEST_F(PackageTest, OperationsCanBeAwaitedFromTasks) {
  fake->Answer(kRoot + "/DefaultPackage_1-0-0-1.json",
               {200, assets_test::MakeManifest("1-0-0-1", Assets()).ToJson()});
  Serve(Tag("theme_zeus"));
  std::vector<std::string> trace;
  task::TaskHost host;
  ASSERT_NE(host.Start(UpdateThenDownload(pkg, &trace)), 0u);
  EXPECT_TRUE(trace.empty());
  ASSERT_TRUE(RunUntil([&] { return trace.size() == 3; }, 20));
  EXPECT_EQ(trace, (std::vector<std::string>{"manifest", "download", "again"}));
  EXPECT_TRUE(Ready("theme_zeus"));
}

// The built-in folder holds DefaultPackage alone, so a second name finds nothing to start from.
// The failure is known as soon as the call returns, and loading from the uninitialized package
// gives an invalid handle.
TEST_F(PackageTest, HostFailsWithoutABuiltinCopy) {
  core::LogCapture log;
  auto other = manager->CreatePackage("OtherPackage");
  auto init = other->InitializeHost({{kRoot, kRoot}, dir / "builtin", ""});
  EXPECT_FALSE(init->ok());
  EXPECT_NE(init->error().find("no built-in copy"), std::string::npos) << init->error();
  EXPECT_FALSE(other->initialized());
  EXPECT_FALSE(other->LoadSync("Assets/RawResources/common/common.ui.json").valid());
}

TEST_F(PackageTest, LoadSyncReadsOnlyWhatIsOnTheDevice) {
  struct Case {
    const char* location;
    bool valid;
    int errors;  // bad locations are errors; missing assets only warnings
  };
  const Case cases[] = {
      {"Assets/RawResources/common/common.ui.json", true, 0},
      {"Assets/RawResources/theme_zeus/data.json", false, 0},  // listed, not downloaded
      {"Assets/RawResources/common/missing.json", false, 0},
      {"Assets/RawResources/common/../theme_zeus/data.json", false, 1},
      {"/etc/passwd", false, 1},
      {"Assets/RawResources/common", false, 1},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    auto h = pkg->LoadSync(c.location);
    EXPECT_EQ(h.valid(), c.valid) << c.location;
    EXPECT_TRUE(h.isDone()) << c.location;
    EXPECT_EQ(log.Errors(), c.errors) << c.location;
    if (!c.valid) {
      // Exactly one message per failed load: a bad location gives one error and no warning, a
      // missing asset one warning and no error.
      EXPECT_EQ(log.Warnings() + log.Errors(), 1) << c.location;
      EXPECT_TRUE(h.Text().empty());
    }
    h.Release();
  }
  auto h = pkg->LoadSync("Assets/RawResources/common/common.ui.json");
  EXPECT_EQ(h.Text(), R"({"name":"common"})");
  EXPECT_EQ(h.kind(), "ui");
}

// Handles count as references to their asset, and UnloadUnused frees assets without any, up to its
// argument per step.
TEST_F(PackageTest, UnreferencedAssetsUnloadInBatches) {
  std::vector<assets::AssetHandle> held;
  for (const char* loc :
       {"Assets/RawResources/common/common.ui.json", "Assets/RawResources/common/click.ogg"}) {
    held.push_back(pkg->LoadSync(loc));
    ASSERT_TRUE(held.back().valid());
  }
  // A second handle to the same asset shares the loaded bytes.
  auto again = pkg->LoadSync("Assets/RawResources/common/common.ui.json");
  EXPECT_EQ(pkg->loadedCount(), 2);

  held[0].Release();
  held[0].Release();  // a second release must not drop another handle's reference
  EXPECT_FALSE(held[0].valid());
  EXPECT_TRUE(again.valid());

  // common.ui.json is still held by again and click.ogg by held[1], so nothing is freed though the
  // batch has room for ten.
  auto unload = pkg->UnloadUnused(10);
  Step();
  EXPECT_TRUE(unload->ok());
  EXPECT_EQ(pkg->loadedCount(), 2);  // both still referenced

  again.Release();
  held.pop_back();  // dropping the last copy of a handle releases it too
  // With a batch of 1 the two free assets take two steps: loadedCount goes 2, 1, 0, and the
  // operation is done only after the second.
  unload = pkg->UnloadUnused(1);
  Step();
  EXPECT_EQ(pkg->loadedCount(), 1);
  EXPECT_FALSE(unload->isDone());
  Step();
  EXPECT_EQ(pkg->loadedCount(), 0);
  EXPECT_TRUE(unload->ok());
}

TEST_F(PackageTest, LoadAsyncIsDoneAtTheNextPoll) {
  auto h = pkg->LoadAsync("Assets/RawResources/common/click.ogg");
  EXPECT_FALSE(h.isDone());
  EXPECT_FALSE(h.valid());
  Step();
  EXPECT_TRUE(h.isDone());
  ASSERT_TRUE(h.valid());
  EXPECT_EQ(h.Bytes(), "click-bytes");

  auto missing = pkg->LoadAsync("Assets/RawResources/theme_zeus/data.json");
  auto dropped = pkg->LoadAsync("Assets/RawResources/common/common.ui.json");
  dropped.Release();
  Step();
  EXPECT_TRUE(missing.isDone());
  EXPECT_FALSE(missing.valid());
  EXPECT_EQ(pkg->loadedCount(), 1);  // the released one was never read
}

// A decode target for As: the handle passes the asset's bytes to FromAsset, and the result is kept
// for later calls on the same loaded asset. The counter shows how often decoding ran; being static
// it outlives a test and has to be reset at the start.
struct Rows {
  int rows = 0;
  static inline int decodes = 0;
  static std::shared_ptr<Rows> FromAsset(std::string_view bytes) {
    decodes++;
    auto r = std::make_shared<Rows>();
    r->rows = static_cast<int>(bytes.size());
    return r;
  }
};

TEST_F(PackageTest, AsDecodesOncePerLoadedAsset) {
  Rows::decodes = 0;
  auto a = pkg->LoadSync("Assets/RawResources/common/click.ogg");
  auto b = pkg->LoadSync("Assets/RawResources/common/click.ogg");
  auto ra = a.As<Rows>();
  auto rb = b.As<Rows>();
  ASSERT_TRUE(ra);
  EXPECT_EQ(ra, rb);
  // click-bytes has 11 characters, and FromAsset stores that length.
  EXPECT_EQ(ra->rows, 11);
  EXPECT_EQ(Rows::decodes, 1);
  EXPECT_EQ(*a.As<std::string>(), "click-bytes");
  // b still holds the asset, but a released handle itself gives nothing any more.
  a.Release();
  EXPECT_EQ(a.As<Rows>(), nullptr);
  EXPECT_EQ(ra->rows, 11);  // a decoded object the caller kept stays usable
}

TEST_F(PackageTest, RemoteVersionRequest) {
  struct Case {
    const char* name;
    net::FakeReply reply;
    bool offline;
    bool ok;
    const char* version;
  };
  // A 200 status is not enough: the text is trimmed and must then be a valid version. For "not
  // found" it is the status that decides, since the body itself would pass.
  const Case cases[] = {
      {"plain", {200, "1-0-0-1"}, false, true, "1-0-0-1"},
      {"white space around", {200, "  2024-11-03-12\r\n"}, false, true, "2024-11-03-12"},
      {"empty", {200, ""}, false, false, ""},
      {"path in the text", {200, "../../x"}, false, false, ""},
      {"not found", {404, "1-0-0-1"}, false, false, ""},
      {"offline", {200, "1-0-0-1"}, true, false, ""},
  };
  for (const auto& c : cases) {
    fake->ClearScript();
    fake->ClearLog();
    fake->SetOffline(c.offline);
    // The query added to the URL is not known in advance, so the answer is scripted by prefix.
    fake->AnswerPrefix(kRoot + "/DefaultPackage.version", c.reply);
    auto op = pkg->RequestRemoteVersion(/*appendTicks=*/true, 60);
    ASSERT_TRUE(RunUntil([&] { return op->isDone(); })) << c.name;
    EXPECT_EQ(op->ok(), c.ok) << c.name << ": " << op->error();
    EXPECT_EQ(op->version(), c.version) << c.name;
    if (!c.ok) {
      EXPECT_FALSE(op->error().empty()) << c.name;
    }
    // A request is logged even when offline, and a failed one is not repeated.
    ASSERT_EQ(fake->requests().size(), 1u) << c.name;
    const std::string& url = fake->requests()[0].url;
    std::string prefix = kRoot + "/DefaultPackage.version?";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    EXPECT_EQ(url.substr(prefix.size()).find_first_not_of("0123456789"), std::string::npos) << url;
    EXPECT_EQ(fake->requests()[0].timeoutSeconds, 60);
  }
  fake->SetOffline(false);
  fake->ClearLog();
  auto plain = pkg->RequestRemoteVersion(/*appendTicks=*/false);
  RunUntil([&] { return plain->isDone(); });
  ASSERT_EQ(fake->requests().size(), 1u);
  EXPECT_EQ(fake->requests()[0].url, kRoot + "/DefaultPackage.version");
}

// Two requests made 60 frames apart must carry different numbers, so a stored reply to the first
// URL cannot answer the second.
TEST_F(PackageTest, RemoteVersionTicksFollowTheClock) {
  fake->AnswerPrefix(kRoot + "/DefaultPackage.version", {200, "1-0-0-0"});
  auto first = pkg->RequestRemoteVersion(true);
  Step(60);
  auto second = pkg->RequestRemoteVersion(true);
  Step(3);
  ASSERT_EQ(fake->requests().size(), 2u);
  EXPECT_NE(fake->requests()[0].url, fake->requests()[1].url);
}

TEST_F(PackageTest, UpdateManifestTakesCacheThenBuiltinThenRemote) {
  std::vector<TestAsset> v2 = Assets();
  v2.push_back({"Assets/RawResources/theme_new/data.json", "theme_new", "new"});
  std::string v2Json = assets_test::MakeManifest("1-0-0-1", v2).ToJson();
  const std::string v2Url = kRoot + "/DefaultPackage_1-0-0-1.json";

  // The built-in version needs no request.
  auto local = pkg->UpdateManifest("1-0-0-0", 60);
  Step();
  EXPECT_TRUE(local->ok()) << local->error();
  EXPECT_TRUE(fake->requests().empty());

  // Not on the device: fetched, kept in the cache and made active.
  fake->Answer(v2Url, {200, v2Json});
  auto remote = pkg->UpdateManifest("1-0-0-1", 60);
  ASSERT_TRUE(RunUntil([&] { return remote->isDone(); }));
  EXPECT_TRUE(remote->ok()) << remote->error();
  EXPECT_EQ(pkg->manifestVersion(), "1-0-0-1");
  EXPECT_EQ(pkg->InfosByTag("theme_new").size(), 1u);
  EXPECT_EQ(fake->CountRequests(v2Url), 1);
  EXPECT_TRUE(
      assets_test::Exists(dir / "data/AssetCache/DefaultPackage/manifests/DefaultPackage_1-0-0-1.json"));

  // Back and forth again: both come from the device now.
  auto back = pkg->UpdateManifest("1-0-0-0");
  auto forth = pkg->UpdateManifest("1-0-0-1");
  Step();
  EXPECT_TRUE(back->ok() && forth->ok());
  EXPECT_EQ(fake->CountRequests(v2Url), 1);
  // back and forth were started in the same frame; the later call decides which manifest stays
  // active.
  EXPECT_EQ(pkg->manifestVersion(), "1-0-0-1");
}

TEST_F(PackageTest, FailedManifestUpdateKeepsTheActiveManifest) {
  const std::string url = kRoot + "/DefaultPackage_1-0-0-1.json";
  struct Case {
    const char* name;
    net::FakeReply reply;
    bool offline;
    const char* version;
    int requests;
  };
  // The first two fail in the transport or by status, the next two arrive with status 200 but
  // their content is refused, and the last is refused for its version text before a request goes
  // out, hence 0.
  const Case cases[] = {
      {"offline", {200, "{}"}, true, "1-0-0-1", 1},
      {"server error", {500, ""}, false, "1-0-0-1", 1},
      {"not JSON", {200, "{\"assets\": ["}, false, "1-0-0-1", 1},
      {"another version inside",
       {200, assets_test::MakeManifest("1-0-0-2", assets_test::BaseAssets()).ToJson()},
       false,
       "1-0-0-1",
       1},
      {"bad version text", {200, "{}"}, false, "../../1", 0},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    fake->ClearScript();
    fake->ClearLog();
    fake->SetOffline(c.offline);
    fake->Answer(url, c.reply);
    auto op = pkg->UpdateManifest(c.version, 60);
    ASSERT_TRUE(RunUntil([&] { return op->isDone(); })) << c.name;
    EXPECT_FALSE(op->ok()) << c.name;
    EXPECT_FALSE(op->error().empty()) << c.name;
    EXPECT_EQ(static_cast<int>(fake->requests().size()), c.requests) << c.name;
    EXPECT_EQ(pkg->manifestVersion(), "1-0-0-0") << c.name;
    // A refused reply must not reach the cache, because a later update to this version would look
    // there first.
    EXPECT_FALSE(
        assets_test::Exists(dir / "data/AssetCache/DefaultPackage/manifests/DefaultPackage_1-0-0-1.json"))
        << c.name;
    EXPECT_TRUE(pkg->LoadSync("Assets/RawResources/common/common.ui.json").valid()) << c.name;
  }
}

TEST_F(PackageTest, CorruptCachedManifestIsPassedOver) {
  // The built-in copy has only 1-0-0-0, so once the cached file fails to parse, the remote is what
  // is left. The bad file costs one logged error but not the update.
  assets_test::WriteFile(dir / "data/AssetCache/DefaultPackage/manifests/DefaultPackage_1-0-0-1.json",
                         "{garbage");
  fake->Answer(kRoot + "/DefaultPackage_1-0-0-1.json",
               {200, assets_test::MakeManifest("1-0-0-1", Assets()).ToJson()});
  core::LogCapture log;
  auto op = pkg->UpdateManifest("1-0-0-1");
  ASSERT_TRUE(RunUntil([&] { return op->isDone(); }));
  EXPECT_TRUE(op->ok()) << op->error();
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(pkg->manifestVersion(), "1-0-0-1");
}

TEST_F(PackageTest, SymlinkInTheCacheReadsAsNotReady) {
  // The right bytes, but outside the cache: never trusted.
  auto zeus = Tag("theme_zeus");
  assets_test::WriteFile(dir / "outside", zeus[0].bytes);
  fs::create_directories(fs::path(CachedFile(zeus[0].bytes)).parent_path());
  // The link sits exactly where the downloaded file would be and its bytes have the right hash, so
  // only its target outside the cache can cause the refusal.
  fs::create_symlink(dir / "outside", CachedFile(zeus[0].bytes));
  core::LogCapture log;
  auto infos = pkg->InfosByTag("theme_zeus");
  bool any = false;
  for (const auto& i : infos) {
    if (i.location == zeus[0].location) {
      any = true;
      EXPECT_TRUE(i.needsDownload);
    }
  }
  EXPECT_TRUE(any);
  EXPECT_FALSE(pkg->LoadSync(zeus[0].location).valid());
  EXPECT_GE(log.Errors(), 1);
}

TEST_F(PackageTest, PackageOutlivingItsWorldFailsQuietly) {
  // pkg is shared and survives this. No frame can run any more, so each operation has to fail
  // inside its own call rather than wait for a poll.
  world.reset();
  auto op = pkg->UpdateManifest("1-0-0-0");
  EXPECT_FALSE(op->ok());
  auto d = pkg->CreateTagDownloader({"theme_zeus"}, 5, 4);
  // Starts as true so that false proves the callback ran. The callback must be set before Begin,
  // which here calls it directly.
  bool finished = true;
  d->onFinish = [&](bool ok) { finished = ok; };
  d->Begin();
  EXPECT_FALSE(finished);
}

}  // namespace
