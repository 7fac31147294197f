/*
 * Hands the card album's tap reports to the shared BotChoices list: one callback adds a path with
 * its kind translated, the other withdraws by prefix.
 */
#include "ThemeGame/GameUI/CardStatsSink.h"

#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardStats.h"
#include "ThemeGame/GameUI/BotChoices.h"

namespace {

const CardStats kSink{
    [](const std::string& path, CardStats::Tap kind) {
      BotChoices::Inst().Add(path, kind == CardStats::Tap::Video     ? BotChoices::Kind::Video
                                   : kind == CardStats::Tap::Decline ? BotChoices::Kind::Decline
                                                                     : BotChoices::Kind::Choice);
    },
    [](std::string_view prefix) { BotChoices::Inst().WithdrawPrefix(prefix); },
};

}  // namespace

void InstallCardStatsSink() {
  // Install is given an address, so the sink is a namespace constant that outlives this call.
  CardStats::Install(&kSink);
}
