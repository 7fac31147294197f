/*
 * Defines tasks, their targets and texts, and the lists that hold them. A DailyTaskType decides
 * which events count, a DailyTaskIt keeps the progress and listens on the event bus, and a
 * DailyTask fills, resets and stores a list of them. Filling a list only adds tasks; they start to
 * listen when Init is called. Progress then grows with each matching event until the target is met
 * and the handler is removed. Collecting is a separate flag, which is set by the list's user.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

// ---- DailyTaskType ----

// English, Chinese, Spanish, Portuguese; blanks are part of the texts.
const DailyTaskType::Words DailyTaskType::login{"Login ", "登入", "Iniciar sesión ", "Entrar "};
const DailyTaskType::Words DailyTaskType::day{" days", "天", " días", " dias"};
const DailyTaskType::Words DailyTaskType::watchVideio{"Watch video ad ", "观看视频广告", "Ver vídeo anuncio ",
                                                      "Assistir ao anúncio em vídeo "};
const DailyTaskType::Words DailyTaskType::upgradeLevel{"Upgrade to Level ", "等级提升到",
                                                       "Actualizar al nivel ", "Atualizar para o nível "};
const DailyTaskType::Words DailyTaskType::win{"Win ", "贏", "Gana", "Ganhe"};
const DailyTaskType::Words DailyTaskType::wins{" wins ", "奖", " Ganas", " Ganhes"};
const DailyTaskType::Words DailyTaskType::time{" times", "次", " veces", " vezes"};
const DailyTaskType::Words DailyTaskType::anyGame{" in any game", "在任意主题", " en cualquier juego",
                                                  " em qualquer jogo"};
const DailyTaskType::Words DailyTaskType::inthe{" in the ", "在", " en el ", " no "};
const DailyTaskType::Words DailyTaskType::getFreeSpin{"get free spin ", "得到免费旋转",
                                                      "obtener giro gratis ", "ganhe giro grátis "};
const DailyTaskType::Words DailyTaskType::maxBetSpin{"max bet spin ", "最大倍数下注",
                                                     "giro de apuesta máxima ", "rotação de aposta máxima "};
const DailyTaskType::Words DailyTaskType::bet{"Bet ", "下注", "Apuesta ", "Aposta "};
const DailyTaskType::Words DailyTaskType::coins{" coins", "金币", " monedas", " moedas"};
const DailyTaskType::Words DailyTaskType::unknown{
    "Unknown task:", "未知任务:", "Tarea desconocida:", "Tarefa desconhecida:"};
const DailyTaskType::Words DailyTaskType::freeGame{" free games ", "免费旋转", " juegos gratuitos ",
                                                   " jogos grátis "};
const DailyTaskType::Words DailyTaskType::spin{"Spin ", "旋转", "Girar ", "Rodar "};
const DailyTaskType::Words DailyTaskType::s{"s ", "", "s ", "s "};
const DailyTaskType::Words DailyTaskType::empty{" ", "", " ", " "};
const DailyTaskType::Words DailyTaskType::use{"Use ", "使用", "Usar ", "Usar "};
const DailyTaskType::Words DailyTaskType::item{"item(s)", "道具", "accesorios", "Adereços"};
const DailyTaskType::Words DailyTaskType::collect{"collect", "收集", "recolectar", "coletar"};
const DailyTaskType::Words DailyTaskType::cards{"card(s)", "卡片", "carta(s)", "carta(s)"};
const DailyTaskType::Words DailyTaskType::star{"star", "星", "estrella", "estrela"};

namespace {

// The level counts from 0, so callers add 1 where the shown level is meant. Without a player it is
// 0.
int PlayerLevel() {
  const SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetLevel() : 0;
}

// The result indexes the four texts of a Words entry; a stored value outside 0 to 3 falls back to
// the first, English.
int Language() {
  const int i = core::Prefs::Inst().GetInt("language-id", 0);
  return i >= 0 && i <= 3 ? i : 0;
}

// The coin target of the spin-bet and coin-win tasks.
uint64_t CoinTarget(int day) {
  // On day 3 at a bet of 20000 this is 20000 * 110 + 1000000 = 3200000.
  return SlotTools::HistoryBet() * static_cast<uint64_t>(10 * day + 80) + 1000000;
}

}  // namespace

DailyTaskType::DailyTaskType(std::string name, std::string type, std::string inTheme)
    : _name(std::move(name)), _type(std::move(type)), _inTheme(std::move(inTheme)) {}

// Works out the target once, when a task is made for day d. Names without a formula, such as
// "login", use the day itself.
uint64_t DailyTaskType::CalcTarget(int d) const {
  // The count formulas are 32-bit, as the saved targets were made.
  auto count = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v)); };
  if (_name == "spin") {
    // Day 2 asks for 35 * 2 + 65 = 135 spins.
    if (_type == "time") return count(35 * d + 65);
    if (_type == "free") return count(5 * d);
    if (_type == "max") return count(35 * d + 15);
    // A spin kind other than the three above counts as a coin target.
    return CoinTarget(d);
  }
  if (_name == "win") {
    if (_type == "gold") return CoinTarget(d);
    if (_type == "freegame") return count(d);
    return count(20 * d + 10);
  }
  if (_name == "big-win") return count(3 * d + 4);
  if (_name == "watch-ad") return count(d + 1);
  if (_name == "level-up") {
    static constexpr int kLevels[] = {3, 4, 5, 6, 7, 8, 9};
    // Days outside 1 to 7 use the nearest end of the table.
    const int i = std::clamp(d, 1, 7) - 1;
    // The target is a shown level, not a number of levels: with GetLevel at 4 and day 1 it is 4 +
    // 3 + 1 = 8, three above the shown level 5. Init starts the progress on the same scale.
    return count(PlayerLevel() + kLevels[i] + 1);
  }
  return count(d);
}

// Returns how much an event adds to the progress, 0 when it does not fit. Handlers are registered
// by task name, so the name is not compared with the event here.
uint64_t DailyTaskType::OnEvent(const TaskEvent& e) const {
  if (_inTheme != "any" && _inTheme != e._theme) return 0;
  // A "big" task counts big wins of each type, while another kind such as "huge" counts its own
  // alone; either way one event adds 1.
  if (_name == "big-win") return _type == "big" || e._type == _type ? 1 : 0;
  // Spin, win and login events bring their own amount, such as coins bet; for other names an event
  // counts once.
  if (_type == e._type) return _name == "spin" || _name == "win" || _name == "login" ? e._count : 1;
  // An event of type "level" adds one step even though the task's own type differs, as with
  // "level-up" tasks, whose type is "time".
  return e._type == "level" ? 1 : 0;
}

std::string DailyTaskType::GetThemeName() const {
  auto theme = SlotConfig::Inst().GetTheme(_inTheme);
  // A theme that the configuration does not know is shown by its raw name.
  return theme ? theme->_displayName : _inTheme;
}

// Joins text pieces that carry their own blanks: "spin" of type "time" with 100 in any theme reads
// "Spin 100 times in any game". Coin kinds use the shortened gold format instead of the plain
// number.
std::string DailyTaskType::Desc(uint64_t n) const {
  const int i = Language();
  const std::string num = std::to_string(n);
  const std::string gold = SlotTools::FormatGoldUnit(num::BigInt(n));
  const std::string place = _inTheme == "any" ? std::string(anyGame[i]) : inthe[i] + GetThemeName();
  auto w = [i](const Words& words) { return std::string(words[i]); };
  if (_name == "login") return w(login) + num + w(day);
  if (_name == "watch-ad") return w(watchVideio) + num + w(time);
  if (_name == "level" || _name == "level-up") return w(upgradeLevel) + num;
  if (_name == "big-win") return w(win) + num + w(empty) + _type + w(wins) + place;
  if (_name == "spin") {
    if (_type == "time") return w(spin) + num + w(time) + place;
    if (_type == "free") return w(getFreeSpin) + num + w(time) + place;
    if (_type == "max") return w(maxBetSpin) + num + w(time) + place;
    return w(bet) + gold + w(coins) + place;
  }
  if (_name == "win") {
    if (_type == "gold") return w(win) + gold + w(coins) + place;
    if (_type == "freegame") return w(win) + num + w(freeGame) + place;
    return w(win) + num + w(empty) + _type + w(s) + place;
  }
  if (_name == "use-item") return w(use) + num + w(empty) + w(item) + place;
  if (_name == "pack-card-3")
    return w(collect) + w(empty) + num + " 3" + w(star) + w(empty) + w(cards) + place;
  return w(unknown) + _name;
}

// ---- DailyTaskIt ----

DailyTaskIt::DailyTaskIt(std::shared_ptr<DailyTaskType> type, int32_t score, int day)
    : _type(std::move(type)), _score(score), _target(_type ? _type->CalcTarget(day) : 0) {}

// For tasks whose target is worked out by the caller, as the weekly ones are; the score keeps its
// default.
DailyTaskIt::DailyTaskIt(std::shared_ptr<DailyTaskType> type, uint64_t target)
    : _type(std::move(type)), _target(target) {}

// The handler holds the task weakly, so a task that goes needs no removal:
// at thread exit the event bus may already be gone.
DailyTaskIt::~DailyTaskIt() = default;

// Starts listening. It may be called again: a task that already listens does not register twice,
// and a finished one stays silent.
void DailyTaskIt::Init() {
  if (!_type || IsDone()) return;
  // Level tasks count from the shown level, since their target is a level too. Progress above 0,
  // as read from a record, is kept.
  if (_type->_name == "level-up" && _current == 0) _current = static_cast<uint64_t>(PlayerLevel() + 1);
  if (_listening) return;
  // The handler holds the task weakly: a task dropped while an event is
  // being dispatched must not be reached by that dispatch.
  std::weak_ptr<DailyTaskIt> self = weak_from_this();
  // The task has to be owned by a shared_ptr before this, or the weak pointer stays empty and the
  // handler does nothing. The tag is needed by Cancel to remove this very handler.
  _tag = SlotEvent::RegisterEvent(_type->_name, [self](const std::any& payload) {
    if (auto task = self.lock()) task->Handle(payload);
  });
  _listening = true;
}

void DailyTaskIt::Handle(const std::any& payload) {
  // Tested again for each event because a removal can be queued, so the handler may still be
  // called after Cancel.
  if (!_listening || !_type || IsDone()) return;
  const auto* e = std::any_cast<TaskEvent>(&payload);
  if (!e) {
    core::Log::Warningf("task \"{}\": an event without a task payload is ignored", _type->_name);
    return;
  }
  _current += _type->OnEvent(*e);
  // Sent for each event with a valid payload, even one that added nothing.
  SlotEvent::Trigger("update-task", std::any(int32_t{0}));
  if (_current >= _target) {
    // Caps the overshoot: at 98 of 100 an event worth 5 gives 103, which is stored as 100.
    _current = _target;
    // Raised before the removal is queued: a nested trigger applies queued
    // removals, which would make this dispatch skip the next task's handler.
    SlotEvent::Trigger("complete-task", std::any(int32_t{0}));
    Cancel();
  }
}

void DailyTaskIt::Cancel() {
  if (!_listening) return;
  // Lowered before the removal, so that an event or a second Cancel arriving meanwhile returns at
  // once.
  _listening = false;
  if (_type) SlotEvent::RemoveEvent(_type->_name, _tag);
}

void DailyTaskIt::Dispose() {
  // Comes before the type is dropped, because removing the handler needs the type's name.
  Cancel();
  _type.reset();
}

void DailyTaskIt::Save(core::ByteWriter& w, int32_t /*version*/, int32_t salt) const {
  // A task without a type writes three empty texts, so the layout stays the same for Read.
  SlotDB::WriteUTF8(w, _type ? _type->_name : "");
  SlotDB::WriteUTF8(w, _type ? _type->_type : "");
  SlotDB::WriteUTF8(w, _type ? _type->_inTheme : "");
  SlotDB::WriteInt(w, SlotDB::AddSalt(_score, salt));
  // The target is stored and not worked out again, because it may rest on the bet or the level at
  // the time the task was made.
  SlotDB::WriteUlong(w, _target);
  SlotDB::WriteUlong(w, _current);
  SlotDB::WriteBool(w, _got);
}

