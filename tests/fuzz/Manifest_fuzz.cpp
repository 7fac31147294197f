// The asset manifest as downloaded. A manifest that parses must parse again
// from its own ToJson with every valid entry still valid.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/assets/Manifest.h"
#include "platform/core/Log.h"

// Parses the input twice, first with a fixed package and version and that result dropped, then
// with both empty. Only the second result is walked and put through ToJson and Parse, under the
// package and version it carries itself. Text that gives no manifest ends the run quietly, and a
// mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)assets::Manifest::Parse(text, "DefaultPackage", "1-0-0-0", &error);
  const auto m = assets::Manifest::Parse(text, "", "", &error);
  if (!m) return 0;

  for (const auto& e : m->entries()) {
    (void)m->ByTag(e.tag);
    (void)assets::KindOfFile(e.location);
  }
  const auto back = assets::Manifest::Parse(m->ToJson(), m->package, m->version, &error);
  bool same = back && back->entries().size() == m->entries().size();
  for (const auto& e : m->entries()) {
    // An invalid entry is skipped here but still counts in the size comparison above. Testing same
    // first also keeps back from being dereferenced when the second parse gave nothing.
    if (!same || !e.valid) continue;
    const assets::ManifestEntry* b = back->Find(e.location);
    same = b && b->valid && b->file == e.file && b->size == e.size && b->tag == e.tag;
  }
  if (!same) {
    std::fprintf(stderr, "fuzz: a parsed manifest does not read back from its ToJson\n");
    std::abort();
  }
  return 0;
}
