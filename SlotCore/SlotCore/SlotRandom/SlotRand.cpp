/*
 * Turns lose streaks and coefficients into a hit rate per entry and picks at most one winner per
 * Match. Match walks the entries in the order they were added, and each one it tries is rated and
 * compared with its own draw. Losses feed the next rate through _loseTime, which a win sets back
 * to zero. Read fills only entries that are already there, so they must be added first.
 */
#include "SlotCore/SlotCore/SlotRandom/SlotRand.h"

#include <algorithm>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/Log.h"

SlotCoef::SlotCoef(std::string name, float base, float delta, bool debuff)
    : _name(std::move(name)), _base(base), _delta(delta), _debuff(debuff) {}

float SlotCoef::Count() {
  ++_hitTime;
  return Contribution();
}

float SlotCoef::Contribution() const {
  // A buff with base 0.5 and delta 0.2 gives 0.3 after one hit, 0.1 after two and 0 from the third
  // on.
  const float v = _base - _delta * static_cast<float>(_hitTime);
  return _debuff ? std::min(v, 0.0f) : std::max(v, 0.0f);
}

SlotRand::SlotRand(std::string name, float base, float delta, std::function<void()> onHit)
    : _name(std::move(name)), _base(base), _delta(delta), _onHit(std::move(onHit)) {}

float SlotRand::Rate() {
  float sum = 0.0f;
  for (auto& c : _coefs)
    sum += c.Count();
  return (1.0f + sum) * _base + _delta * static_cast<float>(_loseTime);
}

SlotRandContainer::SlotRandContainer(std::string name) : _name(std::move(name)) {}

void SlotRandContainer::Add(SlotRand rand) {
  _rands.push_back(std::move(rand));
}

SlotRand* SlotRandContainer::Match() {
  if (_rands.empty()) {
    core::Log::Error("No random slots available");
    return nullptr;
  }
  if (auto* game = LegacySlot::SlotGame::Inst()) ++game->_spinTime();
  // By index: a hit listener may add entries.
  size_t winner = _rands.size();
  for (size_t i = 0; i < _rands.size(); ++i) {
    // Entries after the winner are not rated, so their coefficients are not counted and no draw is
    // spent on them.
    if (winner < _rands.size()) {
      ++_rands[i]._loseTime;
      continue;
    }
    const float rate = _rands[i].Rate();
    const float draw = SlotRandom::GetSlotRandom();
    if (rate < draw) {
      ++_rands[i]._loseTime;
      continue;
    }
    winner = i;
    auto& r = _rands[i];
    ++r._hitTime;
    core::Log::Infof("{0} hit with rand {1} rrand {2}, lose time {3}, hit time {4}", r._name, rate, draw,
                     r._loseTime, r._hitTime);
    // Copied out because a listener that adds entries can reallocate the vector; for the same
    // reason r is not used after the call.
    auto onHit = r._onHit;
    if (onHit) onHit();
    _rands[i]._loseTime = 0;
  }
  return winner < _rands.size() ? &_rands[winner] : nullptr;
}

void SlotRandContainer::Save() const {
  if (_rands.empty()) return;
  auto& db = SlotDB::Inst("default");
  for (const auto& r : _rands) {
    db.SetInt(_name + r._name + "_lt", r._loseTime);
    db.SetInt(_name + r._name + "_ht", r._hitTime);
    for (const auto& c : r._coefs)
      db.SetInt(r._name + c._name + "_ht", c._hitTime);
  }
}

void SlotRandContainer::Read() {
  if (_rands.empty()) return;
  auto& db = SlotDB::Inst("default");
  for (auto& r : _rands) {
    r._loseTime = db.GetInt(_name + r._name + "_lt", 0);
    r._hitTime = db.GetInt(_name + r._name + "_ht", 0);
  }
}
