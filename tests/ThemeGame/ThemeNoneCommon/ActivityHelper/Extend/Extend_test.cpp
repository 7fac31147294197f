// The activities' adapters over the slot game: grids in their three orders,
// symbol views, the win display, records and lookups that miss.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/GridExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// Row r, column c holds r * 10 + c + 1.
void FillResult(SlotGame& game) {
  // The symbols go in row by row from the top: 1 to 5, 11 to 15, 21 to 25. No id appears twice, so
  // a search for one id must mark exactly one cell.
  game._row = 3;
  game._col = 5;
  game._resultSymbols.clear();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c)
      game._resultSymbols.push_back(static_cast<uint16_t>(r * 10 + c + 1));
}

}  // namespace

TEST(SlotGameExtend, GridsKeepTheirOrders) {
  slotgametest::GameWorld w;
  FillResult(w.game());
  const auto ids = SlotGameExtend::RetrieveIDGrid(w.game());
  ASSERT_EQ(ids.size(), 3u);
  // This grid keeps the order of the flat list, so row 0 is the top row.
  EXPECT_EQ(ids[0][4], 5);
  EXPECT_EQ(ids[2][0], 21);
  // The list grid is bottom-up; the bool grid undoes that.
  const auto list = SlotGameExtend::RetrieveGrid(w.game());
  // Here row 0 is the bottom row of the result: 21 comes first and 5, the end of the top row,
  // comes last.
  EXPECT_EQ(list[0][0], 21);
  EXPECT_EQ(list[2][4], 5);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      // Each of the 15 ids is looked up in turn. A grid left bottom-up would mark row 2 for the
      // ids of row 0, and the comparison below would catch it.
      const auto marks = SlotGameExtend::RetrieveBoolGrid(w.game(), r * 10 + c + 1);
      for (int rr = 0; rr < 3; ++rr)
        for (int cc = 0; cc < 5; ++cc)
          ASSERT_EQ(marks[static_cast<size_t>(rr)][static_cast<size_t>(cc)], rr == r && cc == c)
              << r << c << rr << cc;
    }
  EXPECT_TRUE(GridExtend::ConvertToBoolGrid(1, {}, true).empty());
  // A short list reads 0 past its end.
  EXPECT_EQ(GridExtend::ConvertSlotCharToGrid({1, 2}, 2, 2), (Lumo::Grid<int>{{0, 0}, {1, 2}}));

  // A fixed seed makes the random grid the same on each run.
  core::EngineRandom::SeedAll(3);
  const auto pinata = GridExtend::CreatePinataSymbolResultGrid(w.game());
  ASSERT_EQ(pinata.size(), 3u);
  for (const auto& row : pinata) {
    ASSERT_EQ(row.size(), 5u);
    for (int v : row)
      EXPECT_TRUE(v >= 1 && v <= 13) << v;
  }
}

TEST(SlotGameExtend, SymbolObjectsIncludeTheSpareRow) {
  slotgametest::GameWorld w;
  FillResult(w.game());
  const char* pkg = "theme_fixtureplain";
  // The package must be registered before CreateObject can build the screen from it.
  ASSERT_NE(ui::PackageRegistry::Inst().Add(
                pkg, ui::PackageRegistry::DirectoryLoader(core::Paths::Assets("packages/DefaultPackage"))),
            nullptr);
  auto screen = std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(pkg, pkg));
  ASSERT_NE(screen, nullptr);
  ui::Root::Inst().AddChild(screen);
  auto main = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("main_reel"));
  ASSERT_NE(main, nullptr);
  for (int c = 0; c < 5; ++c) {
    auto comp = std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(c + 1)));
    ASSERT_NE(comp, nullptr);
    // The reels are built over the loaded screen's own components r1 to r5, so the symbol counts
    // below come from the real layout and not from FillResult.
    w.game()._reels.push_back(std::make_shared<SlotReel>(comp, c, 3, 5, false));
  }
  // A reel holds more symbol nodes than the three result rows, and the lookups count nodes, so row
  // 3 is still valid.
  const int nodes = static_cast<int>(w.game()._reels[0]->GetSymbols().size());
  ASSERT_GT(nodes, 3);
  EXPECT_NE(SlotGameExtend::RetrieveSymbolObject(w.game(), 0, 0), nullptr);
  EXPECT_NE(SlotGameExtend::RetrieveSymbolObject(w.game(), 3, 4), nullptr);
  // Rows run from 0 to nodes - 1 and columns from 0 to 4. The first value past either end, or a
  // negative row, gives null.
  EXPECT_EQ(SlotGameExtend::RetrieveSymbolObject(w.game(), nodes, 0), nullptr);
  EXPECT_EQ(SlotGameExtend::RetrieveSymbolObject(w.game(), 0, 5), nullptr);
  EXPECT_EQ(SlotGameExtend::RetrieveSymbolObject(w.game(), -1, 0), nullptr);
  // Without a game view there is no runner; with one, it is the view's.
  EXPECT_EQ(SlotGameExtend::GetRunner(w.game()), nullptr);
  // The accessor returns a reference, so the view can be put in place here and taken out again at
  // the end.
  w.game()._gameView() = screen;
  EXPECT_EQ(SlotGameExtend::GetRunner(w.game()), &screen->host());
  EXPECT_EQ(SlotGameExtend::GetActivityMainGCom(w.game()), screen);
  // The game lets go of the reels and the view before the screen is disposed, so it is not left
  // holding disposed components.
  w.game()._reels.clear();
  w.game()._gameView() = nullptr;
  screen->Dispose();
}

