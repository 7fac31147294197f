#pragma once
// Stand-ins for the theme-map activity and its data, which A/B group C runs
// the lobby through. Replaced when the event activities land.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Component.h"

class SlotTheme;

namespace seam {

// The theme-map controller as A/B group C uses it.
class ThemeMap {
 public:
  virtual ~ThemeMap() = default;

  // The installed controller, else a RecordingThemeMap.
  static ThemeMap& Inst();
  static void Install(std::unique_ptr<ThemeMap> impl);

  // Binds one lobby tile the theme-map way.
  virtual void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) = 0;
  // Starts the current map level's tasks on the game screen's main component.
  virtual void StartTask(ui::Ptr<ui::Component> content, bool init) = 0;
  virtual void EndTasks() = 0;
  // The level check at a spin's end; sets isChecked.
  virtual void CheckTaskStatu() = 0;
  // Clears isChecked.
  virtual void ResetCheck() = 0;
  virtual bool IsCurrentTheme(std::string_view name) = 0;
  virtual bool IsThemeUnlocked(int id) = 0;

  // The current spin was already looked at.
  bool isChecked = false;
};

// Records each call ("StartTask", "CheckTaskStatu", "IsCurrentTheme theme_x",
// ...); the answers come from its fields.
class RecordingThemeMap : public ThemeMap {
 public:
  std::vector<std::string> calls;
  std::vector<ui::Ptr<ui::Component>> startedOn;
  std::string currentTheme;
  int level = 0;

  void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) override;
  void StartTask(ui::Ptr<ui::Component> content, bool init) override;
  void EndTasks() override;
  void CheckTaskStatu() override;
  void ResetCheck() override;
  // True for `currentTheme`.
  bool IsCurrentTheme(std::string_view name) override;
  // True below `level`.
  bool IsThemeUnlocked(int id) override;
};

// The theme-map data as the A/B groups use it.
class ThemeMapData {
 public:
  virtual ~ThemeMapData() = default;

  // The installed data, else a RecordingThemeMapData.
  static ThemeMapData& Inst();
  static void Install(std::unique_ptr<ThemeMapData> impl);

  virtual void Init() = 0;
  virtual void Save() = 0;

  // Passes of the map done: 0 during the first pass.
  int round = 0;
};

// Records "Init" and "Save".
class RecordingThemeMapData : public ThemeMapData {
 public:
  std::vector<std::string> calls;

  void Init() override { calls.push_back("Init"); }
  void Save() override { calls.push_back("Save"); }
};

}  // namespace seam
