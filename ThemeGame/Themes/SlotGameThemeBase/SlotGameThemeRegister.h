#pragma once
// Theme registration by id: ThemeIDAttribute marks a theme class with its id,
// SlotGameThemeRegister maps ids to classes and makes theme objects, and
// RegisterSlotGame installs the game controller at start-up.

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"

namespace engine {
class SceneManager;
}

// The class-level mark carrying a theme's id.
class ThemeIDAttribute {
 public:
  explicit ThemeIDAttribute(std::string id) : themeId(std::move(id)) {}
  std::string themeId;
};

// Inside the body of a concrete theme class, once: THEME_ID(ThemeZeus, "theme_zeus").
// The owner alias keeps a derived theme from passing for its parent's id.
#define THEME_ID(Class, id)                     \
  using ThemeIDOwner = Class;                   \
  static ThemeIDAttribute& themeIDAttribute() { \
    static ThemeIDAttribute mark{id};           \
    return mark;                                \
  }

// The registry from theme id (exact, case-sensitive) to theme class. The map
// is built once, on the first lookup, from the theme module's class table.
class SlotGameThemeRegister {
 public:
  // One class of the theme module as the registry sees it.
  struct ThemeClass {
    std::string fullName;
    // A concrete class derived from SlotGameTheme<> with a parameterless constructor.
    bool isTheme = false;
    // The class's own mark; null when it carries none.
    ThemeIDAttribute& (*mark)() = nullptr;
    std::unique_ptr<SlotGameTheme<>> (*create)() = nullptr;

    template <class T>
    static ThemeClass Of(std::string fullName) {
      ThemeClass c;
      c.fullName = std::move(fullName);
      if constexpr (std::is_class_v<T> && !std::is_abstract_v<T> && std::is_base_of_v<SlotGameTheme<>, T> &&
                    std::is_default_constructible_v<T>) {
        c.isTheme = true;
        c.create = [] { return std::unique_ptr<SlotGameTheme<>>(std::make_unique<T>()); };
      }
      if constexpr (requires { typename T::ThemeIDOwner; }) {
        if constexpr (std::is_same_v<typename T::ThemeIDOwner, T>) c.mark = &T::themeIDAttribute;
      }
      return c;
    }
  };

  SlotGameThemeRegister() = delete;

  // The class of that id, or null.
  static const ThemeClass* GetThemeHandlerType(const std::string& themeId);
  // A new theme object of that id, after its OnConstruct; null (logged) when
  // no class has the id.
  static std::unique_ptr<SlotGameTheme<>> GetThemeHandler(const std::string& themeId);

  // Every class of the theme module (the table in SlotGameThemeTable.cpp).
  static std::vector<ThemeClass> ThemeClasses();
  // Scans `classes` instead on the next lookup (tests); the map is rebuilt.
  static void UseThemeClasses(std::vector<ThemeClass> classes);
};

// Puts a ThemeClass entry for the class into the theme table.
#define SLOT_THEME_CLASS(Class) SlotGameThemeRegister::ThemeClass::Of<Class>(#Class)

// The start-up hook that installs SlotGame as the lobby's ILegacySlotGame.
class RegisterSlotGame {
 public:
  RegisterSlotGame() = delete;

  // Creates the SlotGame and stores it in LegacySlot::SlotGame.
  static void RegisterSlotGameHandler();
  // Has the scenes run RegisterSlotGameHandler before the first scene loads.
  static void RunBeforeFirstScene(engine::SceneManager& scenes);
};
