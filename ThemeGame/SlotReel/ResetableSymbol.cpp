/*
 * Chooses what the symbol shows while it rolls and when it lands. A result is first stored in
 * _gold, _isGold and _isBoost while Reset(false, ...) keeps drawing fillers; Reset(true, ...) then
 * reveals it. Filler frames come from the column's strip through DrawFiller, the symbol ids and
 * the bet from SlotRespinMaster, and a theme may take over Reset entirely. _lastRandom keeps the
 * coin as a multiple of the bet, so RefreshGold can price the text again after the bet changes.
 */
#include "ThemeGame/SlotReel/ResetableSymbol.h"

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"

namespace {

// Controller "c1" when the symbol has one; a symbol without it is not a miss.
ui::Ptr<ui::Controller> PageController(const ui::Component* root) {
  return root ? root->FindController("c1") : nullptr;
}

SlotGameTheme<>* Theme() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->gameTheme.get() : nullptr;
}

std::string Coins(uint64_t v, uint16_t decimals) {
  return SlotTools::FormatGoldUnit(num::BigInt(v), decimals);
}

// A filler that is the respin symbol is drawn again on the last lap; a strip
// of nothing else must still end.
constexpr int kMaxRedraws = 64;

}  // namespace

// A negative id keeps column 0. A child of another type casts to null just like a missing one, so
// each part may be null and is tested before use.
ResetableSymbol::ResetableSymbol(ui::Ptr<ui::Component> root, int id) : _root(std::move(root)) {
  if (id >= 0) _reelIndex = id;
  if (!_root) return;
  _symbol = std::dynamic_pointer_cast<ui::MovieClip>(_root->FindChild("sym"));
  if (!_symbol) _symbol = std::dynamic_pointer_cast<ui::MovieClip>(_root->FindChild("n0"));
  _mask = _root->FindChild("mask");
  _coinText = std::dynamic_pointer_cast<ui::TextField>(_root->FindChild("coin"));
}

void ResetableSymbol::ShowFrame(int idx) {
  if (_symbol) {
    _symbol->SetFrame(idx);
  } else if (auto c = PageController(_root.get())) {
    c->SetSelectedIndex(idx);
  }
}

// The strip entry is used directly as a 0-based frame. A column index out of range, a null reel or
// an empty strip falls back to the range given by GetFrameCount.
int ResetableSymbol::DrawFiller() const {
  const SlotGame* game = SlotGame::Inst();
  if (game && _reelIndex >= 0 && static_cast<size_t>(_reelIndex) < game->_reels.size() &&
      game->_reels[static_cast<size_t>(_reelIndex)]) {
    const auto& strip = game->_reels[static_cast<size_t>(_reelIndex)]->alternativeReelSymbols;
    if (!strip.empty())
      return strip[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(strip.size())))];
  }
  return SlotRandom::GetSlotRandom(0, GetFrameCount() - 1);
}

void ResetableSymbol::Reset(bool end, bool isReel2) {
  if (SlotGameTheme<>* theme = Theme(); theme && theme->IsSpectialResetableSymbolReset) {
    theme->SpectialResetableSymbolReset(_symbol, _mask, _coinText, _gold, *this, end, isReel2);
    return;
  }
  const SlotRespinMaster& master = SlotRespinMaster::Inst();
  if (end && _isGold) {
    // Ids count from 1, so symbol 12 is frame 11. The bool argument below selects SetGold(bool); a
    // uint64_t would select the overload that stores a value.
    ShowFrame(master._symbol - 1);
    SetGold(true);
    return;
  }
  if (end && _isBoost) {
    ShowFrame(master._boost - 1);
    SetBoost(true);
    return;
  }
  // With end false the first draw settles it, since either branch returns. With end true a respin
  // symbol is drawn again, up to 64 times after the first; if the last draw is one too, its frame
  // stays but without coin text.
  for (int tries = 0;; ++tries) {
    const int frame = DrawFiller();
    ShowFrame(frame);
    if (frame + 1 != master._symbol) {
      if (_mask) _mask->SetVisible(true);
      if (_coinText) _coinText->SetVisible(false);
      return;
    }
    // The last lap never shows a filler coin.
    if (!end) {
      SetGold(false);
      return;
    }
    if (tries >= kMaxRedraws) {
      if (_coinText) _coinText->SetVisible(false);
      return;
    }
  }
}

