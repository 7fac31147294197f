#pragma once
// SlotGameLinks: the calls the controller and the theme base make into parts
// of the game that are not built yet (reels, win presentation, game screen,
// popup kit, missions and activities).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Node.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}
class SlotReel;
class SlotEffect;
class SlotHotMaster;

// One slot per call. Each default records its name in `calls` and does
// nothing else (answers are neutral: none, 0, false).
// The part that lands replaces its slots with the real call. Per thread,
// fresh after core::ResetAllSingletons.
struct SlotGameLinks {
  using Action = std::function<void()>;

  SlotGameLinks();
  static SlotGameLinks& Inst();

  // Names of the default slots called, in order.
  std::vector<std::string> calls;

  // ---- UI toolkit ----
  Action clearParticle;  // ParticleHelper::ClearParticle
  // Shows "shop"/"Popup_FreeCoin" with coinText in "n4/n6"; a tap on its
  // "bt_collect" runs onCollect.
  std::function<void(const std::string& coinText, Action onCollect)> showFreeCoinPopup;
  // Flies coin icons from the free-coin popup's "n4/n5" to the coin counter,
  // then closes and disposes the popup.
  std::function<void(uint64_t coins, Action done)> flyFreeCoinsAndClose;

  // ---- store ----
  std::function<uint64_t(const std::string& price)> betPriceCoin;  // SlotBetPrice::GetCoin

  // ---- reels, win presentation, symbol cells, features ----
  // SlotReel::End: stops the column on these symbols; listener may be empty.
  std::function<void(SlotReel& reel, const std::vector<uint16_t>& symbols, Action listener)> endReel;
  std::function<void(SlotReel& reel)> disposeReel;
  // The shared win presentation.
  std::function<void(bool resetBackdrop)> stopEffect;
  std::function<std::shared_ptr<ui::Component>()> effectRootObj;
  Action effectStopShowLineSound;
  Action disposeSharedEffect;
  std::function<void(SlotEffect& effect)> disposeEffect;
  Action clearWinPresentation;
  Action destroySymbolController;
  // Empties the sticky, exclude, coin and bingo tables and resets the climb feature.
  Action clearSpinFeatures;
  std::function<void(int count, Action onComplete)> popupTigerReelSlot;
  Action unregisterAllCollects;  // SlotCollectManager::UnregisterAll

  // ---- the spin's chains ----
  Action onReelDone;            // the last column stopped: the reel-done chain
  Action afterReelDoneReCheck;  // re-enters the after-reel-done sequence
  Action onWinRespinGame;       // queues the won respin game as a spin-end handler

  // ---- boss battle ----
  Action saveBossBattle;

  // ---- game screen ----
  std::function<void(std::function<void(std::shared_ptr<ui::Component>)> startListener,
                     std::function<void(std::shared_ptr<ui::Component>)> listener, const std::string& gameId,
                     std::shared_ptr<ui::Component> mainContent, const std::string& enter)>
      startLoadGame;
  Action destroySlotGameUI;
  std::function<std::shared_ptr<ui::Object>()> slotGameUITicketGO;
  std::function<void(std::shared_ptr<ui::Object> btn, bool isMainUI)> slotGameUIBindShop;
  std::function<void(std::shared_ptr<ui::Component> root)> slotGameUIBindGold;
  std::function<void(std::shared_ptr<ui::Component> view)> bindFreeGame;
  std::function<void(std::shared_ptr<ui::Component> view, int index)> bindJackpot;

  // ---- activities and missions ----
  Action showLevelActivityStartPopup;  // LevelActivity::ShowPopupStart
  // The egg hunt ("Pack_EasterCarnival"), the dice board ("pack_christmas")
  // or the bingo activity ("pack_bingo") built from the node.
  std::function<std::shared_ptr<SlotHotMaster>(const std::string& comp, const json::Node& j)> createHotMaster;
  // Pause saves, in the pause's order.
  Action saveWorldQuest;
  Action saveDailyTasks;
  Action saveTimedActivities;
  Action saveDailyMissions;
  Action saveWeekMissions;
  Action saveCoinPigs;
  Action saveAdGift;
  Action saveBattlePass;
  Action saveRoundWheel;
};
