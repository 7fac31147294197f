// The egg hunt's model: bets and hammers, the draw per stage, rabbits, the
// end prize and the record.

#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

using Zeph::Activity::EasterEgg;
using Zeph::Activity::PrizeType;

constexpr int64_t kEpoch = 1767225600;
// The hunt opens 225600 s (about 2.6 days) before kEpoch and lasts 3000000 s, so it is running
// when the harness clock starts.
constexpr int32_t kStart = 1767000000;

// Eggs per kind in kind order, per stage: nine a stage, six rabbits in all,
// three coin-multiplier eggs.
constexpr std::array<std::array<int, 12>, 3> kEggs = {{
    {2, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 2, 0, 0, 1, 0, 0, 1},
    {1, 0, 0, 1, 1, 3, 0, 0, 0, 1, 1, 1},
}};
// What one egg of each kind gives, in the same kind order as kEggs and kKeys. The tests use the
// PrizeType value as index, so the three tables must keep one order: index 3 is the hammer, with
// amount 2.
constexpr std::array<int, 12> kAmounts = {3, 2, 5, 2, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr std::array<const char*, 12> kKeys = {"gold", "ticket", "diamond", "hammer", "coin10", "rabbit",
                                               "box",  "card",   "pack1",   "pack2",  "pack3",  "wheel"};

// Builds the stage list as JSON. Fewer stages or amounts give a shortened configuration: Config(3,
// 4) names amounts for gold, ticket, diamond and hammer only. The arguments index the tables
// unchecked, so they must not exceed 3 and 12.
std::string Config(size_t stages = kEggs.size(), size_t amounts = kAmounts.size()) {
  std::string out = "[";
  for (size_t s = 0; s < stages; ++s) {
    out += s ? "," : "";
    out += R"({"count": 9, "coef": 0.5, "eggs": {)";
    for (size_t k = 0; k < kKeys.size(); ++k)
      out += (k ? "," : "") + std::string("\"") + kKeys[k] + "\":" + std::to_string(kEggs[s][k]);
    out += R"(}, "egg_prize": {)";
    for (size_t k = 0; k < amounts; ++k)
      out += (k ? "," : "") + std::string("\"") + kKeys[k] + "\":" + std::to_string(kAmounts[k]);
    out += R"(}, "endPrize": {"gold": 100, "ticket": 4, "diamond": 200}})";
  }
  return out + "]";
}

// The hunt with its package and configuration at hand, counting the
// full-grid popups it asks for.
class TestEgg : public EasterEgg {
 public:
  using EasterEgg::EasterEgg;
  // Init reads this text through ConfigText, so a test's own configuration has to be set between
  // construction and Init, as Make does.
  std::string config = Config();
  int leisures = 0;

 protected:
  bool PackagePresent() override { return true; }
  std::optional<std::string> ConfigText() override { return config; }
  void PopupLeisure() override { ++leisures; }
};

// A world for the model without a lobby: harness clock, fake slot game, player record and a button
// to hang the icon on. Tests that loop over cases build a new one for each case, so no state
// passes from one to the next.
class EggWorld {
 public:
  EggWorld() : h(testkit::At(kEpoch, 0)) {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    game = FakeLegacySlotGame::Installed();
    // The cap on what a single bet may add to the hammer bar.
    game->maxBetPerLine = 10000;
    SlotDB::InitWithUUID("player");
    SlotDB::SeedSalts(7);
    player = SlotPlayer::Create("player");
    player->SetLevel(20);
    // The button sits in a list inside a panel, so a test can hide the icon by hiding the panel
    // while the button's own flag stays untouched.
    panel->AddChild(list);
    list->AddChild(button);
  }
  // A second call in the same world reads back what the first hunt saved, which the record tests
  // rely on. Moving start moves the end as well.
  static std::shared_ptr<TestEgg> Make(int32_t start = kStart, std::string config = Config()) {
    auto egg = std::make_shared<TestEgg>(json::Parse(
        "{\"package\": \"pack_eastercarnival\", \"comp\": \"Pack_EasterCarnival\", \"start_time\": " +
        std::to_string(start) + ", \"end_time\": " + std::to_string(start + 3000000) + "}"));
    egg->config = std::move(config);
    egg->Init();
    return egg;
  }
  long Resumes() const {
    return std::count(game->calls.begin(), game->calls.end(), std::string("AfterReelDoneReCheck"));
  }

  testkit::Harness h;
  // Not owned here: the fake was moved into SlotGame::Install, and this pointer only reads its
  // call log and sets its limits.
  FakeLegacySlotGame* game = nullptr;
  SlotPlayer* player = nullptr;
  std::shared_ptr<ui::Component> panel = std::make_shared<ui::Component>();
  std::shared_ptr<ui::List> list = std::make_shared<ui::List>();
  std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>();
};

// Breaks every whole egg in a seeded order while hammers last; the kinds in break order.
std::vector<PrizeType> BreakStage(EasterEgg& e, std::mt19937& rng) {
  // Each place is visited once. The grid refills when its ninth egg breaks, but by then the loop
  // is over, so one call never runs into the next stage.
  std::vector<int> order(9);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<PrizeType> kinds;
  for (int i : order) {
    // A refused break adds no kind, so the result can be shorter than nine; callers that need a
    // whole stage check its size.
    if (!e.BreakEggData(i)) continue;
    kinds.push_back(e.nowPrizeType);
    e.breaking = false;  // the window clears it once the prize shows
  }
  return kinds;
}

TEST(EasterEggDraw, EachStageGivesItsCountsInAnyTapOrderAndTheHuntEndsOnARabbit) {
  EggWorld w;
  // Two generators are seeded: SlotRandom for the contents of the eggs and rng for the order of
  // the taps. The counts must come out whatever the pairing.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SlotRandom::SeedForTests(seed);
    // Without this, Make could pick up the record of the finished hunt from the seed before.
    SlotDB::DeleteDB("pack_eastercarnival");
    auto egg = EggWorld::Make();
    ASSERT_EQ(egg->stages.size(), 3u);
    EXPECT_EQ(egg->allCount, 27);
    egg->hammerCount = 40;
    const int32_t tickets = SlotShop::Inst().GetTicketCount();
    std::mt19937 rng(static_cast<uint32_t>(seed));
    int ticketEggs = 0;
    for (size_t s = 0; s < kEggs.size(); ++s) {
      ASSERT_EQ(egg->nowStageId, static_cast<int32_t>(s));
      // Each stage has one hammer egg, so it costs 9 - 2 = 7 hammers net: 40, 33, 26, 19.
      const int32_t hammersBefore = egg->hammerCount;
      const std::vector<PrizeType> kinds = BreakStage(*egg, rng);
      ASSERT_EQ(kinds.size(), 9u) << "seed " << seed;
      std::array<int, 12> got{};
      for (PrizeType k : kinds)
        ++got[static_cast<size_t>(k)];
      EXPECT_EQ(got, kEggs[s]) << "seed " << seed << " stage " << s;
      // Each HAMMER egg (amount 2) gives back its hammer and one more.
      EXPECT_EQ(egg->hammerCount, hammersBefore - 9 + 2 * kEggs[s][3]);
      ticketEggs += kEggs[s][1];
      // With a rabbit always last in the last stage, the sixth rabbit cannot turn up while eggs
      // are still whole.
      if (s + 1 == kEggs.size()) {
        EXPECT_EQ(kinds.back(), PrizeType::RABBIT) << "seed " << seed;
      }
    }
    EXPECT_TRUE(egg->end);
    EXPECT_EQ(egg->rabbitCount, 6);
    EXPECT_EQ(egg->nowRabbitId, 6);
    EXPECT_EQ(std::count(egg->sixRabbits.begin(), egg->sixRabbits.end(), true), 0);
    EXPECT_EQ(egg->LeftEgg(), 0) << "the last grid stays broken";
    EXPECT_FALSE(egg->BreakEggData(0));
    EXPECT_EQ(SlotShop::Inst().GetTicketCount(), tickets + 2 * ticketEggs);
  }
}

