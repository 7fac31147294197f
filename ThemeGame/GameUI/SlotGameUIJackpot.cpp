// The jackpot counters above the reels: time-driven (each counter grows its
// jackpot a little every 0.1 s), spin-driven (a paid spin counts up by its
// share) and spin-driven with the game's running pick-a-jackpot amounts.
//
// Index: [SECTION] texts · [SECTION] time-driven · [SECTION] spin-driven · [SECTION] click-spin

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

// The counters of one click-spin binding.
struct JackpotCounters {
  // Passed to ClickCoins as its feature argument on spin and bet changes, so one flag decides
  // which amounts both lists below show.
  bool isSpectial = false;
  std::vector<std::pair<std::shared_ptr<SlotJackpot>, ui::Ptr<ui::TextField>>> texts;
  std::vector<std::pair<std::shared_ptr<SlotJackpot>, ui::Ptr<ui::TextField>>> texts_feature;
};

namespace {

// [SECTION] texts

using Texts = std::vector<std::pair<std::shared_ptr<SlotJackpot>, ui::Ptr<ui::TextField>>>;

constexpr double kTick = 0.1;
// Upper limit for the bet that feeds the time-driven growth; a larger bet grows the jackpot no
// faster than this one.
constexpr uint64_t kBetCap = 1000000000;

// A jackpot counter's text, formatted only when it is read: it moves every tick.
struct JackpotText final : ui::TextSource {
  uint64_t coins = 0;
  std::string Make() const override { return gameui::CoinText(coins); }
};

// Picks the component that holds the counter texts. A feature screen takes "jackpot_feature";
// other screens take the first of the listed names that exists, in that order. The root itself is
// the fallback, so a screen may also place its texts directly there.
ui::Ptr<ui::Component> Container(const ui::Ptr<ui::Component>& root, bool feature, bool allowFeature) {
  if (!root) return nullptr;
  if (feature) {
    auto c = gameui::Opt<ui::Component>(root, "jackpot_feature");
    return c ? c : root;
  }
  for (const char* name : {"grandbg", "jackpot", "jackpot_feature"}) {
    if (!allowFeature && std::string_view(name) == "jackpot_feature") break;
    if (auto c = gameui::Opt<ui::Component>(root, name)) return c;
  }
  return root;
}

// The text may sit directly in the container, or inside a component of the same name: "grand" is
// tried first, then "grand" within "grand".
ui::Ptr<ui::TextField> MainText(const ui::Ptr<ui::Component>& container, const std::string& name) {
  if (auto t = gameui::Opt<ui::TextField>(container, name)) return t;
  return gameui::Opt<ui::TextField>(gameui::Opt<ui::Component>(container, name), name);
}

// Pairs the game's jackpots with the texts found for them and appends to both lists. A jackpot
// without a text is left out, and with features false the second list stays as it came in.
void Collect(const ui::Ptr<ui::Component>& container, bool features, Texts& main, Texts& feature) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  for (auto& [name, j] : game->GetJackpots()) {
    if (!j) continue;
    if (auto t = MainText(container, name)) main.emplace_back(j, t);
    if (!features) continue;
    if (auto t = gameui::Opt<ui::TextField>(container, "feature_" + name)) feature.emplace_back(j, t);
  }
}

// [SECTION] click-spin

uint64_t Click(const SlotJackpot& j, bool feature, bool last, bool spinChange) {
  return j.ClickCoins(j._name, feature, last, spinChange);
}

