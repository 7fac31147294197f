// GoldenTrain: set-up and the choice between the coin respin and the wheel.

#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"

#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"

namespace {
constexpr const char* kChoice = "feature choice";
}  // namespace

ThemeGoldenTrain::ThemeGoldenTrain()
    : weights{
          // Normal wheel; value 0 is the upgrade.
          {0,  1000, 2, 1000, 8, 600, 15, 300, -2, 200, 2,  1000, 4, 800, 10, 400,
           -3, 100,  3, 1000, 4, 800, 5,  700, -1, 200, 20, 200,  5, 700, 3,  1000},
          // Upgrade wheel.
          {-4, 100, 8,  2000, 15, 1000, -2, 500, 50, 500, 10, 1000,
           -3, 200, 30, 700,  5,  2500, -5, 100, 20, 900, 40, 500},
      } {}

ThemeGoldenTrain::~ThemeGoldenTrain() {
  for (const char* popup : {"popup_featuregame1", "FortuneWheel", "Jackpot_Win", "popup_featuregame"})
    BotChoices::Inst().WithdrawPrefix(std::string("window:") + popup + "/");
}

std::function<void()> ThemeGoldenTrain::Guard(std::function<void()> fn) {
  return [alive = std::weak_ptr<int>(life_), fn = std::move(fn)] {
    if (alive.lock()) fn();
  };
}

void ThemeGoldenTrain::PlayLoadingEffect() {
  SlotAudio::Inst().PlaySoundLong("welcome");
}

void ThemeGoldenTrain::OnGameExit() {
  life_ = std::make_shared<int>(0);
  SlotGameTheme<>::OnGameExit();
}

void ThemeGoldenTrain::InitSlotGame(View gameView, View effectRoot) {
  (void)effectRoot;
  gameView_ = gameView;
  IsPlayFeatureGame = true;
  IsSpectialResetableSymbolReset = true;
  IsNeedKnowSymOnReelDown = true;
  IsChangeRespinCount = true;
  RespinChangeCount = 6;
  respinController = &RespinController::Inst();
  if (gameView) {
    if (auto bar = gameView->Child<ui::Component>("DownBar"))
      winCoin_ = bar->Child<ui::TextField>("Win_Coin");
  }
}

void ThemeGoldenTrain::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, false);
}

void ThemeGoldenTrain::PlayShowFreeSoundStart() {
  SlotAudio::Inst().PlaySound("popup_freestart");
}

void ThemeGoldenTrain::PlayShowFreeSoundEnd() {
  SlotAudio::Inst().PlaySound("popup_collect");
}

void ThemeGoldenTrain::RandomFeature() {
  const float r = SlotRandom::GetSlotRandom();
  isFeature = r <= 0.5f;
  RespinChangeCount = isFeature ? 6 : 4;
  SlotGame* game = SlotGame::Inst();
  if (game && game->_controller)
    game->_controller->_RESPIN = static_cast<uint16_t>(isFeature ? RespinSym : WheelSym);
  FeatureStats::Inst().Count(kChoice, isFeature ? "coin respin" : "fortune wheel");
}

task::Task<> ThemeGoldenTrain::CollectAniPlay() {
  if (gameView_) co_await task::Millis(3000);
}

void ThemeGoldenTrain::PlayFeatureGame(Action next) {
  if (!isFeature) {
    StartWheel(std::move(next));
    return;
  }
  if (next) next();
}
