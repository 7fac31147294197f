/*
 * Rolls one cell and lands its result. Start writes the result into symbol 0 before anything
 * moves; Roll then drives Update from a tween, and a symbol that wraps redraws itself, with the
 * landed value let through only on the last lap. Travel is measured against _lastY, so Start sets
 * it back to _originY first. _stick is set when the result is stored, not when the roll ends, so
 * the next Start is refused until Clear.
 */
#include "ThemeGame/SlotReel/SingleReel.h"

#include <algorithm>
#include <cmath>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"

namespace {

// The settle at the end of every cell roll, seconds.
constexpr float kEndT = 0.2f;

SlotGameTheme<>* Theme() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->gameTheme.get() : nullptr;
}

}  // namespace

SingleReel::SingleReel(int idx, ui::Ptr<ui::Component> root,
                       std::vector<std::shared_ptr<ResetableSymbol>> symbols, uint16_t reelIdx)
    : _idx(idx), _reelIdx(reelIdx), _root(std::move(root)), _symbols(std::move(symbols)) {
  // Sizes come from symbol 0 alone, so the symbols are expected to be equally high. Its place at
  // construction becomes the landing place.
  if (!_symbols.empty() && _symbols[0]->_root) {
    _iconHeight = static_cast<int>(_symbols[0]->_root->height());
    _originY = _symbols[0]->GetY();
  }
  if (_root) _visibleHeight = static_cast<int>(_root->height());
}

SingleReel::~SingleReel() {
  // The roll's callbacks capture this, so they must end before the members go.
  roll_.Kill();
}

bool SingleReel::Start(int index, std::function<void()> completeListener, bool isReel2) {
  if (_stick) {
    if (completeListener) completeListener();
    return false;
  }
  _lastY = _originY;
  SetResult(*this);
  Roll(index, std::move(completeListener), isReel2);
  return true;
}

void SingleReel::Roll(int index, std::function<void()> completeListener, bool isReel2) {
  // Two symbols 100 high at index 1 give T = 1.3 s, L = 200 and S = 2600, which is 13 laps. Whole
  // laps bring each symbol back to where it started.
  const float T = 1.0f + 0.3f * static_cast<float>(index);
  const float L = static_cast<float>(_symbols.size()) * static_cast<float>(_iconHeight);
  // Whole laps: 10 + 3 x index of them.
  const float S = L > 0 ? std::trunc(10.0f * T * L) / L * L : 0.0f;
  const float overshot = S > 0 ? 5.0f / (S / T) : 0.0f;
  // Shared, so that copies of the callback agree on whether the sound has been played.
  auto settling = std::make_shared<bool>(false);
  auto& clock = tween::TweenClock::lib();
  tween::Tween v = clock.To<float>(0.0f, T, T, [this, T, S, overshot, settling, isReel2](float x) {
    float b = x / (T - kEndT);
    if (b > 1) {
      // The settle starts at 1 + 2 x overshot and falls linearly to 1 at T. With T = 1.3 and S =
      // 2600 overshot is 0.0025, so the strip starts 13 pixels too low and rises into place.
      b = overshot + 1 - (x - T + kEndT / 2) * overshot / (kEndT / 2);
      if (!*settling) {
        *settling = true;
        SlotAudio::Inst().PlaySound("reel_down");
      }
    }
    Update(S, b, isReel2);
  });
  v.SetEase(tween::Ease::Linear);
  if (_root) v.SetTarget(_root);
  tween::Sequence seq = clock.NewSequence();
  seq.Append(v);
  if (_root) seq.SetTarget(_root);
  seq.OnComplete([this, isReel2, done = std::move(completeListener)] {
    if (done) done();
    // _symbols is read after the listener has run, so the listener must not destroy this reel.
    SlotGameTheme<>* theme = Theme();
    if (theme && theme->IsNeedKnowSymOnReelDown && !_symbols.empty())
      theme->KnowSymOnReelDown(*_symbols[0], isReel2);
  });
  roll_ = seq;
}