// Rolls the counters from their previous amount (last = true) to the current one over one second.
// The counters are held weakly, so an event that arrives after the binding is gone does nothing.
void SpinStep(const std::weak_ptr<JackpotCounters>& weak) {
  auto s = weak.lock();
  if (!s) return;
  for (const Texts* list : {&s->texts, &s->texts_feature}) {
    for (const auto& [j, text] : *list) {
      const auto start = static_cast<int64_t>(Click(*j, s->isSpectial, true, false));
      const auto end = static_cast<int64_t>(Click(*j, s->isSpectial, false, false));
      std::weak_ptr<ui::TextField> t = text;
      tween::Tween roll = tween::TweenClock::lib().To<double>(
          static_cast<double>(start), static_cast<double>(end), 1.0, [t](double v) {
            // Converting a negative double to an unsigned integer is undefined in C++, hence the
            // clamp at zero before the cast.
            gameui::SetText(t.lock(), gameui::CoinText(static_cast<uint64_t>(std::max(v, 0.0))));
          });
      roll.SetEase(tween::Ease::Linear).SetTarget(text);
    }
  }
  // Called once per step, outside the loops, after the counters have read both their start and end
  // amounts.
  SlotGameData::AddLastBetGetCoin(SlotRespinMaster::Inst()._bet);
}

// A bet change sets the new amounts at once, without a roll, and asks ClickCoins with spinChange
// true where a spin step passes false.
void BetStep(const std::weak_ptr<JackpotCounters>& weak) {
  auto s = weak.lock();
  if (!s) return;
  for (const Texts* list : {&s->texts, &s->texts_feature}) {
    for (const auto& [j, text] : *list)
      gameui::SetText(text, gameui::CoinText(Click(*j, s->isSpectial, false, true)));
  }
}

}  // namespace

// [SECTION] time-driven

void SlotGameUI::BindJackpot(View root, bool isSpectial) {
  Texts main, feature;
  Collect(Container(root, isSpectial, true), true, main, feature);
  for (const Texts* list : {&main, &feature}) {
    for (const auto& [j, text] : *list) {
      auto& clock = tween::TweenClock::lib();
      // The sequence below loops without end. Binding the same text again without stopping the
      // earlier one would leave two running, and the jackpot would grow twice per tick.
      clock.KillByTarget(core::WeakDisposable(std::weak_ptr<ui::TextField>(text)));
      // Weak references keep the endless sequence from holding the jackpot and its text alive.
      std::weak_ptr<SlotJackpot> weakJ = j;
      std::weak_ptr<ui::TextField> weakText = text;
      tween::Sequence seq = clock.NewSequence();
      auto shown = std::make_shared<JackpotText>();
      seq.AppendInterval(kTick).AppendCallback([this, weakJ, weakText, shown] {
        // Stopping does not end the sequence: its ticks still come but change nothing, so clearing
        // the flag lets the growth go on from where it stood.
        if (stopJackpot) return;
        auto jp = weakJ.lock();
        if (!jp) return;
        const float bet = static_cast<float>(std::min(SlotGame::HistoryBet(), kBetCap));
        // Spreads one bet over the level time. With a bet of 6000 and a level time of 60 there are
        // 600 ticks, so each adds 10. The fraction is cut off: a bet of 500 over the same 600
        // ticks adds 0. A level time of zero also adds 0 instead of dividing by it.
        const float ticks = static_cast<float>(jp->GetLevelTime()) / static_cast<float>(kTick);
        jp->ProgressiveAdd(ticks > 0 ? static_cast<uint64_t>(bet / ticks) : 0);
        // The jackpot has already grown at this point; a text that is gone skips the display, not
        // the growth.
        if (auto t = weakText.lock(); ui::Alive(t)) {
          shown->coins = jp->Coins();
          t->SetTextFrom(shown);
        }
      });
      // The target set here is what KillByTarget above looks for when the text is bound again.
      seq.SetLoops(-1).SetEase(tween::Ease::Linear).SetTarget(text);
    }
  }
}

// Sets the flag rather than asking for it. The time-driven ticks read it; the spin-driven counters
// do not.
void SlotGameUI::IsStopJackpot(bool stop) {
  stopJackpot = stop;
}

// [SECTION] spin-driven

