/*
 * Checks how the JSON text of a theme becomes the settings of a slot game. Load passes a text and
 * a Source to ParseText, and the tests compare the resulting fields with the defaults, the text's
 * values or the refusal reason; the last test calls the section readers directly on containers
 * that already hold data. A harness is built before each parse because its log supplies the error
 * and warning counts. The cases separate three outcomes: a value read leniently, a faulty part
 * dropped or defaulted, and a whole file refused.
 */
#include "ThemeGame/SlotGame/SlotThemeData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest_B.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "platform/testing/Harness.h"

namespace {

// Builds a Source with just the game id set. Tests that need a file lookup or a particular
// free-game key fill in fileExists or freeName on the copy they get.
SlotThemeData::Source Theme(std::string id = "theme_zeus") {
  SlotThemeData::Source s;
  s.gameId = std::move(id);
  return s;
}

// Several tests pass a text concatenated on the spot, which dies at the end of the statement,
// while the returned data is read afterwards. The result must therefore not keep views into the
// text.
SlotThemeData Load(std::string_view text, const SlotThemeData::Source& source = Theme()) {
  return SlotThemeData::ParseText(text, source);
}

template <class M>
std::vector<typename M::Entry::first_type> Keys(const M& map) {
  // Collects keys in iteration order without sorting, so comparing the result also checks the
  // order the map keeps, not just its content.
  std::vector<typename M::Entry::first_type> keys;
  for (const auto& e : map)
    keys.push_back(e.first);
  return keys;
}

using Lines = std::vector<std::vector<int32_t>>;

TEST(SlotThemeData, PaylinesAndPaytableAloneGiveAPlainThreeByFive) {
  testkit::Harness h;
  SlotThemeData d = Load(R"({"payline":[[0,0,0,0,0],[1,1,1,1,1]],
                             "paytable":[{"sym":1,"line":[0,5,10,20]}], "theme-own":{"x":1}})");
  EXPECT_EQ(d._row, 3);
  EXPECT_EQ(d._col, 5);
  // -1 marks a special symbol the theme doesn't have. Zero couldn't serve for that, since 0 is a
  // valid symbol id.
  for (int32_t id : {d._WILD, d._SCATTER, d._BONUS, d._JACKPOT, d._RESPIN})
    EXPECT_EQ(id, -1);
  EXPECT_FALSE(d._isVip);
  EXPECT_FALSE(d._isNewStrategy);
  EXPECT_FALSE(d._hasBattle);
  EXPECT_EQ(d._respinRate, 0.0f);
  EXPECT_EQ(d._betLevelStep, 0);
  EXPECT_EQ(d._payLines, (Lines{{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}));
  ASSERT_NE(d._payTable.Find(1), nullptr);
  // Four pays match the five columns: a full list for a line is one entry shorter than the grid is
  // wide, so nothing is padded and no error is logged.
  EXPECT_EQ(*d._payTable.Find(1), (std::vector<int32_t>{0, 5, 10, 20}));
  EXPECT_TRUE(d._jackpots.empty());
  EXPECT_TRUE(d._jackpotList.empty());
  EXPECT_EQ(d._miniJackpotCount, 100);
  EXPECT_TRUE(d._freeGames.empty());
  EXPECT_TRUE(d._freeGameList.empty());
  EXPECT_EQ(d._mergeConfig, nullptr);
  EXPECT_TRUE(d._collects.empty());
  // The effect definition exists even without a "syms" section, so callers can look into its
  // animation map without a null check. The merge rule differs: it stays null when the file has
  // none.
  ASSERT_NE(d._effectDef, nullptr);
  EXPECT_TRUE(d._effectDef->_animations.empty());
  EXPECT_EQ(d.buffer["theme-own"]["x"].AsInt(), 1);  // themes read their own keys
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(SlotThemeData, HeaderKeysAreReadLeniently) {
  testkit::Harness h;
  // The kinds are mixed on purpose: 1 and "true" must read as true, "4" as the integer 4 and
  // "0.25" as a float.
  SlotThemeData d = Load(R"({"vip":true,"new-strategy":1,"row":"4","col":6,"wild":9,"scatter":10,"bonus":11,
                             "jackpot":12,"respin":13,"battle":"true","respin-rate":"0.25","max-betlv":3})");
  EXPECT_TRUE(d._isVip);
  EXPECT_TRUE(d._isNewStrategy);
  EXPECT_EQ(d._row, 4);
  EXPECT_EQ(d._col, 6);
  EXPECT_EQ(d._WILD, 9);
  EXPECT_EQ(d._SCATTER, 10);
  EXPECT_EQ(d._BONUS, 11);
  EXPECT_EQ(d._JACKPOT, 12);
  EXPECT_EQ(d._RESPIN, 13);
  EXPECT_TRUE(d._hasBattle);
  EXPECT_FLOAT_EQ(d._respinRate, 0.25f);
  EXPECT_EQ(d._betLevelStep, 3);
}

TEST(SlotThemeData, ABrokenFileOrGridFallsBackToTheDefaults) {
  struct Case {
    const char* text;
    int32_t row, col;
    int errors;
  };
  // Each faulty value falls back on its own: in the last case the row 2 is kept while the
  // unreadable column becomes 5. Zero and negative sizes log one error each, hence 2 for the third
  // case.
  const Case cases[] = {
      {"{\"row\": 3,", 3, 5, 1},            // bad JSON
      {"[1, 2]", 3, 5, 1},                  // not an object
      {R"({"row":0,"col":-2})", 3, 5, 2},   // no grid
      {R"({"row":2,"col":"x"})", 2, 5, 0},  // a text that is no number reads as the default
  };
  for (const Case& c : cases) {
    testkit::Harness h;
    SlotThemeData d = Load(c.text);
    EXPECT_EQ(d._row, c.row) << c.text;
    EXPECT_EQ(d._col, c.col) << c.text;
    EXPECT_EQ(h.log().Errors(), c.errors) << c.text;
    EXPECT_NE(d._effectDef, nullptr);
  }
}

TEST(SlotThemeData, SectionsOfTheWrongKindReadAsEmpty) {
  testkit::Harness h;
  // Each section has a kind its reader doesn't expect, such as an object where a list belongs.
  // "play" is a proper list, so the fault there lies in its elements, and the text "merge" must
  // not pass for an entry of type "merge".
  SlotThemeData d = Load(R"({"payline":5,"paytable":{"sym":1},"syms":"x","jackpots":true,
                             "freegames":{"name":"mini"},"play":[1,"merge",null]})");
  EXPECT_TRUE(d._payLines.empty());
  EXPECT_TRUE(d._payTable.empty());
  EXPECT_TRUE(d._effectDef->_animations.empty());
  EXPECT_TRUE(d._jackpots.empty());
  EXPECT_TRUE(d._freeGames.empty());
  // Elements that are no objects read every key as missing: three coin meters of symbol -1.
  ASSERT_EQ(d._collects.size(), 3u);
  EXPECT_EQ(d._collects[1]->_symbol, -1);
  EXPECT_EQ(d._collects[1]->_type, "coin");
  EXPECT_EQ(d._mergeConfig, nullptr);
}

