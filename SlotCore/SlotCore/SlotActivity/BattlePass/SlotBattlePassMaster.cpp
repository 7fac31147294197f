/*
 * Keeps the battle pass progress: points turn into levels, levels open prizes, and prizes are paid
 * out singly or summed in one window. The constructor loads the level table, then reads the saved
 * record over it, then restarts a season that has run out; this order matters because saved flags
 * are matched to levels by index. Points arrive from callers or through the "battle_pass_add"
 * event and both end in AddBp. Paying a prize and marking it collected are separate steps, and the
 * payout methods here leave the flags alone.
 */
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <map>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/PassCollectWindow.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <memory>

// ---- Level ----

namespace {

// A node that is not an array gives an empty list, so a level whose table entry lacks a prize list
// still exists and keeps its index, but has nothing to grant on that side.
std::vector<Prize> Prizes(const json::Node& list) {
  std::vector<Prize> out;
  for (size_t i = 0; list.IsArray() && i < list.size(); ++i)
    out.emplace_back(list[i]);
  return out;
}

}  // namespace

Level::Level(const json::Node& free, const json::Node& vip)
    : _freePrizes(Prizes(free)), _vipPrizes(Prizes(vip)) {}

// Only the two flags are stored, free first and premium second; the prizes come from the table at
// each start. Read and the spare flags written by SlotBattlePassMaster::Save rely on this same
// order.
void Level::Save(core::ByteWriter& w, int32_t /*version*/) const {
  SlotDB::WriteBool(w, _collectF);
  SlotDB::WriteBool(w, _collectV);
}

void Level::Read(core::ByteReader& r, int32_t /*version*/) {
  _collectF = SlotDB::ReadBool(r);
  _collectV = SlotDB::ReadBool(r);
}

// ---- SlotBattlePassMaster ----

SlotBattlePassMaster& SlotBattlePassMaster::Inst() {
  return core::Lazy<SlotBattlePassMaster>::Inst();
}

SlotBattlePassMaster::SlotBattlePassMaster() {
  LoadTable();
  Read();
  // A start time of 0 means no season was read from a record, so the first one starts today at
  // midnight.
  if (_seasonStartTime == 0) {
    _currentSeason = 1;
    _seasonStartTime = SlotTools::Today(0, 0, 0);
  }
  MakeValid();
}

// Builds up to 100 levels from ten chunks of ten, numbered from 1 inside a chunk: "free4" and
// "vip4" of chunk 3 become level index 33. If the assets are not ready or the table is unusable,
// the level list stays empty and the flags from the record are kept aside by Read.
void SlotBattlePassMaster::LoadTable() {
  if (!AssetManager::AssetReady("dailytask", true)) return;
  const auto text = AssetManager::GetFileText("dailytask", "pass.json");
  std::string err;
  const json::Node table = text ? json::ParseShared(*text, &err) : json::Node();
  if (!text || !table.IsArray()) {
    core::Log::Errorf("battle pass: \"dailytask\"/\"pass.json\" {}; the pass has no levels",
                      text ? "is not a JSON list" : "is missing");
    return;
  }
  for (size_t c = 0; c < 10; ++c) {
    // A short table still gets ten diamond entries, padded with 0, but no levels for the absent
    // chunks.
    if (c >= table.size()) {
      diamonds.push_back(0);
      continue;
    }
    const json::Node chunk = table[c];
    diamonds.push_back(chunk["diamondCount"].AsInt(0));
    for (int n = 1; n <= 10; ++n)
      _levels.emplace_back(chunk["free" + std::to_string(n)], chunk["vip" + std::to_string(n)]);
  }
}

// The fallback is a static object, so the returned reference stays valid for an index outside the
// table too.
const Level& SlotBattlePassMaster::GetLevel(int32_t index) const {
  static const Level none;
  return index >= 0 && index < static_cast<int32_t>(_levels.size()) ? _levels[static_cast<size_t>(index)]
                                                                    : none;
}

void SlotBattlePassMaster::Refresh() const {
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BATTLE_PASS_RED);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_PASS_STATU);
}

bool SlotBattlePassMaster::IsBoosting() const {
  return _boostEndTime >= SlotTools::GetNowTime();
}

// Counts from now and does not add to time left: a second start ten hours into a booster ends 24
// hours after that second start.
void SlotBattlePassMaster::StartBooster() {
  _boostEndTime = SlotTools::GetNowTime() + _boostDuration;
}

