/*
 * Drives package downloads against a scripted fake server, one Step at a time, until the
 * downloader reports that it is done. The tests cover retries, verification of the received bytes,
 * progress and the parallel limit, priority between downloaders, and fetching a new version ahead
 * of the switch to it. Results are checked from several sides: the callbacks, the downloader's own
 * state, the requests the server saw, and the files left in the cache.
 */
#include "platform/assets/Downloader.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/assets/PackageFixture.h"

namespace {

using assets_test::kRoot;
using assets_test::TestAsset;
using DownloaderTest = assets_test::PackageFixture;

// The arguments of one onProgress call, kept so that the sequence can be checked after the run.
struct Progress {
  int total, done;
  int64_t totalBytes, bytes;
  bool operator==(const Progress&) const = default;
};

TEST_F(DownloaderTest, FailedFilesAreRetriedWithinTheRetryCount) {
  struct Case {
    const char* name;
    int failures;  // of the first file, before it is served
    int retries;
    bool ok;
    int tries;  // requests for that file
  };
  // Retries come on top of the first request, so the tries are the smaller of failures and
  // retries, plus one: 2 failures with 4 retries give 3 requests, while 5 failures with 4 retries
  // stop at 5.
  const Case cases[] = {
      {"no failure", 0, 0, true, 1},
      {"fails twice then lands", 2, 4, true, 3},
      {"fails on its last try", 4, 4, true, 5},
      {"retries used up", 5, 4, false, 5},
      {"no retries", 1, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to start without the files the previous one cached, or there would be nothing
    // to request.
    ForgetDownloads();
    auto zeus = Tag("theme_zeus");
    Serve(zeus);
    fake->FailFirst(UrlOf(zeus[0].bytes), c.failures);
    auto d = pkg->CreateTagDownloader({"theme_zeus"}, 5, c.retries);
    int finishes = 0;
    // Starts as the opposite of the expected value, so a callback that never runs fails the check
    // below.
    bool result = !c.ok;
    d->onFinish = [&](bool ok) {
      finishes++;
      result = ok;
    };
    d->Begin();
    ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
    // One more frame gives a repeated onFinish the chance to show up in the count.
    Step();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(result, c.ok);
    EXPECT_EQ(d->ok(), c.ok) << d->error();
    EXPECT_EQ(fake->CountRequests(UrlOf(zeus[0].bytes)), c.tries);
    EXPECT_EQ(Ready("theme_zeus"), c.ok);
    EXPECT_EQ(assets_test::Exists(CachedFile(zeus[0].bytes)), c.ok);
    if (!c.ok) {
      // The error must name the file that failed, so that a failed download can be traced to its
      // location.
      EXPECT_NE(d->error().find(zeus[0].location), std::string::npos) << d->error();
    }
    // Files that landed stay cached whatever happened to the others.
    EXPECT_TRUE(assets_test::Exists(CachedFile(zeus[1].bytes)));
  }
}

TEST_F(DownloaderTest, HashOrSizeMismatchIsAFailedTryAndIsNeverKept) {
  auto zeus = Tag("theme_zeus");
  const std::string& good = zeus[0].bytes;
  std::string sameSize = good;
  // Changes the first byte whatever it was and keeps the length, so that only the hash can tell
  // the difference.
  sameSize[0] = sameSize[0] == 'x' ? 'y' : 'x';
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"other bytes", sameSize}, {"cut short", good.substr(0, good.size() - 1)}, {"longer", good + "!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(zeus);
    // Replaces the good answer for the first file only; the server reports success, so the fault
    // lies in the body alone.
    fake->Answer(UrlOf(good), {200, c.body});
    // The request log runs on between cases, so it is cleared to let the count below start from
    // zero.
    fake->ClearLog();
    core::LogCapture log;
    auto d = pkg->CreateTagDownloader({"theme_zeus"}, 5, 2);
    d->Begin();
    ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
    EXPECT_FALSE(d->ok());
    EXPECT_EQ(fake->CountRequests(UrlOf(good)), 3);  // a mismatch uses a try like any failure
    EXPECT_EQ(log.Warnings(), 3);
    EXPECT_FALSE(assets_test::Exists(CachedFile(good)));
    // Rejected bytes must not stay behind in the temporary folder either.
    EXPECT_EQ(assets_test::CountFiles(dir / "data/AssetCache/DefaultPackage/tmp"), 0);
    EXPECT_FALSE(pkg->LoadSync(zeus[0].location).valid());
  }
  // The right bytes are then accepted.
  Serve(zeus);
  auto d = pkg->CreateTagDownloader({"theme_zeus"}, 5, 0);
  d->Begin();
  ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
  EXPECT_TRUE(d->ok()) << d->error();
  EXPECT_EQ(pkg->LoadSync(zeus[0].location).Text(), good);
}

TEST_F(DownloaderTest, ProgressCountsFilesAndBytesWithinTheParallelLimit) {
  auto zeus = Tag("theme_zeus");
  Serve(zeus);
  // The delay keeps requests open over several frames, so that they overlap and Pending can be
  // sampled after each Step.
  fake->SetLatency(3);
  int64_t totalBytes = 0;
  for (const auto& a : zeus)
    totalBytes += static_cast<int64_t>(a.bytes.size());

  auto d = pkg->CreateTagDownloader({"theme_zeus"}, /*parallel=*/2, /*retries=*/4);
  std::vector<Progress> seen;
  d->onProgress = [&](int total, int done, int64_t tb, int64_t b) { seen.push_back({total, done, tb, b}); };
  EXPECT_EQ(d->totalCount(), 3);
  EXPECT_EQ(d->totalBytes(), totalBytes);
  Step(3);
  EXPECT_TRUE(fake->requests().empty());  // nothing before Begin
  d->Begin();
  // The highest number of open requests seen after a step. Reaching exactly 2 shows that the limit
  // is both used and kept.
  size_t most = 0;
  for (int i = 0; i < 50 && !d->isDone(); ++i) {
    Step();
    most = std::max(most, fake->Pending());
  }
  ASSERT_TRUE(d->ok()) << d->error();
  EXPECT_EQ(most, 2u);
  // One call per landed file: the done count rises by one and the bytes grow each time, ending at
  // the total that was known before Begin.
  ASSERT_EQ(seen.size(), 3u);
  int64_t bytes = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].total, 3);
    EXPECT_EQ(seen[i].done, i + 1);
    EXPECT_EQ(seen[i].totalBytes, totalBytes);
    EXPECT_GT(seen[i].bytes, bytes);
    bytes = seen[i].bytes;
  }
  EXPECT_EQ(bytes, totalBytes);
  EXPECT_FLOAT_EQ(d->progress(), 1.f);
  EXPECT_TRUE(Ready("theme_zeus"));
}

