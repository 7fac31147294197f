// A pig-count jackpot record's body (the eight pools after the header):
// whatever it holds, the reader takes whole pools only, never reads past
// the end, and reads the same after writing the pools again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/PigJackPot.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::ByteReader reader(core::ByteView(data, size));
  std::array<uint64_t, PigJackPots::kLevels> pools{};
  PigJackPots::ReadPools(reader, pools);
  if (!reader.ok() || reader.position() > size) std::abort();
  const size_t whole = std::min<size_t>(size / 8, PigJackPots::kLevels);
  if (reader.position() != whole * 8) std::abort();
  for (size_t i = whole; i < pools.size(); ++i) {
    if (pools[i] != 0) std::abort();
  }
  core::ByteWriter writer;
  PigJackPots::WritePools(writer, pools);
  if (writer.bytes().size() != PigJackPots::kBodyBytes) std::abort();
  core::ByteReader again(core::ByteView(writer.bytes()));
  std::array<uint64_t, PigJackPots::kLevels> back{};
  PigJackPots::ReadPools(again, back);
  if (back != pools) std::abort();
  return 0;
}