void SlotBattlePassMaster::AddBp(int32_t count, bool fromTask) {
  if (_nowLevel > 98) return;
  // The booster doubles mission points only; points from the event pass fromTask as false and
  // count once.
  _bp += fromTask && IsBoosting() ? 2 * count : count;
  // At the last level the loop stops with the bar full: going on would raise
  // the level past the top and refill the bar for ever.
  while (_bp >= _bpMax && _nowLevel <= 98) {
    // One bar is paid for each level, so a big gain can raise several: 80 points plus 150 make
    // 230, which is two levels and 30 points left.
    _bp -= _bpMax;
    UpdateLevel(1);
  }
  // Caps what is left on reaching the top. At level 98, 250 points pay 100 for level 99 and leave
  // 150, which is cut to 100.
  if (_nowLevel >= kTopLevel && _bp > _bpMax) _bp = _bpMax;
}

// Levels count from 0 to 99. A step that would pass the top is pulled back to 99 with a full bar
// and plays no unlock sound; listeners are told of the change in either case.
void SlotBattlePassMaster::UpdateLevel(int32_t levels) {
  _nowLevel += levels;
  if (_nowLevel >= 100) {
    _nowLevel = kTopLevel;
    _bp = _bpMax;
  } else {
    SlotAudio::Inst().PlaySoundLong("pass_level_unlock");
  }
  Refresh();
}

// Seconds until the season ends; negative once the end has passed.
int32_t SlotBattlePassMaster::LeftTime() const {
  return _seasonStartTime + _seasonDuration - SlotTools::GetNowTime();
}

bool SlotBattlePassMaster::Valid() const {
  return SlotTools::GetNowTime() < _seasonStartTime + _seasonDuration;
}

void SlotBattlePassMaster::MakeValid() {
  // The sum is widened to 64 bits because the start time comes from the record and could otherwise
  // wrap near the int32 limit.
  if (static_cast<int64_t>(_seasonStartTime) + _seasonDuration >= SlotTools::GetNowTime()) return;
  _seasonStartTime = SlotTools::Today(0, 0, 0);
  _bp = 0;
  _boostEndTime = 0;
  _collectEndPrize = false;
  _endSoundPlay = false;
  _nowLevel = 0;
  for (auto& l : _levels)
    l.Reset();
  // Spare flags belong to the same season as the loaded levels, so they are cleared too; otherwise
  // a later, longer table would show prizes of the new season as already collected.
  for (auto& f : _extraFlags)
    f = {false, false};
}

void SlotBattlePassMaster::CheckStatu() {
  // Once: each call used to add another handler.
  if (!_listening) {
    _listening = true;
    _addHandle = SlotEvent::RegisterEvent("battle_pass_add", [](const std::any& payload) {
      // any_cast matches the exact type, so a count sent as int64_t is also refused with the
      // warning. The handler goes through Inst and captures nothing.
      if (const auto* points = std::any_cast<int32_t>(&payload)) {
        SlotBattlePassMaster::Inst().AddBp(*points, false);
      } else {
        core::Log::Warning("battle_pass_add: a payload that is not a point count is ignored");
      }
    });
  }
  MakeValid();
}

std::vector<Prize> SlotBattlePassMaster::GetFruits() const {
  std::vector<Prize> out;
  // The current level is included, so level 0 already offers the prizes at index 0. The second
  // bound covers a table shorter than the level reached.
  for (int32_t i = 0; i <= _nowLevel && i < static_cast<int32_t>(_levels.size()); ++i) {
    const Level& l = _levels[static_cast<size_t>(i)];
    if (!l._collectV && !l._vipPrizes.empty()) out.push_back(l._vipPrizes.front());
    if (!l._collectF && !l._freePrizes.empty()) out.push_back(l._freePrizes.front());
  }
  return out;
}

// Counts open flags, not prizes: at level 2 with nothing collected it gives 6, even if one of
// those levels has an empty prize list. GetFruits skips such a level side, so the two results can
// differ.
int32_t SlotBattlePassMaster::GetCollectCount() const {
  int32_t n = 0;
  for (int32_t i = 0; i <= _nowLevel && i < static_cast<int32_t>(_levels.size()); ++i) {
    const Level& l = _levels[static_cast<size_t>(i)];
    n += (l._collectV ? 0 : 1) + (l._collectF ? 0 : 1);
  }
  return n;
}

