/*
 * Runs a ladder of eight pig-count jackpots, each with its own growing pool. Every bet feeds all
 * eight pools, and an award pays one pool plus a multiple of the bet, then empties that pool. The
 * pools change only in memory until Save writes them, in ladder order, to the theme's record, from
 * which Load restores them.
 */
#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/PigJackPot.h"

#include <algorithm>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

void PigJackPot::Onbet(uint64_t bet) {
  // The fraction is lost on each bet, not carried over: ten bets of 250 add 2 each, 20 in all
  // rather than 25.
  progressived += static_cast<uint64_t>(static_cast<double>(bet) * 0.01);
}

uint64_t PigJackPot::Coins(bool free, uint64_t bet) const {
  // A negative multiple counts as 0, since casting it to unsigned would give a huge award. Nine
  // pigs in a free game at bet 1000 with 50 in the pool give 50 + 1000 * 24 = 24050.
  return progressived + bet * static_cast<uint64_t>(std::max(free ? fbet : mbet, 0));
}

void PigJackPot::Save(core::ByteWriter& writer, int32_t, int32_t) const {
  writer.WriteUInt64(progressived);
}

void PigJackPot::Read(core::ByteReader& reader, int32_t, int32_t) {
  progressived = reader.ReadUInt64();
}

PigJackPots::PigJackPots()
    : jackPots{PigJackPot(7, 3, 4),      PigJackPot(8, 10, 12),   PigJackPot(9, 20, 24),
               PigJackPot(10, 30, 40),   PigJackPot(11, 50, 60),  PigJackPot(12, 100, 150),
               PigJackPot(13, 250, 300), PigJackPot(14, 450, 500)} {}

PigJackPot& PigJackPots::ForCount(int pigCount) {
  // The index is the distance from kFirstCount, so jackPots must stay in rising pig order without
  // gaps: 9 pigs give index 2.
  const int level = std::clamp(pigCount - kFirstCount, 0, kLevels - 1);
  return jackPots[static_cast<size_t>(level)];
}

uint64_t PigJackPots::Award(int pigCount, bool free, uint64_t bet) {
  PigJackPot& jp = ForCount(pigCount);
  // The value is taken before Reset, which would otherwise wipe the pool out of the award.
  const uint64_t coins = jp.Coins(free, bet);
  jp.Reset();
  return coins;
}

void PigJackPots::Onbet(uint64_t bet) {
  for (PigJackPot& jp : jackPots)
    jp.Onbet(bet);
}

void PigJackPots::ReadPools(core::ByteReader& reader, std::array<uint64_t, kLevels>& pools) {
  pools.fill(0);
  for (uint64_t& pool : pools) {
    // A body of 20 bytes fills two pools and leaves 4 bytes unread.
    if (reader.remaining() < 8) return;
    pool = reader.ReadUInt64();
  }
}

void PigJackPots::WritePools(core::ByteWriter& writer, const std::array<uint64_t, kLevels>& pools) {
  for (uint64_t pool : pools)
    writer.WriteUInt64(pool);
}

bool PigJackPots::Load(const std::string& themeId) {
  std::array<uint64_t, kLevels> pools{};
  const bool read = SlotDB::ReadDB(
      FileName(themeId), [&pools](core::ByteReader& reader, int32_t, int32_t) { ReadPools(reader, pools); });
  // When the read fails, every pool goes to 0, so amounts from an earlier load do not linger.
  for (size_t i = 0; i < pools.size(); ++i)
    jackPots[i].progressived = read ? pools[i] : 0;
  return read;
}

bool PigJackPots::Save(const std::string& themeId) const {
  std::array<uint64_t, kLevels> pools{};
  for (size_t i = 0; i < pools.size(); ++i)
    pools[i] = jackPots[i].progressived;
  return SlotDB::SaveDB(FileName(themeId), kVersion,
                        [&pools](core::ByteWriter& writer, int32_t, int32_t) { WritePools(writer, pools); });
}
