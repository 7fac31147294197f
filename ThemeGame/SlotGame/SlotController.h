#pragma once
// SlotController: the process-wide player economy of VIP and new-strategy
// themes; NameSlotGame::SlotTarget and SlotTargets: its strategy curves.
//
// Index: NameSlotGame::SlotTarget (one curve point) · SlotTargets (one curve)
// · SlotController (the economy, its saved keys)

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"

namespace json {
class Node;
}

namespace NameSlotGame {

// One point of a strategy curve, read from "Configs/co". Coefficients are in
// bets; a point with `_spinTime` 0 or less stays active for good.
class SlotTarget {
 public:
  float _rewardMinCoef = 30.0f;  // "rtp-min"
  float _rewardMaxCoef = 20.0f;  // "rtp-max"
  float _backDrawCoef = 0.0f;    // "return"
  int32_t _betMaxCoef = 10;      // "bet-max"
  int32_t _betMinCoef = 1;       // "bet-min"
  int32_t _spinTime = 0;         // "spin"

  // Sets every field; a missing key reads as 0.
  void Read(const json::Node& node);
};

}  // namespace NameSlotGame

// One segment's cyclic list of curve points and its position on it.
class SlotTargets {
 public:
  std::vector<NameSlotGame::SlotTarget> _targets;
  // Index into _targets of the active point.
  int32_t _target = 0;
  // The segment text ("type" in the JSON reader's text form).
  std::string _name;
  int32_t _idx = 0;
  // Spins counted on the active point.
  int32_t _spinTime = 0;

  // False (nothing kept) for a curve without points.
  bool Read(const json::Node& node);
  // A saved index past the end activates the last point.
  void Set(int32_t idx, int32_t spinTime);
  // Takes over the other curve's position.
  void Merge(const SlotTargets& other) { Set(other._idx, other._spinTime); }
  void Reset();
  void OnSpin();
  const NameSlotGame::SlotTarget& Active() const { return _targets[static_cast<size_t>(_target)]; }
};

// Keeps, across themes, the running balance in bets of what the player spent
// since the last big win and the balance at which the next one is due. Made
// on first use (Inst), which reads the curves and restores the saved state.
class SlotController {
 public:
  static constexpr const char* kNextTargetKey = "_sc_next_target_";
  static constexpr const char* kHistoryBetKey = "_sc_hb_hb_";
  static constexpr const char* kTargetNameKey = "_sc_t_na_";
  static constexpr const char* kTargetIdxKey = "_sc_ta_i_";
  static constexpr const char* kTargetSpinKey = "_sc_ta_st_";
  static constexpr const char* kHistorySpinKey = "_sc_h_s_t_";
  static constexpr const char* kTodayFlag = "_sc_today_";
  static constexpr const char* kConfigName = "Configs/co";

  // The point used while no curve is in use: a new point's values, with each
  // win counted in full against the balance.
  static const NameSlotGame::SlotTarget& DefaultPoint();

  static SlotController& Inst();
  SlotController();

  // Reads the curves, then restores the saved state.
  void RefreshConfig();
  // Empties the curves, reads "Configs/co" (a missing or bad file is logged
  // and leaves none), then runs the listener.
  void Read(const std::function<void()>& listener);
  // The curves of a parsed "Configs/co" array; a later curve of the same
  // name replaces an earlier one, a curve without points is skipped.
  void ReadCurves(const json::Node& curves);
  void Save() const;

  void OnSpin();
  // A bet of 0 carries no share and changes nothing.
  void OnReward(uint64_t bet, uint64_t reward);
  // No curve of that name: nothing changes.
  void SetTarget(const std::string& name);
  void OnPlayerTypeChanged(SlotPlayerType type);
  // A new next target and a balance of 0, then Save.
  void Reset();

  bool IsBigWin() const { return _historyBet >= static_cast<float>(_nextTarget); }
  float BigWin() const;
  float Lost() const;
  // The spin count of point idx of the curve in use; 0 without one or past its points.
  int32_t GetTargetSpin(int32_t idx) const;

  // The point in force: the curve's active one, else DefaultPoint().
  const NameSlotGame::SlotTarget& Point() const;
  SlotTargets* Curve() { return _target; }

  std::map<std::string, SlotTargets> _targets;
  // Points into _targets; null while no curve is in use.
  SlotTargets* _target = nullptr;
  int32_t _historySpinTime = 0;
  std::string _targetName;
  int32_t _nextTarget = 0;
  float _historyBet = 0.0f;

 private:
  void Restore();

  mutable bool _warnedNoCurve = false;
};