// Dispatches on the prize type. Coins, diamonds and tickets are credited before their animation
// starts, so the balance does not depend on the animation finishing. Without a start or an end
// position there is nothing to fly, and the listener is run directly instead.
void SlotBattlePassMaster::Collect(const Prize& p, const ui::Ptr<ui::Object>& start, Action listener,
                                   bool show, bool isLimiteBet) {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // The flying pieces report back with a flag for the last one; the listener waits for that, so it
  // runs once and not once per piece.
  auto done = [listener](bool last) {
    if (last && listener) listener();
  };
  const int32_t count = p._count;
  if (count > 0 && p._type == "coin") {
    // The coin count is a multiple of a bet: 3 with a bet of 20000 pays 60000. The limited bet is
    // the same one the collect window uses for its text. The count is known to be positive here,
    // so the cast to unsigned keeps its value.
    const uint64_t bet = isLimiteBet ? SlotTools::FixedHisBet(10000, 500000) : SlotTools::HistoryBet();
    const uint64_t amount = static_cast<uint64_t>(count) * bet;
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
    if (show) {
      auto end = game ? game->_sCoinPosition() : nullptr;
      if (start && end) {
        SlotTools::CollectCoinUI(start, end, amount, {}, done, {}, "prop_coins", 10, "common", 1.5f, 0);
      } else if (listener) {
        listener();
      }
    }
  } else if (count > 0 && p._type == "diamond") {
    SlotShop::Inst().AddDiamondCount(count);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(count));
    auto end = game ? game->_sDiamondPosition() : nullptr;
    if (start && end) {
      SlotTools::CollectDiamondUI(start, end, {}, done, {}, "prop_diamonds", count, "common", 0.5f, 0);
    } else if (listener) {
      listener();
    }
  } else if (count > 0 && p._type == "double") {
    SlotShop::Inst().AddTicketCount(count);
    if (show) {
      auto end = game ? game->_sTicketPosition() : nullptr;
      if (start && end) {
        SlotTools::CollectTicketUI(start, end, {}, done, {}, "item_double", count, "common", 0.5f, 0);
      } else if (listener) {
        listener();
      }
    }
  } else if (count > 0 && (p._type == "card" || p._type == "box" || p._type == "wheel")) {
    const SlotUIMSG msg = p._type == "card"  ? SlotUIMSG::POPUP_DAILY_CARD
                          : p._type == "box" ? SlotUIMSG::POPUP_DAILY_BOX
                                             : SlotUIMSG::POPUP_DAILY_WHEEL;
    SlotUIMaster::Inst().Trigger(msg, std::any(count), [] {});
  } else if (p._type == "luckycard1" || p._type == "luckycard2" || p._type == "luckycard3") {
    // Card bags come from the card album, and only while its season runs.
    std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
    if (album && album->Valid()) {
      // The last character of the type is the bag level: "luckycard2" gives 2.
      album->PopupGetBag(p._type.back() - '0', 1, "pass", listener, {}, true);
    } else {
      core::Log::Info("battle pass: no card album runs; the card bag is not granted");
      if (listener) listener();
    }
  } else if (count > 0) {
    core::Log::Warningf("battle pass: the prize \"{}\" grants nothing", p._type);
  }
  Refresh();
}

// Grants just the first prize of the chosen side, with the unlimited history bet for coins. An
// empty list grants nothing and sends no refresh.
void SlotBattlePassMaster::GetPrize(const Level& l, bool vip, const ui::Ptr<ui::Object>& start, bool show) {
  const auto& list = vip ? l._vipPrizes : l._freePrizes;
  if (!list.empty()) Collect(list.front(), start, {}, show, false);
}

