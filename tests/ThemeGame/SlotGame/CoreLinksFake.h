#pragma once
// A stand-in for the player record, configuration and A/B group as the
// engine's data types see them through SlotCoreLinks.

#include <cstdint>
#include <map>
#include <string>

#include "ThemeGame/SlotGame/SlotCoreLinks.h"

struct CoreLinksFake {
  int level = 0;
  int betLevel = 0;
  bool vip = false;
  bool openToAll = false;
  int groupMin = 0;
  std::string dataName = "data";
  std::map<std::string, uint64_t> lastBetGetCoin;

  // The fake must outlive the links it installs (SlotCoreLinks is reset by the harness).
  void Install() {
    SlotCoreLinks& l = SlotCoreLinks::Inst();
    l.playerLevel = [this] { return level; };
    l.playerBetLevel = [this] { return betLevel; };
    l.setPlayerBetLevel = [this](int b) { betLevel = b; };
    l.isVip = [this] { return vip; };
    l.openToAll = [this] { return openToAll; };
    l.groupMinBetLevel = [this] { return groupMin; };
    l.dataName = [this] { return dataName; };
    l.lastBetGetCoin = [this](const std::string& name) {
      auto it = lastBetGetCoin.find(name);
      return it == lastBetGetCoin.end() ? uint64_t{0} : it->second;
    };
  }
};