bool DailyTaskIt::Read(core::ByteReader& r, int32_t /*version*/, int32_t salt) {
  std::string name = SlotDB::ReadUTF8(r);
  std::string type = SlotDB::ReadUTF8(r);
  std::string theme = SlotDB::ReadUTF8(r);
  _score = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  _target = SlotDB::ReadUlong(r);
  _current = SlotDB::ReadUlong(r);
  _got = SlotDB::ReadBool(r);
  // One check covers all the reads above. On failure the numbers are already overwritten but no
  // type is set, so the caller has to drop the task, as DailyTask::Read does.
  if (!r.ok()) return false;
  _type = std::make_shared<DailyTaskType>(std::move(name), std::move(type), std::move(theme));
  return true;
}

// ---- DailyTask ----

DailyTask::DailyTask()
    : _dayScores{{5, 100, 100},
                 {5, 100, 100},
                 {10, 15, 20, 25},
                 {15, 20, 25, 30, 35},
                 {20, 25, 30, 35, 40, 40},
                 {25, 30, 30, 35, 35, 40, 45},
                 {30, 30, 35, 35, 40, 45, 50, 50},
                 {35, 40, 40, 45, 45, 50, 50, 60, 65}} {}

DailyTask::~DailyTask() = default;

namespace {

const std::vector<int32_t>& Row(const std::vector<std::vector<int32_t>>& table, int day) {
  // Static, because the function returns a reference that has to stay valid when the day is
  // outside the table.
  static const std::vector<int32_t> none;
  return day >= 1 && day <= static_cast<int>(table.size()) ? table[day - 1] : none;
}

int32_t At(const std::vector<int32_t>& row, size_t i) {
  return i < row.size() ? row[i] : 0;
}

std::shared_ptr<DailyTaskIt> MakeTask(const char* name, const char* type, const char* theme, int32_t score,
                                      int day) {
  return std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>(name, type, theme), score, day);
}

}  // namespace

