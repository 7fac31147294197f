#pragma once
// SlotRateUs: the five-star rating prompt, the UI updater of RATEUS. It
// records nothing and opens no store page: choosing a star only closes it.

class SlotRateUs {
 public:
  SlotRateUs() = delete;

  // Binds the prompt to RATEUS, replacing any earlier updater. It opens
  // "Popup_Rating" of "common"; "bt_close" or a star closes it, then the
  // message's continuation runs (once).
  static void BindRateUs();
};