TEST(EasterEggDraw, TheEndPrizeGrowsTenPercentPerCoinUnitAndPaysOnce) {
  EggWorld w;
  auto egg = EggWorld::Make();
  egg->hammerCount = 40;
  std::mt19937 rng(3);
  // Taken before any egg breaks. The stages hold four coin eggs, yet the final balance below is
  // this plus the end prize alone: breaking a coin egg in the model books no coins, and the window
  // pays them on Get.
  const num::BigInt before = w.player->GetGold();
  // Stages 1 and 2 hide 1 + 2 rabbits, so three of the six are found and the prize must be
  // refused.
  for (int s = 0; s < 2; ++s)
    BreakStage(*egg, rng);
  EXPECT_FALSE(egg->CollectEndPrize()) << "three rabbits are still hidden";
  BreakStage(*egg, rng);
  // One multiplier egg per stage adds 0.1 each. The sum is built in floats, hence the tolerant
  // comparison.
  EXPECT_FLOAT_EQ(egg->coinUp, 0.3f);
  // Read only now, because ticket eggs book their tickets as they break and would blur the end
  // prize's 4.
  const int32_t tickets = SlotShop::Inst().GetTicketCount();
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  const auto paid = egg->CollectEndPrize();
  ASSERT_TRUE(paid);
  // 100 bets grown by 30 percent are 130. Tickets and diamonds do not grow.
  const num::BigInt expected = num::BigInt(130) * num::BigInt(SlotTools::HistoryBet());
  EXPECT_EQ(*paid, expected);
  EXPECT_EQ(w.player->GetGold(), before + expected);
  EXPECT_EQ(SlotShop::Inst().GetTicketCount(), tickets + 4);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount(), diamonds + 200);
  EXPECT_FALSE(egg->CollectEndPrize());
  EXPECT_EQ(w.player->GetGold(), before + expected);
}