TEST(SlotGameExtend, CoinDisplayStepsOnlyByADifference) {
  slotgametest::GameWorld w;
  std::vector<uint64_t> steps;
  std::vector<uint64_t> wins;
  // The handler stands in for the win display and keeps what it is sent. The any_cast must name
  // the exact type that was sent, or it throws.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::STEP_WIN, [&steps](const std::any& data, SlotNextAction) {
    steps.push_back(std::any_cast<uint64_t>(data));
  });
  SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN, [&wins](const std::any& data, SlotNextAction next) {
    wins.push_back(std::any_cast<WIN_ACTION>(data).count);
    // The sender waits on this continuation: without the call, the callback given to TriggerBigWin
    // would not run.
    if (next) next();
  });
  // Equal amounts send no step at all; with 500 and 800 the step carries the difference, 300, and
  // not the new total.
  SlotGameExtend::UpdateCoinUI(w.game(), 500, 500);
  EXPECT_TRUE(steps.empty());
  SlotGameExtend::UpdateCoinUI(w.game(), 500, 800);
  EXPECT_EQ(steps, (std::vector<uint64_t>{300}));
  bool shown = false;
  SlotGameExtend::TriggerBigWin(w.game(), 4000, [&shown] { shown = true; });
  // A WIN message with count 0 comes before the one with 4000, so a handler has to accept a zero
  // count.
  EXPECT_EQ(wins, (std::vector<uint64_t>{0, 4000}));
  EXPECT_TRUE(shown);
  // A feature game's credit goes to the wallet.
  SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
  player->SetGold(num::BigInt(1000));
  SlotGameExtend::AddGold(250);
  EXPECT_EQ(player->GetGold(), num::BigInt(1250));
}

TEST(SlotGameExtend, RecordsAndMissingEntries) {
  slotgametest::GameWorld w;
  // Reading a key before anything has been saved under it gives an empty string.
  EXPECT_EQ(SlotGameExtend::ReadData("athena_activity_data"), "");
  SlotGameExtend::SaveData("athena_activity_data", "{\"a\":1}");
  EXPECT_EQ(SlotGameExtend::ReadData("athena_activity_data"), "{\"a\":1}");

  core::LogCapture log;
  w.game()._effectDef = std::make_shared<SlotEffectDef>();
  w.game()._effectDef->_animations[3] = {"spine", "Athena_3"};
  EXPECT_EQ(SlotGameExtend::GetAnimationNameBySymbolID(w.game(), 3), "Athena_3");
  // An unknown id gives an empty name and a log line, so callers get a value to test and no
  // exception.
  EXPECT_EQ(SlotGameExtend::GetAnimationNameBySymbolID(w.game(), 99), "");
  EXPECT_TRUE(log.Contains("id: 99 is invalid!"));
  w.game()._effectDef = nullptr;

  // The shown-popup list drops a window once it is hidden.
  EXPECT_EQ(SlotGameExtend::GetPopupWindowsCount(), 0);
  // The list is shared and holds weak references, so the windows vector has to keep the windows
  // alive during the test.
  auto& showings = SlotTools::popupWindowsData().showings;
  std::vector<ui::Ptr<ui::Window>> windows;
  for (int i = 0; i < 2; ++i) {
    windows.push_back(std::make_shared<ui::Window>());
    windows.back()->Show();
    showings.push_back(windows.back());
  }
  EXPECT_EQ(SlotGameExtend::GetPopupWindowsCount(), 2);
  windows[0]->Hide();
  // Counting also tidies the list: the hidden window's entry is gone afterwards, which the size
  // check below relies on.
  EXPECT_EQ(SlotGameExtend::GetPopupWindowsCount(), 1);
  ASSERT_EQ(showings.size(), 1u);
  EXPECT_EQ(showings[0].lock(), windows[1]);
  for (auto& win : windows)
    win->Dispose();
  EXPECT_EQ(SlotGameExtend::GetPopupWindowsCount(), 0);
}

TEST(UiExtend, ChangeParentKeepsThePlaceOnScreen) {
  auto a = std::make_shared<ui::Component>();
  auto b = std::make_shared<ui::Component>();
  a->SetPosition(100, 50);
  b->SetPosition(10, 20);
  auto child = std::make_shared<ui::Object>();
  child->SetPosition(5, 5);
  a->AddChild(child);
  UiExtend::ChangeParent(child, b);
  EXPECT_EQ(child->parent(), b.get());
  // On screen the child stood at (100 + 5, 50 + 5) = (105, 55); less the new parent's (10, 20)
  // that is (95, 35).
  EXPECT_EQ(child->position(), (ui::Vec2{95, 35}));
  child->SetSize(40, 20);
  child->SetPivot(0.5f, 0.5f);
  const fx::Vec3 centre = UiExtend::GetUICenterPos(*child);
  // The centre is given in the parent's space: 95 + 40 / 2 = 115 and 35 + 20 / 2 = 45. The pivot
  // set above does not shift it.
  EXPECT_EQ(centre.x, 115);
  EXPECT_EQ(centre.y, 45);
  auto target = std::make_shared<ui::Object>();
  a->AddChild(target);
  UiExtend::SynParticlePosition(*child, *target);
  // The two objects have different parents, so the centre goes through screen space: (125, 65)
  // less the position of a, (100, 50), is (25, 15).
  EXPECT_EQ(target->position(), (ui::Vec2{25, 15}));
  a->Dispose();
  b->Dispose();
}
