#include "SlotCore/SlotCore/SlotShop/ShopPopups.h"

#include "platform/core/Lazy.h"

ShopPopups::ShopPopups() {
  popupToast = [](int index) { Inst().calls.push_back("PopupToast " + std::to_string(index)); };
}

ShopPopups& ShopPopups::Inst() {
  return core::Lazy<ShopPopups>::Inst();
}
