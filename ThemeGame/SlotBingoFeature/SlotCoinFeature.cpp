/*
 * Values a coin by adding up the probabilities of the registered pairs until the sum reaches one
 * random draw.
 */
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/Lazy.h"

SlotCoinFeature& SlotCoinFeature::Inst() {
  return core::Lazy<SlotCoinFeature>::Inst();
}

void SlotCoinFeature::AddSymbol(int32_t symbol, std::shared_ptr<std::vector<float>> table) {
  sym = symbol;
  weights = std::move(table);
}

void SlotCoinFeature::ClearSymbols() {
  sym = -1;
  if (weights) weights->clear();
}

float SlotCoinFeature::Apply(int32_t symbol) const {
  if (symbol != sym) return 0.0f;
  // Drawn before the table check, so the coin symbol uses up a random number even without a table.
  const float u = SlotRandom::GetSlotRandom();
  if (!weights) return 0.0f;
  float sum = 0.0f;
  // A trailing probability without its multiple is ignored.
  for (size_t k = 0; k + 1 < weights->size(); k += 2) {
    sum += (*weights)[k];
    if (u <= sum) return (*weights)[k + 1];
  }
  return 0.0f;
}
