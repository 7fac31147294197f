// DadeDudava without a screen: the money tree's growth draw once a spin,
// its levels kept per bet, and the coin pick over many seeds.

#include "ThemeGame/Themes/Themes/ThemeDadedudava/ThemeDadeDudava.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/Common/StepTaskManager.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// The same id stands in THEME_ID of ScriptedDd, so loading this theme through the registered
// classes yields the scripted subclass.
constexpr const char* kTheme = "theme_dadedudava";

// One tap as the assignment saw it.
struct Tap {
  // The values are copied after the base class has chosen a kind, but before that tap is added to
  // the counts: "before" holds the tally of the earlier taps only.
  int number;
  int safe;
  int kind;
  int target;
  std::array<int, 4> before;
  int tree;
};

// The theme with its growth draws scripted (none left: no growth) and its
// taps recorded.
class ScriptedDd : public ThemeDadeDudava {
 public:
  THEME_ID(ScriptedDd, "theme_dadedudava")
  static inline ScriptedDd* live = nullptr;
  // The game creates the theme itself, so the constructor publishes the newest instance for
  // World::theme() to find.
  ScriptedDd() { live = this; }
  ~ScriptedDd() override {
    // A newer instance may already have registered itself when an older one is destroyed; its
    // pointer must survive that.
    if (live == this) live = nullptr;
  }
  std::deque<float> growth;
  int growthDraws = 0;
  std::vector<Tap> taps;

  float DrawGrowth() override {
    ++growthDraws;
    // 1 is above the highest growth chance the cases use (0.4), so an unscripted draw never grows
    // the tree.
    if (growth.empty()) return 1.0f;
    const float u = growth.front();
    growth.pop_front();
    return u;
  }
  int GetAssignedIndex() override {
    const int k = ThemeDadeDudava::GetAssignedIndex();
    taps.push_back({clickCount, safeCount, k, finalResult, counts, _nowIndex});
    return k;
  }
};

struct QuietLog {
  // The destructor sets Info, whatever the level was before.
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// The task is taken by value so that the coroutine frame keeps it alive while it is awaited. The
// optional stays empty until the handler finishes, which lets the caller tell "not done yet" from
// an answer of false.
task::Task<> Capture(task::Task<bool> t, std::optional<bool>* out) {
  *out = co_await std::move(t);
}

struct World {
  World() {
    // The scripted class has to be registered before Load(), which is where the theme gets
    // created.
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ScriptedDd)});
    ABTestManager::Instance().InitAbTest();
    player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui", kTheme})
      AssetManager::AddPackageToUi(pkg);
    Load();
  }
  void Load() {
    EXPECT_TRUE(game().TryLoadGame(kTheme));
    game().UpdateBetLevel(false, false, true, false);
    // Levels are stored under a key per bet, so the level is read once the bet has been updated.
    theme().ReadData();
  }
  SlotGame& game() { return w.game(); }
  ScriptedDd& theme() { return *ScriptedDd::live; }
  // The reels of a spin stopped on a grid with `coins` coins: the handler's answer.
  std::optional<bool> Spin(int coins, bool newSpin = true) {
    // Coins overwrite cells 0, 2, 4 and so on; the 15 cells therefore take at most eight coins,
    // the last at cell 14.
    std::vector<uint16_t> g = {1, 2, 6, 7, 8, 9, 10, 11, 12, 1, 2, 6, 7, 8, 9};
    for (int k = 0; k < coins; ++k)
      g[static_cast<size_t>(k * 2)] = ThemeDadeDudava::kCoin;
    game()._resultSymbols = g;
    if (newSpin) game().isNextSpin = true;
    std::optional<bool> out;
    StepTaskManager::Instance().StartManagedStepTask(Capture(theme().PreReelDoneHandler(), &out));
    // If the handler has not answered when the limit is reached, the result is an empty optional,
    // which fails a comparison with either true or false.
    w.h.RunUntil([&out] { return out.has_value(); }, 600);
    return out;
  }
  // The default of -1 marks a bet with nothing stored, as 0 is a real level.
  int Stored(uint64_t bet) { return ThemeDB::Inst().GetData(ThemeDadeDudava::GetTreeIndexKey(bet), -1); }

  // Declared first, so logging is quiet before the game world is built and until after it is
  // destroyed.
  QuietLog quiet;
  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
};

}  // namespace

