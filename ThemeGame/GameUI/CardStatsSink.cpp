#include "ThemeGame/GameUI/CardStatsSink.h"

#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardStats.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"

namespace {

constexpr std::string_view kFeature = "album";

const CardStats kSink{
    [](std::string_view name, uint64_t n) { FeatureStats::Inst().Count(kFeature, name, n); },
    [](std::string_view name, int64_t bucket) { FeatureStats::Inst().Histogram(kFeature, name, bucket); },
    [](std::string_view kind, const num::BigInt& amount) {
      FeatureStats::Inst().Reward(kFeature, kind, amount);
    },
    [](const std::string& path, CardStats::Tap kind) {
      BotChoices::Inst().Add(path, kind == CardStats::Tap::Video     ? BotChoices::Kind::Video
                                   : kind == CardStats::Tap::Decline ? BotChoices::Kind::Decline
                                                                     : BotChoices::Kind::Choice);
    },
    [](std::string_view prefix) { BotChoices::Inst().WithdrawPrefix(prefix); },
};

}  // namespace

void InstallCardStatsSink() {
  CardStats::Install(&kSink);
}
