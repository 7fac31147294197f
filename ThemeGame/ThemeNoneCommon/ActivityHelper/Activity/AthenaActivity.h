/*
 * Fits the shared per-bet progress to two themes, whose overrides give the base its save key, art
 * set, stats name and feature game.
 */
#pragma once
// The Athena and Creepy twins: the same per-bet progress, each with its own
// record and art set.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/BetProgressActivity.h"

class AthenaActivityParas : public BetProgressActivityParas {
 public:
  using BetProgressActivityParas::BetProgressActivityParas;
};

class AthenaActivity : public BetProgressActivity {
 public:
  using AthenaActivityData = BetProgressData;
  // The base reads and writes the record under this key, so a changed key would not find stored
  // progress and would start from zero.
  static constexpr const char* kSaveId = "athena_activity_data";
  const char* SAVE_ID() const override { return kSaveId; }
  TAFactory::TATheme artSet() const override { return TAFactory::TATheme::Athena; }
  const char* statsName() const override { return "athena activity"; }

 protected:
  // featureGame() calls this on first use and keeps the result; a null result is asked for again
  // next time.
  std::shared_ptr<SlotExtraGame> CreateFeatureGame() override;
};

class CreepyActivityParas : public BetProgressActivityParas {
 public:
  using BetProgressActivityParas::BetProgressActivityParas;
};

class CreepyActivity : public BetProgressActivity {
 public:
  using CreepyActivityData = BetProgressData;
  // It has to differ from the Athena key, or the two would overwrite each other's record.
  static constexpr const char* kSaveId = "creepy_activity_data";
  const char* SAVE_ID() const override { return kSaveId; }
  TAFactory::TATheme artSet() const override { return TAFactory::TATheme::Creppy; }
  const char* statsName() const override { return "creepy activity"; }

 protected:
  std::shared_ptr<SlotExtraGame> CreateFeatureGame() override;
};
