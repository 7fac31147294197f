#include "ThemeGame/SlotGame/NewUserGuide.h"

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/Log.h"

namespace {

void RequestBigWin(SlotDB& db, TargetController* controller) {
  if (controller != nullptr) controller->isMustWin = true;
  db.SetBool(NewUserGuide::kForceBigWinKey, true);
}

// The draw is inclusive of 1, so u < 1 alone could miss a certain step.
bool Fires(float p) {
  const float u = SlotRandom::GetSlotRandom();
  return p >= 1.0f || u < p;
}

}  // namespace

void NewUserGuide::Apply(bool isFreeSpin, TargetController* controller) {
  const SlotPlayer* player = SlotPlayer::Inst();
  if (player == nullptr) return;
  Apply(player->GetPlayerType(), isFreeSpin, controller);
}

void NewUserGuide::Apply(SlotPlayerType segment, bool isFreeSpin, TargetController* controller) {
  if (segment != SlotPlayerType::NEW_PLAYER || isFreeSpin) return;
  SlotDB& db = SlotDB::Inst("default");
  const int32_t n = db.GetInt(KEY_NEW_USER_SPIN_COUNT, 0) + 1;
  db.SetInt(KEY_NEW_USER_SPIN_COUNT, n);
  core::Log::Infof("[new guide] spin={}", n);

  if (n <= 5) {
    // Draws on every one of spins 1-5, also after it has fired: only the
    // certainty on spin 5 looks at the done flag.
    const bool mustTrigger = n == 5 && !db.GetBool(KEY_NEW_USER_PHASE1_DONE, false);
    const float p = mustTrigger ? 1.0f : 0.5f;
    if (Fires(p)) {
      core::Log::Infof("[new guide] state1 {}times → bigwin mustTrigger={}", n, mustTrigger);
      RequestBigWin(db, controller);
      db.SetBool(KEY_NEW_USER_PHASE1_DONE, true);
    }
    return;
  }
  if (n <= 10) {
    if (db.GetBool(KEY_NEW_USER_PHASE2_DONE, false)) return;
    const float p = 1.0f / static_cast<float>(11 - n);
    if (Fires(p)) {
      core::Log::Infof("[new guide] state2 {}times → trigger freegame/respin", n);
      db.SetBool(kFree2Key, true);
      db.SetBool(KEY_NEW_USER_PHASE2_DONE, true);
    }
    return;
  }
  if (n <= 50) {
    const int32_t c = db.GetInt(KEY_NEW_USER_BIGWIN_COUNT, 0);
    if (c >= kPhase3BigWins) return;
    const int32_t spinsLeft = 51 - n;
    const int32_t owed = kPhase3BigWins - c;
    // Once the spins left no longer exceed the wins owed, every spin fires.
    const float p = spinsLeft > owed ? static_cast<float>(owed) / static_cast<float>(spinsLeft) : 1.0f;
    if (Fires(p)) {
      core::Log::Infof("[new guide] state3 {}times → bigwin ({}/10)", n, c + 1);
      RequestBigWin(db, controller);
      db.SetInt(KEY_NEW_USER_BIGWIN_COUNT, c + 1);
    }
  }
}
