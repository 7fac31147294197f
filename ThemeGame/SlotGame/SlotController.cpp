/*
 * Steers the player economy along named curves of points from a JSON config and keeps its place in
 * the default store. Construction loads the curves and then restores the saved curve name,
 * position and totals. Each spin adds 1 to _historyBet and moves the curve in use along; each
 * reward takes off its multiple of the bet, weighted by the current point. Here only Reset calls
 * Save, so what spins and rewards change stays in memory until then or until a caller saves.
 */
#include "ThemeGame/SlotGame/SlotController.h"

#include <algorithm>
#include <optional>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/Node.h"

namespace {

SlotDB& Store() {
  return SlotDB::Default();
}

}  // namespace

// ---- NameSlotGame::SlotTarget ----

void NameSlotGame::SlotTarget::Read(const json::Node& node) {
  _rewardMinCoef = node["rtp-min"].AsFloat();
  _rewardMaxCoef = node["rtp-max"].AsFloat();
  _backDrawCoef = node["return"].AsFloat();
  _betMaxCoef = node["bet-max"].AsInt();
  _betMinCoef = node["bet-min"].AsInt();
  _spinTime = node["spin"].AsInt();
}

// ---- SlotTargets ----

bool SlotTargets::Read(const json::Node& node) {
  _name = node["type"].Text();
  _targets.clear();
  for (const json::Node& p : node["curve"]) {
    NameSlotGame::SlotTarget t;
    t.Read(p);
    _targets.push_back(t);
  }
  Reset();
  return !_targets.empty();
}

void SlotTargets::Set(int32_t idx, int32_t spinTime) {
  // _idx keeps the saved value while _target is held inside the list: index 7 on a four-point
  // curve gives _target 3. The inner max keeps the clamp's upper bound from falling below 0 on an
  // empty curve.
  _idx = idx;
  _spinTime = spinTime;
  const int32_t last = static_cast<int32_t>(_targets.size()) - 1;
  // A saved index below 0 comes only from a damaged store.
  _target = std::clamp(idx, 0, std::max(last, 0));
}

void SlotTargets::Reset() {
  _idx = 0;
  _spinTime = 0;
  _target = 0;
}

void SlotTargets::OnSpin() {
  // A point with a spin time below 1 is held for good: the curve never moves past it by spinning.
  if (_targets.empty() || Active()._spinTime < 1) return;
  ++_spinTime;
  if (_spinTime >= Active()._spinTime) {
    // After the last point the curve starts over, so three points run 0, 1, 2, 0.
    _target = (_target + 1) % static_cast<int32_t>(_targets.size());
    _idx = _target;
    _spinTime = 0;
  }
}

// ---- SlotController ----

const NameSlotGame::SlotTarget& SlotController::DefaultPoint() {
  static const NameSlotGame::SlotTarget point = [] {
    NameSlotGame::SlotTarget p;
    // A factor of 1 makes a reward count in full in OnReward.
    p._backDrawCoef = 1.0f;
    return p;
  }();
  return point;
}

SlotController& SlotController::Inst() {
  return core::Lazy<SlotController>::Inst();
}

SlotController::SlotController() {
  RefreshConfig();
}

void SlotController::RefreshConfig() {
  // Restore runs as the listener because SetTarget can only find curves that are already loaded.
  Read([this] { Restore(); });
}

void SlotController::Read(const std::function<void()>& listener) {
  _targets.clear();
  // _target points into _targets, so it must not outlive the clear above.
  _target = nullptr;
  const std::optional<std::string> text = engine::Resources::LoadText(kConfigName);
  if (!text) {
    core::Log::Errorf("{} is missing: the player economy runs on its default point", kConfigName);
  } else {
    const json::Node curves = json::ParseShared(*text);
    if (!curves.IsMissing()) ReadCurves(curves);  // the parser logged bad text
  }
  // Runs even when the config is missing or bad, so the saved totals can still be restored.
  if (listener) listener();
}

void SlotController::ReadCurves(const json::Node& curves) {
  if (!curves.IsArray()) {
    core::Log::Errorf("{} is not a list of curves: the player economy runs on its default point",
                      kConfigName);
    return;
  }
  for (const json::Node& c : curves) {
    SlotTargets t;
    if (!t.Read(c)) {
      core::Log::Warningf("{}: curve \"{}\" has no points and is skipped", kConfigName, t._name);
      continue;
    }
    // The curve in use may be the one replaced: keep pointing at the new one.
    const std::string name = t._name;
    // Of two curves with the same name, the later one wins.
    _targets.insert_or_assign(name, std::move(t));
  }
  if (!_targetName.empty()) {
    auto it = _targets.find(_targetName);
    _target = it == _targets.end() ? nullptr : &it->second;
  }
}