// A line off the grid is left out; a short one is kept and pays the columns
// it covers (the bet per line stays the file's), with one warning for all.
TEST(SlotThemeData, PaylinesOffTheGridAreLeftOutAndShortOnesKept) {
  struct Case {
    const char* lines;
    Lines kept;
    int errors;
    int warnings;
  };
  // The texts set no "row" or "col", so the grid is 3 by 5 and valid rows are 0 to 2. In the
  // fourth case 3 and -1 each cost their line and one error. In the third, two short lines share
  // one warning. In the last, the empty list counts as a short line and is kept, while the text is
  // an error.
  const Case cases[] = {
      {"[[0,1,2,1,0]]", {{0, 1, 2, 1, 0}}, 0, 0},
      {"[[0,1,2,1,0,2,2]]", {{0, 1, 2, 1, 0}}, 0, 0},  // rows past the columns are not read
      {"[[0,1,2,1],[2,2,2,2,2],[1,1]]", {{0, 1, 2, 1}, {2, 2, 2, 2, 2}, {1, 1}}, 0, 1},  // short
      {"[[0,1,3,1,0],[0,-1,0,0,0],[1,1,1,1,1]]", {{1, 1, 1, 1, 1}}, 2, 0},               // outside the grid
      {"[[],\"x\",[1,1,1,1,1]]", {{}, {1, 1, 1, 1, 1}}, 1, 1},  // not a list: left out
  };
  for (const Case& c : cases) {
    testkit::Harness h;
    SlotThemeData d = Load(std::string(R"({"payline":)") + c.lines + "}");
    EXPECT_EQ(d._payLines, c.kept) << c.lines;
    EXPECT_EQ(h.log().Errors(), c.errors) << c.lines;
    EXPECT_EQ(h.log().Warnings(), c.warnings) << c.lines;
  }
}

