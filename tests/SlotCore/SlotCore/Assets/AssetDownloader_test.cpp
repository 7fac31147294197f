/*
 * Tests the two ways asset files reach the device: the background update to a newer version, and
 * the download of a single theme by tag. A fake transport serves the CDN, fails requests on demand
 * and logs each one, so the tests judge behaviour by request counts, by the time between requests
 * and by what ends up in the cache. The background update asks for the version, fetches manifest
 * and files, then switches the package and stores the new version; each phase has its own retry
 * rule. Both fixtures clear the request log after start-up, so counts begin at zero.
 */
#include "SlotCore/SlotCore/Assets/AssetDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "platform/assets/Manifest.h"
#include "platform/core/Prefs.h"
#include "platform/engine/Time.h"
#include "tests/SlotCore/SlotCore/Assets/AssetTestKit.h"

namespace {

using assettest::AssetFixture;
using assettest::SourceFile;
namespace fs = std::filesystem;

// Version 1-0-0-1 adds one theme file to the shipped set.
std::vector<SourceFile> NextVersionFiles() {
  auto files = assettest::BaseFiles();
  files.push_back({"theme_zeus/paytable.json", R"({"pays": [5, 10, 50]})"});
  return files;
}

class BackgroundUpdate : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    ASSERT_TRUE(InitAssets());
    ServeCdn(assettest::BaseFiles(), "1-0-0-0");
    ServeCdn(NextVersionFiles(), "1-0-0-1");
    net().ClearLog();
  }
  // These bytes must match the paytable added in NextVersionFiles. Both the download address and
  // the cache name are derived from the content, so a difference of one character would make the
  // tests wait for a file nobody requests.
  static const std::string& NewFile() {
    static const std::string bytes = R"({"pays": [5, 10, 50]})";
    return bytes;
  }
  std::string ManifestUrl(const std::string& version) const {
    return assettest::kRemote + "/" + assets::Manifest::FileName("DefaultPackage", version);
  }
  int Requests(const std::string& urlPrefix) const {
    int n = 0;
    for (const auto& r : harness->net()->requests())
      n += r.url.rfind(urlPrefix, 0) == 0;
    return n;
  }
  // Also true before the check has been started, so it only means "done" after AssetUpdateCheck
  // has been called.
  bool Finished() { return AssetDownloader::Instance()->sceneObject()->host().running() == 0; }
  std::string StoredVersion() { return core::Prefs::Inst().GetString(AssetManager::kLocalVersionKey); }
  // Steps until the count of requests to `urlPrefix` reaches `n`; the real time then.
  double TimeOfRequest(const std::string& urlPrefix, int n, double budget = 30) {
    // EXPECT is used because ASSERT cannot return from a function with a result. If the budget
    // runs out, the current time is still returned and later time comparisons will fail too.
    EXPECT_TRUE(StepUntil([&] { return Requests(urlPrefix) >= n; }, budget)) << urlPrefix << " #" << n;
    return Now();
  }
};

TEST_F(BackgroundUpdate, OfflinePollsEveryFiveRealSecondsEvenWithTimeStopped) {
  world().app().SetReachable(false);
  // Stopped game time shows that the waits run on real time; a scaled wait would never end here.
  world().time().SetTimeScale(0);
  const double start = Now();
  const double scaledStart = world().time().time();
  AssetDownloader::AssetUpdateCheck();
  harness->Advance(12);
  EXPECT_TRUE(net().requests().empty());
  EXPECT_EQ(world().time().time(), scaledStart);

  // Back online at 12 s: the poll at 15 s sends the version request.
  world().app().SetReachable(true);
  // This stops at 14.9 seconds, just before the poll due at 15 (after those at 0, 5 and 10), so
  // coming back online does not trigger a request by itself.
  harness->Advance(2.9);
  EXPECT_TRUE(net().requests().empty());
  double at = TimeOfRequest(assettest::kVersionUrl, 1, 1);
  EXPECT_NEAR(at - start, 15.0, 0.05);
  EXPECT_TRUE(StepUntil([&] { return Finished(); }, 5));
  EXPECT_EQ(StoredVersion(), "1-0-0-1");
}

