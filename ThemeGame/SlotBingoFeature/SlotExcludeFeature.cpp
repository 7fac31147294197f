/*
 * Keeps each symbol's exclusion flags in a map and repeats those of ids 0 to 1023 in a flat vector
 * for fast lookup. Every change writes both and takes a new stamp, which tells callers that
 * results they derived are out of date. The boost symbol is read from the respin master instead
 * and moves no stamp.
 */
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"

#include <algorithm>
#include <atomic>

#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Lazy.h"

SlotExcludeFeature& SlotExcludeFeature::Inst() {
  return core::Lazy<SlotExcludeFeature>::Inst();
}

uint64_t SlotExcludeFeature::NextStamp() {
  // Shared by every thread's table: a new table never repeats an old one's stamp.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void SlotExcludeFeature::AddSym(int32_t sym, int32_t types) {
  stamp_ = NextStamp();
  symbols_[sym] = types;
  if (sym >= 0 && sym < kFlatLimit) {
    // Adding id 12 to an empty table makes 13 entries; the gaps hold 0, which excludes nothing.
    if (static_cast<int32_t>(flat_.size()) <= sym) flat_.resize(static_cast<size_t>(sym) + 1, 0);
    flat_[static_cast<size_t>(sym)] = types;
  }
}

void SlotExcludeFeature::RmSym(int32_t sym) {
  stamp_ = NextStamp();
  symbols_.erase(sym);
  if (sym >= 0 && sym < static_cast<int32_t>(flat_.size())) flat_[static_cast<size_t>(sym)] = 0;
}

void SlotExcludeFeature::ClearSyms() {
  stamp_ = NextStamp();
  symbols_.clear();
  flat_.clear();
}

int32_t SlotExcludeFeature::BoostSymbol() {
  return SlotRespinMaster::Inst()._boost;
}

bool SlotExcludeFeature::IsExclude(int32_t sym, int32_t type) const {
  return IsExclude(sym, type, BoostSymbol());
}

bool SlotExcludeFeature::Stored(int32_t sym, int32_t type) const {
  auto it = symbols_.find(sym);
  return it != symbols_.end() && (it->second & type) != 0;
}

uint64_t SlotExcludeFeature::ExcludedBelow64(int32_t type, int32_t boost) const {
  uint64_t bits = 0;
  const size_t n = std::min<size_t>(flat_.size(), 64);
  for (size_t sym = 0; sym < n; ++sym) {
    if ((flat_[sym] & type) != 0) bits |= uint64_t{1} << sym;
  }
  // The range check also drops -1, which is no valid shift.
  if (boost >= 0 && boost < 64) bits |= uint64_t{1} << boost;
  return bits;
}
