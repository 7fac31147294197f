/*
 * Runs the string helpers over tables of inputs: trimming, splitting and joining, lower-casing,
 * prefix and suffix tests, and replacement. The edge rows cover empty text, empty separators and
 * patterns that do not compile.
 */
#include "platform/core/TextUtil.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace core {
namespace {

TEST(TextUtil, TrimFamily) {
  struct Case {
    const char* in;
    const char* l;
    const char* r;
    const char* both;
  };
  const Case cases[] = {
      {"  code ", "code ", "  code", "code"},
      {"\t\r\nx y\v\f", "x y\v\f", "\t\r\nx y", "x y"},
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"a", "a", "a", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LTrim(c.in), c.l) << c.in;
    EXPECT_EQ(RTrim(c.in), c.r) << c.in;
    EXPECT_EQ(Trim(c.in), c.both) << c.in;
    EXPECT_EQ(TrimRegex(c.in, "\\s+"), c.both) << c.in;
  }
}

TEST(TextUtil, TrimRegexTakesAnyPatternAtBothEnds) {
  struct Case {
    const char *in, *pattern, *want;
  };
  // The pattern is applied once at each end. For "ab" with a|b, the a goes at the front and the b
  // at the back, so the anchoring must cover the whole alternation and not just one branch.
  const Case cases[] = {
      {"--a-b--", "-+", "a-b"},  {"0012300", "0*", "123"},
      {"xxabcxx", "x", "xabcx"},                      // one match at each end, not a run
      {"abc", "\\d+", "abc"},    {"  ", "\\s+", ""},  // the whole text matches once
      {"ab", "a|b", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrimRegex(c.in, c.pattern), c.want) << c.in << " / " << c.pattern;

  LogCapture capture;
  EXPECT_EQ(TrimRegex(" x ", "("), " x ");
  // Wrapping this pattern in parentheses would turn it into the valid (a)(b), so it has to be
  // judged on its own. A bad pattern returns the text untouched and logs an error.
  EXPECT_EQ(TrimRegex(" x ", "a)(b"), " x ");
  EXPECT_EQ(capture.Errors(), 2);
}

TEST(TextUtil, SplitKeepsEmptyFieldsAndJoinInverts) {
  struct Case {
    const char* text;
    const char* sep;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"1|x|default", "|", {"1", "x", "default"}},
      {"a||b|", "|", {"a", "", "b", ""}},
      {"", "|", {""}},
      {"|", "|", {"", ""}},
      {"a::b::c", "::", {"a", "b", "c"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.text, c.sep), c.want) << c.text;
    if (*c.sep) {
      EXPECT_EQ(Join(c.want, c.sep), c.text) << c.text;
    }
  }
  EXPECT_EQ(Join({}, ","), "");
}

TEST(TextUtil, CaseAffixesAndReplace) {
  // Only ASCII letters change; the two bytes of the UTF-8 letter stay as they are.
  EXPECT_EQ(ToLower("Theme_VegasNight \xC3\x89"), "theme_vegasnight \xC3\x89");
  EXPECT_TRUE(StartsWith("window:Popup_Tip", "window:"));
  EXPECT_FALSE(StartsWith("win", "window:"));
  EXPECT_TRUE(EndsWith("common.ui.json", ".ui.json"));
  EXPECT_TRUE(EndsWith("x", ""));
  EXPECT_EQ(ReplaceAll("a.b.c", ".", "/"), "a/b/c");
  // Matches are taken from the left without overlap, so the first two letters become b and the
  // third stays.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  // Inserted text is not searched again, or a replacement that contains the pattern would never
  // end.
  EXPECT_EQ(ReplaceAll("{n} of {n}", "{n}", "{n}{n}"), "{n}{n} of {n}{n}");
}

}  // namespace
}  // namespace core
