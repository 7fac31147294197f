#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"

#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Lazy.h"

SlotExcludeFeature& SlotExcludeFeature::Inst() {
  return core::Lazy<SlotExcludeFeature>::Inst();
}

void SlotExcludeFeature::AddSym(int32_t sym, int32_t types) {
  symbols_[sym] = types;
  if (sym >= 0 && sym < kFlatLimit) {
    if (static_cast<int32_t>(flat_.size()) <= sym) flat_.resize(static_cast<size_t>(sym) + 1, 0);
    flat_[static_cast<size_t>(sym)] = types;
  }
}

void SlotExcludeFeature::RmSym(int32_t sym) {
  symbols_.erase(sym);
  if (sym >= 0 && sym < static_cast<int32_t>(flat_.size())) flat_[static_cast<size_t>(sym)] = 0;
}

void SlotExcludeFeature::ClearSyms() {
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
