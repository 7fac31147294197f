#pragma once
// The album's own random stream, seeded from the world seed: its drops, rolls
// and wheel never move the draws of the spins beside them. Per thread, made
// again after core::ResetAllSingletons.

namespace cardrandom {

// Uniform integer in [min, max], both ends included.
int Range(int min, int max);

}  // namespace cardrandom
