#pragma once
// SlotGameUI: the root of the game screen around the reels. One per process;
// each entry into a theme dresses the theme's view with the top and bottom
// bars, the spin start and stop messages and the feature windows, and
// leaving the theme tears it down again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class Root;
class TextField;
}  // namespace ui
class SlotGameUIDownBar;
class SlotGameUITopBar;
class SpinBehavior;

class SlotGameUI : public engine::Behaviour {
 public:
  using View = ui::Ptr<ui::Component>;

  SlotGameUI();
  ~SlotGameUI() override;
  // The bars' handlers stop with the component.
  void OnDestroy() override;

  // The component in the scene, else a new persistent object "SlotGameUI" with one.
  static SlotGameUI& Inst();
  // The UI toolkit's root.
  static ui::Root& UIRoot();

  // Builds the screen over a theme view (gameId is not used).
  void Init(const std::string& gameId, View gameView);
  // Tears the screen down; harmless when repeated or when nothing was built.
  void Destroy();
  // SPIN_STARTED and SPIN_STOPPED: the spin locks the controller's
  // _disableButtons and raises "spin-start" / "spin-stop".
  void BindOthers(View root);
  // Answers the feature messages no window of this screen binds (bonus,
  // boss, quick fire, ...): logs the first of each and goes on.
  void BindUnanswered();

  const View& GetGameRoot() const { return _gameRoot; }
  int GetAutoSpinTime() const;
  bool IsAutoSpinning() const;
  std::shared_ptr<SpinBehavior> sb() const;
  ui::Ptr<ui::Object> _ticketGO() const;
  SlotGameUITopBar& topBar() { return *_topBar; }
  SlotGameUIDownBar& downBar() { return *_downBar; }

  void BindShop(ui::Ptr<ui::Object> btn, bool isMainUI);
  void BindGold(View root);
  // The coin-rescue offer; listener runs once when it is closed, accepted or
  // declined. Without a game screen on the stage it is declined at once.
  void PopupRescuePrize(std::function<void()> listener);
  // The boss battle's part of the screen (its bar, hurts, victory and defeat
  // windows, its free-game and feature-buy windows); nothing without "boss_blood".
  void BindBossBattle(View gameView, View root);
  // Counts the text's "count" from `from` to `to` over seconds x 60 frames, then done.
  static void FlipGold(ui::Ptr<ui::TextField> text, float seconds, uint64_t from, uint64_t to,
                       std::function<void()> done);

  // ---- feature windows ----

  // The free-game window of package "GameUI" (or the theme's own "FreeGame"),
  // bound to WIN_FREE_GAME, FREE_GAME_COMPLETED and FREE_GAME_ANIMATION.
  void BindFreeGame();
  // The newer free-game window, driven by its "Button"; root is not read.
  void BindFreeGameNew(View root);
  // The hold-and-spin entry, frame steps and result around the respin master.
  void BindRespinGame(View root);

  // ---- jackpot counters ----

  // Every 0.1 s each counter grows its jackpot by a share of the reference bet.
  void BindJackpot(View root, bool isSpectial = false);
  // After each paid spin the counters count up by the spin's share.
  void BindOldJackpot(View root);
  // Paid spins count the counters on with the game's running pick-a-jackpot amounts.
  void BindClickSpinJackpot(View root, bool isSpectial = false);
  void IsStopJackpot(bool stop);

  // Pauses the time-driven jackpot counters.
  bool stopJackpot = false;
  int _betChangedId = -1;
  int _beforeBetChangedId = -1;
  int _spinAddJackpotId = -1;

 private:
  View _gameRoot;
  std::unique_ptr<SlotGameUITopBar> _topBar;
  std::unique_ptr<SlotGameUIDownBar> _downBar;
  std::shared_ptr<struct FreeGameWindow> _freeGame;
  std::shared_ptr<struct RespinWindows> _respin;
  std::vector<std::shared_ptr<struct JackpotCounters>> _jackpotBindings;
};
