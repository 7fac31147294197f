// The free games' 3 x 3 layout: "r1" and "r5" with three rows, between them
// the one large cell of "reel_feature", paid on "paytable2"/"payline2"; the
// 5 x 3 layout and its very paylines come back when the free games end.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotThemeData.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"

namespace {

using View = SlotGameTheme<>::View;

View ChildComp(const View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name)) : nullptr;
}

void FirstPage(const View& view, int page) {
  if (view && view->numControllers() > 0) view->ControllerAt(0)->SetSelectedIndex(page);
}

// The data file's `name` under the key the engine's readers take.
json::Node Rekeyed(const json::Node& doc, const std::string& name, const char* key) {
  json::Document d = json::Document::object();
  if (const json::Document* raw = doc[name].raw()) d[key] = *raw;
  return json::Node(std::move(d));
}

// New columns on the components, `rows[i]` rows each; the effect grid takes
// the first rows[i] nodes of each.
void BuildReels(SlotGame& game, const std::vector<View>& comps, const std::vector<int>& rows, int columns) {
  game._col = columns;
  game._row = 3;
  if (game._controller) game._controller->SetSize(3, static_cast<uint16_t>(columns));
  // Without a screen (the headless game) the layout is the grid alone.
  if (!game._gameView()) return;
  game.ResetReels();
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> grid;
  for (size_t i = 0; i < comps.size(); ++i) {
    if (comps[i]) comps[i]->SetAlpha(1);
    auto reel = std::make_shared<SlotReel>(comps[i], static_cast<int>(i), static_cast<uint16_t>(rows[i]),
                                           static_cast<uint16_t>(columns), false);
    const auto& nodes = reel->GetSymbols();
    grid.emplace_back(nodes.begin(), nodes.begin() + std::min<size_t>(nodes.size(), rows[i]));
    reels.push_back(std::move(reel));
  }
  game.SetReels(std::move(reels));
  SlotEffect::Inst().SetSymbolNodes(std::move(grid));
}

}  // namespace

void ThemeVegasCash::PlayShowFreeSoundStart() {
  SlotAudio::Inst().PlaySound("popup_freestart");
}

void ThemeVegasCash::PlayShowFreeSoundEnd() {
  SlotAudio::Inst().PlaySound("popup_collect");
}

void ThemeVegasCash::OnStartFreeGame() {
  FirstPage(gameView_, 1);
  InitFeatureReels(gameView_);
  if (View holder = ReelHolder()) {
    SlotEffect::Inst().InitUneven(holder);
    isUseEffectNodesUneven = true;
  }
  ResetPaytable("paytable2");
  ResetPayLine("payline2");
}

void ThemeVegasCash::InitFeatureReels(View gameView) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  const View holder = ReelHolder();
  const View center = ChildComp(holder, "reel_feature");
  if (!_centerSymScaled && holder) {
    if (center) {
      ScaleCenterReelSyms(center, 3, 3);
    } else {
      core::Log::Errorf("{}: {} has no \"reel_feature\"; the large cell keeps its scale", gameId,
                        gameView ? gameView->Path() : std::string("no view"));
    }
    _centerSymScaled = true;
  }
  BuildReels(*game, {ChildComp(holder, "r1"), center, ChildComp(holder, "r5")}, {3, 1, 3}, 3);
  game->_occupiedCells.clear();
  game->_occupiedCells[4] = false;
  game->_occupiedCells[7] = false;
  // Saved once a run of free games: a second switch (extra spins from the
  // start popup) must not save the feature's lines.
  if (!_originalPayLines) _originalPayLines = game->_payLines;
}

