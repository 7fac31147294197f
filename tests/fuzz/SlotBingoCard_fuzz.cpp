// A bingo card file's body: the first four bytes are the salt, the rest the
// body. Whatever reads must fit the 5 x 5 board and read the same after
// writing it again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t salt = 0;
  std::memcpy(&salt, data, 4);
  core::ByteReader reader(core::ByteView(data + 4, size - 4));
  SlotBingoFeature::Card card;
  if (!SlotBingoFeature::ReadBody(reader, salt, 5, 5, card)) return 0;
  if (card.grids.size() != 25) std::abort();
  for (const auto* list : {&card.activedCells, &card.selectedCells, &card.extraCells}) {
    for (uint16_t cell : *list) {
      if (cell >= 25) std::abort();
    }
  }
  for (uint16_t line : card.selectedLines) {
    if (line >= SlotBingoFeature::kLines) std::abort();
  }
  core::ByteWriter once;
  SlotBingoFeature::WriteBody(once, salt, card);
  core::ByteReader again(core::ByteView(once.bytes()));
  SlotBingoFeature::Card card2;
  if (!SlotBingoFeature::ReadBody(again, salt, 5, 5, card2)) std::abort();
  core::ByteWriter twice;
  SlotBingoFeature::WriteBody(twice, salt, card2);
  if (once.bytes() != twice.bytes()) std::abort();
  return 0;
}
