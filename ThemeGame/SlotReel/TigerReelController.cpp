/*
 * Builds the columns and win presenter of a small reel set and spins them onto a result worked out
 * beforehand. The constructor wraps the column views it finds as SlotReel objects and hands them
 * to one SlotEffect. Run resets both, asks tigerController for symbols, line and win, then rolls
 * the columns, with the last one carrying the caller's listener. SumUp reads the win that Run
 * stored, so it has a fresh value only after Run.
 */
#include "ThemeGame/SlotReel/TigerReelController.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/ClassicalTigerController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"

TigerReelController::TigerReelController(ui::Ptr<ui::Component> root_, uint16_t row_, uint16_t col_,
                                         std::shared_ptr<ClassicalTigerController> tiger)
    : root(std::move(root_)), row(row_), col(col_), tigerController(std::move(tiger)) {
  auto reel = root ? std::dynamic_pointer_cast<ui::Component>(root->FindChild("reel")) : nullptr;
  if (!reel) {
    // Without a screen there is nothing to find: the slot draws its results unseen.
    if (root) core::Log::Error("TigerReelController: no \"reel\"; the mini slot has no columns");
  } else {
    for (uint16_t i = 0; i < col; ++i) {
      auto column = std::dynamic_pointer_cast<ui::Component>(reel->FindChild(fmt::format("r{}", i + 1)));
      if (!column) {
        core::Log::Errorf("TigerReelController: no column r{}", i + 1);
        continue;
      }
      reels.push_back(std::make_shared<SlotReel>(column, i, row, col, false));
    }
  }
  auto view = reel ? std::dynamic_pointer_cast<ui::Component>(reel->FindChild("effectContainer")) : nullptr;
  // The presenter's view may go by either name; "effectContainer" wins when both exist.
  if (!view && reel) view = std::dynamic_pointer_cast<ui::Component>(reel->FindChild("effect"));
  effect = std::make_shared<SlotEffect>();
  auto def = std::make_shared<SlotEffectDef>();
  SlotGame* game = SlotGame::Inst();
  const std::string path = "Games/" + (game ? game->GetGameId() : std::string()) + "/zeus";
  const char* animations[] = {"slot_wild",     "zeus_7_red",     "zeus_7_blue",
                              "slot_bar_red2", "slot_bar_blue2", "slot_bar_white"};
  // The position in the array is the key: index 0 gets "slot_wild" and index 3 "slot_bar_red2", so
  // reordering the names changes which animation an index plays.
  for (int32_t s = 0; s < 6; ++s)
    def->_animations[s] = {path, animations[s]};
  if (view) {
    effect->Init(view, reels, def, row, col);
    // The single way names row 1 for each of the three columns.
    effect->SetWayPoints({{1, 1, 1}}, row, col);
  } else if (root) {
    core::Log::Error("TigerReelController: no \"effectContainer\" or \"effect\"; wins show nothing");
  }
}

TigerReelController::~TigerReelController() = default;

void TigerReelController::Run(std::function<void()> listener) {
  for (auto& reel : reels)
    reel->Reset();
  if (effect && effect->rootNode) {
    effect->Stop(true);
    effect->OnSpin(true);
  }
  middleLine.clear();
  winBet = 0;
  // Nine zeros are in place before the call, so without a tigerController the columns still have
  // symbols to roll onto and the win stays 0.
  resultSymbols.assign(9, 0);
  if (tigerController) tigerController->ProduceResult(resultSymbols, middleLine, winBet);
  std::string codes;
  for (uint16_t s : resultSymbols)
    codes += std::to_string(s) + ",";
  core::Log::Info("dailygame s is " + codes);
  core::Log::Info(fmt::format("dailygame win {}", winBet));
  for (size_t c = 0; c < reels.size(); ++c) {
    // The nine symbols are stored row by row, three to a row, so a column takes every third one:
    // column 1 gets entries 1, 4 and 7.
    const std::vector<uint16_t> list = {resultSymbols[c], resultSymbols[c + 3], resultSymbols[c + 6]};
    // Just the last column gets the listener; the others get an empty function, so one spin
    // reports once.
    reels[c]->Roll(list, c + 1 == reels.size() ? listener : std::function<void()>{}, false);
  }
  // With no columns nothing would ever stop, so the caller is answered at once.
  if (reels.empty() && listener) listener();
}

// winBet is left alone, so SumUp still gives the last win after this.
void TigerReelController::Dispose() {
  if (effect) effect->Dispose();
  for (auto& reel : reels)
    reel->Dispose();
  reels.clear();
  resultSymbols.clear();
  middleLine.clear();
}
