// GoldenTrain: set-up and the choice between the coin respin and the wheel.

#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"

#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {
constexpr const char* kChoice = "feature choice";
}  // namespace

// Each wheel's weights add up to 10000, the value of kTotal, so a weight of 100 is one percent. On
// the normal wheel the upgrade has 1000, or 10%, and value 2 sits on two segments of 1000 each,
// 20% together. Keep the sum when changing a weight.
ThemeGoldenTrain::ThemeGoldenTrain()
    : weights{
          // Normal wheel; value 0 is the upgrade.
          {0,  1000, 2, 1000, 8, 600, 15, 300, -2, 200, 2,  1000, 4, 800, 10, 400,
           -3, 100,  3, 1000, 4, 800, 5,  700, -1, 200, 20, 200,  5, 700, 3,  1000},
          // Upgrade wheel.
          {-4, 100, 8,  2000, 15, 1000, -2, 500, 50, 500, 10, 1000,
           -3, 200, 30, 700,  5,  2500, -5, 100, 20, 900, 40, 500},
      } {
  member.columns = 5;
  member.rows = 3;
  member.coinSymbol = RespinSym;
  // Frames count from 0 and symbols from 1, so symbol 5 is drawn by frame 4.
  member.coinFrame = RespinSym - 1;
  member.respins = 3;
  // All cells of the 5 x 3 board: only a full board reaches the grand.
  member.grandCoins = 15;
  member.feature = "coin respin";
  jackpotPopupName_ = "Jackpot_Win";
}

// The offered choices sit in a singleton that outlives the theme, so those of its four windows are
// withdrawn by prefix, such as "window:FortuneWheel/".
ThemeGoldenTrain::~ThemeGoldenTrain() {
  for (const char* popup : {"popup_featuregame1", "FortuneWheel", "Jackpot_Win", "popup_featuregame"})
    BotChoices::Inst().WithdrawPrefix(std::string("window:") + popup + "/");
}

// Wraps fn so that it runs only while the current life_ token exists. The wrapper holds the token
// weakly and so does not prolong it.
std::function<void()> ThemeGoldenTrain::Guard(std::function<void()> fn) {
  return [alive = std::weak_ptr<int>(life_), fn = std::move(fn)] {
    if (alive.lock()) fn();
  };
}

void ThemeGoldenTrain::PlayLoadingEffect() {
  SlotAudio::Inst().PlaySoundLong("welcome");
}

void ThemeGoldenTrain::OnGameExit() {
  // Replacing the token expires every weak copy, so callbacks still pending from this session do
  // nothing, even though the theme object may live on. It happens before the base step takes the
  // game down.
  life_ = std::make_shared<int>(0);
  ThemeCoinBoard::OnGameExit();
}

// Without a screen fn runs inside this call, before the caller's next line. Callers therefore make
// After their last step.
void ThemeGoldenTrain::After(float seconds, std::function<void()> fn) {
  if (!gameView_) {
    fn();
    return;
  }
  SlotTools::DelayCall(seconds, Guard(std::move(fn)));
}

void ThemeGoldenTrain::OnGameLoad() {
  ThemeCoinBoard::OnGameLoad();
  // A game without a screen never reaches InitSlotGame: its triggers need the choice too.
  IsPlayFeatureGame = true;
  IsChangeRespinCount = true;
  RespinChangeCount = 6;
}

void ThemeGoldenTrain::InitSlotGame(View gameView, View effectRoot) {
  ThemeCoinBoard::InitSlotGame(gameView, effectRoot);
  // Set after the base step, so these values stand over whatever it left.
  IsPlayFeatureGame = true;
  IsSpectialResetableSymbolReset = true;
  IsNeedKnowSymOnReelDown = true;
  IsChangeRespinCount = true;
  RespinChangeCount = 6;
  // SetRespinReel writes through this pointer, so it must be set before a respin starts.
  respinController = &RespinController::Inst();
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

// Animates only the symbols of the chosen feature. Wheel symbols turn on the effect layer above
// the reels, while coins use the loader inside their own cell.
task::Task<> ThemeGoldenTrain::CollectAniPlay() {
  SlotGame* game = SlotGame::Inst();
  const int chosen = isFeature ? RespinSym : WheelSym;
  SlotEffect& effect = SlotEffect::Inst();
  for (int32_t c = 0; game && c < member.columns && static_cast<size_t>(c) < game->_reels.size(); ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      const std::shared_ptr<SlotReel>& reel = game->_reels[static_cast<size_t>(c)];
      std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(r) : nullptr;
      if (!node || node->GetSymbol() != chosen) continue;
      if (chosen == WheelSym) {
        // The effect grid is separate from the reels, so its size is checked before indexing.
        const auto& cells = effect.GetEffectNodes();
        if (static_cast<size_t>(c) >= cells.size() ||
            static_cast<size_t>(r) >= cells[static_cast<size_t>(c)].size())
          continue;
        const ui::Ptr<ui::Component>& cell = cells[static_cast<size_t>(c)][static_cast<size_t>(r)];
        if (!cell) continue;
        cell->SetVisible(true);
        cell->SetAlpha(1);
        // Hidden so that the still symbol does not show behind its animated copy.
        node->SetVisible(false);
        effect.SetSkeleton(WheelSym, cell, true);
        effect.SetSkeletonRotate(WheelSym, cell, true);
        continue;
      }
      ResetableSymbol* s = FirstSymbol(c, r);
      ui::Ptr<ui::SkeletonLoader> state = CellState(s);
      if (!state) continue;
      std::weak_ptr<ui::Object> sym = s->_symbol;
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      if (s->_symbol) s->_symbol->SetVisible(false);
      state->SetVisible(true);
      // Enlarged for this flourish only. The callback restores the scale because the same loader
      // plays the collect animation later.
      state->SetScale(1.2f, 1.2f);
      SkeletonLoaderExtend::SafelyPlayOnce(state, "gt_coin1", [sym, weak] {
        if (auto n0 = sym.lock()) n0->SetVisible(true);
        if (auto st = weak.lock()) {
          st->SetScale(1, 1);
          st->SetVisible(false);
        }
      });
    }
  }
  if (gameView_) co_await task::Millis(3000);
}

void ThemeGoldenTrain::PlayFeatureGame(Action next) {
  // The wheel receives the continuation directly, whereas the coin respin parks it in respinNext_
  // until PayFeature.
  if (!isFeature) {
    StartWheel(std::move(next));
    return;
  }
  // Kept for a game without a screen only: with one, the game goes on through FREE_GAME_CLOSED.
  respinNext_ = std::move(next);
  PlayStartRespin();
}
