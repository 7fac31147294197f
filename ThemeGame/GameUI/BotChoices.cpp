/*
 * Keeps the offers in one vector searched by exact path, shared by callers through core::Lazy.
 */
#include "ThemeGame/GameUI/BotChoices.h"

#include <algorithm>

#include "platform/core/Lazy.h"

BotChoices& BotChoices::Inst() {
  return core::Lazy<BotChoices>::Inst();
}

void BotChoices::Add(std::string path, Kind kind) {
  // A path offered again keeps its place and takes the new kind: Choice, then Video, leaves one
  // Video offer.
  for (Offer& o : offers_) {
    if (o.path == path) {
      o.kind = kind;
      return;
    }
  }
  offers_.push_back({std::move(path), kind});
}

void BotChoices::Withdraw(std::string_view path) {
  std::erase_if(offers_, [&](const Offer& o) { return o.path == path; });
}

void BotChoices::WithdrawPrefix(std::string_view prefix) {
  std::erase_if(offers_, [&](const Offer& o) { return std::string_view(o.path).starts_with(prefix); });
}
