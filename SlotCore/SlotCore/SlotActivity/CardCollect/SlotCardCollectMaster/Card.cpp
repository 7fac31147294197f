/*
 * Moves a card's received and unspent copies together; isNew is set before isHaved, which its test
 * depends on.
 */
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/Card.h"

void Card::CountChange(int32_t c) {
  if (c > 0) {
    if (!isHaved) isNew = true;
    isHaved = true;
  }
  count += c;
  leftCount += c;
}

void Card::Reset() {
  count = 0;
  leftCount = 0;
  isNew = false;
  isNowGet = false;
  isHaved = false;
}

std::string Card::GetPath() const {
  return "ui://pack_cardseason" + std::to_string(season);
}
