#pragma once
// SlotGameExtend: what the in-theme activities and their feature games use of
// the slot game (result grids, symbol views, spin lock, free-spin state, win
// display), popups, particles, sounds and plain-text save records.
//
// Grids: the result is row-major (cell (r, c) is element r * col + c); an id
// grid is grid[r][c]; a list grid is bottom-up (see GridExtend).

#include <cstdint>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CollectionExtend.h"
#include "platform/audio/Clip.h"
#include "platform/task/Task.h"
#include "platform/ui/Object.h"

class SlotGame;
namespace ui {
class Graph;
class Transition;
class Window;
}  // namespace ui

class SlotGameExtend {
 public:
  SlotGameExtend() = delete;

  // ---- result grids and symbol views ----

  static Lumo::Grid<int> RetrieveIDGrid(const SlotGame& slot);
  static Lumo::Grid<int> RetrieveGrid(const SlotGame& slot);
  // True where a result cell holds targetId, indexed [row][col] like the id grid.
  static Lumo::Grid<bool> RetrieveBoolGrid(const SlotGame& slot, int targetId);
  // Symbol node `row` of main reel `col` (a reel's spare node included); null
  // beyond the reels or nodes.
  static ui::Ptr<ui::Object> RetrieveSymbolObject(const SlotGame& slot, int row, int col);

  // ---- spin lock and the game view ----

  static void StopMainSpin(SlotGame& slot);
  static void RecorveMainSpin(SlotGame& slot);
  // The game view's runner; null without a view (the headless game).
  static UiExtend::Runner* GetRunner(const SlotGame& slot);
  static ui::Ptr<ui::Component> GetActivityMainGCom(const SlotGame& slot);
  static int PageIndex(const SlotGame& slot);
  static void SwitchPage(const SlotGame& slot, int pageIndex);
  static ui::Ptr<ui::Transition> GetMainTransition(const SlotGame& slot, std::string_view name);

  // ---- popups ----

  static ui::Ptr<ui::Window> PopupWindow(const std::string& packName, const std::string& compName,
                                         const std::string& popSound);
  static ui::Ptr<ui::Window> PopupWindowWithPage(const std::string& packName, const std::string& compName,
                                                 int pageIndex, int controllerIndex);
  static void ClosePopupWindow(const ui::Ptr<ui::Window>& window);
  // Drops the shown-popup entries that are gone or hidden; the count left.
  static int GetPopupWindowsCount();
  static ui::Ptr<ui::Window> GetBigWinWindow(const SlotGame& slot);

  // ---- coins and the win display ----

  static void ResetCoinUI(SlotGame& slot);
  // Sets the theme's total win; the counter steps only by a difference.
  static void UpdateCoinUI(SlotGame& slot, uint64_t lastCoin, uint64_t currentCoin);
  // Clears the win display (WIN with 0), then shows coins with their big-win
  // tier; next runs when that display is done.
  static void TriggerBigWin(SlotGame& slot, uint64_t coins, SlotNextAction next);
  static void AddGold(uint64_t gold);
  // The current win record's free-spin flag.
  static bool IsFreeSpin(const SlotGame& slot);
  // Hides the spin button's counter for count <= 0.
  static void SetFreeSpinCount(int count);
  // The win animation of the symbol; an id without an entry is logged and
  // answers "" (the caller then skips the effect).
  static std::string GetAnimationNameBySymbolID(const SlotGame& slot, int id);
  // The particle template of the theme's package wrapped in a new graph
  // object without a parent; null when the template is missing.
  static ui::Ptr<ui::Graph> CreateParticle(const SlotGame& slot, const std::string& particleName,
                                           bool keepOrigin);

  // ---- save records (version 1, one text body) ----

  static void SaveData(const std::string& id, const std::string& data);
  // "" when the record does not exist.
  static std::string ReadData(const std::string& id);

  // ---- sounds and music ----

  static void PlaySound(const std::string& name);
  // Plays it and waits its length; one frame when the sound is missing.
  static task::Task<> PlaySoundIE(std::string name);
  static audio::ClipPtr GetSound(std::string_view name);
  static void PlayMusic(const std::string& name, bool loop);
  static void StopMusic();
};