// The chances from level 0 to 3 are 0.4, 0.2, 0.1 and 0.05, and a draw must be strictly below: at
// level 1, 0.19 grows to 2 while 0.2 stays. However many coins land, one draw is made.
TEST(DadeDudavaTree, OneGrowthDrawPerSpinWithCoinsByTheLevelsChance) {
  struct Case {
    const char* name;
    int level;
    int coins;
    float u;
    int draws;
    int after;
  };
  const std::vector<Case> cases = {
      {"no coin: no draw", 0, 0, 0.0f, 0, 0},
      {"three coins draw once", 0, 3, 0.39f, 1, 1},
      {"level 0 misses at 0.4", 0, 1, 0.4f, 1, 0},
      {"level 1 grows below 0.2", 1, 1, 0.19f, 1, 2},
      {"level 1 misses at 0.2", 1, 2, 0.2f, 1, 1},
      {"level 2 grows below 0.1", 2, 1, 0.09f, 1, 3},
      {"level 3 misses at 0.05", 3, 1, 0.05f, 1, 3},
      {"level 3 blooms below 0.05: the pick resets the tree", 3, 1, 0.04f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own world: a miss expects -1 from the store, which a level saved by an
    // earlier case would spoil.
    World w;
    ScriptedDd& t = w.theme();
    t._nowIndex = c.level;
    t.growth = {c.u};
    EXPECT_EQ(w.Spin(c.coins), std::optional<bool>(false));
    EXPECT_EQ(t.growthDraws, c.draws);
    EXPECT_EQ(t._nowIndex, c.after);
    // A growth is stored at once; a miss leaves the store as it was.
    EXPECT_EQ(w.Stored(t._currentBet), c.after != c.level ? c.after : -1);
    // The engine re-running its sequence in the same spin flies nothing again.
    t.growth = {0.0f};
    // Here isNextSpin stays as the first run left it. The queued 0 would pass any level's chance,
    // so it must remain undrawn.
    EXPECT_EQ(w.Spin(c.coins, false), std::optional<bool>(false));
    EXPECT_EQ(t.growthDraws, c.draws);
  }
}

TEST(DadeDudavaTree, LevelsAreKeptPerBetAcrossRestartsAndClamped) {
  World w;
  ScriptedDd& t = w.theme();
  const uint64_t a = t._currentBet;
  const uint64_t b = a * 2;
  t._nowIndex = 3;
  // A bet change saves the level under the old bet, then reads the new one's: 3 goes to a, and b,
  // with nothing stored, starts at 0.
  t.OnBetChanged(b);
  EXPECT_EQ(w.Stored(a), 3);
  EXPECT_EQ(t._nowIndex, 0);
  t._nowIndex = 1;
  t.OnBetChanged(a);
  EXPECT_EQ(t._nowIndex, 3);
  EXPECT_EQ(w.Stored(b), 1);
  // Leaving and coming back finds the same levels.
  w.game().Clear();
  ASSERT_TRUE(w.game().TryLoadGame(kTheme));
  // The theme is fetched anew because t refers to the instance from before Clear().
  EXPECT_EQ(w.theme()._nowIndex, 3);
  std::string digest;
  // The digest is asked for bet b while a is the current bet, so it must show b's stored 1 and not
  // the 3 in play.
  w.theme().AddStateDigest(digest, b);
  EXPECT_NE(digest.find(" level 1;"), std::string::npos) << digest;
  // Damaged levels read as the nearest the tree has.
  for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{7, 4}, {-2, 0}, {2, 2}}) {
    ThemeDB::Inst().AddData(ThemeDadeDudava::GetTreeIndexKey(a), stored);
    w.theme().ReadData();
    EXPECT_EQ(w.theme()._nowIndex, read) << stored;
  }
}

