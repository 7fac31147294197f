#pragma once
// The running slot game as the lobby side sees it; reached only through LegacySlot::SlotGame::Inst().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Object;
class Component;
class Window;
}  // namespace ui
namespace json {
class Node;
}

class MakeArrangementsDataTheme;
class MakeArrangementsDataDay;
class SlotHotMaster;

// Where the player is; the reel-done chain does nothing unless GAMING.
enum class GameStatu : int32_t {
  GAMING = 0,
  MAIN = 1,
  LOADING = 2,
};

// The slot engine's game controller implements this, member for member in
// the design's order. Properties the design gives as fields are accessors
// here; the read-write ones return references.
class ILegacySlotGame {
 public:
  using ContentListener = std::function<void(std::shared_ptr<ui::Component> mainContent)>;

  virtual ~ILegacySlotGame() = default;

  // The game was entered from the world quest.
  virtual bool& isWQ() = 0;
  // A lobby page is open over the game; the reel-done step waits while it is set.
  virtual bool& isOnGameOpenPage() = 0;
  // The loaded theme's id; empty before one was loaded.
  virtual std::string& _gameId() = 0;
  virtual bool _isPortrait() const = 0;
  // (unlock level, bet) pairs in ascending order.
  virtual const std::vector<std::pair<int, uint64_t>>& _betLevels() const = 0;
  // The coin counter now on screen; null until a top bar bound one.
  virtual std::shared_ptr<ui::Object> _sCoinPosition() const = 0;
  // Where tickets fly; the lobby's top bar sets it.
  virtual std::shared_ptr<ui::Object>& _sTicketPosition() = 0;
  virtual std::shared_ptr<ui::Object> _sDiamondPosition() const = 0;
  // The running theme's main view; null before the first game was loaded.
  virtual std::shared_ptr<ui::Component> _gameView() const = 0;
  // Popup windows kept for reuse; created empty with the controller and never replaced.
  virtual std::vector<std::shared_ptr<ui::Window>>& _RetainWindows() = 0;
  // The game's spin counter.
  virtual int& _spinTime() = 0;
  virtual GameStatu& _gs() = 0;
  // The loaded theme's back-to-lobby hook.
  virtual void GameToMianClearAction() = 0;
  virtual bool& initialized() = 0;
  // Sets the engine up for the theme of that id; false (logged, nothing of
  // the running game changed) when the theme cannot be loaded.
  virtual bool LoadGame(const std::string& gameId) = 0;
  // The loaded theme's exit hook; nothing when no theme is loaded.
  virtual void LoadMain() = 0;
  // Binds the reels in mainContent, builds the game screen on it and shows it
  // (`enter`: "House", "Event" or "WorldQuest"). Either listener may be empty.
  virtual void StartLoadGame(ContentListener startListener, ContentListener listener,
                             const std::string& gameId, std::shared_ptr<ui::Component> mainContent,
                             const std::string& enter) = 0;
  // The save point on pause and quit: every feature, in the controller's order.
  virtual void Pause() = 0;
  // Once, from the login step: game configuration, spin-win record, highest
  // bet level, the controller's event handlers.
  virtual void AfterLogin() = 0;
  // Pops and runs the newest spin-end handler; nothing when there is none.
  virtual void HandNextSpinEndHandler() = 0;
  // The bet of one spin.
  virtual uint64_t GetBet() const = 0;
  virtual const std::string& GetGameId() const = 0;
  // The current phase as a SlotGameType flag: MAIN_GAME 1, FREE_GAME 2,
  // FEATURE_GAME 4, Respin_GAME 8, SuperFreeGAME 16.
  virtual int GetGameType() const = 0;
  virtual void OnRefreshHotMaster(const std::vector<std::shared_ptr<SlotHotMaster>>& hotMasters) = 0;
  // The timed activity of an activity frame; null for a name it does not know.
  virtual std::shared_ptr<SlotHotMaster> CreateHotMaster(const std::string& comp, const json::Node& j) = 0;
  // Largest bet per line open at that player level (from 0); -1: the current level.
  virtual uint64_t GetMaxBetPerLine(int level = -1) const = 0;
  // Runs the after-reel-done sequence again (an activity's flight landed).
  virtual void AfterReelDoneReCheck() = 0;
  // Stops the win presentation and hides its backdrop.
  virtual void StopEffectInGame() = 0;
  virtual void OnPlayerTypeChanged() = 0;
  virtual void OnPaidUserChanged() = 0;
  virtual int GetMaxBetLevel() const = 0;
  // The per-visit analytics record, kept for the controller's life.
  virtual MakeArrangementsDataTheme* GetMAData() = 0;
  virtual MakeArrangementsDataDay* GetMADataDay() = 0;
  virtual std::shared_ptr<ui::Component> GetEffectRootObj() = 0;
  virtual void EffectStopShowLineSound() = 0;
  // The classic 3x3 mini slot of count spins; onComplete when it closes.
  virtual void PopupTigerReelSlot(int count, std::function<void()> onComplete) = 0;
  virtual void DestroySlotGameUI() = 0;
  // The game screen's ticket target (the top bar's "Shop_Button").
  virtual std::shared_ptr<ui::Object> SlotGameUITicketGO() const = 0;
  virtual void SlotGameUIBindShop(std::shared_ptr<ui::Object> btn, bool isMainUI) = 0;
  virtual void SlotGameUIBindGold(std::shared_ptr<ui::Component> root) = 0;
  // The bet the hold-and-spin master last recorded (the bet at the last bet change).
  virtual uint64_t GetHistoryBet() = 0;
};