void SlotBattlePassMaster::Read() {
  // Values go into locals first and reach the members after the last check, so a damaged or cut
  // record leaves the fields as they were. The order of the reads must match Save exactly.
  source_.Read(
      kFile,
      [this](core::ByteReader& r, int32_t version, int32_t salt) {
        SlotDB::ReadBool(r);  // reserved
        const int32_t bp = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t level = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t season = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t start = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t guide = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t boost = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const bool collectEnd = SlotDB::ReadBool(r);
        const int32_t n = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        if (!r.ok()) return;
        // Each level takes two flags, so 100 levels need at least 200 more bytes. Checking this
        // before the loop stops a damaged count from driving it, and the widening keeps the
        // doubling from overflowing.
        if (n < 0 || static_cast<uint64_t>(n) * 2 > r.remaining()) {
          SlotDB::MarkDamaged(r, "a level count past the bytes left");
          return;
        }
        if (bp < 0 || level < 0 || level > kTopLevel || season < 0) {
          SlotDB::MarkDamaged(r, fmt::format("level {} with {} points", level, bp));
          return;
        }
        std::vector<std::pair<bool, bool>> flags;
        for (int32_t i = 0; i < n; ++i) {
          Level l;
          l.Read(r, version);
          flags.emplace_back(l._collectF, l._collectV);
        }
        const bool endSound = SlotDB::ReadBool(r);
        // Checked again because the flags and the sound mark were read after the first check.
        if (!r.ok()) return;
        _bp = bp;
        _nowLevel = std::clamp(level, 0, kTopLevel);
        _currentSeason = season;
        _seasonStartTime = start;
        _guideId = guide;
        _boostEndTime = boost;
        _collectEndPrize = collectEnd;
        _endSoundPlay = endSound;
        _extraFlags.clear();
        // Flags go to levels by position. With 100 flags in the record and 30 levels loaded, the
        // last 70 are kept in _extraFlags; with no table loaded, all 100 are.
        for (size_t i = 0; i < flags.size(); ++i) {
          if (i < _levels.size()) {
            _levels[i]._collectF = flags[i].first;
            _levels[i]._collectV = flags[i].second;
          } else {
            _extraFlags.push_back(flags[i]);
          }
        }
      },
      SlotDB::kAnyVersion, "the battle pass starts over");
}

bool SlotBattlePassMaster::Save() const {
  // When the source refuses, the file is left untouched and the caller gets false.
  if (!source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t version, int32_t salt) {
    SlotDB::WriteBool(w, true);
    SlotDB::WriteInt(w, SlotDB::AddSalt(_bp, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_nowLevel, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_currentSeason, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_seasonStartTime, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_guideId, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_boostEndTime, salt));
    SlotDB::WriteBool(w, _collectEndPrize);
    // The count covers both loaded levels and spare flags, and they are written in that order, so
    // each flag pair returns to its own index at the next read.
    const int32_t n = static_cast<int32_t>(_levels.size() + _extraFlags.size());
    SlotDB::WriteInt(w, SlotDB::AddSalt(n, salt));
    for (const auto& l : _levels)
      l.Save(w, version);
    for (const auto& [f, v] : _extraFlags) {
      SlotDB::WriteBool(w, f);
      SlotDB::WriteBool(w, v);
    }
    SlotDB::WriteBool(w, _endSoundPlay);
  });
}