void SlotController::Restore() {
  SlotDB& db = Store();
  const std::string name = db.GetString(kTargetNameKey);
  // Comes before the saved position is applied, since choosing a first curve resets it to point 0.
  // A name without a curve changes nothing.
  if (!name.empty()) SetTarget(name);
  _historySpinTime = db.GetInt(kHistorySpinKey, 0);
  if (SlotOnce::Inst().IsToday(kTodayFlag)) {
    _nextTarget = db.GetInt(kNextTargetKey, 0);
    _historyBet = db.GetFloat(kHistoryBetKey, 0.0f);
    if (_target != nullptr) _target->Set(db.GetInt(kTargetIdxKey, 0), db.GetInt(kTargetSpinKey, 0));
  } else if (_target != nullptr) {
    // The curve goes back to point 0 first, because Reset draws the new target from the current
    // point and then saves.
    _target->Reset();
    Reset();
  }
}

void SlotController::Save() const {
  SlotDB& db = Store();
  db.SetInt(kNextTargetKey, _nextTarget);
  db.SetFloat(kHistoryBetKey, _historyBet);
  db.SetString(kTargetNameKey, _targetName);
  // With no curve in use, the position already in the store is left untouched.
  if (_target != nullptr) {
    db.SetInt(kTargetIdxKey, _target->_idx);
    db.SetInt(kTargetSpinKey, _target->_spinTime);
  }
  db.SetInt(kHistorySpinKey, _historySpinTime);
}

const NameSlotGame::SlotTarget& SlotController::Point() const {
  if (_target != nullptr && !_target->_targets.empty()) return _target->Active();
  // Said once: the economy must still act, but the log stays quiet per spin.
  if (!_warnedNoCurve) {
    _warnedNoCurve = true;
    core::Log::Warning("player economy: no curve is in use; the default point applies");
  }
  return DefaultPoint();
}

void SlotController::OnSpin() {
  ++_historySpinTime;
  _historyBet += 1.0f;
  if (_target != nullptr) _target->OnSpin();
}

void SlotController::OnReward(uint64_t bet, uint64_t reward) {
  if (bet == 0) return;
  const double share = static_cast<double>(reward) / static_cast<double>(bet) * Point()._backDrawCoef;
  // A reward of 250 on a bet of 100 with factor 0.8 takes off 2, so 5 becomes 3; the total stops
  // at 0.
  _historyBet = static_cast<float>(std::max(0.0, static_cast<double>(_historyBet) - share));
}

float SlotController::BigWin() const {
  const NameSlotGame::SlotTarget& p = Point();
  const float u = SlotRandom::GetSlotRandom();
  // Limits 0.5 and 1.5 with u = 0.25 give 0.75, which a _nextTarget of 40 turns into 30.
  return (p._rewardMinCoef + u * (p._rewardMaxCoef - p._rewardMinCoef)) * static_cast<float>(_nextTarget);
}

float SlotController::Lost() const {
  const float u = SlotRandom::GetSlotRandom();
  // The tests share one draw, so the second covers 0.1 up to 0.3. The size needs a draw of its
  // own, as u is already known to be small here.
  if (u < 0.1f) return 7.0f * SlotRandom::GetSlotRandom();
  if (u < 0.3f) return SlotRandom::GetSlotRandom();
  return 0.0f;
}

void SlotController::Reset() {
  const NameSlotGame::SlotTarget& p = Point();
  // Draws under the minimum are lifted to it: with bet-min 20, a draw of 7 gives 20.
  _nextTarget = std::max(SlotRandom::GetSlotRandom(p._betMaxCoef), p._betMinCoef);
  _historyBet = 0.0f;
  Save();
}

void SlotController::SetTarget(const std::string& name) {
  auto it = _targets.find(name);
  if (it == _targets.end()) return;
  _targetName = name;
  SlotTargets* previous = _target;
  _target = &it->second;
  if (previous != nullptr) {
    // Another curve takes over from the old one through Merge; choosing the same curve again keeps
    // its position.
    if (previous != _target) _target->Merge(*previous);
  } else {
    _target->Reset();
  }
}

void SlotController::OnPlayerTypeChanged(SlotPlayerType type) {
  SetTarget(SlotTools::PlayerType2String(type));
  const int32_t v = static_cast<int32_t>(type);
  // Relies on the PAY1 to PAY4 values lying together in the enum. These types start their curve at
  // point 0, whatever Merge carried over.
  if (v >= static_cast<int32_t>(SlotPlayerType::PAY1_PLAYER) &&
      v <= static_cast<int32_t>(SlotPlayerType::PAY4_PLAYER) && _target != nullptr) {
    _target->Reset();
  }
  // Comes last, so the new target is drawn from the new curve's point and the new name is saved
  // with it.
  Reset();
}

int32_t SlotController::GetTargetSpin(int32_t idx) const {
  if (_target == nullptr || idx < 0 || idx >= static_cast<int32_t>(_target->_targets.size())) return 0;
  return _target->_targets[static_cast<size_t>(idx)]._spinTime;
}
