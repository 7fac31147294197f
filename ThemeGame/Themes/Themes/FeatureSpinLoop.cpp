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

struct Loop {
  FeatureSpinLoop::Options options;
  // The spin listener of a loop this one runs inside (a free game's), given back at the end.
  std::function<void()> outer;
};

void Step(const std::shared_ptr<Loop>& loop) {
  const FeatureSpinLoop::Options* options = &loop->options;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (context && context->spinTime > 0 && game->_spinBtn) {
    if (options->beforeSpin) options->beforeSpin();
    game->_spinListener = [loop] { Step(loop); };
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
  // The spin that started the feature still has to end, as the loop around it would.
  game->_spinListener = loop->outer;
  SlotEvent::Trigger("set-feature-spin-statu", UniValue(-1));
  if (options->end) {
    options->end();
    return;
  }
  const int total = context ? context->totalSpinTime : 0;
  const std::string popup = options->popup;
  game->PopupCollectFreeGame(
      total,
      [loop] {
        FeatureTaps::WithdrawPopup(loop->options.popup);
        if (loop->options.collected) loop->options.collected();
      },
      popup, options->special);
  FeatureTaps::OfferCollect(popup);
}

}  // namespace

void FeatureSpinLoop::Run(Options options) {
  auto loop = std::make_shared<Loop>();
  loop->options = std::move(options);
  if (SlotGame* game = SlotGame::Inst()) loop->outer = game->_spinListener;
  Step(loop);
}
