#pragma once
// SlotTools: the static helpers every screen and feature calls. This header
// holds the core half; the popup and reward-effect half is declared alongside
// it as it arrives.
//
// Index: [clock] · [bet] · [coin texts] · [text] · [random] · [lists] ·
// [files] · [scheduling] · [positions] · [logging] · [scrambler] · [player]

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ByteReader.h"
#include "platform/core/Bytes.h"
#include "platform/num/BigInt.h"
#include "platform/ui/Object.h"

enum class SlotPlayerType : int32_t;

// What ParseGoldUnit made of a coin text: the amount, or why it was refused.
struct ParseGoldUnitResult {
  enum class Error { None, Format, Overflow };

  num::BigInt amount;
  Error error = Error::None;
  // The error's text ("无法解析数值: " and the text for a format error); empty when ok.
  std::string message;

  bool ok() const { return error == Error::None; }
  // Readers of a shown coin text keep the amount they already hold when the text is refused.
  num::BigInt ValueOr(const num::BigInt& fallback) const { return ok() ? amount : fallback; }
};

// Static helpers shared by every screen: clock and days, the reference bet,
// coin texts with unit suffixes, weighted picks, small list and text helpers,
// delayed calls.
class SlotTools {
 public:
  SlotTools() = delete;

  // ---- [clock] All read the device clock; times are whole Unix seconds. ----

  static int32_t GetNowTime();
  // Today's local date at this local clock time; Today() starts the local day.
  static int32_t Today(int hour = 0, int min = 0, int sec = 0);
  // Whole days since 1970-01-01 UTC.
  static int32_t GetDay();
  // True from local midnight at the start of that date on.
  static bool HasPassedDate(int year, int month, int day);
  // Seconds (not days) since the "default" store's "first-login-time".
  static int32_t LoginDay();

  // ---- [bet] ----

  // The "default" store's "hisb", 2000 when absent.
  static uint64_t HistoryBet();
  // HistoryBet() clamped to 8,000..500,000. The bounds passed do not move the
  // range: callers passing 10,000 still get the 8,000 floor.
  static uint64_t FixedHisBet(uint64_t min = 8000, uint64_t max = 500000);
  // Decimal digits of an amount; 1 for zero and anything negative.
  static int GetDigitCount(const num::BigInt& num);

  // ---- [coin texts] Decimals are truncated, never rounded. ----

  // Entry i stands for 1000^i.
  static constexpr std::array<std::string_view, 21> Units = {"",   "K",   "M",   "B",   "T",   "Qa",  "Qi",
                                                             "Sx", "Sp",  "Oc",  "No",  "Dc",  "Ud",  "Dd",
                                                             "Td", "Qad", "Qid", "Sxd", "Spd", "Ocd", "Nod"};

  // In full with "," between thousands: -123,456.
  static std::string FormatGold(const num::BigInt& v);
  // With a unit suffix: 1500 -> "1.50K", 1,000,005 -> "1.0M" (the decimals
  // shown never outnumber the digits of the remainder). significantDigits
  // below 1 means no limit; otherwise the smallest unit whose quotient text
  // fits in that many characters is taken.
  static std::string FormatGoldUnit(const num::BigInt& number, uint16_t decimalPlaces = 2,
                                    int significantDigits = -1);
  // FormatGoldUnit from 10^12 up, FormatGold below.
  static std::string FormatGoldCoin(const num::BigInt& v);
  // Reads a unit text back ("1.5K" -> 1500, suffixes in any case). Empty or
  // blank text is 0. A refused text is logged once and comes back as an
  // error; it never throws.
  static ParseGoldUnitResult ParseGoldUnit(std::string_view input);
  // The trailing zeros become copies of the lowest non-zero digit: 1200 -> 1222.
  static uint64_t NormalizeTrailingByLastNonZero(uint64_t value);

  // ---- [text] ASCII white space. ----

