/*
 * Logs each missed lookup as it happens and keeps it in a bounded ring for a later text report.
 */
#include "platform/ui/Diagnostics.h"

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace ui {

Diagnostics& Diagnostics::Inst() {
  return core::Lazy<Diagnostics>::Inst();
}

void Diagnostics::RecordMiss(std::string path, std::string why) {
  // Logged first, because the next line moves both strings away.
  core::Log::Warningf("ui: lookup missed {} ({})", path, why);
  misses_.push_back({std::move(path), std::move(why)});
}

std::string Diagnostics::Report() const {
  std::string out;
  for (const auto& m : misses_)
    out += m.path + " (" + m.why + ")\n";
  if (misses_.dropped() > 0) out += std::to_string(misses_.dropped()) + " older misses dropped\n";
  return out;
}

}  // namespace ui