TEST_F(DownloaderTest, NothingMissingFinishesAtOnceWithoutRequests) {
  // The files of "common" ship with the build, so the list is empty and onFinish still has to
  // report success.
  auto d = pkg->CreateTagDownloader({"common"}, 5, 4);
  bool finished = false;
  d->onFinish = [&](bool ok) { finished = ok; };
  d->Begin();
  Step();
  EXPECT_TRUE(finished);
  EXPECT_EQ(d->totalCount(), 0);
  EXPECT_TRUE(fake->requests().empty());
}

TEST_F(DownloaderTest, HigherPrioritySendsFirst) {
  auto zeus = Tag("theme_zeus");
  Serve(zeus);
  std::vector<TestAsset> v2 = Assets();
  // A second tag with a missing file is needed to have two downloaders compete, so the package is
  // first moved to a manifest that contains one.
  v2.push_back({"Assets/RawResources/theme_new/data.json", "theme_new", "new"});
  fake->Answer(kRoot + "/DefaultPackage_1-0-0-1.json",
               {200, assets_test::MakeManifest("1-0-0-1", v2).ToJson()});
  auto m = pkg->UpdateManifest("1-0-0-1");
  ASSERT_TRUE(RunUntil([&] { return m->isDone(); }));
  Serve({v2.back()});
  // Drops the manifest request, leaving only the downloads to be counted.
  fake->ClearLog();

  auto background = pkg->CreateTagDownloader({"theme_zeus"}, 1, 4);
  auto forced = pkg->CreateTagDownloader({"theme_new"}, 1, 4);
  forced->SetPriority(100);
  // The background downloader is both created and begun first, so only the priority can put the
  // forced file ahead of it. With one parallel file each, the first step sends exactly two
  // requests.
  background->Begin();
  forced->Begin();
  Step();
  ASSERT_EQ(fake->requests().size(), 2u);
  EXPECT_EQ(fake->requests()[0].url, UrlOf("new"));
}

