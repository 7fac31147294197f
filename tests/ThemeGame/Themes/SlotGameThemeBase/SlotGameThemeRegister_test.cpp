/*
 * Checks how a theme id is turned into a theme object. The tests hand the register a list of small
 * classes, look ids up and then read the returned type and the captured log. The register scans
 * its list at the first lookup, so the classes must be set before that, and problems in the list
 * are logged then and not when it is set. The harness in each test provides the log that the error
 * counts are taken from.
 */
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/Harness.h"

namespace {

class ThemeAlpha : public SlotGameTheme<ThemeAlpha> {
 public:
  THEME_ID(ThemeAlpha, "theme_alpha")
};

// Shares its id with ThemeAlpha on purpose, to show which of two classes a lookup picks.
class ThemeAlphaToo : public SlotGameTheme<ThemeAlphaToo> {
 public:
  THEME_ID(ThemeAlphaToo, "theme_alpha")
};

// Carries no mark of its own: its parent's must not count for it.
class ThemeUnmarked : public ThemeAlpha {};

// Intermediate bases and other classes of the module are not themes.
template <class T>
class ThemeFamilyBase : public SlotGameTheme<T> {
 public:
  // The pure virtual method makes the class abstract, so the register could not create an object
  // of it.
  virtual void FamilyHook() = 0;
};
class NotATheme {};

// Counts only errors whose whole text matches, so a longer message that contains the text does not
// count.
int Errors(const core::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const auto& l : log.lines())
    if (l.level == core::LogLevel::Error && l.text == text) ++n;
  return n;
}

TEST(SlotGameThemeRegister, EachLookupMakesANewThemeWithItsId) {
  testkit::Harness h;
  SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ThemeAlpha)});
  auto a = SlotGameThemeRegister::GetThemeHandler("theme_alpha");
  auto b = SlotGameThemeRegister::GetThemeHandler("theme_alpha");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Themes hold state of their own, so two lookups must not share one object.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->gameId, "theme_alpha");
  EXPECT_EQ(b->gameId, "theme_alpha");
  EXPECT_NE(dynamic_cast<ThemeAlpha*>(a.get()), nullptr);
  EXPECT_EQ(SlotGameThemeRegister::GetThemeHandlerType("theme_alpha")->fullName, "ThemeAlpha");
}

TEST(SlotGameThemeRegister, IdsMatchExactly) {
  testkit::Harness h;
  SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ThemeAlpha)});
  for (const char* id : {"Theme_Alpha", "THEME_ALPHA", "theme_alpha ", "theme_alph", ""}) {
    // Cleared for each id, so that the count below covers just this round. Two lookups fail but
    // one error is expected: GetThemeHandler logs the miss, while GetThemeHandlerType only returns
    // null.
    h.log().Clear();
    EXPECT_EQ(SlotGameThemeRegister::GetThemeHandlerType(id), nullptr) << id;
    EXPECT_EQ(SlotGameThemeRegister::GetThemeHandler(id), nullptr) << id;
    EXPECT_EQ(Errors(h.log(), std::string(id) + " missed theme handler"), 1) << id;
  }
}

TEST(SlotGameThemeRegister, TheScanSkipsNonThemesAndReportsUnmarkedThemesOnce) {
  testkit::Harness h;
  SlotGameThemeRegister::UseThemeClasses({
      SLOT_THEME_CLASS(NotATheme),
      SLOT_THEME_CLASS(ThemeFamilyBase<ThemeAlpha>),
      SLOT_THEME_CLASS(ThemeUnmarked),
      SLOT_THEME_CLASS(ThemeAlpha),
      SLOT_THEME_CLASS(ThemeAlphaToo),
  });
  EXPECT_EQ(h.log().Errors(), 0);  // nothing is scanned before the first lookup
  // The later class with the same id wins.
  auto theme = SlotGameThemeRegister::GetThemeHandler("theme_alpha");
  // ThemeAlphaToo stands after ThemeAlpha in the list, so it takes over the id.
  EXPECT_NE(dynamic_cast<ThemeAlphaToo*>(theme.get()), nullptr);
  SlotGameThemeRegister::GetThemeHandler("theme_alpha");
  SlotGameThemeRegister::GetThemeHandlerType("theme_other");
  EXPECT_EQ(Errors(h.log(), "Slot game theme ThemeUnmarked has no ThemeIDAttribute"), 1);
  // The one error is the unmarked theme's. The two classes that are not themes pass silently, the
  // repeated lookups do not report again, and the failed type lookup for theme_other logs nothing.
  EXPECT_EQ(h.log().Errors(), 1);
}

// Sets no class list of its own, so the lookups go to the table that is already in place.
TEST(SlotGameThemeRegister, TheShippedTableHasTheFixtureThemes) {
  testkit::Harness h;
  for (const char* id : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"})
    EXPECT_NE(SlotGameThemeRegister::GetThemeHandler(id), nullptr) << id;
  EXPECT_EQ(h.log().Errors(), 0);
}

}  // namespace