// The random tasks of a fill: a name uniformly from the names left, a kind
// uniformly from its kinds left, so no (name, kind) pair repeats.
void DailyTask::AddRandomTasks(int day, int count, const std::vector<int32_t>& scores, bool sameScore) {
  struct Candidate {
    const char* name;
    std::vector<const char*> kinds;
  };
  // Nine name and kind pairs in all, so a larger count still ends after nine tasks. Names are
  // drawn first, so a name with one kind is as likely as "spin" with four.
  std::vector<Candidate> left{{"spin", {"time", "gold", "free", "max"}},
                              {"win", {"time", "gold", "freegame"}},
                              {"big-win", {"big"}},
                              {"level-up", {"time"}}};
  for (int i = 0; i < count && !left.empty(); ++i) {
    const int n = SlotRandom::GetSlotRandom(static_cast<int>(left.size()));
    Candidate& c = left[static_cast<size_t>(n)];
    const int k = SlotRandom::GetSlotRandom(static_cast<int>(c.kinds.size()));
    // Copied out before the erasures below: removing the last kind also removes the candidate that
    // c refers to.
    const std::string name = c.name;
    const std::string kind = c.kinds[static_cast<size_t>(k)];
    c.kinds.erase(c.kinds.begin() + k);
    if (c.kinds.empty()) left.erase(left.begin() + n);
    std::string theme = "any";
    // Coin and level tasks stay open to any theme and skip the draw; the others keep "any" when
    // the draw is below 0.5.
    if (kind != "gold" && name != "level-up" && !(SlotRandom::GetSlotRandom() < 0.5f))
      theme = SlotRandom::RandomTheme();
    // Random task i takes slot i + 1: in the row 30, 40, 40, 40, 50 the first gets 40 and the
    // fourth 50. With sameScore each one takes slot 0.
    const int32_t score = sameScore ? At(scores, 0) : At(scores, static_cast<size_t>(i) + 1);
    _tasks.push_back(
        std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>(name, kind, theme), score, day));
  }
}