TEST(DadeDudavaTree, AStoredFullTreeBloomsOnTheNextCoinSpin) {
  World w;
  ScriptedDd& t = w.theme();
  ThemeDB::Inst().AddData(ThemeDadeDudava::GetTreeIndexKey(t._currentBet), 4);
  t.ReadData();
  ASSERT_EQ(t._nowIndex, 4);
  const num::BigInt before = w.player->GetGold();
  // A full tree waits through a spin without coins; the pick opens only when a coin lands, and
  // then without a growth draw.
  EXPECT_EQ(w.Spin(0), std::optional<bool>(false));
  EXPECT_TRUE(t.taps.empty());
  EXPECT_EQ(w.Spin(1), std::optional<bool>(false));
  EXPECT_FALSE(t.taps.empty());
  EXPECT_EQ(t.growthDraws, 0);
  EXPECT_GT(w.player->GetGold(), before);
  EXPECT_EQ(t._nowIndex, 0);
  EXPECT_EQ(w.Stored(t._currentBet), 0);
}

TEST(DadeDudavaPick, TapsAreSteeredAndTheWonKindsJackpotIsPaid) {
  World w;
  ScriptedDd& t = w.theme();
  int later = 0;
  int laterTarget = 0;
  int openingOverTwo = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    core::EngineRandom::SeedAll(seed);
    t.taps.clear();
    // Starting from 3 in both the field and the store makes the reset to 0 visible in each.
    t._nowIndex = 3;
    t.SaveData();
    const num::BigInt before = w.player->GetGold();
    bool ended = false;
    int won = -1;
    t.SetupBoard([&] { ended = true; });
    ASSERT_TRUE(w.w.h.RunUntil([&ended] { return ended; }, 600));
    ASSERT_FALSE(t.taps.empty());
    EXPECT_GE(t.taps.front().safe, 4);
    EXPECT_LE(t.taps.front().safe, 7);
    std::array<int, 4> c{};
    // Replays the taps with a separate tally, so the theme's own counts are checked before every
    // tap.
    for (const Tap& tap : t.taps) {
      EXPECT_EQ(tap.tree, 0) << "the tree is reset while the board is open";
      EXPECT_EQ(tap.before, c);
      ++c[static_cast<size_t>(tap.kind)];
      if (tap.number <= tap.safe) {
        openingOverTwo += c[static_cast<size_t>(tap.kind)] > 2 ? 1 : 0;
      } else {
        ++later;
        laterTarget += tap.kind == tap.target ? 1 : 0;
      }
      // The winner is read from the tally rather than from the target, since a later tap may take
      // another kind.
      if (c[static_cast<size_t>(tap.kind)] == 3) won = tap.kind;
    }
    // Four kinds can hold two taps each without a winner, 8 in all, so the ninth tap must complete
    // a third.
    EXPECT_LE(t.taps.size(), 9u);
    ASSERT_GE(won, 0);
    // The names run opposite to the kinds: kind 0 takes entry 3 and kind 3 takes entry 0. The
    // check on won comes first because -1 would give index 4.
    const std::string name = ThemeDadeDudava::jackPotWinName[static_cast<size_t>(3 - won)];
    std::shared_ptr<SlotJackpot> jp = w.game().GetJackpot(name);
    ASSERT_TRUE(jp);
    EXPECT_EQ(w.player->GetGold() - before, num::BigInt(jp->ClickCoins(name, false, false, true)));
    EXPECT_EQ(t._nowIndex, 0);
    EXPECT_EQ(w.Stored(t._currentBet), 0);
    EXPECT_EQ(t.finalResult, -1);
  }
  // Only the unchecked 21st draw can complete a kind in the opening taps.
  EXPECT_LE(openingOverTwo, 2);
  // Guards the division below and makes sure the share rests on more than a handful of taps.
  ASSERT_GT(later, 200);
  const double share = static_cast<double>(laterTarget) / later;
  EXPECT_GT(share, 0.70);
  EXPECT_LT(share, 0.85);
}
