// core::Prefs loading its file: the input is prefs.json in a scratch data
// directory. Whatever loads must save and load again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/testing/TempDir.h"

// Writes the input as the prefs file, loads it through a fresh singleton, reads a few keys, then
// saves and loads once more. The values are not compared, only whether the second load succeeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  static const testkit::TempDir dir("slotgame-fuzz-prefs");
  (void)quiet;
  core::ResetAllSingletons();
  core::Paths::SetDataDir(dir.path());
  // The directory is shared by all inputs of a run, so a file left here by one could reach the
  // next.
  core::Files::Delete(core::Prefs::FilePath() + ".bad");
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // Load opens the file.
  std::ofstream(core::Prefs::FilePath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  core::Prefs& prefs = core::Prefs::Inst();
  const bool loaded = prefs.Load();
  (void)prefs.GetInt("volume", 7);
  (void)prefs.GetFloat("volume", 0.5f);
  (void)prefs.GetString("name", "x");
  (void)prefs.HasKey("");
  // The order matters: a refused first load or a failed save ends the test without an abort.
  if (loaded && prefs.Save() && !prefs.Load()) {
    std::fprintf(stderr, "fuzz: prefs that loaded did not load again after Save\n");
    std::abort();
  }
  return 0;
}