// A data file comes in downloaded packages: one beyond the engine's bounds
// is refused whole with one error, and nothing of it is read (nor allocated:
// the column count below once made the pay table ask for 8 GB).
TEST(SlotThemeData, AFileBeyondTheBoundsIsRefusedWithOneError) {
  // Repeats one payline n times as a JSON list, so a case can sit exactly at a count limit or one
  // past it.
  auto lines = [](int n, const char* line) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
      out += std::string(i ? "," : "") + line;
    return out + "]";
  };
  auto pays = [](int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
      out += std::string(i ? "," : "") + "1";
    return out + "]";
  };
  struct Case {
    std::string doc;
    const char* why;
  };
  // Each case breaks one bound, mostly by one: 17 against 16, 4097 against 4096, 257 against 256.
  // The first column count doesn't fit 32 bits and is still quoted in full, so it has to be
  // checked before it is narrowed. A 17-entry payline is refused although entries past the columns
  // are otherwise just ignored: the bound applies to the length as written.
  const Case cases[] = {
      {R"({"col": 5888888888888, "paytable":[{"sym":1,"line":[0,5]}]})",
       "has 5888888888888 columns, at most 16"},
      {R"({"row": 17})", "has 17 rows, at most 16"},
      {R"({"col": "100"})", "has 100 columns, at most 16"},
      {R"({"payline":)" + lines(4097, "[0,0,0,0,0]") + "}", "has 4097 paylines, at most 4096"},
      {R"({"payline":[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]})", "has 17 rows in a payline, at most 16"},
      {R"({"paytable":[{"sym":1,"line":)" + pays(257) + "}]}", "has 257 pays in a pay list, at most 256"},
      {R"({"paytable":[{"sym":1024,"line":[0,5]}]})", "names symbol 1024 in \"paytable\", outside 0..1023"},
      {R"({"paytable":[{"sym":-3,"line":[0,5]}]})", "names symbol -3 in \"paytable\", outside 0..1023"},
      {R"({"syms":[{"sym":70000,"skeleton":"s"}]})", "names symbol 70000 in \"syms\", outside 0..1023"},
      {R"({"scatter": 5000})", "names symbol 5000 as \"scatter\", above 1023"},
  };
  for (const Case& c : cases) {
    testkit::Harness h;
    SlotThemeData d = Load(c.doc);
    // The refusal reason names the value found and the limit; it is empty when the file was
    // accepted.
    EXPECT_EQ(d.refused, c.why) << c.doc.substr(0, 80);
    EXPECT_EQ(h.log().Errors(), 1) << c.doc.substr(0, 80);
    EXPECT_TRUE(d._payTable.empty() && d._payLines.empty()) << c.doc.substr(0, 80);
    // The default width stands even where the file asked for 100 columns, so a refused file still
    // leaves a usable grid size.
    EXPECT_EQ(d._col, 5);
  }
  // At the bounds everything is read.
  testkit::Harness h;
  // The grid has 16 * 16 = 256 cells and symbol 1023 is the scatter, which needs 255 pays. The 256
  // given are one more than that and are kept whole.
  SlotThemeData d = Load(R"({"row":16,"col":16,"scatter":1023,"paytable":[{"sym":1023,"line":)" + pays(256) +
                         R"(}],"payline":)" + lines(4096, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]") + "}");
  EXPECT_EQ(d.refused, "");
  EXPECT_EQ(h.log().Errors(), 0);
  EXPECT_EQ(d._payLines.size(), 4096u);
  EXPECT_EQ(d._payTable.Find(1023)->size(), 256u);
}