// With no update address the check asks nothing, now or later, and says
// once that updates are off.
TEST_F(BackgroundUpdate, WithoutAnAddressNothingIsAskedAndOneLineSaysSo) {
  AssetManager::SetCdnRoot("");
  AssetDownloader::AssetUpdateCheck();
  harness->Advance(12);
  AssetDownloader::AssetUpdateCheck();
  harness->Advance(12);
  EXPECT_TRUE(net().requests().empty());
  EXPECT_EQ(log().Errors(), 0);
  int said = 0;
  for (const auto& l : log().lines())
    said += l.level == core::LogLevel::Info && l.text.find("updates are off") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(BackgroundUpdate, TwoFailedVersionRequestsThenTheThirdVersionIsUsed) {
  // The first two requests fail and the third is answered, which gives two waits of five seconds
  // and two logged errors.
  net().FailFirstPrefix(assettest::kVersionUrl, 2);
  AssetDownloader::AssetUpdateCheck();
  double first = TimeOfRequest(assettest::kVersionUrl, 1);
  double second = TimeOfRequest(assettest::kVersionUrl, 2);
  double third = TimeOfRequest(assettest::kVersionUrl, 3);
  EXPECT_NEAR(second - first, 5.0, 0.1);
  EXPECT_NEAR(third - second, 5.0, 0.1);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 5));
  EXPECT_EQ(ErrorsContaining("remote version request failed"), 2);
  EXPECT_EQ(StoredVersion(), "1-0-0-1");
  EXPECT_EQ(AssetManager::defaultPackage()->manifestVersion(), "1-0-0-1");
  EXPECT_EQ(AssetManager::GetFileText("theme_zeus", "paytable.json").value_or(""), NewFile());
}

TEST_F(BackgroundUpdate, AFailedFilePhaseWaitsTenSecondsAndPreDownloadsAgain) {
  // Every try of the new file fails: one request and five retries.
  net().FailFirst(UrlOf(NewFile()), 6, net::HttpResult::ProtocolError);
  AssetDownloader::AssetUpdateCheck();
  TimeOfRequest(UrlOf(NewFile()), 6);
  ASSERT_TRUE(StepUntil([&] { return ErrorsContaining("failed after 6 tries") == 1; }, 1));
  const double failedAt = Now();
  EXPECT_EQ(Requests(ManifestUrl("1-0-0-1")), 1);
  // The pre-download must fetch the manifest again once the cache lost it.
  fs::remove(CachePath("manifests/" + assets::Manifest::FileName("DefaultPackage", "1-0-0-1")));

  double again = TimeOfRequest(ManifestUrl("1-0-0-1"), 2, 11);
  EXPECT_NEAR(again - failedAt, 10.0, 0.1);
  // Only the first six requests were set to fail, so the seventh, made in the second round,
  // succeeds.
  TimeOfRequest(UrlOf(NewFile()), 7, 1);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 5));
  EXPECT_EQ(StoredVersion(), "1-0-0-1");
  // Every file of the version that does not ship, whole; nothing left in tmp/.
  auto cached = CacheFiles();
  // The two theme_vegasnight files, which exist only on the CDN, and the new paytable.
  EXPECT_EQ(cached.size(), 3u);
  EXPECT_NE(std::find(cached.begin(), cached.end(), assets::Sha256Hex(NewFile())), cached.end());
  for (const auto& f : cached)
    EXPECT_EQ(f.rfind("tmp/", 0), std::string::npos) << f;
}

TEST_F(BackgroundUpdate, AFailedSwitchRetriesEveryFiveSecondsWithoutDownloadingAgain) {
  // The file arrives late, so the switch can be made to fail meanwhile.
  net().Answer(UrlOf(NewFile()), {200, NewFile(), 30});
  AssetDownloader::AssetUpdateCheck();
  TimeOfRequest(UrlOf(NewFile()), 1);
  fs::remove(CachePath("manifests/" + assets::Manifest::FileName("DefaultPackage", "1-0-0-1")));
  // Request 1 for the manifest belonged to the pre-download and succeeded. Requests 2 and 3, made
  // by the switch, now fail and the fourth succeeds, so the two gaps measured below are the
  // switch's retry waits.
  net().FailFirst(ManifestUrl("1-0-0-1"), 2);

  double first = TimeOfRequest(ManifestUrl("1-0-0-1"), 2);
  double second = TimeOfRequest(ManifestUrl("1-0-0-1"), 3);
  double third = TimeOfRequest(ManifestUrl("1-0-0-1"), 4);
  EXPECT_NEAR(second - first, 5.0, 0.1);
  EXPECT_NEAR(third - second, 5.0, 0.1);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 5));
  // One request in total: a failed switch goes back to the manifest, not to the files.
  EXPECT_EQ(Requests(UrlOf(NewFile())), 1);
  EXPECT_EQ(ErrorsContaining("manifest request failed"), 2);
  EXPECT_EQ(StoredVersion(), "1-0-0-1");
  EXPECT_EQ(AssetManager::defaultPackage()->manifestVersion(), "1-0-0-1");
}

