/*
 * Loads string tables from XML text and checks lookups, fallbacks and the log.
 */
#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(StringTable, ReadsStringsAndSurvivesBadXml) {
  core::LogCapture log;
  ui::StringTable t;
  ASSERT_TRUE(t.LoadXml(R"(<resources><string name="a">Hello</string><string name="b">x &amp; y</string>
                           <string>nameless</string><string name="a">again</string></resources>)",
                        "Language/en"));
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.Get("a"), "Hello");
  EXPECT_EQ(t.Get("b"), "x & y");
  EXPECT_EQ(t.Get("zz", "fallback"), "fallback");
  // One for the string without a name and one for the second "a", whose first value stays.
  EXPECT_EQ(log.Warnings(), 2);

  EXPECT_FALSE(t.LoadXml("<resources><string name=", "Language/en"));
  // A failed load leaves the table empty, without the earlier strings.
  EXPECT_EQ(t.size(), 0u);
  EXPECT_TRUE(log.Contains("ui: Language/en: not a string source"));
}

}  // namespace