void SingleReel::Update(float totalS, float t, bool isReel2) {
  const float L = static_cast<float>(_symbols.size()) * static_cast<float>(_iconHeight);
  // Truncating the total travel, not each step, keeps rounding from adding up over the roll.
  const float P = std::trunc(totalS * t + _originY);
  for (auto& s : _symbols) {
    float y = std::trunc(P - _lastY + s->GetY());
    if (y >= static_cast<float>(_visibleHeight) && L > 0) {
      // With totalS = 2600 and L = 200 the landed value may appear from P = 2400 on; earlier wraps
      // show fillers.
      s->Reset(P >= totalS - L, isReel2);
      y -= L;
    }
    s->SetY(y);
  }
  SlotGameTheme<>* theme = Theme();
  if (theme && theme->IsNeedKnowSymOnReelDown && !_symbols.empty())
    theme->KnowSymOnReelDownUpDate(*_symbols[0]);
  _lastY = P;
}

void SingleReel::SetResult(SingleReel& singleReel) {
  std::vector<std::shared_ptr<ResetableSymbol>>& symbols = singleReel._symbols;
  // Old coin values go first, so a cell that the current frame does not list carries no coin
  // value.
  for (size_t i = 0; i < symbols.size(); ++i) {
    ResetableSymbol& s = *symbols[i];
    s.SetY(singleReel._originY - static_cast<float>(i) * static_cast<float>(singleReel._iconHeight));
    s._gold = 0;
    s._isGold = false;
    s.Reset(false, true);
  }
  if (symbols.empty()) return;
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  if (master.Done()) return;
  const GoldFrame& frame = master.GetFrame();
  const auto it = std::find(frame._ids.begin(), frame._ids.end(), singleReel._idx);
  if (it == frame._ids.end()) return;
  const auto k = static_cast<size_t>(it - frame._ids.begin());
  // The frame's lists run in parallel. With ids 3, 7, 12 and golds 100, 0, 500, cell 12 finds k =
  // 2 and gets 500. A _golds list that is too short counts as 0.
  const uint64_t gold = k < frame._golds.size() ? frame._golds[k] : 0;
  ResetableSymbol& s0 = *symbols[0];
  if (master._isPirateTheme) {
    if (k < frame._boosts.size() && frame._boosts[k]) {
      s0._isBoost = true;
    } else {
      s0._gold = gold;
      s0._isGold = gold != 0;
    }
    s0.Reset(false, true);
    if (singleReel._reelIdx == 4) ++master._xBoost;
    if (singleReel._reelIdx == 0) ++master._upBoost;
  } else if (master._isNeZhaTheme) {
    s0._isBoost = true;
    s0.Reset(false, true);
  } else {
    s0._gold = gold;
    s0._isGold = gold != 0;
    s0.Reset(false, true);
  }
  // Being listed is enough to stick, even with a value of 0.
  singleReel._stick = true;
  if (SlotGameTheme<>* theme = Theme()) theme->SetRespinReelDown(singleReel);
}

void SingleReel::SetFrame(int id, bool end) {
  if (_symbols.empty()) return;
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  if (id + 1 == master._symbol && end && !master.Done()) {
    const GoldFrame& frame = master.GetFrame();
    const auto it = std::find(frame._ids.begin(), frame._ids.end(), _idx);
    if (it != frame._ids.end()) {
      const auto k = static_cast<size_t>(it - frame._ids.begin());
      ResetableSymbol& s0 = *_symbols[0];
      s0._gold = k < frame._golds.size() ? frame._golds[k] : 0;
      s0._isGold = s0._gold != 0;
      s0.Reset(false, true);
      _stick = true;
    }
  }
  // Comes after Reset, which drew a filler: the requested frame replaces it, and a respin symbol
  // with end set shows the value stored above.
  _symbols[0]->SetFrame(id, end);
}

void SingleReel::SetFrame(int id, uint64_t gold) {
  if (_symbols.empty()) return;
  _symbols[0]->SetFrame(id, gold);
  if (gold != 0) _stick = true;
}

void SingleReel::Clear() {
  _stick = false;
  if (!_symbols.empty()) _symbols[0]->Clear();
}

uint64_t SingleReel::GetDataCount() const {
  return _symbols.empty() ? 0 : _symbols[0]->_gold;
}

void SingleReel::RefreshDataCount() {
  if (!_symbols.empty()) _symbols[0]->RefreshGold();
}

int SingleReel::GetFrame() const {
  return _symbols.empty() ? 0 : _symbols[0]->GetFrame();
}

int SingleReel::GetFrameCount() const {
  return _symbols.empty() ? 5 : _symbols[0]->GetFrameCount();
}

void SingleReel::Dispose() {
  // Killed first because the roll's callbacks read _symbols. Afterwards the getters answer as for
  // an empty cell.
  roll_.Kill();
  _root.reset();
  _symbols.clear();
}
