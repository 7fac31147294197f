#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"

#include <memory>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace {

void Step(const std::shared_ptr<FeatureSpinLoop::Options>& options) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (context && context->spinTime > 0 && game->_spinBtn) {
    if (options->beforeSpin) options->beforeSpin();
    game->_spinListener = [options] { Step(options); };
    // The bar takes the next tap as a feature spin, not as a stop; a start
    // popup's special-spin mark would make it ignore the tap.
    SlotEvent::Trigger("end-specialSpin", UniValue::Empty());
    SlotEvent::Trigger("set-feature-spin-statu", UniValue(static_cast<int32_t>(context->spinTime)));
    game->_spinBtn->FireClick(false);
    return;
  }
  if (context && context->spinTime > 0)
    core::Log::Errorf("FeatureSpinLoop: {} has no spin button; {} feature spins are dropped", game->_gameId(),
                      context->spinTime);
  // The spin that started the feature still has to end: without a listener.
  game->_spinListener = nullptr;
  SlotEvent::Trigger("set-feature-spin-statu", UniValue(-1));
  if (options->end) {
    options->end();
    return;
  }
  const int total = context ? context->totalSpinTime : 0;
  const std::string popup = options->popup;
  game->PopupCollectFreeGame(
      total,
      [options] {
        FeatureTaps::WithdrawPopup(options->popup);
        if (options->collected) options->collected();
      },
      popup, options->special);
  FeatureTaps::OfferCollect(popup);
}

}  // namespace

void FeatureSpinLoop::Run(Options options) {
  Step(std::make_shared<Options>(std::move(options)));
}
