#pragma once
// The Pinata Party and Monkey King activities: a count rule on the spin's
// piece symbols starts the merge-and-blast game. Nothing is saved; the game
// object is made on first use and serves every trigger while the theme is loaded.

#include <memory>
#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivity.h"

class PinataFeatureGame;
class MonkeyKingFeatureGame;

class PinataActivityParas : public SlotActivityParas {
 public:
  using SlotActivityParas::SlotActivityParas;
};

class MonkeyKingActivityParas : public SlotActivityParas {
 public:
  using SlotActivityParas::SlotActivityParas;
};

// The two twins differ only by the game they make.
class MergeBlastActivity : public SlotActivity {
 public:
  void Save() override {}
  // Fires on the next base-game spin whatever it shows (simulate's forcing).
  void ForceNextTrigger() { forced_ = true; }
  bool ShouldTriFeatGame() override;

 protected:
  void OnRuleFired() override { forced_ = false; }

 private:
  bool forced_ = false;
};

class PinataActivity : public MergeBlastActivity {
 public:
  std::shared_ptr<SlotExtraGame> featureGame() override;

 private:
  std::shared_ptr<PinataFeatureGame> _fg;
};

class MonkeyKingActivity : public MergeBlastActivity {
 public:
  std::shared_ptr<SlotExtraGame> featureGame() override;

 private:
  std::shared_ptr<MonkeyKingFeatureGame> _fg;
};