  static std::string LTrim(std::string_view s);
  static std::string RTrim(std::string_view s);
  static std::string Trim(std::string_view s);

  // ---- [random] WeightedRandom, RandomSelect and RandomIdx draw from the
  // engine's uniform generator; Shuffle from its own stream. ----

  // One value of (value, weight) pairs, with probability proportional to its
  // weight; the last value when every weight is 0. An empty table logs an
  // error and gives 0 without drawing.
  static int32_t WeightedRandom(std::span<const std::pair<int32_t, int32_t>> table);
  // Weighted pick over ws[offset], ws[offset + step], ... (weights may be
  // interleaved with other data); the index counted in steps. total is the
  // caller's sum of the weights; a draw past the weights gives 0. A step
  // below 1, or an offset that points outside ws, logs an error and gives 0.
  static int32_t RandomSelect(std::span<const int32_t> ws, int32_t total, int32_t step = 1,
                              int32_t offset = 0);
  // count distinct indices of 0..maxIdx-1 in the order drawn. A count above
  // maxIdx is logged and cut to maxIdx.
  static std::vector<uint16_t> RandomIdx(uint16_t maxIdx, uint16_t count);
  // Fisher-Yates from the end, on the shuffle stream.
  template <class List>
  static void Shuffle(List& list) {
    const auto size = std::size(list);
    for (auto n = size; n >= 2; --n) {
      const auto j = static_cast<decltype(n)>(ShuffleIndex(static_cast<int>(n)));
      std::iter_swap(std::begin(list) + j, std::begin(list) + (n - 1));
    }
  }

  // ---- [lists] ----

  // Each value cut to its low 16 bits (a reel's symbol ids).
  static std::vector<uint16_t> ConvertInt2Char(std::span<const int32_t> symbols);

  // ---- [files] ----

  // Column name -> its texts. Fields are split at every "," (no quoting, no
  // trimming); a line with a field count other than the header's is skipped;
  // a repeated column name keeps one list fed by each column of that name.
  // An unreadable file is logged and gives an empty map.
  static std::map<std::string, std::vector<std::string>> ReadCsvWithHeaders(const std::string& path);
  // A reader over bs past its leading 32-bit integer; bs must outlive it.
  static core::ByteReader GetJsonBuffer(core::ByteView bs);

  // ---- [scheduling] Both fire once, on the main thread. ----

  // On the UI tween clock; an absent callback schedules nothing.
  static void DelayCall(float time, std::function<void()> callback);
  // An interval then the call, as a sequence on the library tween clock.
  static void LaterCall(float delay, std::function<void()> f);

  // ---- [positions] ----

  static void SetScreenOrientation(bool land);
  // A screen position in the UI root's local coordinates.
  static ui::Vec2 GetLogicPos(ui::Vec2 pos);

  // ---- [logging] ----

  // Error points report here with a short key ("cpw", "lg", "cs", "ts").
  static void SlotLog(std::string_view k, std::string_view v);

  // ---- [scrambler] ----

  // XOR with a key byte taken from each byte's position; its own inverse.
  static core::Bytes DecodeBundle(core::ByteView originalBytes);

  // ---- [player] Segment names and the balance, defined with SlotPlayer. ----

  // The segment of a name "new_user" .. "lost_user"; "unknown_user" and any
  // other text are logged and give nullopt.
  static std::optional<SlotPlayerType> ToPlayerType(std::string_view s);
  // "unknown_user" .. "lost_user"; a value outside -1..8 throws std::out_of_range.
  static std::string PlayerType2String(SlotPlayerType type);
  // The player's level + 1 in decimal ("1" before login).
  static std::string GetPlayerLevel();
  // Decimal digits of the player's balance; 1 for zero, less, or no player.
  static int GetDigitCount();

 private:
  // Uniform in 0..n-1 on the shuffle stream.
  static int ShuffleIndex(int n);
};
