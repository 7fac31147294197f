#pragma once
// The endless treasure: a ladder of reward steps from the built-in table
// "SO/PassConfig", seven on one row and five on the next; only the current
// step can be taken (free, for a video or bought), and a three-day countdown
// starts the ladder again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "SlotCore/SO/PassConfigSO.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
class List;
}  // namespace ui

// Access to the step table and the saved current step ("PassConfigLevel").
class PassConfig {
 public:
  static constexpr const char* PassConfigKey = "PassConfigLevel";

  static PassConfig& GetInstance();
  // Loads "SO/PassConfig" (once); a missing or broken table is logged and empty.
  void SetSO();
  int32_t GetLevel() const;
  void SetLevel(int32_t level);
  void ClearData() { SetLevel(0); }
  // The table entry at (id - 1) mod n; a free coin step of 1 when the table is empty.
  PassLevelData GetLevelById(int32_t id) const;

  PassConfigSO so;

 private:
  bool loaded_ = false;
};

class Endlesstreasure {
 public:
  static constexpr int kRows = 1000;

  static Endlesstreasure& GetInstance();

  // Dresses a top-bar icon of the game screen; its click asks the lobby for
  // the "ENDLESS TREASURE" event page.
  void GameN20(const ui::Ptr<ui::Button>& icon, bool inTheme);
  // Fills the page: the board of rows and the three-day countdown.
  void EventOpen(const ui::Ptr<ui::Component>& gameview, const ui::Ptr<ui::Component>& father);

  std::string GetPassResource(int index) const;
  void RenderPassItem(int index, const ui::Ptr<ui::Object>& item);
  void BindRealIndex(int realIndex, const ui::Ptr<ui::Component>& cell);
  // kind 0, 1, 2: free, video, purchase.
  void BindBtnClick(int kind, const ui::Ptr<ui::Component>& cell, int reward, const PassLevelData& data,
                    int realIndex);

  // Pays step `realIndex` (the current one) and makes the next one current at
  // once, so leaving before the board's animation never pays twice; `done`
  // runs when the reward's show is over.
  void PayStep(int realIndex, const ui::Ptr<ui::Component>& cell, std::function<void()> done);

  ui::Ptr<ui::Component> _gameview;
  ui::Ptr<ui::List> list;
  ui::Ptr<ui::Component> _father;
  bool IsRefresh = false;

 private:
  void PlayTrans(std::function<void()> callback, int realIndex, const ui::Ptr<ui::Component>& cell);
  void Take(int realIndex, const ui::Ptr<ui::Component>& cell);
  void Rebuild();

  // One tick chain for the countdown however often the page opens.
  bool ticking_ = false;
};
