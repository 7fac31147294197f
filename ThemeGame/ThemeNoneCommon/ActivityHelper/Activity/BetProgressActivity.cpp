/*
 * Keeps an activity's progress apart for each bet and stores it as JSON. The live state is the
 * stage in _athenaStepAnimation plus the rule index and hit count in trSaveData, and it belongs to
 * _currentBet. OnBetChanged files it under the old bet and loads the new one's; Save files it and
 * writes the record. saveData loads the record on first use, and OnUILoadComplete or EnsureModel
 * must have built the animation before progress can be switched or saved. The parameter class
 * makes the trigger rule and places the hit particle.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/BetProgressActivity.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/FlyAndUnlockAnimation.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/RuleFactory.h"
#include "fmt/format.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"
#include "platform/json/Write.h"
#include "platform/ui/Graph.h"

namespace {

// Only canonical decimal bets: anything else could never match a bet's key.
bool IsBetKey(const std::string& key) {
  // The number has to print back to the same text: "007" parses as 7 but prints "7", so it is
  // refused. AddStateDigest relies on this when it turns keys back into numbers.
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
  return ec == std::errc() && end == key.data() + key.size() && std::to_string(v) == key;
}

json::Value MapJson(const BetSnapshots& map) {
  json::Value out = json::Value::Object();
  for (const auto& [k, v] : map)
    out.Set(k, json::Value(v));
  return out;
}

void ReadMap(const json::Node& node, BetSnapshots& map) {
  if (!node.IsObject()) return;
  for (const auto& [k, v] : node.Members()) {
    const auto n = v.IsNumber() ? v.TryInt64() : std::nullopt;
    // A bad entry is skipped on its own and the rest of the map is still read.
    if (!IsBetKey(k) || !n) continue;
    map.Set(k, static_cast<int32_t>(*n));
  }
}

int32_t Get(const BetSnapshots& map, uint64_t bet) {
  // A bet with no entry reads as 0, the same as one not started.
  const int32_t* v = map.Find(std::to_string(bet));
  return v ? *v : 0;
}

}  // namespace

// ---- the record ----

std::string BetProgressData::ToJson() const {
  json::Value tr = json::Value::Object();
  tr.Set("_ruleIndex", json::Value(trSaveData ? trSaveData->_ruleIndex : 0));
  tr.Set("_curIDOccurCount", json::Value(trSaveData ? trSaveData->_curIDOccurCount : 0));
  json::Value out = json::Value::Object();
  out.Set("stepTotalStage", json::Value(stepTotalStage));
  out.Set("trSaveData", std::move(tr));
  out.Set("betStageSnapshots", MapJson(betStageSnapshots));
  out.Set("betRuleIndexSnapshots", MapJson(betRuleIndexSnapshots));
  out.Set("betCurCountSnapshots", MapJson(betCurCountSnapshots));
  out.Set("currentBet", json::Value(currentBet));
  return out.Dump();
}

std::shared_ptr<BetProgressData> BetProgressData::FromJson(const std::string& text,
                                                           const std::string& recordId) {
  std::string err;
  const json::Node root = json::Parse(text, &err);
  // Null is returned just for text that is not an object, and saveData then makes a new record.
  // Inside an object, a field that is missing or not a number keeps its default.
  if (!root.IsObject()) {
    core::Log::Errorf("{}: the saved progress is not a JSON object; it starts again", recordId);
    return nullptr;
  }
  auto data = std::make_shared<BetProgressData>();
  if (root["stepTotalStage"].IsNumber())
    data->stepTotalStage = static_cast<int32_t>(root["stepTotalStage"].AsInt64());
  const json::Node tr = root["trSaveData"];
  if (tr.IsObject()) {
    if (tr["_ruleIndex"].IsNumber())
      data->trSaveData->_ruleIndex = static_cast<int32_t>(tr["_ruleIndex"].AsInt64());
    if (tr["_curIDOccurCount"].IsNumber())
      data->trSaveData->_curIDOccurCount = static_cast<int32_t>(tr["_curIDOccurCount"].AsInt64());
  }
  ReadMap(root["betStageSnapshots"], data->betStageSnapshots);
  ReadMap(root["betRuleIndexSnapshots"], data->betRuleIndexSnapshots);
  ReadMap(root["betCurCountSnapshots"], data->betCurCountSnapshots);
  // Zero and negative bets are refused, since the cast would turn a negative one into a huge bet.
  if (const auto bet = root["currentBet"].TryInt64(); bet && *bet > 0 && root["currentBet"].IsNumber())
    data->currentBet = static_cast<uint64_t>(*bet);
  return data;
}

// ---- the parameter record ----

std::shared_ptr<SlotActivityTriggerRule> BetProgressActivityParas::CreateFeatureGameTriggerRule() {
  auto rule = RuleFactory::CreateOrderedPosRule(featureGameTRJson());
  if (!rule) return nullptr;
  // The rule gets the record's own trSaveData. Bet changes rewrite its fields in place instead of
  // replacing it, so whoever holds the pointer sees the new bet's values.
  if (auto activity = _activity.lock()) rule->SetSaveData(activity->saveData().trSaveData);
  // The record owns the rule's activity, which outlives every hit.
  rule->onPosGotShot.Add([this](int row, int col) { OnPosGotShot(row, col); });
  return rule;
}

void BetProgressActivityParas::OnPosGotShot(int row, int col) {
  SlotGame* slot = Slot();
  if (!slot) return;
  auto symbol = SlotGameExtend::RetrieveSymbolObject(*slot, row, col);
  if (!ui::Alive(symbol)) return;
  // The pointer form of any_cast gives null for an empty or differently typed value instead of
  // throwing.
  auto* held = std::any_cast<ui::Ptr<ui::Object>>(&stepAnimationSourceObj);
  ui::Ptr<ui::Object> particle = held ? *held : nullptr;
  // One hidden particle serves all hits and is moved to each hit symbol. A new one is made only
  // when none is held or the held one is no longer alive.
  if (!ui::Alive(particle)) {
    auto made = SlotGameExtend::CreateParticle(*slot, kHitParticle, false);
    if (!made) return;
    if (symbol->parent()) symbol->parent()->AddChild(made);
    made->SetVisible(false);
    particle = made;
    stepAnimationSourceObj = particle;
  }
  UiExtend::SynParticlePosition(*symbol, *particle);
}

// ---- the activity ----

BetProgressData& BetProgressActivity::saveData() const {
  if (!_saveData) {
    const std::string text = SlotGameExtend::ReadData(SAVE_ID());
    if (!text.empty()) _saveData = BetProgressData::FromJson(text, SAVE_ID());
    // Missing text and unreadable text both end in a fresh record, so callers can use the
    // reference without a check.
    if (!_saveData) _saveData = std::make_shared<BetProgressData>();
  }
  return *_saveData;
}

std::shared_ptr<SlotExtraGame> BetProgressActivity::featureGame() {
  if (!_athenaFeatureGame) _athenaFeatureGame = CreateFeatureGame();
  return _athenaFeatureGame;
}

int32_t BetProgressActivity::LiveStage() const {
  // Before the animation exists the stage counts as 0.
  return _athenaStepAnimation ? _athenaStepAnimation->totalStage() : 0;
}

void BetProgressActivity::TakeSnapshot() {
  BetProgressData& data = saveData();
  // All three maps take the same key, so a bet's stage, rule index and hit count stay together.
  // Callers skip bet 0, which stands for no bet yet.
  const std::string key = std::to_string(_currentBet);
  data.betStageSnapshots.Set(key, LiveStage());
  data.betRuleIndexSnapshots.Set(key, data.trSaveData->_ruleIndex);
  data.betCurCountSnapshots.Set(key, data.trSaveData->_curIDOccurCount);
}

void BetProgressActivity::OnUILoadComplete() {
  SlotGame* slot = _paras ? _paras->Slot() : nullptr;
  if (!slot) return;
  auto objects = TAFactory::CreateUnlockObjects(SlotGameExtend::GetActivityMainGCom(*slot), artSet());
  BetProgressData& data = saveData();
  // Records from before the per-bet progress: theirs goes to the highest bet open.
  if (data.betStageSnapshots.empty() && data.stepTotalStage > 0) {
    // This has to run before the lookups below. With an old stage of 4 and a highest open bet of
    // 500, "500" gets stage 4 and the other bets start at 0.
    const std::string key = std::to_string(SlotBet::Inst().GetCurrentMaxBet());
    data.betStageSnapshots.Set(key, data.stepTotalStage);
    data.betRuleIndexSnapshots.Set(key, data.trSaveData->_ruleIndex);
    data.betCurCountSnapshots.Set(key, data.trSaveData->_curIDOccurCount);
  }
  const uint64_t bet = slot->GetBet();
  // The animation starts at the stage stored for this bet; _currentBet and trSaveData are then set
  // to match, so the live state belongs to one bet.
  _athenaStepAnimation =
      std::make_shared<FlyAndUnlockAnimation>(Get(data.betStageSnapshots, bet), std::move(objects));
  featureStepAnimation_ = _athenaStepAnimation;
  _currentBet = bet;
  data.trSaveData->_ruleIndex = Get(data.betRuleIndexSnapshots, bet);
  data.trSaveData->_curIDOccurCount = Get(data.betCurCountSnapshots, bet);
}

void BetProgressActivity::EnsureModel() {
  SlotGame* slot = _paras ? _paras->Slot() : nullptr;
  if (!slot) return;
  // Without a main view the progress is still built here, so it can advance unseen. If there is a
  // view, building is left to OnUILoadComplete.
  if (!_athenaStepAnimation && !SlotGameExtend::GetActivityMainGCom(*slot)) OnUILoadComplete();
  // Without a bet bar nothing tells the activity of a new bet before the spin.
  if (_athenaStepAnimation && slot->GetBet() != _currentBet) OnBetChanged(slot->GetBet());
}

void BetProgressActivity::OnBetChanged(uint64_t bet) {
  if (!_athenaStepAnimation || bet == _currentBet) return;
  BetProgressData& data = saveData();
  // The old bet is filed before anything is overwritten. Stage 3 at bet 100 is stored, an unplayed
  // bet 200 starts at 0, and going back to 100 brings stage 3 again.
  if (_currentBet != 0) TakeSnapshot();
  const std::string key = std::to_string(bet);
  if (const int32_t* stage = data.betStageSnapshots.Find(key)) {
    _athenaStepAnimation->SetStage(*stage);
    data.trSaveData->_ruleIndex = Get(data.betRuleIndexSnapshots, bet);
    data.trSaveData->_curIDOccurCount = Get(data.betCurCountSnapshots, bet);
  } else if (_currentBet != 0) {
    // An unknown bet starts from nothing only when another bet was live. Coming from bet 0, the
    // present progress is kept and passes to the new bet.
    _athenaStepAnimation->ResetProgress();
    data.trSaveData->_ruleIndex = 0;
    data.trSaveData->_curIDOccurCount = 0;
  }
  _currentBet = bet;
}

void BetProgressActivity::Save() {
  // Without an animation the live stage would read 0, so saving then would file a false value over
  // the stored one.
  if (!_athenaStepAnimation) return;
  BetProgressData& data = saveData();
  if (_currentBet != 0) TakeSnapshot();
  data.stepTotalStage = LiveStage();
  data.currentBet = _currentBet;
  SlotGameExtend::SaveData(SAVE_ID(), data.ToJson());
}

task::Task<> BetProgressActivity::StepFeatureProgress() {
  // The local pointer lives in the coroutine, so the activity is kept alive while the base step is
  // awaited.
  auto self = weak_from_this().lock();
  EnsureModel();
  // The stage is read after EnsureModel, which may load another bet's progress, and before the
  // step, so the difference is this step's gain alone.
  const int32_t before = LiveStage();
  co_await SlotActivity::StepFeatureProgress();
  // A step without hits leaves the statistics alone.
  if (lastStep() <= 0) co_return;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(statsName(), fmt::format("hits at bet {}", _currentBet), static_cast<uint64_t>(lastStep()));
  if (LiveStage() > before)
    stats.Count(statsName(), fmt::format("stages at bet {}", _currentBet),
                static_cast<uint64_t>(LiveStage() - before));
}

void BetProgressActivity::OnRuleFired() {
  FeatureStats::Inst().Count(statsName(), fmt::format("fires at bet {}", _currentBet));
}

void BetProgressActivity::SetActivityUIVisible(bool visible) {
  SlotGame* slot = _paras ? _paras->Slot() : nullptr;
  auto view = slot ? SlotGameExtend::GetActivityMainGCom(*slot) : nullptr;
  if (!view) return;
  // A child that the view does not have is passed over.
  for (const char* name : {"n64", "effect_theme"})
    if (auto child = view->FindChild(name)) child->SetVisible(visible);
}

void BetProgressActivity::AddStateDigest(std::string& out, uint64_t bet) const {
  const BetProgressData& data = saveData();
  // Every bet's progress alike, the live one filed under its bet.
  SlotOrderedMap<uint64_t, std::pair<int32_t, std::pair<int32_t, int32_t>>> all;
  for (const auto& [k, v] : data.betStageSnapshots) {
    const uint64_t b = std::stoull(k);
    all.Set(b, {v, {Get(data.betRuleIndexSnapshots, b), Get(data.betCurCountSnapshots, b)}});
  }
  // The live state goes in last and replaces the snapshot of the same bet, which may be older.
  if (_athenaStepAnimation && _currentBet != 0)
    all.Set(_currentBet, {LiveStage(), {data.trSaveData->_ruleIndex, data.trSaveData->_curIDOccurCount}});
  // The ordered map sorts by the number of the bet, so the text does not depend on the order in
  // which bets were played.
  std::map<uint64_t, std::string> lines;
  for (const auto& [b, s] : all) {
    // A bet of 0 asks for all bets, any other for that one alone.
    if (bet != 0 && b != bet) continue;
    // An empty bet reads the same as one never played.
    if (s.first == 0 && s.second.first == 0 && s.second.second == 0) continue;
    // Stage 2, rule index 1 and 3 hits at bet 500 read " at 500 stage 2 step 1 hits 3;".
    lines[b] = fmt::format(" at {} stage {} step {} hits {};", b, s.first, s.second.first, s.second.second);
  }
  out += std::string(statsName()) + ":";
  for (const auto& [b, line] : lines)
    out += line;
  out += "\n";
}
