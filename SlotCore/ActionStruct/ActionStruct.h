#pragma once
// ActionStruct: one campaign of "Configs/cam" (a sale offer or a prompt) with
// its popup rules, time window and cards, and its record file.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/json/Node.h"

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

// Popup rules ("show").
struct POPStruct {
  bool popup = false;
  uint16_t rate = 0;
  int32_t popupInterval = 0;
  int32_t lastPopupTime = 0;
  // Event name -> handle of its registered handler (0 until registered).
  std::map<std::string, int32_t> popupEvents;

  void Restore(const json::Node& j);
  void Init() { lastPopupTime = 0; }
};

// Time window ("time").
struct TIMEStruct {
  int32_t start = 0;
  int32_t end = 0;
  // Above 0: a countdown of this length from the first show.
  int32_t duration = 0;
  // First show of a countdown campaign; 0 until then.
  int32_t begin = 0;

  void Restore(const json::Node& j);
  // now >= start and (end <= 0 or now < end).
  bool IsStart(int32_t now) const;
  // A countdown begins at its first show.
  void OnShow();
  bool IsCountdownTimer() const { return duration > 0; }
  void Initialize() {}
};

// One step of a price list.
struct PriceStruct {
  int32_t bill = 0;
  int32_t originBill = 0;
  // Percent saved against the origin price.
  int32_t priceDiscount = 0;
  // Coin multiple of the origin bill over the bill, in percent.
  int32_t coinExtra = 0;
};

struct SHOPStruct {
  std::string type;
  std::vector<PriceStruct> bills;

  void Restore(const json::Node& j);
  // Step doneTime, the last one once the list is used up; an empty step for
  // an empty list.
  PriceStruct GetPrice(uint32_t doneTime) const;
};

struct PLAYGOALStruct {
  std::string name;
  uint64_t count = 0;
  uint64_t realCount = 0;
  uint64_t currentCount = 0;

  void Restore(const json::Node& j);
};

struct PLAYStruct {
  std::string game;
  std::vector<PLAYGOALStruct> targets;

  void Restore(const json::Node& j);
};

struct ACTStruct {
  // "shop", "action", "event" or "play".
  std::string name;
  SHOPStruct shop;
  std::vector<std::string> action;
  std::string eventName;
  PLAYStruct play;

  void Restore(const json::Node& j);
};

struct REWARDStruct {
  std::string name;
  uint64_t count = 0;
  uint64_t realCount = 0;
  bool isCoin = false;
  bool isLuckyBonus = false;
  bool isTicket = false;
  bool isScratchCard = false;
  bool isShield = false;
  bool isDice = false;
  bool isBall = false;
  bool isDiamond = false;
  bool isCardLevel1 = false;
  bool isCardLevel2 = false;
  bool isCardLevel3 = false;
  int16_t extra = 0;

  void Restore(const json::Node& j);
  // What the reward gives now: realCount plus extra percent (a lucky bonus
  // is recounted from the lost bank first).
  uint64_t RewardCount();
};

struct ActionCard {
  uint16_t idx = 0;
  ACTStruct act;
  std::vector<REWARDStruct> rewards;

  void Restore(const json::Node& j);
  // The card's price step at doneTime is free (bill 0).
  bool IsFree(uint32_t doneTime) const;
};

struct ActionStruct {
  // Record format written by Save.
  static constexpr int32_t kRecordVersion = 2;

  std::string name;
  uint32_t loop = 0;
  uint32_t doneTime = 0;
  POPStruct popup;
  std::string package;
  std::string component;
  TIMEStruct time;
  std::vector<ActionCard> cards;
  std::vector<int32_t> versions;
  std::string eventName;
  std::function<void()> closeListener;
  bool isHot = false;
  bool inBox = false;

  void Restore(const json::Node& j);
  void Init() { doneTime = 0; }
  bool ValidVersion(int32_t ver) const;
  bool IsDone() const { return doneTime >= loop; }
  // A file at the path given by package.
  bool Cached() const;
  // The record body (after the file header).
  void Save(core::ByteWriter& w, int32_t salt, int32_t ver) const;
  void Read(core::ByteReader& r, int32_t salt, int32_t ver);
  // The purchase tag: "sale_" + the name lower-cased, blanks as "_".
  std::string PayTag() const;
};
