#pragma once
// FixedWindowHelper: fills in and wires the wheel feature game's windows:
// the wheel that draws its result (a turntable of two rings, or two rolling
// strips), the enter window that announces it and the leave window that
// shows the total. Their buttons are offered to the bot.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/BigWheelParas.h"
#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace Lumo {
class Spin;
class SpinWithRotation;
}  // namespace Lumo
namespace ui {
class Window;
}

class FixedWindowHelper {
 public:
  using Spins = std::vector<std::shared_ptr<Lumo::Spin>>;

  FixedWindowHelper() = delete;

  static void InitExtraGameEnterWindow(const ui::Ptr<ui::Window>& window, int spinCount, int wildCount,
                                       int slotCount);
  static void InitExtraGameLeaveWindow(const ui::Ptr<ui::Window>& window, int spinCount, uint64_t coins);
  // Fills result when the player spins and closes the window after the
  // animation; a window without its spin button draws and closes at once.
  static void InitWheelWindow(const ui::Ptr<ui::Window>& window, const BigWheelParas& paras,
                              std::shared_ptr<BigWheelParas::LabelConfig> result);
  static void TryAddSpin(Spins& spins, const ui::Ptr<ui::Object>& obj, float endAngle, float seconds);
  static task::Task<> StartSpin(ui::Ptr<ui::Object> obj, Spins spins, float stillSeconds,
                                std::function<void()> stillAction, std::function<void()> completion);

  // The turntable's draw: the two label indexes (inner, outer) and the end
  // angles of the rings they give.
  struct TurntableDraw {
    int inner = 0;
    int outer = 0;
    float innerAngle = 0;
    float outerAngle = 0;
  };
  static TurntableDraw DrawTurntable(int labels);
  static TurntableDraw TurntableAngles(int labels, int inner, int outer, int turns);

  // The two-strip tables: (value, weight) pairs over 100.
  static const std::vector<int32_t>& SlotCountTable();
  static const std::vector<int32_t>& WildSetTable();
  static int DrawSlotCount();
  static int DrawWildSet();
};