void ThemeVegasCash::OnEndFreeGame() {
  ThemeCoinBoard::OnEndFreeGame();
  isUseEffectNodesUneven = false;
  SlotEffect& effect = SlotEffect::Inst();
  effect.ClearUneven();
  FirstPage(gameView_, 0);
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The 5 x 3 grid first, so the tables are read against the columns they pay.
  const View holder = ReelHolder();
  std::vector<View> comps;
  for (int i = 1; i <= kColumns; ++i)
    comps.push_back(ChildComp(holder, fmt::format("r{}", i)));
  BuildReels(*game, comps, std::vector<int>(kColumns, kRows), kColumns);
  game->_occupiedCells.clear();
  ResetPaytable("paytable");
  ResetPayLine("payline");
  // The lines in force before the free games, whatever "payline" holds.
  bool restored = false;
  if (_originalPayLines) {
    game->UsePayLines(std::move(*_originalPayLines));
    _originalPayLines.reset();
    restored = true;
  }
  const bool normal = restored && game->_col == kColumns && game->GetReels().size() == kColumns &&
                      game->_occupiedCells.empty();
  FeatureStats::Inst().Count("free game layout",
                             normal ? "ended on the 5 x 3 lines" : "ended on other lines");
  _centerSymScaled = false;
  effect.Stop(true);
  for (const auto& column : effect.GetSymbolNode()) {
    for (const auto& node : column) {
      if (node) node->SetVisible(true);
    }
  }
}

bool ThemeVegasCash::ResetPaytable(const std::string& tableName) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return false;
  const json::Node list = game->GetBuffer()[tableName];
  bool wellFormed = list.IsArray() && list.size() > 0;
  for (const json::Node& entry : list)
    wellFormed = wellFormed && entry["sym"].IsNumber() && entry["line"].IsArray();
  if (!wellFormed) {
    core::Log::Errorf(
        "{}: \"{}\" is missing or not a list of {{sym, line}} entries; the pay table in force stays", gameId,
        tableName);
    return false;
  }
  game->_payTable = SlotThemeData::ReadPayTable(Rekeyed(game->GetBuffer(), tableName, "paytable"), game->_row,
                                                game->_col, game->_SCATTER);
  // The generator plans its wins on the table the evaluation pays.
  if (TargetController* c = game->_controller.get()) {
    c->SetSymbols(static_cast<uint16_t>(game->_SCATTER), static_cast<uint16_t>(game->_WILD),
                  static_cast<uint16_t>(game->_JACKPOT), static_cast<uint16_t>(game->_RESPIN),
                  game->_payTable);
  }
  return true;
}

bool ThemeVegasCash::ResetPayLine(const std::string& linesName) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return false;
  const json::Node list = game->GetBuffer()[linesName];
  std::vector<std::vector<int32_t>> lines;
  if (list.IsArray())
    lines =
        SlotThemeData::ReadPayLines(Rekeyed(game->GetBuffer(), linesName, "payline"), game->_row, game->_col);
  // On the feature layout the large cell is the middle column's only row.
  if (game->_col == 3) {
    std::erase_if(lines, [&](const std::vector<int32_t>& line) {
      const bool off = line.size() > 1 && line[1] != 0;
      if (off)
        core::Log::Errorf("{}: a \"{}\" line passes row {} of the one-cell middle reel; it is left out",
                          gameId, linesName, line[1]);
      return off;
    });
  }
  if (lines.empty()) {
    core::Log::Errorf("{}: \"{}\" is missing or holds no usable line; the paylines in force stay", gameId,
                      linesName);
    return false;
  }
  game->UsePayLines(std::move(lines));
  return true;
}

void ThemeVegasCash::ScaleCenterReelSyms(View reel, float scaleX, float scaleY) {
  if (!reel) {
    core::Log::Errorf("{}: no reel for the large cell's pictures", gameId);
    return;
  }
  for (int i = 1; i <= 5; ++i) {
    View cell = ChildComp(reel, fmt::format("n{}", i));
    if (!cell) cell = ChildComp(reel, std::to_string(i));
    ui::Ptr<ui::Object> sym = cell ? cell->FindChild("sym") : nullptr;
    if (!sym) continue;
    sym->SetPivot(0.5f, 0.5f, true);
    sym->SetScale(scaleX, scaleY);
  }
}
