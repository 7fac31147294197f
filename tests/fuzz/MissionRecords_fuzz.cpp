// The goals' record files from outside bytes: the seven-day board, the daily
// mission, the battle pass, the weekend mission and the newbie chain. Whatever
// loads must save and load again to the same files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/SlotNewbieTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/json/Node.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScene.h"

namespace {

const char* const kFiles[] = {DailyTaskMaster::kFile, DailyMission::kFile, SlotBattlePassMaster::kFile,
                              WeekMission::kFile, SlotNewbieTaskMaster::kFile};

const char* const kWeek = R"({"missions": [{"type": 1, "level": [{"target": 3, "prize": {"coin": 1}},
    {"target": 5, "prize": {"point": 2}}]}, {"type": 5, "level": [{"target": 2, "prize": {"diamond": 1}}]}],
    "endPrize": {"coin": 3}})";

std::string LoadAndSave(const std::string& root) {
  core::Lazy<DailyTaskMaster>::Reset();
  core::Lazy<DailyMission>::Reset();
  core::Lazy<SlotBattlePassMaster>::Reset();
  core::Lazy<SlotNewbieTaskMaster>::Reset();
  SlotDB::Default().SetInt(SlotNewbieTaskMaster::kSwitchKey, 1);
  SlotDB::SeedSalts(7);
  WeekMission week(json::Parse(kWeek));
  // Only what was read, or not there, may be written back.
  DailyTaskMaster::Inst().Save();
  DailyMission::Inst().Save();
  SlotBattlePassMaster::Inst().Save();
  week.Save();
  SlotNewbieTaskMaster::Inst().Save();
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
    std::fprintf(stderr, "fuzz: a loaded goal record reads differently after Save and load\n");
    std::abort();
  }
  return 0;
}
