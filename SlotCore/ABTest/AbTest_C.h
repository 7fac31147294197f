#pragma once
// AbTest_C: test group C, which runs the lobby's themes through the theme map.

#include "SlotCore/ABTest/AbTest.h"

// Group C: keeps group A's bet table and bet floor, overrides the rest.
class AbTest_C : public AbTest {
 public:
  // "controls_b" when the controller file has it.
  std::string GetControllerName(const json::Node& j) const override;
  // "freegames_b" when the data file has it.
  std::string GetFreeName(const json::Node& j) const override;
  std::vector<int> GetBingGoRate() const override;
  // No survey: marks the new-player guide and goes on at once.
  void OnServery(std::function<void()> listener) override;
  // Queues the theme map's task start, then the welcome bonus.
  void OnFirstEnterTheme(ui::Ptr<ui::Component> mainContent) override;
  // Starts the map's tasks once the game is up, when name is the map's current theme.
  void EnterGame(const std::string& name, const std::string& enter) override;
  // Starts the map's tasks on the screen when name is the map's current theme.
  ContentListener EnterListener(const std::string& name) override;
  // Leaves for the lobby; the world-quest mark is left as it is.
  void EnterMain() override;
  // Its own listener starts the map's tasks on the new game; the given
  // listeners are not passed on.
  void GameEnterGame(const std::string& currentGame, const std::string& nextGame, ContentListener listener,
                     ContentListener startListener, const std::string& enter) override;
  void OnExitGame() override;
  // Hands the spin end to the map's task check unless this spin was already
  // looked at or the game is in free games.
  void OnReelDone() override;
  void OnSpinStart() override;
  void OnLoadPackage(std::vector<std::string>& packs) override;
  void OnInit() override;
  void OnSave() override;
  void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) override;
  bool IsThemeUnlocked(int id) override;
  bool IsNewBird() const override;
  std::string GetLocalServerUrl() const override;
  std::string GetScName() const override;
};