void ResetableSymbol::SetGold(bool end) {
  ui::Ptr<ui::Controller> jackpots = _root ? _root->FindController("jackpots") : nullptr;
  if (jackpots) jackpots->SetSelectedIndex(0);
  if (_coinText) _coinText->SetVisible(true);
  const uint64_t bet = SlotRespinMaster::Inst()._bet;
  if (end && _gold != 0) {
    // Whole multiple: 300 at a bet of 100 stores 3. The zero test avoids dividing by a zero bet.
    // With end set but no value, the code goes on to the filler below.
    _lastRandom = bet == 0 ? 0 : _gold / bet;
    if (_coinText) _coinText->SetText(Coins(_gold, 0));
    if (_mask) _mask->SetVisible(false);
    return;
  }
  if (jackpots) {
    const float r = SlotRandom::GetSlotRandom();
    float sum = 0;
    if (const SlotGame* game = SlotGame::Inst()) {
      for (const auto& j : game->_resetSymbolJackPots) {
        if (!j) continue;
        // Running limits: rates 0.01 and 0.02 give 0.1 and 0.3, so r = 0.25 takes the second page.
        // A draw past the last limit leaves page 0.
        sum += j->_rate * 10;
        if (r < sum && _gold != 0) {
          jackpots->SetSelectedPage(j->_name);
          break;
        }
      }
    }
  }
  const int m = SlotRandom::GetSlotRandom(1, 20);
  const uint64_t filler = static_cast<uint64_t>(m) * bet;
  // A landed coin only shows fillers as it rolls: its scripted value is what it pays.
  if (!_isGold) {
    _lastRandom = static_cast<uint64_t>(m);
    _gold = filler;
  }
  // For a landed coin this text differs from _gold until the stored value is shown.
  if (_coinText) _coinText->SetText(Coins(filler, 2));
  if (_mask) _mask->SetVisible(false);
}

void ResetableSymbol::SetGold(uint64_t gold) {
  _gold = gold;
  if (_coinText) _coinText->SetText(Coins(gold, 0));
}

void ResetableSymbol::SetBoost(bool end) {
  if (!end || !_isBoost) return;
  if (_coinText) _coinText->SetVisible(false);
  if (_mask) _mask->SetVisible(false);
}

void ResetableSymbol::XBoostStart() {
  const int32_t x = SlotRespinMaster::Inst()._xBoost;
  if (x <= 0) return;
  // An xBoost of 2 turns 500 into 1500. The product is stored, so a second call multiplies again.
  _gold *= static_cast<uint64_t>(x + 1);
  if (_coinText) _coinText->SetText(Coins(_gold, 2));
}

void ResetableSymbol::SetResult(uint64_t gold, bool boost) {
  if (boost) {
    _isBoost = true;
  } else {
    _gold = gold;
    _isGold = gold != 0;
  }
  Reset(false, true);
}

void ResetableSymbol::RefreshGold() {
  if (_coinText) _coinText->SetText(Coins(_lastRandom * SlotRespinMaster::Inst()._bet, 2));
}

void ResetableSymbol::SetFrame(int idx, bool end) {
  ShowFrame(idx);
  const int32_t respin = SlotRespinMaster::Inst()._symbol;
  // Without the test for a positive id, frame -1 would match an id of 0.
  if (respin > 0 && idx + 1 == respin) {
    SetGold(end);
  } else if (_coinText) {
    _coinText->SetVisible(false);
  }
}

void ResetableSymbol::SetFrame(int idx, uint64_t gold) {
  ShowFrame(idx);
  if (!_coinText) return;
  if (gold == 0) {
    _coinText->SetVisible(false);
    return;
  }
  _gold = gold;
  _coinText->SetText(Coins(gold, 2));
  _coinText->SetVisible(true);
}

int ResetableSymbol::GetFrame() const {
  if (_symbol) return _symbol->frame();
  return 0;
}

int ResetableSymbol::GetFrameCount() const {
  if (_symbol) return _symbol->frameCount();
  if (auto c = PageController(_root.get())) return c->pageCount();
  return 5;
}

float ResetableSymbol::GetSize() const {
  return _root ? _root->height() : 0.0f;
}

float ResetableSymbol::GetY() const {
  return _root ? _root->y() : 0.0f;
}

void ResetableSymbol::SetY(float y) {
  if (_root) _root->SetY(y);
}

void ResetableSymbol::Clear() {
  if (_mask) _mask->SetVisible(false);
}
