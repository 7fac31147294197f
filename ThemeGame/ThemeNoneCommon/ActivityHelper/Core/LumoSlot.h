#pragma once
// LumoSlot: the small reel engine of the in-theme activities. It drives reels
// that already exist in a UI component (columns of symbol clips) to result
// ids chosen by its caller, on spin time alone, and shows a win effect over
// the longest winning line. Reel, Symbol and SymbolEffect are its parts.
//
// Index: [SECTION] symbols · [SECTION] effects · [SECTION] reel · [SECTION] slot

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CycleIndex.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/StackPool.h"
#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class Graph;
class MovieClip;
class SkeletonLoader;
}  // namespace ui
class SlotGame;
class SlotWinResult;

namespace ActivityHelper::Core {

// [SECTION] symbols

// One cell of a reel: a UI object and its movie clip, frame = id - 1.
class Symbol {
 public:
  // The root seen as a movie clip (none when it is not one).
  explicit Symbol(ui::Ptr<ui::Object> root);
  Symbol(ui::Ptr<ui::Object> root, ui::Ptr<ui::MovieClip> clip);
  virtual ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  // A symbol on the clip with a random id (logged).
  static std::shared_ptr<Symbol> Create(ui::Ptr<ui::MovieClip> clip);

  virtual void ResetState() {}
  virtual int id() const { return _id; }
  // A new id shows frame id - 1; the same id does nothing.
  virtual void SetId(int value);
  // Uniform over 1 .. the clip's frame count.
  virtual void SetRandomID();

  bool dirty() const { return _dirty; }
  void SetDirty(bool d) { _dirty = d; }
  const ui::Ptr<ui::Object>& gRoot() const { return _gRoot; }
  const ui::Ptr<ui::MovieClip>& gmc() const { return _gmc; }
  float x() const;
  float y() const;
  float width() const;
  float height() const;
  ui::Vec2 position() const;

 protected:
  ui::Ptr<ui::Object> _gRoot;
  ui::Ptr<ui::MovieClip> _gmc;
  bool _dirty = false;
  int _id = 1;
};

// A symbol whose mask dims every id but the unmasked ones.
class SymbolWithMask : public Symbol {
 public:
  SymbolWithMask(ui::Ptr<ui::Object> root, ui::Ptr<ui::Object> mask, std::vector<int> unmaskedIds);
  SymbolWithMask(ui::Ptr<ui::Object> root, ui::Ptr<ui::MovieClip> clip, ui::Ptr<ui::Object> mask,
                 int unmaskedId);

  int id() const override { return _id; }
  // The base write, then the mask on exactly when the id is not unmasked:
  // on every write, the same id too.
  void SetId(int value) override;
  void SetMaskVisible(bool visible);
  const ui::Ptr<ui::Object>& mask() const { return _mask; }

 protected:
  std::vector<int> _unmaskedIds;
  ui::Ptr<ui::Object> _mask;
};

// [SECTION] effects

// The win effect shown at one symbol: a skeletal animation over it and a
// particle below its parent's children, both made on first use.
class SymbolEffect {
 public:
  SymbolEffect(std::string pkgName, std::string skeletonName, std::string particleName);
  ~SymbolEffect();
  SymbolEffect(const SymbolEffect&) = delete;
  SymbolEffect& operator=(const SymbolEffect&) = delete;

  void SetParent(const ui::Ptr<ui::Component>& parent);
  void SetPosition(ui::Vec2 position);
  // A missing animation is logged and ends at once.
  void PlayOnce(const std::string& animation, std::function<void()> onEnd);
  void PlayLoop(const std::string& animation);
  void Stop();
  void Dispose();
  bool playing() const;
  const ui::Ptr<ui::SkeletonLoader>& skeleton() const { return _skeletonLoader; }

 private:
  const ui::Ptr<ui::SkeletonLoader>& skeletonLoader();
  const ui::Ptr<ui::Graph>& particleLoader();

  std::string _pkgName;
  std::string _skeletonName;
  std::string _particleName;
  ui::Ptr<ui::Graph> _particleLoader;
  ui::Ptr<ui::SkeletonLoader> _skeletonLoader;
  ui::Ptr<ui::Component> _parent;
  // Bumped by Stop and each play: a stopped play's end is dropped.
  uint64_t _generation = 0;
};

class ISymbolEffectCreator {
 public:
  virtual ~ISymbolEffectCreator() = default;
  virtual std::shared_ptr<SymbolEffect> CreateSymbolEffect() = 0;
};

// Effects on one package's skeletal item, with the particle "FX_Rotate".
class SymbolEffectCreator : public ISymbolEffectCreator {
 public:
  SymbolEffectCreator(std::string pkgName, std::string spinName);
  std::shared_ptr<SymbolEffect> CreateSymbolEffect() override;

