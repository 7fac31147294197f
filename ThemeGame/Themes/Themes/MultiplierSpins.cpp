/*
 * Multiplies the wins of a spin context by a weighted random factor drawn for each winning spin.
 * The reel-done listener sums the spin's records, draws the factor, fixes the three stops and
 * rolls the strip; the win listener then multiplies credits until that sum is used up. Both
 * listeners hold the object by shared pointer, so it lives at least as long as the context keeps
 * them. CountMultiples wraps the listener that Attach sets, so it has to come second.
 */
#include "ThemeGame/Themes/Themes/MultiplierSpins.h"

#include <numeric>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/SlotSimpleReel.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"

MultiplierSpins::MultiplierSpins(Settings settings) : settings_(std::move(settings)) {
  total_ = std::accumulate(settings_.weights.begin(), settings_.weights.end(), 0);
  if (settings_.values.empty() || settings_.values.size() != settings_.weights.size())
    core::Log::Errorf("MultiplierSpins: {} values for {} weights; the multiplier stays 1",
                      settings_.values.size(), settings_.weights.size());
}

MultiplierSpins::~MultiplierSpins() = default;

std::shared_ptr<MultiplierSpins> MultiplierSpins::Attach(const std::shared_ptr<SpinPipeline>& context,
                                                         Settings settings) {
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<MultiplierSpins> m(new MultiplierSpins(std::move(settings)));
  if (m->settings_.strip) {
    // The strip's reel belongs to this object; a strong capture in its callback would be a ring
    // that never frees either.
    std::weak_ptr<MultiplierSpins> weak = m;
    m->reel_ = std::make_unique<SlotSimpleReel>(
        m->settings_.strip, 3, true, [weak](const ui::Ptr<ui::Component>& node, uint16_t index, bool end) {
          if (auto self = weak.lock()) self->ShowCell(node, index, end);
        });
  }
  if (!context) return m;
  context->onReelDoneListener = [m](SlotWin_& win, SpinPipeline::Action next) {
    uint64_t total = 0;
    for (const auto& [kind, result] : win._wins)
      total += result._totalWin;
    // A losing spin sets this to 0, so later credits pass unmultiplied although coef_ keeps the
    // last winning value.
    m->pending_ = total;
    if (total == 0) {
      if (next) next();
      return;
    }
    // What the win listener and ShowCell read is set before the roll starts or next runs.
    m->coef_ = m->Draw();
    m->stops_ = {m->Decoy(), m->coef_, m->Decoy()};
    if (m->reel_) {
      m->reel_->Start(std::move(next), m->settings_.rollSeconds);
    } else if (next) {
      next();
    }
    if (!m->settings_.sound.empty()) SlotAudio::Inst().PlaySound(m->settings_.sound);
  };
  context->onWinListener = [m](uint64_t amount, bool add) {
    const uint64_t coef = static_cast<uint64_t>(m->coef_);
    // Only what the spin's own records credit is multiplied: a win added after
    // them (a big win's video double) is paid, and so booked, as it is.
    if (!add || amount == 0 || amount > m->pending_) return amount;
    // With coef 3 and records of 100 and 50, pending_ starts at 150. The credit of 100 returns
    // 300, books 200 and leaves 50; the credit of 50 returns 150 and leaves 0; a later 60 is
    // returned as 60.
    m->pending_ -= amount;
    // The records hold the plain win; the multiplied rest is this feature's credit.
    if (coef > 1 && amount > 0)
      FeatureStats::Inst().Book(m->settings_.feature, "multiplied", num::BigInt(amount * (coef - 1)));
    return amount * coef;
  };
  return m;
}

void MultiplierSpins::CountMultiples(const std::shared_ptr<SpinPipeline>& context,
                                     const std::shared_ptr<MultiplierSpins>& strip, std::string feature) {
  if (!context) return;
  auto drawn = context->onReelDoneListener;
  std::weak_ptr<MultiplierSpins> weak = strip;
  context->onReelDoneListener = [drawn, weak, feature = std::move(feature)](SlotWin_& win,
                                                                            SpinPipeline::Action next) {
    // Summed before the wrapped listener runs, because that one may pass control on through next;
    // the multiple is read after it, once drawn.
    uint64_t total = 0;
    for (const auto& [kind, result] : win._wins)
      total += result._totalWin;
    drawn(win, std::move(next));
    if (auto st = weak.lock(); st && total > 0)
      FeatureStats::Inst().Histogram(feature, "multiples", st->coef());
  };
}

int32_t MultiplierSpins::Draw() const {
  if (settings_.values.empty() || settings_.values.size() != settings_.weights.size()) return 1;
  const int32_t i = SlotTools::RandomSelect(settings_.weights, total_);
  return settings_.values[static_cast<size_t>(i)];
}

int32_t MultiplierSpins::Decoy() const {
  // Decoys ignore the weights, since they are only shown and don't enter the pay.
  if (settings_.values.empty()) return 1;
  return settings_
      .values[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(settings_.values.size())))];
}

void MultiplierSpins::ShowCell(const ui::Ptr<ui::Component>& node, uint16_t index, bool end) const {
  if (!node) return;
  auto text = std::dynamic_pointer_cast<ui::TextField>(node->FindChild(settings_.text));
  if (!text) return;
  // A rolling cell shows decoys. At the end, cells 0 to 2 take the fixed stops, with the paid
  // multiplier in the middle.
  const int32_t v = end && index < stops_.size() ? stops_[index] : Decoy();
  std::string shown = settings_.prefix + std::to_string(v);
  text->SetText(std::move(shown));
}

void MultiplierSpins::Drop() {
  // The listeners stay attached: later winning spins are still multiplied, but next runs at once
  // without a roll.
  reel_.reset();
}
