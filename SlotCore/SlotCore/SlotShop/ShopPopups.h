#pragma once
// ShopPopups: the popup-kit calls the shop makes. Until the popup kit lands
// its slot shows nothing; the popup issue points it at SlotTools::PopupToast.

#include <functional>
#include <string>
#include <vector>

// Per thread, fresh after core::ResetAllSingletons.
struct ShopPopups {
  ShopPopups();
  static ShopPopups& Inst();

  // Records "PopupToast N" in `calls`, then shows it through the slot. A
  // toast needs no answer, so nothing waits on it.
  void Toast(int index);

  // Every toast the shop asked for, whoever shows it.
  std::vector<std::string> calls;
  // SlotTools::PopupToast: page 3 is "purchase failed". Empty: nothing shown.
  std::function<void(int index)> popupToast;
};
