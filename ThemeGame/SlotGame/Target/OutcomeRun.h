#pragma once
// RunOutcomes: the outcome statistics of one theme (`slotgame outcomes THEME`).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

// Spins the theme's outcome generator n times on the seeded generator (paid
// spins; the free spins they win are played too) and prints the decided
// kinds against the target weights, the RTP of the evaluated grids, the
// losing grids that paid, the free-game plan checks and the spins per second.
// `segment` is a player segment text ("normal_user" when empty); `economy`
// sends every outcome down the player economy's path. The theme is read from
// <assets>/packages/DefaultPackage/THEME. Answers 0, or 1 when the theme
// cannot be read, the segment is unknown, a losing grid paid or a plan check failed.
// `progress`, when given, is called now and then with the paid spins done.
int RunOutcomes(const std::string& themeId, int64_t n, uint64_t seed, const std::string& segment,
                bool economy, std::ostream& out, const std::function<void(int64_t done)>& progress = {});
