/*
 * Wires the links to lambdas that ask the running service at call time, so a player or test group
 * that appears after construction is picked up without rewiring. Reads of the player and the group
 * fall back to 0, false or a fixed name while that object is null.
 */
#include "ThemeGame/SlotGame/SlotCoreLinks.h"

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Lazy.h"
#include "platform/json/Node.h"

namespace {

// Before login there is no player and no test group; the engine then sees
// level 0, bet level 0, group A.
AbTest* Group() {
  return ABTestManager::Instance().abTest.get();
}

}  // namespace

SlotCoreLinks::SlotCoreLinks()
    : playerLevel([] {
        const SlotPlayer* p = SlotPlayer::Inst();
        return p ? p->GetLevel() : 0;
      }),
      playerBetLevel([] {
        const SlotPlayer* p = SlotPlayer::Inst();
        return p ? p->GetBetLevel() : 0;
      }),
      setPlayerBetLevel([](int level) {
        // Without a player the level is dropped, not kept for a later login.
        if (SlotPlayer* p = SlotPlayer::Inst()) p->SetBetLevel(level);
      }),
      isVip([] {
        const SlotPlayer* p = SlotPlayer::Inst();
        return p && p->_isVip;
      }),
      openToAll([] { return SlotConfig::Inst().IsOpenToAll(); }),
      groupMinBetLevel([] { return Group() ? Group()->GetMinBetLevel() : 0; }),
      dataName([] { return Group() ? Group()->GetDataName() : std::string("data"); }),
      freeName([](const json::Node& doc) {
        // The group sees the document, so its key may depend on the file.
        return Group() ? Group()->GetFreeName(doc) : std::string("freegames");
      }),
      lastBetGetCoin([](const std::string& name) { return SlotGameData::GetLastBetGetCoin(name); }) {}

SlotCoreLinks& SlotCoreLinks::Inst() {
  return core::Lazy<SlotCoreLinks>::Inst();
}