TEST(SlotThemeData, PayListsCoverEveryRunTheGridAllows) {
  testkit::Harness h;
  // On the default grid a line symbol needs 5 - 1 = 4 pays. Symbol 4 comes twice, symbol 7 has an
  // empty list, symbol 3 has no list at all, and symbol 9 is the scatter, which follows another
  // length.
  SlotThemeData d = Load(R"({"scatter":9,"paytable":[
      {"sym":4,"line":[1,2]},
      {"sym":2,"line":[0,3,6,9]},
      {"sym":4,"line":[0,5]},
      {"sym":7,"line":[]},
      {"sym":9,"line":[0,2,5,8]},
      {"sym":3}]})");
  // A later "sym" replaces the list and keeps the symbol's first place.
  EXPECT_EQ(Keys(d._payTable), (std::vector<int32_t>{4, 2, 7, 9, 3}));
  // The second list [0,5] replaces [1,2] as a whole rather than merging with it, and zeros fill
  // the two missing runs.
  EXPECT_EQ(*d._payTable.Find(4), (std::vector<int32_t>{0, 5, 0, 0}));
  EXPECT_EQ(*d._payTable.Find(2), (std::vector<int32_t>{0, 3, 6, 9}));
  EXPECT_EQ(*d._payTable.Find(7), (std::vector<int32_t>{0, 0, 0, 0}));  // never pays: no log
  EXPECT_EQ(*d._payTable.Find(3), (std::vector<int32_t>{0, 0, 0, 0}));
  // The scatter counts over the 15 cells.
  std::vector<int32_t> scatter(14, 0);
  scatter[1] = 2;
  scatter[2] = 5;
  scatter[3] = 8;
  EXPECT_EQ(*d._payTable.Find(9), scatter);
  // Both lists of symbol 4 are too short, yet there is a single error, so the report is per symbol
  // and not per list.
  EXPECT_EQ(h.log().Errors(), 1);  // only symbol 4 missed runs along the columns
  EXPECT_TRUE(h.log().Contains("symbol 4"));
}

TEST(SlotThemeData, SymbolsGiveAnimationsAndSpecialMarks) {
  testkit::Harness h;
  SlotThemeData::Source s = Theme("theme_zeus");
  // Just one skeleton exists in the theme's "symbol" folder. The others must fall back to the
  // theme folder itself, which is why the paths expected for a2_sk and zero lack that part.
  s.fileExists = [](const std::string& path) { return path == "Games/theme_zeus/symbol/wild_sk"; };
  SlotThemeData d = Load(R"({"syms":[
      {"sym":1,"skeleton":"wild_sk","anim":"win","special":true},
      {"sym":2,"skeleton":"a_sk","anim":"idle"},
      {"sym":2,"skeleton":"a2_sk","anim":"win2","special":false},
      {"skeleton":"zero"}]})",
                         s);
  const auto& anims = d._effectDef->_animations;
  // Four entries give three animations, because the second entry for symbol 2 replaces the first.
  // The entry without "sym" goes to symbol 0, not to -1, and its missing "anim" becomes an empty
  // name.
  ASSERT_EQ(anims.size(), 3u);
  EXPECT_EQ(anims.at(1), (std::pair<std::string, std::string>{"Games/theme_zeus/symbol/wild_sk", "win"}));
  EXPECT_EQ(anims.at(2), (std::pair<std::string, std::string>{"Games/theme_zeus/a2_sk", "win2"}));
  EXPECT_EQ(anims.at(0), (std::pair<std::string, std::string>{"Games/theme_zeus/zero", ""}));
  // An entry with "special" false leaves no mark, so a symbol's absence from this map means the
  // same as false.
  EXPECT_EQ(d._specialSymbols, (std::map<int32_t, bool>{{1, true}}));
  EXPECT_EQ(d._effectDef->Find(5), nullptr);
}

