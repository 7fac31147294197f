#pragma once
// SymbolNode: the view of one symbol cell: a frame of a movie clip, or the
// mini reel of a hold-and-spin cell.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/Object.h"

namespace ui {
class MovieClip;
class TextField;
}  // namespace ui
class SingleReel;

// Symbol ids start at 1: id k shows frame k - 1, and id 0 shows frame 0 too.
// The reel column owns its cells; a cell owns its mini reel.
class SymbolNode {
 public:
  // idx: row-major cell index, row 0 at the bottom. idxUpDown: the
  // hold-and-spin index, used only when the cell gets a mini reel. reelIdx
  // below 0 leaves the column index at 0.
  SymbolNode(uint16_t idx, uint16_t idxUpDown, ui::Ptr<ui::Object> obj, int reelIdx);
  ~SymbolNode();
  SymbolNode(const SymbolNode&) = delete;
  SymbolNode& operator=(const SymbolNode&) = delete;

  // Shows symbol id `idx`; end says it is the drawn result, not a filler.
  void SetFrame(uint16_t idx, bool end);
  // Sets the clip's frame number directly (not an id); _symbol is unchanged.
  void SetFrame(int frame);
  int GetFrame() const;
  int GetFrameCount() const;
  // The mini reel's coin value; 0 without one.
  uint64_t GetDataCount() const;
  void RefreshDataCount();
  // Starts the mini reel's respin roll; false without a mini reel.
  bool Start(int idx, std::function<void()> completeListener, bool isReel2);
  void Clear();
  // Every frame of a roll, for every cell: inline.
  void SetY(float y) {
    if (_root) _root->SetY(y);
  }
  float GetY() const { return _root ? _root->y() : 0.0f; }
  void SetVisible(bool yes);
  // Disposes the mini reel and forgets it.
  void Dispose();

  const ui::Ptr<ui::Object>& GetRoot() const { return _root; }
  uint16_t GetSymbol() const { return _symbol; }
  uint16_t GetIdx() const { return _idx; }
  uint16_t GetReelIdx() const { return _reelIdx; }

  // Child "coin": the coin value shown on the cell.
  ui::Ptr<ui::TextField> _coin;
  // The cell's object itself when it is a clip, else its child "sym".
  ui::Ptr<ui::MovieClip> _sym;
  // Only for a cell without a clip.
  std::shared_ptr<SingleReel> _reel;
  ui::Ptr<ui::Object> _root;
  // The last id set with SetFrame(id, end).
  uint16_t _symbol = 0;
  uint16_t _idx = 0;
  uint16_t _reelIdx = 0;
};
