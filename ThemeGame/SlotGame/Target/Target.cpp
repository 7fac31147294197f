/*
 * Turns outcome entries of the data file into Target objects. The type text is checked first, so
 * an unknown kind gives up before its rate or sub-entries are read.
 */
#include "ThemeGame/SlotGame/Target/Target.h"

#include "platform/json/Node.h"

std::optional<TargetType> ToTargetType(std::string_view text) {
  if (text == "jackpot") return TargetType::JACKPOT;
  if (text == "freegame") return TargetType::FREE;
  if (text == "win") return TargetType::WIN;
  if (text == "lost") return TargetType::LOST;
  return std::nullopt;
}

SubTarget SubTarget::Read(const json::Node& node) {
  SubTarget s;
  s._name = node["name"].AsString();
  s._rate = node["rate"].AsFloat();
  s._time = node["time"].AsFloat();
  return s;
}

std::optional<Target> Target::Read(const json::Node& node) {
  const std::optional<TargetType> type = ToTargetType(node["type"].AsString());
  if (!type) return std::nullopt;
  Target t;
  t._type = *type;
  t._rate = node["rate"].AsFloat();
  const json::Node subs = node["subs"];
  // Sub-entries keep their file order, because a WIN band takes its upper bound from the entry
  // before it.
  if (subs.IsArray()) {
    t._subTargets.reserve(subs.size());
    for (const json::Node& s : subs)
      t._subTargets.push_back(SubTarget::Read(s));
  }
  return t;
}
