/*
 * Keeps coefficient tables per entry name and, on SwitchOn, copies the matching one into the
 * container entries of that name. Entries or coefficients without a table are passed over.
 */
#include "SlotCore/SlotCore/SlotRandom/SlotCoefMaster.h"

#include <algorithm>

#include "SlotCore/SlotCore/SlotRandom/SlotRand.h"

void SlotCoefMaster::Read(const std::string& entry, const json::Node& table) {
  auto& coefs = _tables[entry];
  for (const auto& [name, node] : table.Members()) {
    coefs[name] = Table{node["base"].AsFloat(), node["delta"].AsFloat(), node["debuff"].AsBool()};
  }
}

void SlotCoefMaster::SwitchOn(const std::string& coef, SlotRandContainer& container) const {
  for (auto& rand : container.entries()) {
    auto entry = _tables.find(rand._name);
    if (entry == _tables.end()) continue;
    auto t = entry->second.find(coef);
    if (t == entry->second.end()) continue;
    // A coefficient already held stays as it is with its hit count, so a repeated event neither
    // stacks nor restarts it.
    const bool held = std::any_of(rand._coefs.begin(), rand._coefs.end(),
                                  [&](const SlotCoef& c) { return c._name == coef; });
    if (!held) rand._coefs.emplace_back(coef, t->second.base, t->second.delta, t->second.debuff);
  }
}
