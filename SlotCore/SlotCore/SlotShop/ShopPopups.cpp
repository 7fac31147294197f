/*
 * Records each toast the shop asks for, then shows it if a slot is set.
 */
#include "SlotCore/SlotCore/SlotShop/ShopPopups.h"

#include "platform/core/Lazy.h"

ShopPopups::ShopPopups() = default;

ShopPopups& ShopPopups::Inst() {
  return core::Lazy<ShopPopups>::Inst();
}

void ShopPopups::Toast(int index) {
  calls.push_back("PopupToast " + std::to_string(index));
  if (popupToast) popupToast(index);
}
