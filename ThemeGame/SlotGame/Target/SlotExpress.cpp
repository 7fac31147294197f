/*
 * Builds a strategy tree from JSON nodes and walks it to yield the name of the current target set.
 * Update, TriggerSpin and CurrentTarget descend through the child at _frameIdx, so they agree on
 * which leaf is running. Reset starts a node and the chain of first children below it. TriggerSpin
 * changes just a counter: Update must follow before CurrentTarget can show a phase change.
 */
#include "ThemeGame/SlotGame/Target/SlotExpress.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"

namespace {

int32_t NowSeconds() {
  return static_cast<int32_t>(core::Clock::Get().NowUnix());
}

// CurrentTarget returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoTarget;

}  // namespace

std::optional<SlotExpressType> ToExpressType(std::string_view text) {
  if (text == "root") return SlotExpressType::ROOT;
  if (text == "spin") return SlotExpressType::SPIN;
  if (text == "time") return SlotExpressType::TIME;
  if (text == "loop") return SlotExpressType::LOOP;
  return std::nullopt;
}

std::optional<SlotExpress> SlotExpress::Read(const json::Node& node, std::string_view where) {
  const std::string typeText = node["type"].AsString();
  const std::optional<SlotExpressType> type = ToExpressType(typeText);
  if (!type) {
    core::Log::Warningf("controller.json: {}: node type \"{}\" is unknown; the node is skipped", where,
                        typeText);
    return std::nullopt;
  }
  SlotExpress e;
  e._type = *type;
  e._a = Amount(node["count"].AsInt(), node["op"].AsInt());
  e._target = node["target"].AsString();
  const json::Node exps = node["exps"];
  if (exps.IsArray()) {
    e._expresses.reserve(exps.size());
    for (const json::Node& child : exps) {
      // An unknown child is dropped with its whole subtree, and _frameIdx counts the kept
      // children.
      if (std::optional<SlotExpress> c = Read(child, where)) e._expresses.push_back(std::move(*c));
    }
  }
  return e;
}

bool SlotExpress::IsRunning() const {
  const int32_t v = _type == SlotExpressType::TIME ? NowSeconds() - _start : _current;
  return _a.Match(v);
}

SlotExpress* SlotExpress::Running() {
  if (_frameIdx < 0 || _frameIdx >= static_cast<int32_t>(_expresses.size())) return nullptr;
  return &_expresses[static_cast<size_t>(_frameIdx)];
}

const SlotExpress* SlotExpress::Running() const {
  if (_frameIdx < 0 || _frameIdx >= static_cast<int32_t>(_expresses.size())) return nullptr;
  return &_expresses[static_cast<size_t>(_frameIdx)];
}

bool SlotExpress::TriggerSpin() {
  // A SPIN node with children passes the event down: its own _current counts completed passes, not
  // spins.
  if (!_expresses.empty()) {
    SlotExpress* child = Running();
    return child != nullptr && child->TriggerSpin();
  }
  if (_type == SlotExpressType::SPIN) {
    ++_current;
    return true;
  }
  return false;
}

void SlotExpress::Update() {
  if (_expresses.empty()) return;
  SlotExpress* child = Running();
  if (child != nullptr) {
    // The child steps first, so a pass it completes now already counts when its condition is
    // tested.
    child->Update();
    if (child->IsRunning()) return;
  }
  // A tree walked before its first Reset starts at its first phase.
  int32_t next = child == nullptr ? 0 : _frameIdx + 1;
  // With three children, leaving index 2 gives 3, which wraps to 0 and adds one completed pass.
  if (next >= static_cast<int32_t>(_expresses.size())) {
    next = 0;
    ++_current;
  }
  _frameIdx = next;
  // The phase may have run in an earlier pass, so its counter and clock start afresh. Its own
  // condition is first tested on the next call.
  _expresses[static_cast<size_t>(next)].Reset();
}

void SlotExpress::Reset() {
  _current = 0;
  if (_type == SlotExpressType::TIME) _start = NowSeconds();
  _frameIdx = 0;
  // Later children are reset when Update enters them, so a TIME phase counts from its own start.
  if (!_expresses.empty()) _expresses.front().Reset();
}

const std::string& SlotExpress::CurrentTarget() const {
  if (_expresses.empty()) return _target;
  const SlotExpress* child = Running();
  return child == nullptr ? kNoTarget : child->CurrentTarget();
}
