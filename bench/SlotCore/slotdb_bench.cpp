// Saving and reading a "default" store of 2,000 keys of mixed kinds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

// The kinds in roughly the mix the game keeps: mostly ints and flags.
void Fill(SlotDB& db) {
  for (int i = 0; i < 1200; ++i)
    db.SetInt("int_key_" + std::to_string(i), i * 37);
  // From i = 5 on the product no longer fits 32 bits (5000000035), so it is computed in 64.
  for (int i = 0; i < 300; ++i)
    db.SetLong("long_key_" + std::to_string(i), 1000000007ull * static_cast<uint64_t>(i));
  for (int i = 0; i < 300; ++i)
    db.SetString("text_key_" + std::to_string(i), "theme_value_" + std::to_string(i));
  for (int i = 0; i < 100; ++i)
    db.SetFloat("float_key_" + std::to_string(i), static_cast<float>(i) * 0.25f);
  for (int i = 0; i < 100; ++i) {
    // Multiplied as BigInt, since i = 10 already gives 10^19, more than a signed 64-bit integer
    // holds.
    db.SetBigInteger("big_key_" + std::to_string(i), num::BigInt(i) * num::BigInt(1000000000000000000ll));
  }
}

class TempData {
 public:
  explicit TempData(const char* base) {
    std::string pattern = std::string(base) + "/slotdb-bench-XXXXXX";
    // mkdtemp writes the unique suffix into the buffer itself, so pattern must be writable; the
    // name is kept only on success.
    if (::mkdtemp(pattern.data())) dir = pattern;
  }
  ~TempData() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(dir, ec);
  }
  void Open() const {
    core::ResetAllSingletons();
    core::Paths::SetDataDir(dir);
    core::Log::SetMinLevel(core::LogLevel::Warning);  // InitWithUUID logs two lines per open
    SlotDB::InitWithUUID("bench");
  }
  std::string dir;
};

// Argument 0 measures on /tmp, 1 on /dev/shm, which Linux keeps in memory.
const char* Base(int64_t arg) {
  return arg == 0 ? "/tmp" : "/dev/shm";
}

void BM_SaveDefault2000(benchmark::State& state) {
  TempData data(Base(state.range(0)));
  data.Open();
  auto& db = SlotDB::Inst("default");
  Fill(db);
  for (auto _ : state)
    benchmark::DoNotOptimize(db.Save());
  state.SetLabel(Base(state.range(0)));
  // data is destroyed after this, so its directory is still there during the reset.
  core::ResetAllSingletons();
}
BENCHMARK(BM_SaveDefault2000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadDefault2000(benchmark::State& state) {
  TempData data(Base(state.range(0)));
  data.Open();
  Fill(SlotDB::Inst("default"));
  SlotDB::Inst("default").Save();
  for (auto _ : state) {
    // Part of the timed work: the figure covers the reset and InitWithUUID as well as the lookup.
    data.Open();
    benchmark::DoNotOptimize(SlotDB::Inst("default").GetInt("int_key_7"));
  }
  state.SetLabel(Base(state.range(0)));
  core::ResetAllSingletons();
}
BENCHMARK(BM_ReadDefault2000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