void DailyTask::Unlock(int day, int count) {
  _unlocked = true;
  const auto& s = Row(_dayScores, day);
  _tasks.push_back(MakeTask("login", "time", "any", At(s, 0), day));
  _tasks.push_back(MakeTask("watch-ad", "time", "any", At(s, 1), day));
  // Day 1 is a fixed set of three tasks; the count is not used.
  if (day == 1) {
    _tasks.push_back(MakeTask("spin", "time", "theme_dragonfury", At(s, 2), day));
    return;
  }
  // Two of the count are the login and video tasks above.
  AddRandomTasks(day, count - 2, s, false);
}

// Adds a day's tasks to the list, which the caller empties first. With specail set there are no
// fixed tasks, and each random one takes the score in slot 0.
void DailyTask::UnlockDailyMission(int day, int count, bool specail) {
  _unlocked = true;
  const auto& s = Row(_dayScores, day);
  if (!specail) {
    _tasks.push_back(MakeTask("watch-ad", "time", "any", At(s, 1), day));
    if (day == 1) {
      _tasks.push_back(MakeTask("spin", "time", "theme_dragonfury", At(s, 2), day));
      // The fixed tasks are part of the count: 4 on day 1 leaves two random tasks, and 5 on a
      // later day leaves four.
      count -= 2;
    } else {
      count -= 1;
    }
  }
  if (count <= 0) return;
  AddRandomTasks(day, count, s, specail);
}

