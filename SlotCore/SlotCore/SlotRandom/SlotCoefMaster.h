#pragma once
// Coefficient tables of the adaptive rates, switched on by game events. Nothing creates one.

#include <map>
#include <string>

#include "platform/json/Node.h"

class SlotRandContainer;

// Per entry, the coefficient tables {"<coefficient>": {"base", "delta", "debuff"}};
// switching a coefficient on adds it to every entry that has a table for it.
class SlotCoefMaster {
 public:
  void Read(const std::string& entry, const json::Node& table);
  // For the "game-loaded" and "paid-price" events: adds coefficient `coef`
  // to the entries of `container` that have it and do not hold it yet.
  void SwitchOn(const std::string& coef, SlotRandContainer& container) const;

 private:
  struct Table {
    float base = 0.0f;
    float delta = 0.0f;
    bool debuff = false;
  };
  std::map<std::string, std::map<std::string, Table>> _tables;  // entry -> coefficient -> table
};
