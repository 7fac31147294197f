#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardRandom.h"

#include <cstdint>

#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/core/Prng.h"

namespace {

struct Stream {
  // A fixed offset keeps the stream apart from the engine's own streams of the same seed.
  Stream() : prng(core::EngineRandom::WorldSeed() ^ 0x63617264616c626dULL) {}
  core::Prng prng;
};

}  // namespace

namespace cardrandom {

int Range(int min, int max) {
  if (max <= min) return min;
  return core::Lazy<Stream>::Inst().prng.NextInt(min, max + 1);
}

}  // namespace cardrandom
