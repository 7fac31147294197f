// The card album's records from outside bytes: the activity record, an album
// record and the free wheel's record. Whatever loads must save and load again
// to the same files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/ByteReader.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScene.h"

namespace {

// Each input is spread over three record files, loaded into a new album and wheel, and saved back
// through SlotDB. A second pass loads what the first one wrote, and the run aborts if the two
// saves differ. The raw input is never compared, so a load may drop or repair bad values as long
// as its own output is stable.
const char* const kFiles[] = {"Pack_CardCollection", "packcardmain1", "card_free_pack"};
const char* const kSeason = R"([{"prize": {"coin": 5}, "pages": [
    {"name": "p1", "prize": {"coin": 1}, "cards": [{"level": 1, "name": "a"}, {"level": 3, "name": "b"}]},
    {"name": "p2", "prize": {"coin": 2}, "cards": [{"level": 2, "name": "c"}]}]}])";

std::string LoadAndSave(const std::string& root) {
  auto album = std::make_shared<SlotCardCollectMaster>(
      json::Parse(R"({"type": "card", "package": "pack_cardmain", "comp": "Pack_CardCollection"})"));
  // Seasons count from 1 up to and including kSeasons, and all share the kSeason text, so each has
  // three cards: two on p1 and one on p2. The result is dereferenced unchecked, so kSeason must
  // stay parseable for every season number.
  for (int s = 1; s <= SlotCardCollectMaster::kSeasons; ++s)
    album->albums.push_back(*SlotCardCollectMaster::ParseSeason(kSeason, s));
  album->init = true;
  SlotDB::SeedSalts(7);
  SlotDB::ReadDB("Pack_CardCollection",
                 [&](core::ByteReader& r, int32_t, int32_t salt) { album->ReadRecord(r, salt); });
  RoundWheel wheel("card_free_pack", {0, 1, 2, 3, 4, 5, 6, 7});
  // Seeding again just before the saves keeps the written bytes independent of any salts drawn
  // while loading; otherwise equal records could produce different files.
  SlotDB::SeedSalts(7);
  album->Save();
  wheel.Save();
  return fuzztest::ReadAll(root, kFiles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzztest::Scene scene({}, [] {
    SlotDB::InitWithUUID("fuzz");
    SlotPlayer::Create("fuzz");
    core::Log::ResetSinks(false);
  });
  const std::string root = SlotDB::RootDir();
  fuzztest::PutAll(root, kFiles, data, size);
  const std::string first = LoadAndSave(root);
  if (LoadAndSave(root) != first) {
    std::fprintf(stderr, "fuzz: a loaded album record reads differently after Save and load\n");
    std::abort();
  }
  return 0;
}
