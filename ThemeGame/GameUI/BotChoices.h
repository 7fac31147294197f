#pragma once
// BotChoices: the taps a feature waits on that the screen bot cannot know by
// name (a pick board's cards, a castle, a theme popup's buttons). A feature
// offers each target while it waits on it and withdraws it when it stops; the
// screen bot taps one of the touchable offered choices, chosen uniformly, and
// takes a rewarded-video offer with an even chance (else its decline).
// Offering costs a vector push; nothing else reads the list. Per thread.

#include <string>
#include <string_view>
#include <vector>

class BotChoices {
 public:
  enum class Kind {
    Choice,   // one of several equal choices (a card, a box, a sector)
    Video,    // takes a rewarded-video offer
    Decline,  // declines the video offer beside it
  };
  struct Offer {
    std::string path;  // a UI query path, as `ui tap` takes it ("window:popup/bt_start")
    Kind kind = Kind::Choice;
  };

  static BotChoices& Inst();

  // Offers a target again only once: the same path twice is one offer.
  void Add(std::string path, Kind kind = Kind::Choice);
  void Withdraw(std::string_view path);
  // Withdraws every target whose path begins with prefix ("window:popup_pick/").
  void WithdrawPrefix(std::string_view prefix);
  void Clear() { offers_.clear(); }

  const std::vector<Offer>& offers() const { return offers_; }
  bool empty() const { return offers_.empty(); }

 private:
  std::vector<Offer> offers_;
};