TEST_F(BackgroundUpdate, TheSameVersionEndsAfterOnePass) {
  // Everything of 1-0-0-0 on the device first.
  auto theme = AssetManager::AssetDownload("theme_vegasnight");
  ASSERT_TRUE(StepUntil([&] { return theme->isDone(); }, 1));
  ASSERT_TRUE(theme->ok());
  net().ClearLog();
  // The answer ends in a line break, which must be gone from the version that is stored.
  net().AnswerPrefix(assettest::kVersionUrl, {200, "1-0-0-0\n"});
  // Without the stored key, finding the version there afterwards proves that the pass wrote it
  // even though nothing was new.
  core::Prefs::Inst().DeleteKey(AssetManager::kLocalVersionKey);
  AssetDownloader::AssetUpdateCheck();
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 2));
  ASSERT_EQ(net().requests().size(), 1u);  // the version; manifest and files are local
  EXPECT_EQ(StoredVersion(), "1-0-0-0");
  EXPECT_EQ(log().Errors(), 0);

  // Once per process.
  AssetDownloader::AssetUpdateCheck();
  harness->Step(5);
  EXPECT_EQ(net().requests().size(), 1u);
}

// Per-tag downloads: the theme that ships only on the CDN.
class TagDownload : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    ASSERT_TRUE(InitAssets());
    ServeCdn(assettest::BaseFiles(), "1-0-0-0");
    net().ClearLog();
  }
  struct Watch {
    std::vector<std::pair<int, int>> counts;  // done, total
    int64_t lastBytes = -1, totalBytes = -1;
    int finishes = 0;
    bool ok = false;
  };
  // The callbacks hold the Watch by reference, so it must outlive the download. Progress arrives
  // as total before done and is stored the other way round. A refused download comes back as null,
  // with no callbacks set.
  std::shared_ptr<assets::Downloader> Start(const std::string& tag, Watch& w) {
    auto d = AssetManager::AssetDownload(tag);
    if (!d) return d;
    d->onProgress = [&w](int total, int done, int64_t totalBytes, int64_t bytes) {
      w.counts.emplace_back(done, total);
      w.lastBytes = bytes;
      w.totalBytes = totalBytes;
    };
    d->onFinish = [&w](bool ok) {
      ++w.finishes;
      w.ok = ok;
    };
    return d;
  }
};

TEST_F(TagDownload, DownloadsTheTagWithProgressToTheEnd) {
  Watch w;
  auto d = Start("theme_vegasnight", w);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->priority(), AssetDownloader::kTagPriority);
  ASSERT_TRUE(StepUntil([&] { return w.finishes > 0; }, 1));
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.finishes, 1);
  ASSERT_FALSE(w.counts.empty());
  EXPECT_EQ(w.counts.back(), std::make_pair(2, 2));
  EXPECT_EQ(w.lastBytes, w.totalBytes);
  EXPECT_FLOAT_EQ(d->progress(), 1.0f);
  EXPECT_TRUE(AssetManager::AssetReady("theme_vegasnight", true));
  EXPECT_TRUE(AssetManager::GetFileText("theme_vegasnight", "data.json").has_value());
}

