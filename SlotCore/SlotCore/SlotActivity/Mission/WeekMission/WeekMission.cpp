/*
 * Runs a week-long board of missions, each a ladder of levels with prizes. The configuration
 * becomes taskDatas, and _tasks and levels run parallel to it, so one index means the same mission
 * in all three. Setup sizes them, restores the save and then lets CheckLoginDay start a new week
 * if the old one has run out. Collecting starts in CollectFruits, which marks levels and sums
 * their prizes, passes through the collect window and ends in Grant, which pays the sums through
 * callbacks that can outlive the call.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"

#include <algorithm>
#include <any>
#include <memory>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/PassCollectWindow.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// These are the prize keys looked up in the configuration. A name also needs an entry in
// kSumOrder, since CollectFruits passes on only the sums listed there.
const std::vector<std::string> WeekLevel::names{"point",       "coin", "wheel",  "scratch-card",
                                                "double-card", "box",  "diamond"};

namespace {

// Keeps positive amounts only, in the order of WeekLevel::names: {"box": 0, "coin": 2} gives just
// coin 2. Keys outside that list are ignored.
std::vector<std::pair<std::string, int32_t>> PrizesOf(const json::Node& j) {
  std::vector<std::pair<std::string, int32_t>> out;
  for (const std::string& name : WeekLevel::names) {
    const int32_t n = j[name].AsInt(0);
    if (n > 0) out.emplace_back(name, n);
  }
  return out;
}

// The window's order, and each prize's icon page.
const std::vector<std::pair<std::string, std::string>> kSumOrder{
    {"coin", "coin"},          {"point", "pass"}, {"wheel", "wheel"},    {"scratch-card", "card"},
    {"double-card", "double"}, {"box", "box"},    {"diamond", "diamond"}};

}  // namespace

WeekLevel::WeekLevel(const json::Node& j) : target(j["target"].AsInt(0)), prizes(PrizesOf(j["prize"])) {}

WeekMission& WeekMission::Inst() {
  return core::Lazy<WeekMission>::Inst();
}

WeekMission::WeekMission() {
  ReadConfig();
  Setup();
}

// Takes the configuration from the caller instead of the asset bundle; the save and the week check
// still apply.
WeekMission::WeekMission(const json::Node& config) {
  Configure(config);
  Setup();
}

// The parallel vectors must have their full size before Read, which assigns by index. The week
// check comes last so that it can wipe a restored board whose week is over.
void WeekMission::Setup() {
  for (const WeekTask& t : taskDatas) {
    _tasks.emplace_back();
    levels.push_back(0);
    _scoreMax += t.GetScore();
  }
  Read();
  CheckLoginDay();
}

void WeekMission::ReadConfig() {
  // Leaving here keeps configured_ false, which makes Read and Save do nothing, so the stored
  // board is left alone.
  if (!AssetManager::AssetReady("dailytask", true)) return;
  const auto text = AssetManager::GetFileText("dailytask", "weekend.json");
  const json::Node config = text ? json::ParseShared(*text) : json::Node();
  if (!config.IsObject()) {
    core::Log::Errorf("weekend mission: \"dailytask\"/\"weekend.json\" {}; no missions",
                      text ? "is not a JSON object" : "is missing");
    return;
  }
  Configure(config);
}

void WeekMission::Configure(const json::Node& config) {
  if (!config.IsObject()) return;
  const json::Node missions = config["missions"];
  for (size_t i = 0; missions.IsArray() && i < missions.size(); ++i) {
    WeekTask t;
    t.type = missions[i]["type"].AsInt(0);
    const json::Node ls = missions[i]["level"];
    for (size_t l = 0; ls.IsArray() && l < ls.size(); ++l)
      t.levels.emplace_back(ls[l]);
    // A dropped mission leaves no gap: if the second of three is dropped, the third gets index 1.
    // Indices on the board are therefore places in taskDatas, not in the configuration.
    if (t.type < 1 || t.type > 9 || t.levels.empty()) {
      core::Log::Warningf("weekend mission: mission {} of kind {} with {} levels is dropped", i, t.type,
                          t.levels.size());
      continue;
    }
    taskDatas.push_back(std::move(t));
  }
  endPrizes = PrizesOf(config["endPrize"]);
  configured_ = true;
}

// Adds one task per level, in level order, so levels[m] indexes both the task list and
// taskDatas[m].levels. It appends, which is why CheckLoginDay resets the lists first.
void WeekMission::ProduceTasks(size_t m) {
  for (const WeekLevel& l : taskDatas[m].levels)
    _tasks[m].ProduceWeekMissions(l.target, taskDatas[m].type);
  _tasks[m]._unlocked = true;
}

void WeekMission::ProduceTasks() {
  for (size_t m = 0; m < taskDatas.size(); ++m)
    ProduceTasks(m);
}

// Gives the highest index a mission can reach, capped at 4: three tasks give 2, seven give 4, and
// an empty list gives -1, which callers must allow for.
int32_t WeekMission::LastLevel(size_t m) const {
  return std::min<int32_t>(4, static_cast<int32_t>(_tasks[m]._tasks.size()) - 1);
}

void WeekMission::Read() {
  if (!configured_) return;
  source_.Read(
      kFile,
      [this](core::ByteReader& r, int32_t version, int32_t salt) {
        const int32_t n = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        if (!r.ok()) return;
        if (n < 0 || static_cast<uint64_t>(n) * 5 > r.remaining()) {
          SlotDB::MarkDamaged(r, "a mission count past the bytes left");
          return;
        }
        // Everything is parsed into locals and checked once more before the board is touched, so a
        // save that breaks off halfway changes nothing. The order of the reads must match the
        // writes in Save.
        std::vector<DailyTask> read(static_cast<size_t>(n));
        for (auto& list : read) {
          if (!list.Read(r, version, salt)) return;
        }
        std::vector<int32_t> at;
        for (int32_t i = 0; i < n; ++i)
          at.push_back(SlotDB::SubSalt(SlotDB::ReadInt(r), salt));
        const int32_t score = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t guide = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const bool endBox = SlotDB::ReadBool(r);
        if (!r.ok()) return;
        // Missions the configuration no longer has are skipped; new ones start afresh.
        if (static_cast<size_t>(n) > taskDatas.size())
          core::Log::Warningf("\"{}\": {} missions stored, {} configured; the extras are dropped", kFile, n,
                              taskDatas.size());
        for (size_t m = 0; m < taskDatas.size(); ++m) {
          if (m < read.size()) {
            _tasks[m] = std::move(read[m]);
            // The stored level is forced into the restored list: a 7 with three tasks becomes 2.
            // The inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in
            // order.
            levels[m] = std::clamp(at[m], 0, std::max(0, LastLevel(m)));
            _tasks[m].UnlockWeekMission(levels[m]);
          } else {
            ProduceTasks(m);
            _tasks[m].UnlockWeekMission(0);
          }
        }
        _score = score;
        guideIndex = guide;
        getEndBox = endBox;
      },
      SlotDB::kAnyVersion, "the weekend missions start over");
}

bool WeekMission::Save() const {
  // Without its configuration the board holds nothing of the player's week.
  if (!configured_ || !source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t version, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_tasks.size()), salt));
    for (const auto& t : _tasks)
      t.Save(w, version, salt);
    for (int32_t l : levels)
      SlotDB::WriteInt(w, SlotDB::AddSalt(l, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_score, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(guideIndex, salt));
    SlotDB::WriteBool(w, getEndBox);
  });
}

// Starts a new week when none was stored or the old one is over, and returns whether it did.
// 604799 is seven days less one second, so a difference of 518400 (six days) keeps the board and
// 604800 resets it. guideIndex survives the reset.
bool WeekMission::CheckLoginDay() {
  const int32_t today = SlotTools::Today(0, 0, 0);
  SlotDB& db = SlotDB::Default();
  const int32_t start = db.GetInt(keyTime, 0);
  if (start != 0 && static_cast<int64_t>(today) - start <= 604799) return false;
  db.SetInt(keyTime, today);
  _score = 0;
  getEndBox = false;
  std::fill(levels.begin(), levels.end(), 0);
  for (auto& t : _tasks)
    t.Reset();
  ProduceTasks();
  for (auto& t : _tasks)
    t.UnlockWeekMission(0);
  return true;
}

// Seconds until the week runs out. The result turns negative after that, until CheckLoginDay
// stores a new start.
int32_t WeekMission::LeftTime() const {
  return SlotDB::Default().GetInt(keyTime, 0) + 604799 - SlotTools::GetNowTime();
}

// Counts missions, not levels: only the current level of each is looked at, so a mission adds at
// most one even if its later levels are done too.
int32_t WeekMission::GetFruitCount() const {
  int32_t n = 0;
  for (size_t m = 0; m < _tasks.size(); ++m) {
    const auto& list = _tasks[m]._tasks;
    const size_t at = static_cast<size_t>(levels[m]);
    if (at < list.size() && list[at]->IsDone() && !list[at]->_got) ++n;
  }
  return n;
}

// True only at index 4, the fifth level. An id out of range gives false.
bool WeekMission::IsMaxLevel(int id) const {
  return id >= 0 && static_cast<size_t>(id) < levels.size() && levels[static_cast<size_t>(id)] > 3;
}

// At the last level the index stays put. The task there is already marked _got, so it is neither
// counted nor collected again.
void WeekMission::LevelUp(int id) {
  if (id < 0 || static_cast<size_t>(id) >= levels.size()) return;
  const size_t m = static_cast<size_t>(id);
  // A mission of fewer levels stops at its last one.
  if (levels[m] > 3 || levels[m] >= LastLevel(m)) return;
  ++levels[m];
  _tasks[m].UnlockWeekMission(levels[m]);
}

// Collects the end box for kEndBox, every mission for another negative id, or else the one mission
// named. Amounts of the same prize are added up: coin 2 and coin 3 from two missions show as one
// item of 5.
void WeekMission::CollectFruits(const ui::Ptr<ui::Object>& start, Action listener, int id) {
  pTexts.clear();
  std::map<std::string, int32_t> sums;
  int32_t scoreAdd = 0;
  // Takes at most one level of a mission per call; if the next one is done as well, it needs
  // another call. The prizes are looked up before LevelUp because that moves levels[m] on.
  auto take = [&](size_t m) {
    const auto& list = _tasks[m]._tasks;
    const size_t at = static_cast<size_t>(levels[m]);
    if (at >= list.size() || list[at]->_got || !list[at]->IsDone()) return;
    ++scoreAdd;
    list[at]->_got = true;
    if (at < taskDatas[m].levels.size()) {
      for (const auto& [name, n] : taskDatas[m].levels[at].prizes)
        sums[name] += n;
    }
    LevelUp(static_cast<int>(m));
  };
  // Tested before the sign, so the end box can never be taken for the collect-all case.
  if (id == kEndBox) {
    for (const auto& [name, n] : endPrizes)
      sums[name] += n;
  } else if (id < 0) {
    for (size_t m = 0; m < _tasks.size(); ++m)
      take(m);
  } else if (static_cast<size_t>(id) < _tasks.size()) {
    take(static_cast<size_t>(id));
  }
  std::vector<std::pair<std::string, int32_t>> ordered;
  std::vector<CollectWindowItem> items;
  for (const auto& [name, page] : kSumOrder) {
    // The lookup adds a zero entry for a prize nobody won, and the test below drops it.
    const int32_t n = sums[name];
    if (n < 1) continue;
    ordered.emplace_back(name, n);
    items.push_back({name, n, page});
  }
  // Holds the sums before the window's multiplier is applied.
  lastSums = ordered;
  if (items.empty()) {
    // A level without prizes still counts towards the end box.
    _score += scoreAdd;
    return;
  }
  PassCollectWindow::Open(items, 5,
                          [this, ordered, scoreAdd, start, listener](int m, const ui::Ptr<ui::Window>& win,
                                                                     const PassCollectWindow::Texts& texts) {
                            pTexts = texts;
                            for (const auto& [name, text] : texts) {
                              if (!ui::Alive(text)) continue;
                              for (const auto& [n2, sum] : ordered) {
                                // With a multiplier of 1 the texts already show the right amounts.
                                if (n2 != name || m == 1) continue;
                                text->SetText(name == "coin" ? PassCollectWindow::CoinText(sum * m, false)
                                                             : std::to_string(sum * m));
                              }
                            }
                            // The multiplier applies to prizes only: with m at 2, 3 boxes become 6
                            // while scoreAdd stays the same.
                            auto doubled = ordered;
                            for (auto& [name, sum] : doubled)
                              sum *= m;
                            Grant(doubled, scoreAdd, win, start, listener);
                          });
}

// Pays the doubled sums: diamonds and tickets at once, coins with their
// flight, then the point, scratch-card, box and wheel items one after
// another, every second one after the lobby's bonus window.
void WeekMission::Grant(const std::vector<std::pair<std::string, int32_t>>& sums, int32_t scoreAdd,
                        const ui::Ptr<ui::Window>& win, const ui::Ptr<ui::Object>& start, Action listener) {
  std::weak_ptr<ui::Window> weakWin = win;
  // Closing twice closes once.
  auto close = [weakWin] {
    // The window is held weakly because callbacks may run after it is gone. The showing test is
    // what turns a second close into nothing.
    if (auto w = weakWin.lock(); ui::Alive(w) && w->showing()) SlotTools::ClosePopupWindow(w, true);
  };
  // Captures sums by reference, so it may be used only while Grant itself runs. Callbacks that run
  // later must take copies, as the chain does.
  auto sum = [&sums](const char* name) {
    for (const auto& [n, s] : sums) {
      if (n == name) return s;
    }
    return 0;
  };
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  const int32_t diamonds = sum("diamond");
  const int32_t tickets = sum("double-card");
  // Diamonds and tickets fly only when they are the sole prize. The flight is display; the amounts
  // are added below either way.
  if (sums.size() == 1 && diamonds > 0 && game && pTexts.count("diamond"))
    SlotTools::CollectDiamondUI(pTexts["diamond"], game->_sDiamondPosition(), {}, {}, {}, "prop_diamonds",
                                diamonds, "common", 0.5f, 0);
  if (sums.size() == 1 && tickets > 0 && game && pTexts.count("double-card"))
    SlotTools::CollectTicketUI(pTexts["double-card"], game->_sTicketPosition(), {}, {}, {}, "item_double",
                               tickets, "common", 0.5f, 0);
  // Runs even for 0 diamonds, and so does the message after it, whereas tickets are skipped at 0.
  SlotShop::Inst().AddDiamondCount(diamonds);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<int64_t>(diamonds)));
  if (tickets > 0) SlotShop::Inst().AddTicketCount(tickets);
  _score += scoreAdd;

  struct Chain {
    std::vector<std::pair<std::string, int32_t>> items;
    size_t next = 0;
    Action done;
  };
  // Shared so that the queue and its position last across callbacks. The order is the one in the
  // loop below, not that of sums: wheel 1 and point 5 queue as point, then wheel.
  auto chain = std::make_shared<Chain>();
  for (const char* name : {"point", "scratch-card", "box", "wheel"}) {
    if (sum(name) >= 1) chain->items.emplace_back(name, sum(name));
  }
  std::weak_ptr<ui::Object> weakStart = start;
  // The function captures its own pointer, which keeps it alive between popups. Once the chain
  // ends it is emptied, so callbacks test *step before calling it and a late one does nothing.
  auto step = std::make_shared<std::function<void()>>();
  *step = [this, chain, step, weakStart, listener, close] {
    if (chain->next >= chain->items.size()) {
      close();
      if (listener) listener();
      *step = nullptr;  // the chain holds itself only while it runs
      return;
    }
    // Moved on before the item is granted, because the point branch can call step again at once
    // and would otherwise grant the same item twice.
    const size_t i = chain->next++;
    // Plain copies: lambdas below capture them.
    const std::string name = chain->items[i].first;
    const int32_t count = chain->items[i].second;
    auto grant = [this, name, count, step, weakStart] {
      if (name == "point") {
        SlotBattlePassMaster::Inst().AddBp(count, false);
        SlotAudio::Inst().PlaySoundLong("pass_point_fly");
        auto from = weakStart.lock();
        // The points are already added, so if either end of the flight is gone the chain just goes
        // on to the next item.
        if (ui::Alive(from) && ui::Alive(sPassEnd)) {
          auto fly = passFly;
          SlotTools::CreateColelctActionBlast(
              from, sPassEnd, {},
              [fly, step](bool last) {
                // The passFly object shows during the flight and hides with the last icon, which
                // alone advances the chain.
                if (ui::Alive(fly)) fly->SetVisible(!last);
                if (last && *step) (*step)();
              },
              {}, "item_pass", 10, "common", 1.0f);
        } else if (*step) {
          (*step)();
        }
        return;
      }
      // Only scratch-card is left for the final case, as point has returned above. The next item
      // waits until the popup's callback runs.
      const SlotUIMSG msg = name == "box"     ? SlotUIMSG::POPUP_DAILY_BOX
                            : name == "wheel" ? SlotUIMSG::POPUP_DAILY_WHEEL
                                              : SlotUIMSG::POPUP_DAILY_CARD;
      SlotUIMaster::Inst().Trigger(msg, std::any(count), [step] {
        if (*step) (*step)();
      });
    };
    // The second item, and every second after it, waits for the lobby's bonus window.
    if (i % 2 == 1) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_GAME, {}, grant);
    } else {
      grant();
    }
  };
  // The collect window closes before the first popup opens. The chain closes it again at its end,
  // which then has no effect.
  auto finish = [step, close] {
    close();
    if (*step) (*step)();
  };
  const int32_t coins = sum("coin");
  if (coins > 0) {
    // The configured number multiplies a bet-based unit: 3 coins at a unit of 10000 pay 30000. The
    // cast makes the product 64-bit.
    const uint64_t amount = static_cast<uint64_t>(coins) * SlotTools::FixedHisBet(10000, 500000);
    // Gold is credited before the flight, so the payout does not depend on the animation
    // finishing.
    if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(amount), true);
    auto from = pTexts.count("coin") ? pTexts["coin"] : nullptr;
    auto to = game ? game->_sCoinPosition() : nullptr;
    // Without a start text or a target there is no flight, and the chain begins at once.
    if (from && to) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START);
      SlotTools::CollectCoinUI(
          from, to, amount, {},
          [finish](bool last) {
            if (!last) return;
            SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
            finish();
          },
          {}, "prop_coins", 10, "common", 1.5f, 0);
    } else {
      finish();
    }
  } else {
    finish();
  }
  // Sent without waiting for the chain, whose popups may still be open at this point.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::WEEK_MISSION_RED);
}