TEST(SlotThemeData, JackpotsKeepFileOrderAndFalseEntriesAreDropped) {
  testkit::Harness h;
  // The two dropped entries carry the lowest counts, 2 and 1. If they were still counted, they
  // could disturb the mini jackpot count expected below.
  SlotThemeData d = Load(R"({"jackpots":[
      {"name":"grand","bet":500,"count":8},
      {"name":"mini","bet":10,"count":5,"rate":0.5},
      {"name":"false","count":2},
      {"name":false,"count":1},
      {"name":"grand","bet":1000,"count":9}]})");
  EXPECT_EQ(d._miniJackpotCount, 5);
  EXPECT_EQ(Keys(d._jackpots), (std::vector<std::string>{"grand", "mini"}));
  // The list holds each kept entry, repeats included, while the map has one place per name: three
  // objects against two keys.
  ASSERT_EQ(d._jackpotList.size(), 3u);
  EXPECT_EQ(d._jackpotList[0]->_betTimes, 500);
  EXPECT_EQ(d._jackpotList[1]->_name, "mini");
  EXPECT_EQ(d._jackpotList[2]->_betTimes, 1000);
  EXPECT_EQ(*d._jackpots.Find("grand"), d._jackpotList[2]);  // the later one, in the first one's place
  EXPECT_EQ(*d._jackpots.Find("mini"), d._jackpotList[1]);   // the same object in map and list
  EXPECT_FLOAT_EQ(d._jackpotList[1]->_rate, 0.5f);

  // A count of 300 under another name leaves the value at its default of 100.
  EXPECT_EQ(Load(R"({"jackpots":[{"name":"x","count":300}]})")._miniJackpotCount, 100);
}

TEST(SlotThemeData, TheFreeGameListIsTheGroupsAndRepeatsTakeTheLaterDefinition) {
  // "mini" occurs in both sections and twice in the second, with bonus counts 10, 5 and 20. The
  // bonus of the first list element therefore tells which section was read and which definition
  // won.
  const char* doc = R"({"freegames":[{"name":"mini","type":"normal","symcount":3,"bonus":10,"rate":0.2}],
                        "freegames_b":[{"name":"mini","type":"wheel","symcount":3,"bonus":5},
                                       {"name":"big","symcount":4,"bonus":15},
                                       {"name":"mini","type":"normal","symcount":5,"bonus":20,"rate":0.7}]})";
  struct Case {
    const char* group;
    std::vector<std::string> names;
    int16_t firstBonus;
  };
  const Case cases[] = {
      {"A", {"mini"}, 10},
      {"B", {"mini", "big", "mini"}, 20},
      {"C", {"mini", "big", "mini"}, 20},
      {"none", {"mini"}, 10},  // before login: group A's key
  };
  // The last case assigns no group and expects the short list, so it depends on the new harness
  // having dropped the group C set in the pass before.
  for (const Case& c : cases) {
    testkit::Harness h;
    auto& group = ABTestManager::Instance().abTest;
    const std::string g = c.group;
    if (g == "A") group = std::make_unique<AbTest>();
    if (g == "B") group = std::make_unique<AbTest_B>();
    if (g == "C") group = std::make_unique<AbTest_C>();
    SlotThemeData d = Load(doc);
    std::vector<std::string> names;
    for (const auto& fg : d._freeGameList)
      names.push_back(fg->_name);
    EXPECT_EQ(names, c.names) << c.group;
    EXPECT_EQ(d._freeGameList.front()->_bonusCount, c.firstBonus) << c.group;
    // Compares pointers: the list's first place must share the object in the map, which holds the
    // later definition with bonus 20, not a stale one with bonus 5.
    EXPECT_EQ(d._freeGameList.front(), *d._freeGames.Find("mini")) << c.group;
  }

  testkit::Harness h;
  SlotThemeData::Source s = Theme();
  // A key given by the source takes precedence over the one chosen by group: no group is set here,
  // which would otherwise mean "freegames".
  s.freeName = "freegames_b";
  SlotThemeData d = Load(doc, s);
  ASSERT_EQ(d._freeGameList.size(), 3u);
  EXPECT_EQ(d._freeGameList[0], d._freeGameList[2]);
  const SlotFreeGame& mini = *d._freeGameList[0];
  EXPECT_EQ(mini._type, "normal");
  EXPECT_EQ(mini._symbolCount, 5);
  EXPECT_FLOAT_EQ(mini._rate, 0.7f);
  EXPECT_EQ(d._freeGameList[1]->_type, "");
  EXPECT_EQ(Keys(d._freeGames), (std::vector<std::string>{"mini", "big"}));
}

