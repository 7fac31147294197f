#pragma once
// SlotNotification: the local notifications scheduled when the app goes to
// the background or quits, and the coin gift for a quick return.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace debug {
class Console;
}

// The one manager (Inst). Texts come in five languages from
// "Configs/notification"; the remote switch "local_notification" turns
// scheduling and cancelling on.
class SlotNotification {
 public:
  static constexpr const char* kConfigName = "Configs/notification";
  static constexpr const char* kIdKey = "notifi-id";
  static constexpr const char* kQuitTimeKey = "notifi-quit-time";
  static constexpr int kLanguages = 5;
  // Text indices 0..12 are scheduled; a config with fewer is short.
  static constexpr int kScheduledTexts = 13;

  static SlotNotification& Inst();
  SlotNotification();

  // Device id, switch, texts, language, last id. A missing, invalid or short
  // config is logged; the texts it has are kept and boot goes on.
  void Init();
  // Fills titles, contents and pics from the text of "Configs/notification";
  // what is bad or short is logged and the texts read so far are kept.
  void ReadConfig(std::string_view text);
  // s with the known emoji placeholders replaced.
  std::string Handle(std::string s) const;
  // Schedules the four quit notifications (nothing while the switch is off).
  void RegisterQuitNotifi();
  // Cancels them (nothing while the switch is off).
  void ResetQuitNotifi();
  // Pause and quit: ResetQuitNotifi, then RegisterQuitNotifi.
  void EnterBack();
  // Return: CheckEnter, CheckPrize(true), then ResetQuitNotifi.
  void ExitBack();
  // Marks a gift pending when the player comes back 301..419 s after leaving.
  void CheckEnter();
  // Hands out a pending gift; with foreHead 0.2 s later.
  void CheckPrize(bool foreHead);
  void WinPrize1();
  void WinPrize2();
  void Test() {}
  void Test2() {}
  void TestCancel() {}

  std::string uuid;
  bool open = false;
  std::array<std::vector<std::string>, kLanguages> titles;
  std::array<std::vector<std::string>, kLanguages> contents;
  std::vector<std::string> pics;
  std::vector<std::string> origins;
  std::vector<std::string> nows;
  int32_t languageId = 0;
  int32_t id = -1;
  int32_t duration = 120;
  bool getPrize2 = false;
  bool getPrize1 = false;
};

// notify state              id, switch, language, quit time and pending gifts
// notify enter|prize|back|return|init   runs CheckEnter, CheckPrize(false),
//                           EnterBack, ExitBack or Init
// probes: notify.id, notify.open, notify.pending ("none", "1", "2", "1,2")
void RegisterNotificationCommands(debug::Console& console);