TEST(EasterEggBets, BetsFillTheBarUpToTheMaxBetAndStopOnceHammersCoverTheEggs) {
  EggWorld w;
  auto egg = EggWorld::Make();
  egg->InitIcon(w.button, true);
  // A bar no longer than one capped bet would be full after a single large bet, and the sums below
  // would not hold.
  ASSERT_GT(egg->progressMax, 10000);
  // Half the next level's experience, by the stage's coef of 0.5. The sum is done in float and
  // then cut to an integer, the same way as in the hunt, since another order of rounding could
  // differ by a little.
  EXPECT_EQ(egg->progressMax, static_cast<int64_t>(0.5f * static_cast<float>(w.player->NextLevelExp())));
  int queued = 0;
  SlotEvent::RegisterEvent("collect-hot-item", [&queued](const std::any& data) {
    const auto* item = std::any_cast<SlotHotItem>(&data);
    if (item && item->comp == "hammer" && item->package == "pack_eastercarnival") ++queued;
  });
  auto bet = [](uint64_t amount) { SlotEvent::Trigger("bet", UniValue(amount)); };
  bet(5000);
  EXPECT_EQ(egg->progress, 5000);
  // Only 10000 of the 50000 count: 5000 + 10000 = 15000.
  bet(50000);
  EXPECT_EQ(egg->progress, 15000) << "counted up to the game's largest bet per line";
  w.panel->SetVisible(false);
  bet(5000);
  EXPECT_EQ(egg->progress, 15000) << "the icon's panel is hidden";
  w.panel->SetVisible(true);
  // One short of full, so the next bet overshoots by 4999. The bar goes back to 0 and the surplus
  // is not carried over.
  egg->progress = egg->progressMax - 1;
  bet(5000);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(egg->progress, 0);
  // Two hammers in hand and two whole eggs: nothing to earn.
  std::fill(egg->nineEggs.begin(), egg->nineEggs.begin() + 7, false);
  // Seven broken eggs leave two, and two hammers cover them. A bet must then neither move the bar
  // nor send another hammer.
  egg->hammerCount = 2;
  bet(5000);
  EXPECT_EQ(egg->progress, 0);
  EXPECT_EQ(queued, 1);
}

