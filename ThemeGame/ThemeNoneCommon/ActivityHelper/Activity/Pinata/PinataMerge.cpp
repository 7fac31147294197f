/*
 * Turns a board merge into what the player sees: the board is changed first, at once, and the
 * returned task then cross-fades the old and new pieces and finally releases the old ones. Both
 * lists are stepped together frame by frame, and the slowest fade decides when the new pieces go
 * to their idle animation.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataMerge.h"

#include <utility>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "platform/engine/Time.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"

namespace {

// Parameters are taken by value because they must live in the coroutine while it waits. mergeFrom
// is copied into the animation, not moved, since the release still needs it afterwards.
task::Task<> MergeAndRelease(PinataList mergeFrom, PinataList fresh, PinataMerge::Paras paras) {
  co_await PinataMerge::PlayPinataMergeAnimation(mergeFrom, std::move(fresh), std::move(paras));
  PinataMerge::ReleasePinatas(mergeFrom);
}

}  // namespace

task::Task<> PinataMerge::TryMergePinata(PinataBoard& board, const Lumo::Grid<bool>& nt, const Paras& paras) {
  PinataBoard::Merge m = board.TryMergePinata(nt);
  // Pieces made for places already on the board were never shown: nothing
  // to release but their references, dropped with m.
  if (m.fresh.empty() || m.mergeFrom.empty()) return task::Task<>::Ready();
  return MergeAndRelease(std::move(m.mergeFrom), std::move(m.fresh), paras);
}

task::Task<> PinataMerge::PlayPinataMergeAnimation(PinataList oldp, PinataList newp, Paras paras) {
  if (!paras.mergeSoundName.empty()) SlotGameExtend::PlaySound(paras.mergeSoundName);
  int total = 0;
  for (const PinataList* list : {&oldp, &newp}) {
    const float from = list == &oldp ? 1.0f : 0.0f;
    for (const auto& p : *list) {
      if (!p) continue;
      if (p->twin().maskMainSymbols && paras.slot) SetAllSymMaskTrue(*paras.slot);
      p->FadeInit(from, 1.0f - from);
      ++total;
    }
  }
  co_await task::NextFrame();
  for (;;) {
    const float dt = static_cast<float>(engine::Time::Get().delta());
    // Counted afresh each frame: StepFade goes on answering true for an ended piece, so fades of
    // different lengths still add up to total.
    int ended = 0;
    for (const PinataList* list : {&oldp, &newp})
      for (const auto& p : *list)
        if (p && p->StepFade(dt)) ++ended;
    if (ended == total) break;
    co_await task::NextFrame();
  }
  for (const auto& p : newp)
    if (p) p->PlayStand();
}

void PinataMerge::ReleasePinatas(const PinataList& list) {
  for (const auto& p : list)
    if (p) p->ReleasePinata();
}

void PinataMerge::SetAllSymMaskTrue(const SlotGame& slot) {
  for (int col = 0; col < slot._col; ++col) {
    // No row limit is known here: the first missing node ends the column, while a node that is no
    // component is only skipped.
    for (int row = 0;; ++row) {
      ui::Ptr<ui::Object> node = SlotGameExtend::RetrieveSymbolObject(slot, row, col);
      if (!node) break;
      auto root = std::dynamic_pointer_cast<ui::Component>(node);
      if (!root) continue;
      if (auto mask = root->Child<ui::Object>("mask")) mask->SetVisible(true);
    }
  }
}
