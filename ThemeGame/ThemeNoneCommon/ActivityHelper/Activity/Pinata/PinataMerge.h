#pragma once
// The board's merges as the player sees them: the pieces that go fade out
// while the bigger ones fade in, then stand; pieces that merged away are
// released.

#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataBoard.h"
#include "platform/task/Task.h"

class SlotGame;

class PinataMerge {
 public:
  struct Paras {
    // Played as the fades start ("merge", monkey "feature_hecheng").
    std::string mergeSoundName;
    // The main reels whose symbols the monkey's fades mask; read when the
    // fades start, none: no masks.
    const SlotGame* slot = nullptr;
  };

  PinataMerge() = delete;

  // The board takes nt now; the task plays what changed and releases the
  // pieces merged away. Nothing animates when no piece changed.
  static task::Task<> TryMergePinata(PinataBoard& board, const Lumo::Grid<bool>& nt, const Paras& paras);
  // The starting board's merge.
  static task::Task<> MergeInitPinata(PinataBoard& board, const Lumo::Grid<bool>& g, const Paras& paras) {
    return TryMergePinata(board, g, paras);
  }
  // oldp fade out, newp fade in, frame by frame until all ended; newp stand.
  static task::Task<> PlayPinataMergeAnimation(PinataList oldp, PinataList newp, Paras paras);
  static void ReleasePinatas(const PinataList& list);
  // Every main-reel symbol shows its child "mask".
  static void SetAllSymMaskTrue(const SlotGame& slot);
};