TEST(EasterEggHammers, EveryArrivalResumesTheSpinOnce) {
  struct Case {
    const char* why;
    int hammers;
    int used;
    int eggsLeft;
    bool end;
    int hammersAfter;
    int leisures;
    bool endAfter;
  };
  // A hammer is dropped if those in hand already cover the grid or the hunt has ended. Otherwise
  // it counts, and the popup comes when hammers reach the whole eggs: 8 + 1 = 9. With 18 used, 18
  // + 9 = 27 covers the whole hunt, so end is set although nine eggs are still whole.
  const Case cases[] = {
      {"grid covered already: dropped", 2, 7, 2, false, 2, 0, false},
      {"hunt ended: dropped", 0, 0, 9, true, 0, 0, true},
      {"flown in", 0, 0, 9, false, 1, 0, false},
      {"covers the grid", 8, 0, 9, false, 9, 1, false},
      {"covers every egg of the hunt", 8, 18, 9, false, 9, 1, true},
  };
  for (const Case& c : cases) {
    EggWorld w;
    auto egg = EggWorld::Make();
    egg->InitIcon(w.button, true);
    egg->hammerCount = c.hammers;
    egg->usedHammerCount = c.used;
    std::fill(egg->nineEggs.begin(), egg->nineEggs.begin() + (9 - c.eggsLeft), false);
    egg->end = c.end;
    // The other fragment must be ignored: the single resume counted below belongs to the hammer
    // alone.
    SlotEvent::Trigger("collect-fragments", UniValue(std::string("bingoball")));
    SlotEvent::Trigger("collect-fragments", UniValue(std::string("hammer")));
    // Time for the hammer's flight, after which it is counted and the spin resumed.
    w.h.Advance(3);
    EXPECT_EQ(egg->hammerCount, c.hammersAfter) << c.why;
    EXPECT_EQ(egg->leisures, c.leisures) << c.why;
    EXPECT_EQ(egg->end, c.endAfter) << c.why;
    EXPECT_EQ(w.Resumes(), 1) << c.why;
  }
}

TEST(EasterEggRecord, RoundTripsByteExactAndReplacesTheFreshLists) {
  EggWorld w;
  auto egg = EggWorld::Make();
  egg->hammerCount = 9;
  std::mt19937 rng(9);
  BreakStage(*egg, rng);  // stage 1 now
  // One hammer for one egg of the new stage. It is the tenth used, which the record and the
  // reloaded hunt must both show.
  egg->hammerCount = 1;
  ASSERT_TRUE(egg->BreakEggData(4));
  egg->firstHelp = true;
  egg->progress = 1234;
  egg->Save();

  // The layout, field by field.
  ASSERT_TRUE(SlotDB::ReadDB("pack_eastercarnival", [&](core::ByteReader& r, int32_t version, int32_t salt) {
    // Integers and longs are stored with the salt added, while bools and floats are stored plain.
    // Reading a field the wrong way or out of order would upset the checks after it.
    auto i32 = [&] { return SlotDB::SubSalt(SlotDB::ReadInt(r), salt); };
    EXPECT_EQ(version, 1);
    EXPECT_EQ(SlotDB::ReadBool(r), egg->end);
    EXPECT_TRUE(SlotDB::ReadBool(r));
    EXPECT_FALSE(SlotDB::ReadBool(r));
    EXPECT_FALSE(SlotDB::ReadBool(r));
    EXPECT_EQ(i32(), egg->hammerCount);
    EXPECT_EQ(i32(), egg->rabbitCount);
    EXPECT_EQ(SlotDB::ReadFloat(r), egg->coinUp);
    EXPECT_EQ(SlotDB::SubSalt(SlotDB::ReadLong(r), salt), 1234);
    EXPECT_EQ(SlotDB::SubSalt(SlotDB::ReadLong(r), salt), egg->progressMax);
    EXPECT_EQ(i32(), 1);
    EXPECT_EQ(i32(), egg->nowRabbitId);
    EXPECT_EQ(i32(), 1);
    EXPECT_EQ(i32(), 10);
    // Each list is written as a salted length followed by its entries.
    for (const std::vector<int32_t>* list : {&egg->rabbitIdxs, &egg->prizeIdxs}) {
      ASSERT_EQ(i32(), static_cast<int32_t>(list->size()));
      for (int32_t v : *list)
        EXPECT_EQ(i32(), v);
    }
    for (const std::vector<bool>* list : {&egg->nineEggs, &egg->sixRabbits}) {
      ASSERT_EQ(i32(), static_cast<int32_t>(list->size()));
      for (bool b : *list)
        EXPECT_EQ(SlotDB::ReadBool(r), b);
    }
    EXPECT_EQ(i32(), kStart);
    EXPECT_EQ(i32(), kStart + 3000000);
    EXPECT_EQ(i32(), egg->innerStartTime);
    EXPECT_EQ(i32(), egg->innerEndTime);
    // Nothing may be left over, so a field added to the end of the record fails here until the
    // layout above is extended.
    EXPECT_EQ(r.remaining(), 0u);
  }));

  auto back = EggWorld::Make();
  EXPECT_EQ(back->hammerCount, egg->hammerCount);
  EXPECT_EQ(back->nowStageId, 1);
  EXPECT_EQ(back->nowPrizeId, 1);
  EXPECT_GE(egg->rabbitCount, 1);
  EXPECT_EQ(back->rabbitCount, egg->rabbitCount);
  // rabbitShowId is not in the record; loading sets it from nowRabbitId, so rabbits found before
  // the save count as already shown.
  EXPECT_EQ(back->rabbitShowId, egg->nowRabbitId);
  EXPECT_EQ(back->usedHammerCount, 10);
  EXPECT_EQ(back->progress, 1234);
  EXPECT_TRUE(back->firstHelp);
  EXPECT_EQ(back->nineEggs, egg->nineEggs);
  EXPECT_EQ(back->sixRabbits, egg->sixRabbits);
  EXPECT_EQ(back->prizeIdxs, egg->prizeIdxs);
  EXPECT_EQ(back->rabbitIdxs, egg->rabbitIdxs);
  EXPECT_EQ(back->LeftEgg(), 8);
}

