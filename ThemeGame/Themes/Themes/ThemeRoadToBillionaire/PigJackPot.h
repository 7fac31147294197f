#pragma once
// PigJackPot: one pig-count jackpot (a pool fed by 1 % of every paid bet plus
// a bet multiple), and PigJackPots, the ladder of eight from 7 to 14 pigs
// with its record file "<theme id>jps".

#include <array>
#include <cstdint>
#include <string>

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

class PigJackPot {
 public:
  PigJackPot() = default;
  PigJackPot(uint16_t pigCount, int32_t mbet, int32_t fbet) : mbet(mbet), fbet(fbet), pigCount(pigCount) {}

  // 1 % of the bet, truncated: bets under 100 add nothing.
  void Onbet(uint64_t bet);
  uint64_t Coins(bool free, uint64_t bet) const;
  void Reset() { progressived = 0; }
  void Save(core::ByteWriter& writer, int32_t version, int32_t salt) const;
  void Read(core::ByteReader& reader, int32_t version, int32_t salt);

  int32_t mbet = 0;
  int32_t fbet = 0;
  uint64_t progressived = 0;
  uint16_t pigCount = 0;
};

class PigJackPots {
 public:
  static constexpr int kLevels = 8;
  static constexpr uint16_t kFirstCount = 7;
  // The record's format version and its body (eight pools).
  static constexpr int32_t kVersion = 0;
  static constexpr size_t kBodyBytes = 8 * kLevels;

  PigJackPots();

  // The jackpot of a pig count: 7 and below the first, 14 and above the last.
  PigJackPot& ForCount(int pigCount);
  // Pays the jackpot of the count: its value now, its pool emptied.
  uint64_t Award(int pigCount, bool free, uint64_t bet);
  void Onbet(uint64_t bet);

  // The pools in ladder order; a short body reads the pools it holds whole
  // and leaves the rest at 0.
  static void ReadPools(core::ByteReader& reader, std::array<uint64_t, kLevels>& pools);
  static void WritePools(core::ByteWriter& writer, const std::array<uint64_t, kLevels>& pools);
  bool Load(const std::string& themeId);
  bool Save(const std::string& themeId) const;
  static std::string FileName(const std::string& themeId) { return themeId + "jps"; }

  std::array<PigJackPot, kLevels> jackPots;
};
