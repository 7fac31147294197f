#pragma once
// AbTest: test group A, and the base of every group's behaviour. Features ask
// the current group (ABTestManager::Instance().abTest) rather than testing a
// flag.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"
#include "platform/json/Node.h"
#include "platform/ui/Component.h"

class SlotTheme;

// Group A. AbTest_B and AbTest_C override what their group does differently.
class AbTest {
 public:
  using ContentListener = ILegacySlotGame::ContentListener;

  virtual ~AbTest() = default;

  // The bet-level table: "Configs/" + this name.
  virtual std::string GetDataName() const;
  // The key of the target list in a theme's "controller.json" (j: its root).
  virtual std::string GetControllerName(const json::Node& j) const;
  // The key of the free-games section in a theme's data file.
  virtual std::string GetFreeName(const json::Node& j) const;
  // The lowest bet level the player may use.
  virtual int GetMinBetLevel() const;
  // (miss, hit) weights of the climb feature's trigger draw; a new list each call.
  virtual std::vector<int> GetBingGoRate() const;
  // The new-or-returning-player survey; listener runs when it is over.
  virtual void OnServery(std::function<void()> listener);
  // The first entry into a theme, with its game view.
  virtual void OnFirstEnterTheme(ui::Ptr<ui::Component> mainContent);
  // Enters theme `name` from the lobby.
  virtual void EnterGame(const std::string& name, const std::string& enter);
  // What EnterGame runs once the game screen of `name` is ready; none by default.
  virtual ContentListener EnterListener(const std::string& name);
  // Leaves the running game for the lobby.
  virtual void EnterMain();
  // Switches from the running game straight to nextGame.
  virtual void GameEnterGame(const std::string& currentGame, const std::string& nextGame,
                             ContentListener listener, ContentListener startListener,
                             const std::string& enter);
  virtual void OnExitGame();
  // Pushed as a spin-end handler once the reels have stopped.
  virtual void OnReelDone();
  virtual void OnSpinStart();
  // May add UI packages to the lobby's list.
  virtual void OnLoadPackage(std::vector<std::string>& packs);
  virtual void OnInit();
  virtual void OnSave();
  // Binds one lobby theme tile.
  virtual void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index);
  // Whether the theme at position id of the configuration counts as unlocked.
  virtual bool IsThemeUnlocked(int id);
  virtual bool IsNewBird() const;
  virtual std::string GetLocalServerUrl() const;
  // The configuration asset: "Configs/" + this name.
  virtual std::string GetScName() const;
};