// A file gets five tries here, one request and four retries, against six in the background update.
// Four failures therefore still end well on the fifth try, while five end the download.
TEST_F(TagDownload, BadAnswersAreRetriedFourTimesThenFailWithNothingPartialCached) {
  const std::string& bytes = assettest::BaseFile("theme_vegasnight/data.json").bytes;
  const std::string url = UrlOf(bytes);
  struct Case {
    const char* what;
    std::function<void(net::FakeTransport&)> script;
    bool ok;
    int requests;
  };
  const Case cases[] = {
      {"404",
       [&](net::FakeTransport& n) {
         n.Answer(url, {404, "Not Found"});
       },
       false, 5},
      {"500 four times", [&](net::FakeTransport& n) { n.FailFirst(url, 4, net::HttpResult::ProtocolError); },
       true, 5},
      {"500 five times", [&](net::FakeTransport& n) { n.FailFirst(url, 5, net::HttpResult::ProtocolError); },
       false, 5},
      {"slow", [&](net::FakeTransport& n) { n.FailFirst(url, 5, net::HttpResult::Timeout); }, false, 5},
      {"truncated",
       [&](net::FakeTransport& n) {
         // The status is 200 in this case and the next, so only checking the content can reject
         // it. Half the bytes changes the length; the flipped bit below keeps the length and
         // changes the hash alone.
         n.Answer(url, {200, bytes.substr(0, bytes.size() / 2)});
       },
       false, 5},
      {"corrupted",
       [&](net::FakeTransport& n) {
         std::string bad = bytes;
         bad[3] ^= 0x20;
         n.Answer(url, {200, bad});
       },
       false, 5},
      {"offline", [&](net::FakeTransport& n) { n.SetOffline(true); }, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh cache and transport. The first TearDown undoes the SetUp gtest ran,
    // and gtest's own TearDown closes the last case, so the calls stay paired. The script must
    // follow SetUp, as it acts on the new transport.
    TearDown();
    SetUp();
    c.script(net());
    Watch w;
    ASSERT_NE(Start("theme_vegasnight", w), nullptr);
    ASSERT_TRUE(StepUntil([&] { return w.finishes > 0; }, 2));
    EXPECT_EQ(w.ok, c.ok);
    EXPECT_EQ(net().CountRequests(url), c.requests);
    EXPECT_EQ(AssetManager::AssetReady("theme_vegasnight", true), c.ok);
    for (const auto& f : CacheFiles()) {
      EXPECT_EQ(f.rfind("tmp/", 0), std::string::npos) << f;
      if (!c.ok) {
        EXPECT_NE(f, assets::Sha256Hex(bytes));
      }
    }
    // The game goes on with what it has.
    EXPECT_TRUE(AssetManager::GetFileText("theme_zeus", "data.json").has_value());
  }
}

TEST_F(TagDownload, AManifestEntryLeavingTheCacheIsNeverFetched) {
  // A built-in manifest whose theme entry points outside the package.
  const std::string manifestPath = work.Sub("builtin/DefaultPackage/DefaultPackage_1-0-0-0.json");
  std::string text = assettest::ReadText(manifestPath);
  const std::string good = "Assets/RawResources/theme_vegasnight/data.json";
  ASSERT_NE(text.find(good), std::string::npos);
  // The entry starts three folders deep and climbs four, so it ends one level above the package
  // root. Only the path changes; the content's address stays the same, which is why the request
  // count below can still be taken by the original bytes.
  text.replace(text.find(good), good.size(), "Assets/RawResources/theme_vegasnight/../../../../Db/x");
  TearDown();
  // The base SetUp is called directly because the derived one would start the assets at once,
  // before the altered manifest is written.
  AssetFixture::SetUp();
  assettest::WriteText(manifestPath, text);
  ASSERT_TRUE(InitAssets());
  ServeCdn(assettest::BaseFiles(), "1-0-0-0");
  net().ClearLog();

  EXPECT_FALSE(AssetManager::AssetReady("theme_vegasnight", true));
  Watch w;
  ASSERT_NE(Start("theme_vegasnight", w), nullptr);
  ASSERT_TRUE(StepUntil([&] { return w.finishes > 0; }, 2));
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(net().CountRequests(UrlOf(assettest::BaseFile("theme_vegasnight/data.json").bytes)), 0);
  EXPECT_FALSE(fs::exists(dataDir() + "/Db/x"));
  EXPECT_FALSE(AssetManager::AssetReady("theme_vegasnight", true));
  // One refused entry makes only its own tag unavailable; other packages in the same manifest stay
  // usable.
  EXPECT_TRUE(AssetManager::AssetReady("common", true));
}

// Uses the plain fixture, which does not start the assets: the call must return null and log an
// error.
TEST_F(AssetFixture, NoTagDownloadBeforeStartUp) {
  EXPECT_EQ(AssetManager::AssetDownload("theme_vegasnight"), nullptr);
  EXPECT_TRUE(log().ContainsAt(core::LogLevel::Error, "before the asset start-up"));
}

}  // namespace
