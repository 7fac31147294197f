// The feature free games whose window offers more spins for a video: the
// headless player takes the offer by the same even chance as the screen bot,
// so both play the short and the long run about equally often.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "SlotCore/SDK/OrvelSdk.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/Themes/Themes/ThemeVero777/ThemeVero777.h"
#include "ThemeGame/Themes/Themes/ThemeWildPixies/TwinBallTheme.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

struct Case {
  const char* theme;
  const char* feature;
  const char* histogram;
  int64_t shortRun, longRun;
};

const Case kCases[] = {
    {"theme_wildpixies", "super free", "spins", 10, 15},
    {"theme_legendofnezha", "super free", "spins", 10, 15},
    {"theme_vero777", "vero777 stars", "feature runs by spins", 7, 12},
};

constexpr int kRuns = 48;

// The run lengths the feature booked, bucket -> runs.
std::map<int64_t, uint64_t> Runs(const Case& c) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(c.feature);
  if (f == data.end()) return {};
  auto h = f->second.histograms.find(c.histogram);
  return h == f->second.histograms.end() ? std::map<int64_t, uint64_t>{}
                                         : std::map<int64_t, uint64_t>(h->second.begin(), h->second.end());
}

void OfferRun(SlotGame& game) {
  if (auto* twin = dynamic_cast<TwinBallTheme*>(game.gameTheme.get())) {
    twin->OfferSuperFree();
  } else if (auto* vero = dynamic_cast<ThemeVero777*>(game.gameTheme.get())) {
    vero->ShowVero777FeatureStart();
  }
}

// Runs of each length out of kRuns offers, one game each, seeds 1..kRuns.
std::map<int64_t, uint64_t> Headless(const Case& c) {
  std::map<int64_t, uint64_t> out;
  for (uint64_t seed = 1; seed <= kRuns; ++seed) {
    themetest::HeadlessWorld w(c.theme);
    // The videos simulate plays with.
    OrvelSdk::Instance().Init();
    w.w.h.sdk()->SetRewardedAvailable(true);
    HeadlessUiBinding::SeedChoices(seed);
    OfferRun(w.game());
    for (const auto& [spins, n] : Runs(c))
      out[spins] += n;
  }
  return out;
}

std::map<int64_t, uint64_t> OnScreen(const Case& c) {
  std::map<int64_t, uint64_t> out;
  for (uint64_t seed = 1; seed <= kRuns; ++seed) {
    screentest::Options o;
    o.theme = c.theme;
    o.scripted = false;
    screentest::ScreenWorld s(o);
    s.h().sdk()->SetRewardedAvailable(true);
    s.h().Advance(1);
    ScreenBot bot(s.game(), seed);
    OfferRun(s.game());
    EXPECT_TRUE(s.h().RunUntil(
        [&] {
          bot.Tick();
          return !Runs(c).empty();
        },
        60 * 60))
        << c.theme << " seed " << seed;
    for (const auto& [spins, n] : Runs(c))
      out[spins] += n;
  }
  return out;
}

// Every offer is answered with one of the two lengths, the long one about
// half the time in each mode (within 3.3 standard deviations of an even
// chance), and the two modes' shares within the interval of their difference.
TEST(VideoOfferRuns, HeadlessAndScreenPlayTheLongRunEquallyOften) {
  themetest::QuietLog quiet;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.theme);
    const auto headless = Headless(c);
    const auto screen = OnScreen(c);
    for (const auto* runs : {&headless, &screen}) {
      uint64_t total = 0;
      for (const auto& [spins, n] : *runs) {
        EXPECT_TRUE(spins == c.shortRun || spins == c.longRun) << spins;
        total += n;
      }
      EXPECT_EQ(total, static_cast<uint64_t>(kRuns));
      EXPECT_GT(runs->count(c.shortRun), 0u);
      EXPECT_GT(runs->count(c.longRun), 0u);
    }
    auto share = [&c](const std::map<int64_t, uint64_t>& runs) {
      auto it = runs.find(c.longRun);
      return it == runs.end() ? 0.0 : static_cast<double>(it->second) / kRuns;
    };
    const double sd = std::sqrt(0.25 / kRuns);
    EXPECT_NEAR(share(headless), 0.5, 3.3 * sd);
    EXPECT_NEAR(share(screen), 0.5, 3.3 * sd);
    EXPECT_NEAR(share(headless), share(screen), 3.3 * sd * std::sqrt(2.0));
  }
}

}  // namespace
