/*
 * Turns the world quest's JSON into stages, tasks and goals, and answers from one constant table
 * what each goal listens to and how it is shown. A stage builds a task from each entry of "tasks",
 * and a task builds a goal from each known name under "target". A goal stores just its name and
 * count; its methods look the row up by name on each call and return an empty string when there is
 * none.
 */
#include "SlotCore/SlotCore/SlotWorldQuest/SlotQuest.h"

#include <array>
#include <string>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace NameSlotWq {

namespace {

// One row per goal name. Several rows may share an event and differ by type: "win", "win_gold" and
// "free" all listen to "win", with the types "time", "gold" and "freegame". A scaled count is
// shown as a coin amount.
struct Goal {
  std::string_view name;
  std::string_view event;
  std::string_view type;
  bool scaled;
  std::string_view taskPage;
  std::string_view barPage;
  // English, language 1, languages 2 and 3.
  std::array<std::string_view, 3> texts;
};

// "freegame_win_gold" listens to the engine's "freegame_win_gold", raised
// with the free games' total win when they end: nothing raises "free_win".
constexpr std::array<Goal, 8> kGoals = {{
    {"big_win",
     "big-win",
     "*",
     false,
     "big win",
     "big win",
     {"Get {0} Big Win", "Obtenha {0} grande vitória", "Obtenga {0} gran ganancia"}},
    {"win",
     "win",
     "time",
     false,
     "win time",
     "win time",
     {"Win {0} times", "Ganhe {0} vezes", "Gana {0} veces"}},
    {"win_gold",
     "win",
     "gold",
     true,
     "win coin",
     "win coin",
     {"Win a total of {0} coins", "Ganhe um total de {0} moedas", "Gana un total de {0} monedas"}},
    {"free",
     "win",
     "freegame",
     false,
     "free game",
     "free game",
     {"Trigger Free Game {0} times", "Ative o Jogo Grátis {0} vezes", "Activa el Juego Gratis {0} veces"}},
    {"spin", "spin-time", "*", false, "free spin", "spin", {"Spin {0} times", "", ""}},
    {"freegame_win_gold",
     "freegame_win_gold",
     "gold",
     true,
     "free game coin",
     "free game coin",
     {"Win {0} coins in Free Game", "", ""}},
    {"game_bet", "cost-bet-win", "gold", true, "bet", "bet", {"Bet {0} coins", "", ""}},
    {"feature",
     "feature",
     "feature",
     false,
     "feature",
     "feature",
     {"Trigger Feature Game {0} times", "", ""}},
}};

// The pointer leads into the constant table, so it stays valid for the whole run; null means an
// unknown name.
const Goal* Find(std::string_view name) {
  for (const Goal& g : kGoals)
    if (g.name == name) return &g;
  return nullptr;
}

}  // namespace

bool SlotTarget::Known(std::string_view name) {
  return Find(name) != nullptr;
}

bool SlotTarget::Scaled(std::string_view name) {
  const Goal* g = Find(name);
  // "spin_gold" has no row, so Known rejects it, yet it is answered as scaled here.
  return g ? g->scaled : name == "spin_gold";
}

std::string SlotTarget::Event() const {
  const Goal* g = Find(_name);
  return g ? std::string(g->event) : std::string();
}

std::string SlotTarget::Type() const {
  const Goal* g = Find(_name);
  return g ? std::string(g->type) : std::string();
}

std::string SlotTarget::TaskPage() const {
  const Goal* g = Find(_name);
  return g ? std::string(g->taskPage) : std::string();
}

std::string SlotTarget::BarPage() const {
  const Goal* g = Find(_name);
  return g ? std::string(g->barPage) : std::string();
}

std::string SlotTarget::Desc(uint64_t count) const {
  const Goal* g = Find(_name);
  if (!g) return {};
  int lang = core::Prefs::Inst().GetInt("language-id", 0);
  // A stored language outside 0..3 is read as English. Languages 2 and 3 share the last column,
  // and an empty translation falls back to English below.
  if (lang < 0 || lang > 3) lang = 0;
  const size_t column = lang == 0 ? 0 : lang == 1 ? 1 : 2;
  std::string_view text = g->texts[column];
  if (text.empty()) text = g->texts[0];
  const std::string value = g->scaled ? SlotTools::FormatGoldUnit(num::BigInt(count)) : std::to_string(count);
  std::string out(text);
  // Fills in the first placeholder: "win" with a count of 5 in English gives "Win 5 times".
  if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
  return out;
}

}  // namespace NameSlotWq

namespace wqdetail {

int32_t Int(const json::Node& j, std::string_view key) {
  const json::Node v = j[key];
  return v.IsNumber() ? v.AsInt(0) : 0;
}

}  // namespace wqdetail

SlotQuest::SlotQuest(const json::Node& j) {
  _reward = wqdetail::Int(j, "reward");
  // Read before the goals, because the error for an unknown goal names the theme.
  _theme = j["theme"].IsString() ? j["theme"].AsString() : std::string();
  for (const auto& [name, count] : j["target"].Members()) {
    // A goal nothing can advance would hold the task open for good.
    if (!NameSlotWq::SlotTarget::Known(name)) {
      core::Log::Errorf(
          "world quest: the goal \"{}\" of a task in \"{}\" is not a quest goal; it is left out", name,
          _theme);
      continue;
    }
    // A count that is not a number or is negative becomes 0, which the runtime treats as a goal
    // met from the start.
    int32_t n = count.IsNumber() ? count.AsInt(0) : 0;
    if (n < 0) n = 0;
    _targets.emplace_back(name, n);
  }
}

SlotQuestStage::SlotQuestStage(const json::Node& j) {
  _reward = wqdetail::Int(j, "reward");
  for (const json::Node& t : j["tasks"])
    _tasks.emplace_back(t);
}