void SlotBattlePassMaster::CollectAll(const std::vector<Prize>& prizes, Action listener) {
  // The window order, with coins first because PassCollectWindow recognises them by the first
  // place. A type that is not in this list is summed but neither shown nor granted.
  static const std::vector<std::string> kOrder{"coin", "luckycard1", "luckycard2", "luckycard3", "wheel",
                                               "card", "double",     "diamond",    "box"};
  std::map<std::string, int32_t> sums;
  for (const Prize& p : prizes)
    sums[p._type] += p._count;
  std::vector<CollectWindowItem> items;
  lastSums.clear();
  for (const std::string& name : kOrder) {
    if (sums[name] < 1) continue;
    items.push_back({name, sums[name], name});
    lastSums.emplace_back(name, sums[name]);
  }
  if (items.empty()) return;
  // The grant keeps its own copy, since another CollectAll may replace lastSums before the player
  // clicks.
  const auto ordered = lastSums;
  PassCollectWindow::Open(
      items, 6,
      [ordered, listener](int m, const ui::Ptr<ui::Window>& win, const PassCollectWindow::Texts& texts) {
        // The amount to pay for a kind, multiplier included: 3 diamonds after the video give 6. A
        // kind that was not collected gives 0, which the branches below use as their test.
        auto sum = [&ordered, m](const char* name) {
          for (const auto& [n, s] : ordered) {
            if (n == name) return s * m;
          }
          return 0;
        };
        // The window was filled with the single sum, so the coin text has to be rewritten before
        // the coins fly from it.
        if (m == 2) {
          if (auto it = texts.find("coin"); it != texts.end() && ui::Alive(it->second))
            it->second->SetText(PassCollectWindow::CoinText(sum("coin"), false));
        }
        ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
        // Null for a kind without a live text field, as when the window could not be made; that
        // prize is still credited, just without an animation.
        auto shown = [&texts](const char* name) {
          auto it = texts.find(name);
          return it != texts.end() && ui::Alive(it->second) ? it->second : nullptr;
        };
        const int32_t diamonds = sum("diamond");
        const int32_t tickets = sum("double");
        // Only a prize that is shown flies, from its own count.
        if (ordered.size() == 1 && game) {
          if (auto from = shown("diamond"); from && diamonds > 0)
            SlotTools::CollectDiamondUI(from, game->_sDiamondPosition(), {}, {}, {}, "prop_diamonds",
                                        diamonds, "common", 0.5f, 0);
          if (auto from = shown("double"); from && tickets > 0)
            SlotTools::CollectTicketUI(from, game->_sTicketPosition(), {}, {}, {}, "item_double", tickets,
                                       "common", 0.5f, 0);
        }
        if (diamonds > 0) {
          SlotShop::Inst().AddDiamondCount(diamonds);
          SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<int64_t>(diamonds)));
        }
        if (tickets > 0) SlotShop::Inst().AddTicketCount(tickets);
        if (sum("luckycard1") + sum("luckycard2") + sum("luckycard3") > 0) {
          std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
          if (album && album->Valid()) {
            // One call per bag level with its whole number: two "luckycard1" and one "luckycard3",
            // doubled, give 4 bags of level 1 and 2 of level 3.
            for (int level = 1; level <= 3; ++level) {
              const int32_t n = sum(("luckycard" + std::to_string(level)).c_str());
              if (n > 0) album->PopupGetBag(level, n, "pass", {}, {}, false);
            }
          } else {
            core::Log::Info("battle pass: no card album runs; the card bags are not granted");
          }
        }

        // The card, box and wheel games, one after another; the first behind the bonus window.
        struct Chain {
          std::vector<std::pair<SlotUIMSG, int32_t>> games;
          size_t next = 0;
          bool opened = false;
        };
        // Shared because the games report back long after this grant has returned; it remembers
        // which game is next.
        auto chain = std::make_shared<Chain>();
        if (sum("card") > 0) chain->games.emplace_back(SlotUIMSG::POPUP_DAILY_CARD, sum("card"));
        if (sum("box") > 0) chain->games.emplace_back(SlotUIMSG::POPUP_DAILY_BOX, sum("box"));
        if (sum("wheel") > 0) chain->games.emplace_back(SlotUIMSG::POPUP_DAILY_WHEEL, sum("wheel"));
        std::weak_ptr<ui::Window> weakWin = win;
        // The function holds a pointer to itself so that it survives between games. It empties
        // itself after the last one, which breaks that cycle, and the callers test it before
        // calling for the same reason.
        auto step = std::make_shared<std::function<void()>>();
        *step = [chain, step, weakWin] {
          // With no games left, or none at all, this step closes the collect window, if it is
          // still alive and showing.
          if (chain->next >= chain->games.size()) {
            if (auto w = weakWin.lock(); ui::Alive(w) && w->showing()) SlotTools::ClosePopupWindow(w, true);
            *step = nullptr;
            return;
          }
          const SlotUIMSG msg = chain->games[chain->next].first;
          const int32_t count = chain->games[chain->next].second;
          // Moved on before the game is triggered, because the end callback calls this same
          // function and must find the following game.
          ++chain->next;
          auto play = [msg, count, step] {
            SlotUIMaster::Inst().Trigger(msg, std::any(count), [step] {
              if (*step) (*step)();
            });
          };
          // The first game is passed to the bonus window as its callback; later ones are triggered
          // directly from the end of the one before.
          if (!chain->opened) {
            chain->opened = true;
            SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_GAME, {}, play);
          } else {
            play();
          }
        };
        const int32_t coins = sum("coin");
        if (coins > 0) {
          const uint64_t amount = static_cast<uint64_t>(coins) * SlotTools::FixedHisBet(10000, 500000);
          if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(amount), true);
          auto from = shown("coin");
          auto to = game ? game->_sCoinPosition() : nullptr;
          // The games wait for the last coin to land, so they do not cover the flight, and the
          // window stays open as its start. With no start or target position the chain begins at
          // once.
          if (from && to) {
            SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START);
            SlotTools::CollectCoinUI(
                from, to, amount, {},
                [step, listener](bool last) {
                  if (!last) return;
                  SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
                  if (*step) (*step)();
                  if (listener) listener();
                },
                {}, "prop_coins", 10, "common", 1.5f, 0);
          } else {
            (*step)();
            if (listener) listener();
          }
        } else {
          (*step)();
        }
        SlotUIMaster::Inst().Trigger(SlotUIMSG::BATTLE_PASS_RED);
      });
  if (listener) listener();
}
