// The [player] helpers of SlotTools: segment names and the balance's digits.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"

namespace {

// Index = segment value + 1. Analytics and configuration tables use these texts.
constexpr std::array<std::string_view, 10> kTypeNames = {
    "unknown_user", "new_user",  "normal_user", "game_user", "retention_user",
    "pay1_user",    "pay2_user", "pay3_user",   "pay4_user", "lost_user"};

}  // namespace

std::optional<SlotPlayerType> SlotTools::ToPlayerType(std::string_view s) {
  // "unknown_user" names no segment a table may ask for.
  for (size_t i = 1; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == s) return static_cast<SlotPlayerType>(static_cast<int32_t>(i) - 1);
  core::Log::Errorf("SlotTools: \"{}\" is not a player type name", s);
  return std::nullopt;
}

std::string SlotTools::PlayerType2String(SlotPlayerType type) {
  const int32_t index = static_cast<int32_t>(type) + 1;
  if (index < 0 || index >= static_cast<int32_t>(kTypeNames.size()))
    throw std::out_of_range("SlotPlayerType " + std::to_string(index - 1) + " has no name");
  return std::string(kTypeNames[index]);
}

std::string SlotTools::GetPlayerLevel() {
  const SlotPlayer* player = SlotPlayer::Inst();
  return std::to_string((player ? player->GetLevel() : 0) + 1);
}

int SlotTools::GetDigitCount() {
  const SlotPlayer* player = SlotPlayer::Inst();
  return player ? GetDigitCount(player->GetGold()) : 1;
}