 private:
  std::string _pkgName;
  std::string _spinName;
};

// [SECTION] reel

// One column. Cycle position k (from the current index) is drawn at
// y = originY + bias - cycleDis * k: position 0 is the lowest cell, 0 .. V-1
// are the visible rows bottom up, V .. L-1 lie above the window.
class Reel {
 public:
  struct SpinParas {
    float bias = 0;
    int invalidSymbolCount = 0;
    // Top row first; hasResult false: every refreshed symbol is random.
    std::vector<int> resultIDs;
    bool hasResult = false;
    float totalLength = 0;
    float spinTime = 0;
    float elapsed = 0;
    int lastTotalIndex = 0;
    bool isEndSoundPlayed = false;
    int newSymbolCount = 0;

    bool spinFinished() const { return spinTime <= elapsed; }
    // The ids are taken from resultIDs as filled (hasResult says whether there are any).
    void ResetSpinData(const Reel& reel, int realRound, float secPerRound);
    // The next refreshed symbol's id; -1: random.
    int GetResultID();
    // "reel_down" about 0.2 s before the reel stops, once a spin.
    void TryTriggerEndCallback();
  };

  // A reel needs two symbols at least: the cell distance is measured from the first two.
  Reel(std::vector<std::shared_ptr<Symbol>> symbols, int invalidCount);

  const std::vector<std::shared_ptr<Symbol>>& symbols() const { return _symbols; }
  int Count() const { return static_cast<int>(_symbols.size()); }
  int validCount() const { return Count() - _invalidCount; }
  int invalidCount() const { return _invalidCount; }
  float distanceOneRound() const { return _cycleDis * static_cast<float>(validCount()); }
  float cycleDis() const { return _cycleDis; }
  // The symbol i visible positions above cycle position 0.
  Symbol& GetValidSymbol(int i) const;
  Symbol& operator[](int i) const { return GetValidSymbol(i); }
  SpinParas& spinParas() { return _spinParas; }
  const SpinParas& spinParas() const { return _spinParas; }

  void ResetPosition();
  // The refresh pointer to the first cell above the window.
  void ResetSpinData();
  // Moves the strip to the travelled distance; never backward.
  void Step(float totalBias);
  void SetNewSymbolID(Symbol& symbol);
  std::string ToValidString() const;
  std::string ToString() const;

 private:
  void Place();

  float _cycleDis = 0;
  float _originY = 0;
  Lumo::CycleIndex _cycleIndex;
  Lumo::CycleIndex _invalidCycleIndex;
  std::vector<std::shared_ptr<Symbol>> _symbols;
  int _invalidCount = 1;
  std::vector<ui::Vec2> _originPos;
  SpinParas _spinParas;
};

// [SECTION] slot

class LumoSlot;

// One slot's spin.
struct SpinLumoSlotParas {
  float elapsed = 0;
  int rounds = 0;
  float secPerRound = 0;
  std::vector<std::vector<int>> resultIDs;
  // The win shown after the spin (set by the caller).
  std::shared_ptr<SlotWinResult> winResult;
  std::shared_ptr<LumoSlot> tslot;
  // resultIDs bottom row first.
  bool useGrid = false;
  bool playSound = true;
  std::function<float(float)> ease;
  std::function<float(float elapsed, float deltaTime)> timeScale;
};

class LumoSlot : public std::enable_shared_from_this<LumoSlot> {
 public:
  using SpinLumoSlotParas = ActivityHelper::Core::SpinLumoSlotParas;
  using SpinList = std::shared_ptr<std::vector<SpinLumoSlotParas>>;

  // Without a creator the slot shows no win effects.
  LumoSlot(std::vector<std::shared_ptr<Reel>> reels, std::shared_ptr<ISymbolEffectCreator> creator);
  ~LumoSlot();
  LumoSlot(const LumoSlot&) = delete;
  LumoSlot& operator=(const LumoSlot&) = delete;

  static task::Task<> Spin(SpinLumoSlotParas paras);
  // Spins every listed slot together; ends a frame after the last reel stopped.
  static task::Task<> MultipleSpin(SpinList list);
  // Each entry's win on its slot ("s_win1" when any), until every effect ended.
  static task::Task<> MultiplePlayEffect(SpinList list, SlotGame* slot);

  bool PlayEffectOnce(const SlotWinResult* win, SlotGame& slot);
  // True when every reel had finished before this call.
  bool Step(float elapsed, const std::function<float(float)>& ease);
  void SetReelParas(const SpinLumoSlotParas& paras);
  bool effectPlaying() const;
  // Disposes every effect and puts each symbol back where it was.
  void Dispose();
  const std::vector<std::shared_ptr<Reel>>& reels() const { return _reels; }
  bool disposed() const { return _disposed; }

  // (reel index, slot, reel), in the frame a reel's time runs out.
  std::function<void(int, LumoSlot&, Reel&)> onReelSpinFinish;

 private:
  void ReturnEffect(const std::shared_ptr<SymbolEffect>& effect);

  std::vector<std::shared_ptr<Reel>> _reels;
  std::shared_ptr<ISymbolEffectCreator> _creator;
  Lumo::StackPool<std::shared_ptr<SymbolEffect>> _effectPool;
  // Effects now in use, so stopping them all walks no copy of the pool.
  std::vector<std::shared_ptr<SymbolEffect>> _inUse;
  bool _disposed = false;
};

}  // namespace ActivityHelper::Core
