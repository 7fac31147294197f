/*
 * Reaches the shared flags through core::Lazy, so callers on one thread see the same object.
 */
#include "SlotCore/Seams/LoadingFlags.h"

#include "platform/core/Lazy.h"

namespace seam {

LoadingFlags& LoadingFlags::Inst() {
  return core::Lazy<LoadingFlags>::Inst();
}

}  // namespace seam
