/*
 * Moves a small slot machine's symbols and plays its win effects. SetReelParas loads each reel
 * with its results and travel length; Step turns elapsed time into a distance, and the reel shifts
 * a ring of symbols that take new ids above the visible window, so that the result ids are in view
 * when the distance is used up. The spin tasks call Step once a frame. Win effects are borrowed
 * from a pool, listed in _inUse while they play and given back by their end callback; an empty
 * list means the effects are over.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"

// Index: [SECTION] symbols · [SECTION] effects · [SECTION] reel · [SECTION] slot

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Math/MathUtility.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/fx/Particle.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"

namespace ActivityHelper::Core {

// [SECTION] symbols

Symbol::Symbol(ui::Ptr<ui::Object> root)
    : _gRoot(std::move(root)), _gmc(std::dynamic_pointer_cast<ui::MovieClip>(_gRoot)) {}

Symbol::Symbol(ui::Ptr<ui::Object> root, ui::Ptr<ui::MovieClip> clip)
    : _gRoot(std::move(root)), _gmc(std::move(clip)) {}

Symbol::~Symbol() = default;

std::shared_ptr<Symbol> Symbol::Create(ui::Ptr<ui::MovieClip> clip) {
  auto symbol = std::make_shared<Symbol>(std::move(clip));
  symbol->SetRandomID();
  core::Log::Infof("symbol init: id is {}", symbol->id());
  return symbol;
}

// Ids start at 1 and frames at 0, so id 3 shows frame 2. The id is kept even when there is no live
// clip.
void Symbol::SetId(int value) {
  if (value == _id) return;
  _id = value;
  if (ui::Alive(_gmc)) _gmc->SetFrame(value - 1);
}

// The range's upper end is exclusive: 10 frames ask for (1, 11) and give ids 1 to 10. Without a
// live clip the id is 1.
void Symbol::SetRandomID() {
  const int frames = ui::Alive(_gmc) ? _gmc->frameCount() : 1;
  SetId(Lumo::RandomGenerator::Range(1, std::max(frames, 1) + 1));
}

float Symbol::x() const {
  return _gRoot ? _gRoot->x() : 0;
}
float Symbol::y() const {
  return _gRoot ? _gRoot->y() : 0;
}
float Symbol::width() const {
  return _gRoot ? _gRoot->width() : 0;
}
float Symbol::height() const {
  return _gRoot ? _gRoot->height() : 0;
}
ui::Vec2 Symbol::position() const {
  return _gRoot ? _gRoot->position() : ui::Vec2{};
}

SymbolWithMask::SymbolWithMask(ui::Ptr<ui::Object> root, ui::Ptr<ui::Object> mask,
                               std::vector<int> unmaskedIds)
    : Symbol(std::move(root)), _unmaskedIds(std::move(unmaskedIds)), _mask(std::move(mask)) {}

SymbolWithMask::SymbolWithMask(ui::Ptr<ui::Object> root, ui::Ptr<ui::MovieClip> clip,
                               ui::Ptr<ui::Object> mask, int unmaskedId)
    : Symbol(std::move(root), std::move(clip)), _unmaskedIds{unmaskedId}, _mask(std::move(mask)) {}

// The mask is set even when the id stays the same and Symbol::SetId returns early.
void SymbolWithMask::SetId(int value) {
  Symbol::SetId(value);
  SetMaskVisible(std::find(_unmaskedIds.begin(), _unmaskedIds.end(), value) == _unmaskedIds.end());
}

void SymbolWithMask::SetMaskVisible(bool visible) {
  if (ui::Alive(_mask)) _mask->SetVisible(visible);
}

// [SECTION] effects

SymbolEffect::SymbolEffect(std::string pkgName, std::string skeletonName, std::string particleName)
    : _pkgName(std::move(pkgName)),
      _skeletonName(std::move(skeletonName)),
      _particleName(std::move(particleName)) {}

SymbolEffect::~SymbolEffect() {
  Dispose();
}

const ui::Ptr<ui::SkeletonLoader>& SymbolEffect::skeletonLoader() {
  if (!_skeletonLoader) {
    _skeletonLoader = std::make_shared<ui::SkeletonLoader>();
    _skeletonLoader->name = "symbol_effect";
    _skeletonLoader->SetTouchable(false);
    _skeletonLoader->SetUrl(fmt::format("ui://{}/{}", _pkgName, _skeletonName));
  }
  return _skeletonLoader;
}

const ui::Ptr<ui::Graph>& SymbolEffect::particleLoader() {
  if (!_particleLoader) {
    _particleLoader = std::make_shared<ui::Graph>();
    _particleLoader->name = "symbol_particle";
    _particleLoader->SetTouchable(false);
    std::shared_ptr<fx::ParticleObject> particle;
    // Tried only when the graph is made. If there is no particle, the empty graph is kept, so
    // callers can still place and hide it without a check.
    if (AssetManager::AssetReady(_pkgName, false))
      particle = AssetManager::GetInstantiateSceneObject(_pkgName, _particleName, ".fx.json");
    if (particle) {
      particle->localScale = {particle->localScale.x * 100, particle->localScale.y * 100, 1};
      particle->localRotation = {0, 0, 0};
      _particleLoader->SetNativeObject(std::move(particle));
    }
  }
  return _particleLoader;
}

void SymbolEffect::SetParent(const ui::Ptr<ui::Component>& parent) {
  if (parent == _parent) return;
  _parent = parent;
  if (!ui::Alive(parent)) return;
  parent->AddChild(skeletonLoader());
  parent->AddChildAt(particleLoader(), 0);
}

void SymbolEffect::SetPosition(ui::Vec2 position) {
  skeletonLoader()->SetPosition(position);
  particleLoader()->SetPosition(position);
}

void SymbolEffect::PlayOnce(const std::string& animation, std::function<void()> onEnd) {
  // Each play, Stop and Dispose raises _generation. A play started at 5 and then stopped finds 6
  // when its end arrives, and its onEnd is dropped.
  const uint64_t generation = ++_generation;
  particleLoader()->SetVisible(true);
  // The end of a play that Stop cut short is not passed on.
  auto done = [this, generation, onEnd = std::move(onEnd)] {
    if (generation != _generation) return;
    if (onEnd) onEnd();
  };
  SkeletonLoaderExtend::SafelyPlayOnce(skeletonLoader(), animation, std::move(done));
}

void SymbolEffect::PlayLoop(const std::string& animation) {
  ++_generation;
  particleLoader()->SetVisible(true);
  SkeletonLoaderExtend::SafelyPlayLoop(skeletonLoader(), animation);
}

void SymbolEffect::Stop() {
  ++_generation;
  // The members are used instead of the accessors, which would build loaders only to stop them.
  if (_skeletonLoader) {
    _skeletonLoader->SetAnimation("", false);
    _skeletonLoader->SetVisible(false);
  }
  if (_particleLoader) _particleLoader->SetVisible(false);
}

void SymbolEffect::Dispose() {
  ++_generation;
  if (_skeletonLoader) _skeletonLoader->Dispose();
  if (_particleLoader) _particleLoader->Dispose();
  _skeletonLoader.reset();
  _particleLoader.reset();
  _parent.reset();
}

bool SymbolEffect::playing() const {
  return ui::Alive(_skeletonLoader) && _skeletonLoader->visible() && !_skeletonLoader->animation().empty();
}

SymbolEffectCreator::SymbolEffectCreator(std::string pkgName, std::string spinName)
    : _pkgName(std::move(pkgName)), _spinName(std::move(spinName)) {}

std::shared_ptr<SymbolEffect> SymbolEffectCreator::CreateSymbolEffect() {
  return std::make_shared<SymbolEffect>(_pkgName, _spinName, "FX_Rotate");
}

// [SECTION] reel

Reel::Reel(std::vector<std::shared_ptr<Symbol>> symbols, int invalidCount)
    : _cycleIndex(static_cast<int>(symbols.size()), 0),
      _invalidCycleIndex(static_cast<int>(symbols.size()), static_cast<int>(symbols.size()) - invalidCount),
      _symbols(std::move(symbols)),
      _invalidCount(invalidCount) {
  // The geometry comes from the layout: symbol 0 is the bottom cell, and the gap between the first
  // two symbols is used as the height of every cell, so even spacing is assumed.
  if (!_symbols.empty()) _originY = _symbols[0]->y();
  if (_symbols.size() >= 2) _cycleDis = std::fabs(_symbols[1]->y() - _symbols[0]->y());
  _originPos.reserve(_symbols.size());
  for (const auto& s : _symbols)
    _originPos.push_back(s->position());
  _spinParas.resultIDs.reserve(static_cast<size_t>(std::max(validCount(), 0)) + 4);
}

// i must lie in 0 to validCount() - 1 and counts up from the bottom cell.
Symbol& Reel::GetValidSymbol(int i) const {
  // Visible positions run 0 .. V-1 from cycle position 0: the cells above
  // the window are jumped, so i counts visible cells only.
  const int at = Lumo::CycleIndex::ForwardValid(_cycleIndex.current(), Count(), validCount(), i);
  return *_symbols[static_cast<size_t>(at)];
}

void Reel::ResetPosition() {
  for (size_t i = 0; i < _symbols.size(); ++i)
    if (const auto& root = _symbols[i]->gRoot()) root->SetPosition(_originPos[i]);
}

// New ids start at the first cell above the window: with 3 visible cells, the symbol 3 places
// ahead of the current one.
void Reel::ResetSpinData() {
  _invalidCycleIndex.SetCurrent(_cycleIndex.Forward(validCount()));
}

// totalBias is the distance since the spin began, not since the last frame. Whole cells turn the
// ring and the rest becomes bias. A distance that falls back below a cell already crossed, as an
// easing curve can give, is ignored.
void Reel::Step(float totalBias) {
  SpinParas& p = _spinParas;
  if (_cycleDis <= 0) return;
  // A hair short of a whole cell counts as the cell: the last step of a spin
  // travels cycleDis * V * R, which the division does not always give back.
  const double cells = static_cast<double>(totalBias) / _cycleDis;
  const int a = static_cast<int>(std::floor(cells + 1e-4));
  if (a < p.lastTotalIndex) return;
  // The tolerance above can make the remainder slightly negative: with cells of 100 and a distance
  // of 599.995, a is 6 and the remainder -0.005, taken as 0.
  p.bias = std::max(0.0f, totalBias - static_cast<float>(a) * _cycleDis);
  if (p.bias >= _cycleDis) p.bias = 0;
  // Cell by cell: a reel that crossed many cells in one frame still gives
  // every symbol its id as it passes the first cell above the window.
  int crossed = a - p.lastTotalIndex;
  p.lastTotalIndex = a;
  const int ahead = validCount() + 1;
  // The body runs once even when no cell was crossed: on a spin's first step this gives the cell
  // just above the window its id before it slides in. After that, each crossed cell renews one
  // symbol.
  do {
    if (crossed > 0) {
      _cycleIndex.StepForward(1);
      --crossed;
    }
    const int b = _cycleIndex.Forward(ahead);
    for (int guard = 0; _invalidCycleIndex.current() != b && guard < Count(); ++guard) {
      SetNewSymbolID(*_symbols[static_cast<size_t>(_invalidCycleIndex.current())]);
      _invalidCycleIndex.StepForward(1);
    }
  } while (crossed > 0);
  Place();
}

// Cells are stacked upwards from _originY, and bias pushes them all down. With _originY 400, cells
// of 100 and a bias of 30, the bottom one is at 430 and the next at 330.
void Reel::Place() {
  const int n = Count();
  for (int k = 0; k < n; ++k) {
    const auto& root = _symbols[static_cast<size_t>(_cycleIndex.Forward(k))]->gRoot();
    if (root) root->SetY(_originY + _spinParas.bias - _cycleDis * static_cast<float>(k));
  }
}

void Reel::SetNewSymbolID(Symbol& symbol) {
  const int id = _spinParas.GetResultID();
  if (id < 0) {
    symbol.SetRandomID();
  } else {
    symbol.SetId(id);
  }
}

std::string Reel::ToValidString() const {
  std::string out;
  for (int i = 0; i < validCount(); ++i)
    out += fmt::format("{} ", GetValidSymbol(i).id());
  out += '\n';
  return out;
}

std::string Reel::ToString() const {
  std::string out;
  for (int k = 0; k < Count(); ++k)
    out += fmt::format("{} ", _symbols[static_cast<size_t>(_cycleIndex.Forward(k))]->id());
  out += '\n';
  return out;
}

// hasResult and resultIDs must be set before this call. invalidSymbolCount is how many symbols
// pass before the first result id: with 3 visible cells, 2 rounds and 3 results it is min(6 - 3, 3
// * 1) = 3. A list shorter than the window still starts at the window's bottom cell, and random
// ids fill the rest.
void Reel::SpinParas::ResetSpinData(const Reel& reel, int realRound, float secPerRound) {
  const int v = reel.validCount();
  const int n = hasResult ? static_cast<int>(resultIDs.size()) : 0;
  invalidSymbolCount = std::min(realRound * v - n, v * (realRound - 1));
  totalLength = reel._cycleDis * static_cast<float>(v) * static_cast<float>(realRound);
  spinTime = static_cast<float>(realRound) * secPerRound;
  bias = 0;
  newSymbolCount = 0;
  elapsed = 0;
  lastTotalIndex = 0;
  isEndSoundPlayed = false;
}

// Counts the symbols as they enter and answers -1 for a random one. Results are given out from the
// back, as the first to enter ends lowest: with 3 to skip and 3 results, symbols 4, 5 and 6 get
// entries 2, 1 and 0, and the seventh is random again, above the window.
int Reel::SpinParas::GetResultID() {
  const int c = ++newSymbolCount;
  if (!hasResult) return -1;
  const int n = static_cast<int>(resultIDs.size());
  const int a = c - invalidSymbolCount - 1;
  if (a < 0 || a >= n) return -1;
  return resultIDs[static_cast<size_t>(invalidSymbolCount + n - c)];
}

// Plays the landing sound once per spin, when less than 0.2 seconds are left, so it starts before
// the reel has stopped.
void Reel::SpinParas::TryTriggerEndCallback() {
  if (isEndSoundPlayed || spinTime - elapsed >= 0.2f) return;
  isEndSoundPlayed = true;
  SlotGameExtend::PlaySound("reel_down");
}

// [SECTION] slot

LumoSlot::LumoSlot(std::vector<std::shared_ptr<Reel>> reels, std::shared_ptr<ISymbolEffectCreator> creator)
    : _reels(std::move(reels)), _creator(std::move(creator)) {
  if (_creator) {
    std::weak_ptr<ISymbolEffectCreator> weak = _creator;
    _effectPool = Lumo::StackPool<std::shared_ptr<SymbolEffect>>([weak] {
      auto c = weak.lock();
      return c ? c->CreateSymbolEffect() : nullptr;
    });
  }
  _inUse.reserve(8);
}

LumoSlot::~LumoSlot() {
  if (!_disposed) Dispose();
}

void LumoSlot::SetReelParas(const SpinLumoSlotParas& paras) {
  const auto& rows = paras.resultIDs;
  for (size_t i = 0; i < _reels.size(); ++i) {
    Reel& reel = *_reels[i];
    Reel::SpinParas& sp = reel.spinParas();
    sp.resultIDs.clear();
    const int v = reel.validCount();
    if (!paras.useGrid) {
      // Here row 0 is the top row, and at most a window's worth of rows is taken.
      const size_t take = std::min(rows.size(), static_cast<size_t>(std::max(v, 0)));
      for (size_t r = 0; r < take; ++r) {
        if (i >= rows[r].size()) break;
        sp.resultIDs.push_back(rows[r][i]);
      }
    } else {
      // A grid has row 0 at the bottom, so it is read backwards to put the top row first, as
      // GetResultID expects. A row too short for this reel ends its list.
      for (size_t r = rows.size(); r-- > 0;) {
        if (i >= rows[r].size()) break;
        sp.resultIDs.push_back(rows[r][i]);
      }
    }
    sp.hasResult = !rows.empty();
    // Each reel turns one round more than the one before, so they land in turn: with 3 rounds of
    // 0.5 seconds the first stops after 1.5 seconds, the second after 2.
    sp.ResetSpinData(reel, paras.rounds + static_cast<int>(i), paras.secPerRound);
    // Marking the sound as played mutes it; this has to follow ResetSpinData, which clears the
    // flag.
    if (!paras.playSound) sp.isEndSoundPlayed = true;
    reel.ResetSpinData();
  }
}

// elapsed is the time since the spin began. The answer is true only when every reel had finished
// before this call, so the frame in which the last one lands still returns false. A finished reel
// is skipped, so its callback comes once.
bool LumoSlot::Step(float elapsed, const std::function<float(float)>& ease) {
  bool result = true;
  for (size_t i = 0; i < _reels.size(); ++i) {
    Reel& reel = *_reels[i];
    Reel::SpinParas& sp = reel.spinParas();
    if (sp.spinFinished()) continue;
    float t = sp.spinTime > 0 ? Lumo::MathUtility::Clamp(elapsed / sp.spinTime, 0.0f, 1.0f) : 1.0f;
    if (ease) t = ease(t);
    reel.Step(t * sp.totalLength);
    sp.elapsed = elapsed;
    sp.TryTriggerEndCallback();
    if (sp.spinFinished() && onReelSpinFinish) onReelSpinFinish(static_cast<int>(i), *this, reel);
    result = false;
  }
  return result;
}

task::Task<> LumoSlot::Spin(SpinLumoSlotParas paras) {
  auto list = std::make_shared<std::vector<SpinLumoSlotParas>>();
  list->push_back(std::move(paras));
  co_await MultipleSpin(list);
}

task::Task<> LumoSlot::MultipleSpin(SpinList list) {
  if (!list) co_return;
  for (auto& e : *list) {
    e.elapsed = 0;
    if (e.tslot) e.tslot->SetReelParas(e);
  }
  for (;;) {
    const float dt = static_cast<float>(engine::Time::Get().delta());
    bool finished = true;
    for (auto& e : *list) {
      const float step = e.timeScale ? dt * e.timeScale(e.elapsed, dt) : dt;
      e.elapsed += step;
      // Step stands before && so that a slot is still moved when an earlier one has made finished
      // false.
      if (e.tslot) finished = e.tslot->Step(e.elapsed, e.ease) && finished;
    }
    co_await task::NextFrame();
    if (finished) co_return;
  }
}

task::Task<> LumoSlot::MultiplePlayEffect(SpinList list, SlotGame* slot) {
  if (!list) co_return;
  bool any = false;
  for (auto& e : *list)
    if (e.tslot && slot) any = e.tslot->PlayEffectOnce(e.winResult.get(), *slot) || any;
  // One sound, however many slots show a win.
  if (any) SlotGameExtend::PlaySound("s_win1");
  for (;;) {
    bool finished = true;
    for (auto& e : *list)
      if (e.tslot && e.tslot->effectPlaying()) finished = false;
    co_await task::NextFrame();
    if (finished) co_return;
  }
}

// Stop cancels the pending end callback, so the effect cannot report an old play after it is lent
// out again.
void LumoSlot::ReturnEffect(const std::shared_ptr<SymbolEffect>& effect) {
  if (!effect) return;
  effect->Stop();
  auto it = std::find(_inUse.begin(), _inUse.end(), effect);
  if (it != _inUse.end()) _inUse.erase(it);
  _effectPool.Push(effect);
}

bool LumoSlot::PlayEffectOnce(const SlotWinResult* win, SlotGame& slot) {
  if (_disposed || !_effectPool.valid()) return false;
  while (!_inUse.empty()) {
    // A copy is needed: ReturnEffect takes a reference and erases the list entry before it pushes
    // the effect to the pool.
    std::shared_ptr<SymbolEffect> effect = _inUse.back();
    ReturnEffect(effect);
  }
  if (!win || win->_winLines.empty()) return false;
  // Only the longest line is shown; of equal lengths the first wins, since the comparison is
  // strict.
  const SlotLineResult* longest = nullptr;
  for (const SlotLineResult& line : win->_winLines)
    if (!longest || line._symbols->size() > longest->_symbols->size()) longest = &line;
  std::weak_ptr<LumoSlot> weakSelf = weak_from_this();
  for (const SlotCell& cell : *longest->_symbols) {
    const int row = cell[0];
    const size_t col = cell[1];
    if (col >= _reels.size()) continue;
    Reel& reel = *_reels[col];
    if (row >= reel.validCount()) continue;
    // Win rows count from the top, valid symbols from the bottom: with 3 visible rows, row 0 is
    // symbol 2.
    Symbol& symbol = reel.GetValidSymbol(reel.validCount() - 1 - row);
    const ui::Ptr<ui::Object>& root = symbol.gRoot();
    if (!ui::Alive(root)) continue;
    // A symbol without a win animation (logged by the host) shows no effect.
    const std::string anim = SlotGameExtend::GetAnimationNameBySymbolID(slot, symbol.id());
    if (anim.empty()) continue;
    std::shared_ptr<SymbolEffect> effect = _effectPool.Pop();
    if (!effect) continue;
    // Listed before it plays, so that an end arriving at once finds it there; added later, it
    // would stay listed and MultiplePlayEffect would go on waiting.
    _inUse.push_back(effect);
    ui::Component* parent = root->parent();
    if (parent) effect->SetParent(std::static_pointer_cast<ui::Component>(parent->shared_from_this()));
    const fx::Vec3 at = UiExtend::GetSkeletonPosition(*root);
    effect->SetPosition({at.x, at.y});
    // The effect takes the symbol's place; the end callback shows the symbol again, even if the
    // slot is gone by then.
    root->SetVisible(false);
    std::weak_ptr<ui::Object> weakRoot = root;
    std::weak_ptr<SymbolEffect> weakEffect = effect;
    effect->PlayOnce(anim, [weakSelf, weakRoot, weakEffect] {
      if (auto r = weakRoot.lock()) r->SetVisible(true);
      auto self = weakSelf.lock();
      auto e = weakEffect.lock();
      if (self && e) self->ReturnEffect(e);
    });
  }
  return true;
}

bool LumoSlot::effectPlaying() const {
  return !_inUse.empty();
}

// From here on PlayEffectOnce refuses to play. The slot's effects are let go, then the symbols
// return to their layout positions and are made visible, since an effect cut short may have left
// them hidden.
void LumoSlot::Dispose() {
  _disposed = true;
  _inUse.clear();
  _effectPool.ForEach([](std::shared_ptr<SymbolEffect>& e) {
    if (e) e->Dispose();
  });
  _effectPool = Lumo::StackPool<std::shared_ptr<SymbolEffect>>();
  for (const auto& reel : _reels) {
    reel->ResetPosition();
    for (const auto& s : reel->symbols()) {
      if (const auto& root = s->gRoot()) root->SetVisible(true);
      s->ResetState();
    }
  }
}

}  // namespace ActivityHelper::Core