TEST(SlotThemeData, PlayGivesTheLastMergeRuleAndTheMetersInOrder) {
  testkit::Harness h;
  // Merge rules and meters are interleaved. Entries of type "merge" compete for the single rule,
  // and the others become meters in file order, so 8 comes before 9.
  SlotThemeData d = Load(R"({"play":[
      {"type":"merge","sym":5,"col":true,"anim":"m1"},
      {"sym":8,"count":20,"reward":3},
      {"type":"merge","sym":6,"anim":"m2"},
      {"type":"wheel","sym":9,"count":"12","reward":7},
      {"type":"merge"}]})");
  ASSERT_NE(d._mergeConfig, nullptr);
  EXPECT_EQ(d._mergeConfig->symbol, 65535);  // "sym" -1 as a 16-bit symbol
  // The last merge entry is bare, and its missing keys take defaults. Neither the true "col" of
  // the first rule nor the "m2" of the second may leak into it.
  EXPECT_FALSE(d._mergeConfig->col);
  EXPECT_EQ(d._mergeConfig->anims, std::vector<std::string>{""});

  ASSERT_EQ(d._collects.size(), 2u);
  const SlotCollect& coin = *d._collects[0];
  EXPECT_EQ(coin._symbol, 8);
  EXPECT_EQ(coin._baseTargetCount, 20);
  EXPECT_EQ(coin._reward, 3u);
  EXPECT_EQ(coin._type, "coin");  // a missing type is a coin meter
  EXPECT_EQ(coin._rewardType, "coin");
  EXPECT_EQ(coin._step, 10);
  const SlotCollect& wheel = *d._collects[1];
  EXPECT_EQ(wheel._type, "wheel");
  EXPECT_EQ(wheel._symbol, 9);
  EXPECT_EQ(wheel._baseTargetCount, 12);

  // A single complete rule shows that its keys are read at all, which the bare last entry above
  // can't show.
  SlotThemeData one = Load(R"({"play":[{"type":"merge","sym":5,"col":true,"anim":"m1"}]})");
  ASSERT_NE(one._mergeConfig, nullptr);
  EXPECT_EQ(one._mergeConfig->symbol, 5);
  EXPECT_TRUE(one._mergeConfig->col);
  EXPECT_EQ(one._mergeConfig->anims, std::vector<std::string>{"m1"});
}

TEST(SlotThemeData, SectionReadsReplaceWhatTheControllerHeld) {
  testkit::Harness h;
  auto rule = std::make_shared<SlotMergeConfig>(3, true, std::vector<std::string>{"old"});
  std::vector<std::shared_ptr<SlotCollect>> collects{std::make_shared<SlotCollect>(1, 1, 1, "coin", 10)};
  // The text has no merge entry, so a reader that assigned the rule only on finding one would
  // leave the old rule in place.
  SlotThemeData::ReadPlay(json::Parse(R"({"play":[{"sym":4}]})"), rule, collects);
  EXPECT_EQ(rule, nullptr);  // the previous theme's rule does not carry over
  ASSERT_EQ(collects.size(), 1u);
  EXPECT_EQ(collects[0]->_symbol, 4);

  SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>> jackpots;
  std::vector<std::shared_ptr<SlotJackpot>> list;
  jackpots.Set("old", std::make_shared<SlotJackpot>());
  list.push_back(std::make_shared<SlotJackpot>());
  // The containers are cleared even though the "jackpots" key is missing, and the return value is
  // then the default mini count.
  EXPECT_EQ(SlotThemeData::ReadJackpots(json::Parse("{}"), jackpots, list), 100);
  EXPECT_TRUE(jackpots.empty());
  EXPECT_TRUE(list.empty());
}

}  // namespace
