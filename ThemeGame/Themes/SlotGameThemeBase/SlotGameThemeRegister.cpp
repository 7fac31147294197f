/*
 * Turns a theme id into a fresh theme object. The first lookup scans the class table into a map,
 * later ones only search it, and GetThemeHandler creates the object and gives it its id. All of
 * this works on one shared state, which UseThemeClasses can reset with another table. Separately,
 * a start-up hook registers SlotGame as the handler for the legacy slot interface.
 */
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

#include <optional>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Scene.h"

namespace {

// The map points into the vector held by classes, so that vector must not grow or be replaced
// without clearing the map. An unset classes means the module's own table is still to be loaded;
// an empty vector set on purpose is kept as it is.
struct RegistryState {
  std::optional<std::vector<SlotGameThemeRegister::ThemeClass>> classes;
  // Built on the first lookup.
  bool built = false;
  std::map<std::string, const SlotGameThemeRegister::ThemeClass*> _themeMap;
};

RegistryState& State() {
  return core::Lazy<RegistryState>::Inst();
}

void Build(RegistryState& st) {
  if (!st.classes) st.classes = SlotGameThemeRegister::ThemeClasses();
  // Bound by reference because the address of each element is stored; the address of a copy would
  // dangle after its pass of the loop.
  for (const auto& c : *st.classes) {
    if (!c.isTheme) continue;
    // The mark is also null for a class that merely inherits its parent's THEME_ID, so such a
    // class is logged and skipped instead of taking over the parent's id.
    if (!c.mark) {
      core::Log::Error("Slot game theme " + c.fullName + " has no ThemeIDAttribute");
      continue;
    }
    // If two classes carry the same id, the one later in the table wins.
    st._themeMap[c.mark().themeId] = &c;
  }
  st.built = true;
}

}  // namespace

const SlotGameThemeRegister::ThemeClass* SlotGameThemeRegister::GetThemeHandlerType(
    const std::string& themeId) {
  auto& st = State();
  // A flag rather than an empty map decides this, so a table without usable themes is scanned, and
  // its errors logged, only once.
  if (!st.built) Build(st);
  auto it = st._themeMap.find(themeId);
  return it == st._themeMap.end() ? nullptr : it->second;
}

std::unique_ptr<SlotGameTheme<>> SlotGameThemeRegister::GetThemeHandler(const std::string& themeId) {
  const ThemeClass* type = GetThemeHandlerType(themeId);
  if (!type) {
    core::Log::Error(themeId + " missed theme handler");
    return nullptr;
  }
  // create is set together with isTheme, and Build lets only such classes into the map, so it is
  // not null here for entries made by ThemeClass::Of.
  auto theme = type->create();
  theme->OnConstruct(themeId);
  return theme;
}

// Replacing the vector invalidates the ThemeClass pointers handed out by earlier lookups, so the
// map is emptied with it and callers must look their ids up again.
void SlotGameThemeRegister::UseThemeClasses(std::vector<ThemeClass> classes) {
  auto& st = State();
  st.classes = std::move(classes);
  st._themeMap.clear();
  st.built = false;
}

void RegisterSlotGame::RegisterSlotGameHandler() {
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<SlotGame>();
}

void RegisterSlotGame::RunBeforeFirstScene(engine::SceneManager& scenes) {
  // Only adds the hook; SlotGame is registered later, when the scene manager runs it.
  scenes.AddBeforeFirstSceneHook(&RegisterSlotGame::RegisterSlotGameHandler);
}
