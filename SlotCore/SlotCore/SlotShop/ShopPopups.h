#pragma once
// ShopPopups: the popup-kit calls the shop makes, until the popup kit lands.
// The popup issue replaces the slot with SlotTools::PopupToast.

#include <functional>
#include <string>
#include <vector>

// Per thread, fresh after core::ResetAllSingletons. The default slot records
// "PopupToast N" in `calls` and shows nothing; a toast needs no answer, so
// nothing waits on it.
struct ShopPopups {
  ShopPopups();
  static ShopPopups& Inst();

  std::vector<std::string> calls;
  // SlotTools::PopupToast: page 3 is "purchase failed".
  std::function<void(int index)> popupToast;
};