void SlotGameUI::BindOldJackpot(View root) {
  Texts main, unused;
  Collect(Container(root, false, false), false, main, unused);
  // The list is shared because the update lambda is copied into the message handler and also
  // called directly below.
  auto texts = std::make_shared<Texts>(std::move(main));
  auto update = [texts](uint64_t bet) {
    for (const auto& [j, text] : *texts) {
      if (!ui::Alive(text)) continue;
      const uint64_t coins = j->Coins();
      // Limited to the jackpot's own coins, since the unsigned subtraction below would wrap around
      // for a larger share. With 5000 coins and a share of 30 the text rolls from 4970 to 5000 in
      // half a second; a share of 60 or more takes the full second.
      const uint64_t share = std::min(j->PercentCoins(bet), coins);
      const float secs = std::min(static_cast<float>(share) / 60.0f, 1.0f);
      std::weak_ptr<ui::TextField> t = text;
      tween::Tween roll = tween::TweenClock::lib().To<double>(
          static_cast<double>(coins - share), static_cast<double>(coins), secs, [t](double v) {
            gameui::SetText(t.lock(), gameui::CoinText(static_cast<uint64_t>(std::max(v, 0.0))));
          });
      roll.SetTarget(text);
    }
  };
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.BindUI(SlotUIMSG::CHANGE_JACKPOT_STATE, [update](const std::any& payload, SlotNextAction) {
    // The cast matches the exact type: a payload that is missing or not a uint64_t counts as a bet
    // of 0.
    const auto* bet = std::any_cast<uint64_t>(&payload);
    update(bet ? *bet : 0);
  });
  ui.BindUI(SlotUIMSG::WIN_JACKPOT, [](const std::any&, SlotNextAction next) {
    // Sent without a bet, so the counters refresh with bet 0; the flow goes on at once and does
    // not wait for the rolls.
    SlotUIMaster::Inst().Trigger(SlotUIMSG::CHANGE_JACKPOT_STATE);
    if (next) next();
  });
  update(0);
}

// [SECTION] click-spin

void SlotGameUI::BindClickSpinJackpot(View root, bool isSpectial) {
  auto s = std::make_shared<JackpotCounters>();
  s->isSpectial = isSpectial;
  Texts main, feature;
  Collect(Container(root, isSpectial, true), true, main, feature);
  // The running amounts exist for the fixed table's names only.
  auto known = [](const Texts& in, Texts& out) {
    for (const auto& entry : in) {
      int32_t multiple = 0;
      float percent = 0;
      // Only the return value matters here; multiple and percent are outputs the call requires.
      if (SlotJackpot::ClickBet(entry.first->_name, multiple, percent)) {
        out.push_back(entry);
      } else {
        core::Log::Warningf("SlotGameUI: jackpot \"{}\" is not a pick-a-jackpot name; it has no counter",
                            entry.first->_name);
      }
    }
  };
  known(main, s->texts);
  known(feature, s->texts_feature);
  for (const auto& [j, text] : s->texts)
    gameui::SetText(text, gameui::CoinText(Click(*j, false, false, true)));
  for (const auto& [j, text] : s->texts_feature)
    gameui::SetText(text, gameui::CoinText(Click(*j, false, false, false)));
  if (!isSpectial) {
    // An id of -1 stands for nothing registered yet. Without the removal, a plain rebind would
    // leave the handlers with the stored ids running next to the new ones.
    if (_spinAddJackpotId != -1) NewSlotEvent::Remove(SlotEventCmd::SpinAddJackpot, _spinAddJackpotId);
    if (_beforeBetChangedId != -1)
      NewSlotEvent::Remove(SlotEventCmd::OnBeforeBetChanged, _beforeBetChangedId);
    if (_betChangedId != -1) NewSlotEvent::Remove(SlotEventCmd::OnBetChanged, _betChangedId);
  }
  // This list owns the counters, while the handlers below hold them weakly. Once the entry is
  // dropped, SpinStep and BetStep find nothing and return.
  _jackpotBindings.push_back(s);
  std::weak_ptr<JackpotCounters> weak = s;
  _spinAddJackpotId = NewSlotEvent::Register(SlotEventCmd::SpinAddJackpot, [weak] { SpinStep(weak); });
  _beforeBetChangedId =
      NewSlotEvent::Register(SlotEventCmd::OnBeforeBetChanged, [] { SlotGameData::OnBetChanged(); });
  _betChangedId = NewSlotEvent::Register(SlotEventCmd::OnBetChanged, [weak] { BetStep(weak); });
}
