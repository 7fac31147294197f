#pragma once
// MainUIRightBar: the lobby's side buttons (holiday and event shortcuts, the
// fan page, the coin pig, free coins for a video, the ad-gift panel) and the
// settings menu with the redeem-code box. Keeps no state of its own: it lives
// in the current view's handlers, the default store and the "adgift-time" timer.

#include <cstdint>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"

class MainUIRightBar {
 public:
  static constexpr const char* kFreeCoinTimer = "adgift-time";
  static constexpr const char* kFreeCoinCount = "adgift-count";
  static constexpr int32_t kFreeCoinCooldown = 300;
  static constexpr const char* kLanguageKey = "language-id";

  void Init(const ui::Ptr<ui::Component>& view) { BindRightBar(view); }
  void BindRightBar(const ui::Ptr<ui::Component>& view);
  void BindFreeCoin(const ui::Ptr<ui::Button>& button);
  void BindNewAdGift(const ui::Ptr<ui::Button>& button);
  void PopupSettingMenu();
  void PopupFreeCoin();
  void PopupCode();

  // The "$0.99" coins at the history bet, a tenth of them.
  static uint64_t FreeCoinAmount();
  // The engine preference; a value outside 0..3 reads 0.
  static int32_t LanguageId();
  // The name of language `picked` written in language `current`.
  static std::string LanguageName(int32_t current, int32_t picked);
  // The redeem box's submit of the typed text.
  static void SubmitCode(const ui::Ptr<ui::Component>& box, const std::string& typed);
  // Runs the test action of a test-mode code; false when the text is none.
  // Only debug and test builds know the table.
  static bool RunTestCode(const std::string& text);
};