TEST_F(DownloaderTest, PreDownloadFetchesANewVersionBeforeTheSwitch) {
  std::vector<TestAsset> v2 = Assets();
  v2.push_back({"Assets/RawResources/theme_new/data.json", "theme_new", "new"});
  const std::string manifestUrl = kRoot + "/DefaultPackage_1-0-0-1.json";
  fake->Answer(manifestUrl, {200, assets_test::MakeManifest("1-0-0-1", v2).ToJson()});
  Serve(v2);

  auto pre = pkg->PreDownloadContent("1-0-0-1", 60);
  ASSERT_TRUE(RunUntil([&] { return pre->isDone(); }));
  ASSERT_TRUE(pre->ok()) << pre->error();
  EXPECT_EQ(pkg->manifestVersion(), "1-0-0-0");  // not switched yet

  auto d = pre->CreateDownloader(5, 5, 60);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->totalCount(), 4);  // theme_zeus x3 + theme_new; common ships built in
  d->Begin();
  ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
  ASSERT_TRUE(d->ok()) << d->error();

  // The switch needs no network: the manifest was kept in the cache.
  fake->SetOffline(true);
  auto sw = pkg->UpdateManifest("1-0-0-1", 60);
  // A single step is enough because nothing is awaited from the server, and the request count for
  // the manifest stays at the one made by the pre-download.
  Step();
  ASSERT_TRUE(sw->ok()) << sw->error();
  EXPECT_EQ(fake->CountRequests(manifestUrl), 1);
  EXPECT_TRUE(Ready("theme_new"));
  EXPECT_TRUE(Ready("theme_zeus"));
  EXPECT_TRUE(Ready("common"));

  // Equal versions: nothing left to fetch.
  auto again = pkg->PreDownloadContent("1-0-0-1");
  Step();
  ASSERT_TRUE(again->ok());
  EXPECT_EQ(again->CreateDownloader(5, 5)->totalCount(), 0);
}

TEST_F(DownloaderTest, RejectedManifestEntryFailsItsDownload) {
  auto m = assets_test::MakeManifest("1-0-0-1", Assets());
  // The bad entry is spliced into the text just after the 11 characters of "assets": [, so this
  // depends on ToJson writing exactly that spacing. It becomes the first entry of the list.
  std::string json = m.ToJson();
  // An entry whose file names a path instead of a hash.
  json.insert(
      json.find("\"assets\": [") + 11,
      R"({"location": "Assets/RawResources/theme_bad/x.json", "tag": "theme_bad", "file": "../../../../etc/passwd",
                  "size": 3, "kind": "data"},)");
  fake->Answer(kRoot + "/DefaultPackage_1-0-0-1.json", {200, json});
  core::LogCapture log;
  auto op = pkg->UpdateManifest("1-0-0-1");
  ASSERT_TRUE(RunUntil([&] { return op->isDone(); }));
  ASSERT_TRUE(op->ok()) << op->error();
  // The bad entry costs one logged error, while the update as a whole succeeds.
  EXPECT_EQ(log.Errors(), 1);

  auto infos = pkg->InfosByTag("theme_bad");
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_FALSE(infos[0].valid);
  auto d = pkg->CreateTagDownloader({"theme_bad"}, 5, 4);
  // Starts as true, so the false below can only come from the callback.
  bool finished = true;
  d->onFinish = [&](bool ok) { finished = ok; };
  d->Begin();
  ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
  EXPECT_FALSE(finished);
  EXPECT_NE(d->error().find("theme_bad/x.json"), std::string::npos) << d->error();
}

TEST_F(DownloaderTest, OfflineFailsAndBuiltinContentStillLoads) {
  fake->SetOffline(true);
  auto d = pkg->CreateTagDownloader({"theme_zeus"}, 5, 4);
  d->Begin();
  ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
  EXPECT_FALSE(d->ok());
  EXPECT_EQ(assets_test::CountFiles(dir / "data/AssetCache/DefaultPackage/files"), 0);
  EXPECT_TRUE(pkg->LoadSync("Assets/RawResources/common/common.ui.json").valid());
  EXPECT_TRUE(Ready("common"));
  EXPECT_FALSE(Ready("theme_zeus"));
}

TEST_F(DownloaderTest, ThrowingCallbacksAreLoggedAndTheDownloadGoesOn) {
  auto zeus = Tag("theme_zeus");
  Serve(zeus);
  auto d = pkg->CreateTagDownloader({"theme_zeus"}, 5, 0);
  // Both callbacks throw, and the download must still finish as ok: their failures belong in the
  // log and not in the result.
  d->onProgress = [](int, int, int64_t, int64_t) { throw std::runtime_error("progress boom"); };
  d->onFinish = [](bool) { throw std::runtime_error("finish boom"); };
  core::LogCapture log;
  d->Begin();
  ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
  EXPECT_TRUE(d->ok());
  EXPECT_TRUE(log.Contains("progress boom"));
  EXPECT_TRUE(log.Contains("finish boom"));
}

}  // namespace