TEST(EasterEggRecord, ARecordThatDoesNotFitStartsTheHuntOver) {
  struct Case {
    const char* why;
    int32_t start;
    std::string config;
    int stageAtSave;
    size_t eggsStored;
  };
  // Each case breaks one condition: a start one second later, a saved stage 1 where only stage 0
  // is configured, and ten stored eggs for a grid of nine.
  const Case cases[] = {
      {"another event window", kStart + 1, Config(), 1, 9},
      {"a stage past the configuration", kStart, Config(1), 1, 9},
      {"a grid of another size", kStart, Config(), 1, 10},
  };
  for (const Case& c : cases) {
    EggWorld w;
    auto egg = EggWorld::Make();
    egg->nowStageId = c.stageAtSave;
    egg->hammerCount = 7;
    egg->rabbitCount = egg->nowRabbitId = 1;
    egg->nineEggs.assign(c.eggsStored, false);
    egg->Save();
    auto back = EggWorld::Make(c.start, c.config);
    // All that was saved has to go, not only the part that did not fit: 7 hammers fall back to the
    // starting 2, and the rabbit is hidden again.
    EXPECT_EQ(back->hammerCount, 2) << c.why;
    EXPECT_EQ(back->nowStageId, 0) << c.why;
    EXPECT_EQ(back->rabbitCount, 0) << c.why;
    EXPECT_EQ(back->LeftEgg(), 9) << c.why;
    EXPECT_EQ(back->nineEggs.size(), 9u) << c.why;
    // The orders are drawn again when the hunt is next played.
    EXPECT_TRUE(back->prizeIdxs.empty() && back->rabbitIdxs.empty()) << c.why;
    back->EnsureOrders();
    EXPECT_EQ(back->prizeIdxs.size(), 9u) << c.why;
    EXPECT_EQ(back->rabbitIdxs.size(), 6u) << c.why;
  }
}

TEST(EasterEggConfig, NoStageLeavesTheHuntOutAndShortAmountsReadAsZero) {
  EggWorld w;
  // The first text parses but has no stage, the second does not parse. Both must leave the hunt
  // out without a crash, and asking again must not bring it in.
  for (const char* bad : {"[]", "not json"}) {
    auto egg = EggWorld::Make(kStart, bad);
    EXPECT_FALSE(egg->IsCatched()) << bad;
    egg->CheckCatch();
    EXPECT_FALSE(egg->IsCatched()) << bad << ", asked again";
    EXPECT_TRUE(egg->gameHandlers().empty()) << bad;
    EXPECT_FALSE(egg->BreakEggData(0)) << bad;
  }
  // The amounts stop after the hammer, so the diamond still reads 5 while the kinds from index 4
  // on have no entry and read 0.
  auto egg = EggWorld::Make(kStart, Config(3, 4));
  EXPECT_EQ(egg->gameHandlers().size(), 2u);
  EXPECT_EQ(egg->RandomPrizeCount(static_cast<int>(PrizeType::DIAMOND)), 5.0f);
  EXPECT_EQ(egg->RandomPrizeCount(static_cast<int>(PrizeType::COIN10)), 0.0f);
  EXPECT_EQ(egg->RandomPrizeCount(static_cast<int>(PrizeType::WHEEL)), 0.0f);
}

TEST(EasterEggHammers, TheTestHookAddsTenHammers) {
  EggWorld w;
  auto egg = EggWorld::Make();
  egg->AddHammerCount();
  // The 2 starting hammers and 10 more.
  EXPECT_EQ(egg->hammerCount, 12);
}

}  // namespace
