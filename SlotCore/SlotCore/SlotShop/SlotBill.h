#pragma once
// SlotBill: one price point of the shop; SlotSpecialOffer: a discounted offer
// record.

#include <cstdint>
#include <string>

// A value record, copied on assignment. Bill 0 is always "FREE".
struct SlotBill {
  // Store product number: passed to the SDK's pay call, carried back by its payment events.
  uint8_t _billId = 0;
  // Configured price: a currency sign, then a decimal number with "." ("$0.99").
  std::string _price;
  // Shown on buy buttons: the configured price, or the store's price text once applied.
  std::string _localPrice;
  // _price from its second character on, as a number; 0 when that is no number.
  float _priceNumber = 0;
};

struct SlotSpecialOffer {
  std::string Id;
  SlotBill Bill;
  uint8_t Off = 0;
  uint64_t Coin = 0;
};
