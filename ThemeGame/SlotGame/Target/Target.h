#pragma once
// Target and SubTarget: one weighted outcome kind of a target set, and its
// weighted sub-choices (win bands, jackpot names, free-game names).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/SlotGame/Target/ITarget.h"

namespace json {
class Node;
}

// Kind of outcome a target asks for. MUST_WIN has no file text: only the
// generator produces it.
enum class TargetType : int32_t {
  JACKPOT = 0,
  FREE = 1,
  WIN = 2,
  LOST = 3,
  MUST_WIN = 4,
};

// "jackpot", "freegame", "win", "lost"; nullopt for any other text.
std::optional<TargetType> ToTargetType(std::string_view text);

// One sub-choice of a target. For a WIN target the list runs from the
// largest multiple to the smallest: `_time` is the lower bound of the band,
// the previous entry's `_time` its upper bound. For JACKPOT and FREE targets
// `_name` names the theme's jackpot or free game.
class SubTarget : public ITarget {
 public:
  std::string _name;
  float _time = 0.0f;

  // "name" (default empty), "rate" and "time" (default 0).
  static SubTarget Read(const json::Node& node);
};

// One weighted entry of a target set.
class Target : public ITarget {
 public:
  TargetType _type = TargetType::LOST;
  std::vector<SubTarget> _subTargets;

  // "type", "rate" and "subs" (ignored when not an array). A "type" outside
  // the kind texts gives nullopt: the caller skips the entry.
  static std::optional<Target> Read(const json::Node& node);
};
