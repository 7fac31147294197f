#pragma once
// SlotAdGiftMaster: the lobby's daily ad-gift panel. A bar pays three coin
// prizes at 3, 6 and 10 rewarded videos of the day; a light runs round eight
// gift cells, once free, then once per video. Kept in the record "adgift-mt".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"

namespace ui {
class Window;
}

class SlotAdGiftMaster {
 public:
  static constexpr const char* kFile = "adgift-mt";
  static constexpr const char* kPackage = "pack_adgift";
  static constexpr const char* kCountdown = "adgift-countdown";
  static constexpr int32_t kVersion = 0;
  static constexpr int32_t kSpins = 11;
  static constexpr int32_t kCells = 8;

  struct Gift {
    const char* type;  // "coin" (times the history bet), "diamond", "wheel", "double"
    int32_t count;
  };
  // The cell children in ring order, clockwise round the centre "5".
  static constexpr std::array<const char*, kCells> kRing = {"1", "2", "3", "6", "9", "8", "7", "4"};
  static constexpr std::array<Gift, kCells> kGifts = {{{"coin", 5},
                                                       {"diamond", 20},
                                                       {"wheel", 1},
                                                       {"double", 1},
                                                       {"coin", 5},
                                                       {"diamond", 20},
                                                       {"coin", 10},
                                                       {"double", 2}}};

  static SlotAdGiftMaster& Inst();
  // The defaults, the record, and the count of every paying video from now on.
  SlotAdGiftMaster();
  SlotAdGiftMaster(const SlotAdGiftMaster&) = delete;
  SlotAdGiftMaster& operator=(const SlotAdGiftMaster&) = delete;

  // The daily check: the day starts at its local midnight and is over once
  // more than 86400 s have passed since.
  void CheckTime();
  void Reset();
  // Opens the panel ("pack_adgift"); without the package only the event and the check.
  void Popup();
  int32_t GetRedCount() const { return spinMax; }
  void AddAdCount();
  bool Save() const;
  void Read();

  // Steps of the light from lastId to land on s: five turns and the way there.
  static int32_t StepCount(int32_t lastId, int32_t s);
  // A coin gift's or a bar prize's coins at the present history bet.
  static uint64_t Coins(int32_t count);

  int32_t adCount = 0;
  int32_t loginTime = 0;
  std::vector<int32_t> barPrizes{20, 30, 50};
  std::vector<int32_t> barTargets{3, 6, 10};
  std::vector<bool> barPriGets = std::vector<bool>(3, false);
  std::vector<bool> gots = std::vector<bool>(kCells, false);
  int32_t adMax = 10;
  int32_t lastPos = 0;
  bool first = true;
  int32_t spinMax = kSpins;
  int32_t lastId = 0;

  // The prize popup of ring position s, as a landing opens it.
  void PopupPrize(int32_t s);
  // The panel last opened, or null once it is gone.
  std::shared_ptr<ui::Window> window() const;

 private:
  struct View;
  void BindSpin(const std::shared_ptr<View>& v);
  void BindBar(const std::shared_ptr<View>& v);
  void ShowCounter(const std::shared_ptr<View>& v);
  void Spin(const std::shared_ptr<View>& v);
  void Land(const std::shared_ptr<View>& v, int32_t s);

  // Kept while the panel may still be open: its handlers hold it weakly.
  std::shared_ptr<View> view_;
  SlotDBSource source_;
};