void DailyTask::ProduceWeekMissions(int count, int type) {
  static constexpr const char* kKinds[9][2] = {
      {"spin", "time"},        {"big-win", "big"},   {"big-win", "huge"},
      {"spin", "gold"},        {"win", "gold"},      {"win", "freegame"},
      {"pack-card-3", "time"}, {"level-up", "time"}, {"use-item", "time"}};
  // The type counts from 1 and is used as type - 1 below, so the range has to be checked first.
  if (type < 1 || type > 9) {
    core::Log::Warningf("weekend task of unknown kind {} is dropped", type);
    return;
  }
  const char* name = kKinds[type - 1][0];
  const std::string kind = kKinds[type - 1][1];
  uint64_t target = static_cast<uint64_t>(count);
  if (kind == "gold") {
    // For coin kinds count is a number of bets: 3 at a bet of 10000 asks for 30000 coins.
    target = static_cast<uint64_t>(count) * SlotTools::FixedHisBet(10000, 500000);
  } else if (std::string(name) == "level-up") {
    // Here count is the number of levels to gain: with GetLevel at 9 and a count of 2 the target
    // is 2 + 9 + 1 = 12, two above the shown level 10.
    target = static_cast<uint64_t>(count + PlayerLevel() + 1);
  }
  _tasks.push_back(std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>(name, kind, "any"), target));
}

// Starts one task by its place in the list, so weekly tasks can begin one after another; a place
// outside the list is ignored.
void DailyTask::UnlockWeekMission(int level) {
  if (level >= 0 && level < static_cast<int>(_tasks.size())) _tasks[static_cast<size_t>(level)]->Init();
}

void DailyTask::Init() {
  for (auto& t : _tasks)
    t->Init();
}

void DailyTask::Reset() {
  _unlocked = false;
  // Disposing removes the handlers from the event bus; clearing the list alone would leave them
  // registered.
  for (auto& t : _tasks)
    t->Dispose();
  _tasks.clear();
}

// True when each task has been collected, not merely finished. An empty list also counts as
// completed.
bool DailyTask::IsCompleted() const {
  return std::all_of(_tasks.begin(), _tasks.end(), [](const auto& t) { return t->_got; });
}

int32_t DailyTask::WaitCollectCount() const {
  return static_cast<int32_t>(
      std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return t->IsDone() && !t->_got; }));
}

void DailyTask::Save(core::ByteWriter& w, int32_t version, int32_t salt) const {
  SlotDB::WriteBool(w, _unlocked);
  SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_tasks.size()), salt));
  for (const auto& t : _tasks)
    t->Save(w, version, salt);
}

bool DailyTask::Read(core::ByteReader& r, int32_t version, int32_t salt) {
  const bool unlocked = SlotDB::ReadBool(r);
  const int32_t count = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok()) return false;
  // Rejects a count that cannot fit in the bytes left before memory is reserved for it. The sign
  // is tested first because the cast would turn a negative count into a huge one, and the product
  // is formed in 64 bits.
  if (count < 0 || static_cast<uint64_t>(count) * kMinTaskBytes > r.remaining()) {
    SlotDB::MarkDamaged(r, "a task count past the bytes left");
    return false;
  }
  // Tasks gather in a local list, so a failure halfway leaves this object unchanged.
  Tasks read;
  read.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto task = std::make_shared<DailyTaskIt>();
    if (!task->Read(r, version, salt)) return false;
    read.push_back(std::move(task));
  }
  _unlocked = unlocked;
  // The tasks are appended, not put in place of the old ones, so the list should be empty
  // beforehand; DailyMission reads into a new object.
  for (auto& t : read)
    _tasks.push_back(std::move(t));
  return true;
}
