/*
 * Builds a theme's outcome generator from two JSON texts and plays single outcomes on it without a
 * game screen. The loaders narrow down from package to folder to text, and the last one parses the
 * theme, configures the generator and wires it to the rig's own fields. A spin then lets the
 * generator fill the grid and passes that grid to the shared evaluator. The total win and the
 * current free game are read from what the last spin left behind, so they need a spin first.
 */
#include "ThemeGame/SlotGame/Target/OutcomeRig.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/System/WinSystem.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Paths.h"
#include "platform/json/Node.h"

namespace {

// Binary mode keeps the bytes unchanged. An existing but empty file gives an empty string, not
// nullopt, so it is turned down at parsing and not as missing.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::unique_ptr<OutcomeRig> OutcomeRig::FromFolder(const std::string& themeId, const std::string& folder,
                                                   std::string* error) {
  const std::optional<std::string> dataText = ReadFile(core::Paths::Join(folder, "data.json"));
  const std::optional<std::string> controllerText = ReadFile(core::Paths::Join(folder, "controller.json"));
  if (!dataText || !controllerText) {
    if (error) *error = "theme " + themeId + ": no data.json and controller.json under " + folder;
    return nullptr;
  }
  return FromText(themeId, *dataText, *controllerText, error);
}

std::unique_ptr<OutcomeRig> OutcomeRig::FromPackage(const std::string& themeId, std::string* error) {
  // The id becomes a path: it must name a folder inside the package.
  if (themeId.empty() || themeId.find_first_of("/\\") != std::string::npos ||
      themeId.find("..") != std::string::npos) {
    if (error) *error = "not a theme id: " + themeId;
    return nullptr;
  }
  return FromFolder(themeId, core::Paths::Assets("packages/DefaultPackage/" + themeId), error);
}

std::unique_ptr<OutcomeRig> OutcomeRig::FromText(const std::string& themeId, std::string_view dataText,
                                                 std::string_view controllerText, std::string* error) {
  std::string why;
  const json::Node doc = json::Parse(dataText, &why);
  if (!doc.IsObject()) {
    if (error)
      *error = "theme " + themeId + ": data.json is not a JSON object" + (why.empty() ? "" : ": " + why);
    return nullptr;
  }
  const json::Node root = json::Parse(controllerText, &why);
  if (!root["controller"].IsObject()) {
    if (error) *error = "theme " + themeId + ": controller.json has no \"controller\" object";
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<OutcomeRig> rig(new OutcomeRig());
  rig->gameId = themeId;
  SlotThemeData::Source source;
  source.gameId = themeId;
  rig->data = SlotThemeData::Parse(doc, source);
  rig->row = rig->data._row;
  rig->col = rig->data._col;
  rig->controller = std::make_unique<TargetController>(root["controller"]);
  TargetController& c = *rig->controller;
  c.SetSize(static_cast<uint16_t>(rig->row), static_cast<uint16_t>(rig->col));
  // An id of -1, for a theme without that symbol, reaches the generator as 65535 through the cast,
  // while Spin passes the signed value to the evaluator.
  c.SetSymbols(static_cast<uint16_t>(rig->data._SCATTER), static_cast<uint16_t>(rig->data._WILD),
               static_cast<uint16_t>(rig->data._JACKPOT), static_cast<uint16_t>(rig->data._RESPIN),
               rig->data._payTable);
  c.SetPaylines(rig->data._payLines);
  c.SetMiniJackpotCount(static_cast<uint16_t>(rig->data._miniJackpotCount));
  c.OnFreeGameEnd();
  // Wiring stores addresses of members of data, so it has to follow the assignment of data and the
  // creation of the generator.
  rig->Wire();
  rig->grid.assign(static_cast<size_t>(rig->row * rig->col), 0);
  return rig;
}

// The generator mostly gets addresses, not copies, so a change to a public field such as
// featureBuy or economy between spins takes effect without wiring again. The lambdas capture this
// for the same reason, which is why the rig must stay where it was built.
void OutcomeRig::Wire() {
  TargetController& c = *controller;
  c._host.col = &col;
  c._host.row = &row;
  c._host.occupiedCells = &occupied;
  c._host.disableSymbol = &disableSymbol;
  c._host.customScatterArea = &customScatterArea;
  c._host.customRespinArea = &customRespinArea;
  c._host.jackpots = &data._jackpots;
  c._host.freeGames = &data._freeGames;
  c._host.currentFreeGameName = &currentFreeGameName;

  TargetController::Links& l = c._links;
  l.gameId = &gameId;
  l.isVip = [this] { return data._isVip; };
  l.isNewStrategy = &economy;
  l.slotWin = &win;
  l.featureBuy = &featureBuy;
  l.jackpotList = &data._jackpotList;
  l.freeGameList = &data._freeGameList;
  l.isMustWinInFree = &isMustWinInFree;
  l.isDragonVsTiger = &isDragonVsTiger;
  l.bet = [this] { return bet; };
  // As the controller decides it: only a theme with a respin symbol draws.
  l.hasRespinGame = [this] { return data._RESPIN >= 0 && SlotRandom::GetSlotRandom() < data._respinRate; };
  // The coins are added up here because they never enter the win record, so TotalWin does not see
  // them.
  l.respinMasterReset = [this](uint64_t b, uint64_t coins) {
    respinCoins += coins;
    SlotRespinMaster::Inst().Reset(b, coins);
  };
  l.respinMasterProduceWinReel = [this](std::vector<uint16_t>& results) {
    SlotRespinMaster::Inst().ProduceWinReel(*controller, results);
  };
  // The theme can switch the economy path on but not off, and a caller may still set the field
  // afterwards.
  if (data._isNewStrategy) economy = true;
}

bool OutcomeRig::Spin() {
  std::fill(grid.begin(), grid.end(), 0);
  controller->ProduceWinResult(grid);
  // Evaluate leaves kinds that were not won untouched, so without this clear an old win would be
  // counted again. It comes after ProduceWinResult, which can still reach the previous record
  // through the slotWin link.
  win._wins.clear();
  SlotWinEvaluator::Spin s;
  s.grid = &grid;
  s.col = col;
  s.payLines = &data._payLines;
  s.payTable = &data._payTable;
  s.scatter = data._SCATTER;
  s.wild = data._WILD;
  s.jackpot = data._JACKPOT;
  s.respin = data._RESPIN;
  s.bonus = data._BONUS;
  s.bet = bet;
  s.scatters = controller->_scatters.get();
  s.bonuses = controller->_bonuses.get();
  s.climb = controller->_climb.get();
  s.jackpots = controller->_jackpots.get();
  // climbBuff stays -1 and theme null, so the evaluator blocks just the special ids above and can
  // keep its flags from spin to spin.
  s.jackpotMap = &data._jackpots;
  return SlotWinEvaluator::Shared().Evaluate(s, win);
}

// Jackpot coins are part of the sum; a caller that wants them apart has to subtract them.
uint64_t OutcomeRig::TotalWin() const {
  uint64_t total = 0;
  for (const auto& [kind, result] : win._wins)
    total += result._totalWin;
  return total;
}

std::shared_ptr<SlotFreeGame> OutcomeRig::CurrentFreeGame() const {
  const std::shared_ptr<SlotFreeGame>* f = data._freeGames.Find(currentFreeGameName);
  return f ? *f : nullptr;
}
