/*
 * Checks how a text field fills {name=default} marks with variables, and how it takes its text
 * from a source object. The source counts its calls, which shows that text is built on reading,
 * not on setting.
 */
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(TextField, TemplateVariablesShowAndReadBack) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> vars;
    const char* shown;
    const char* var;
    const char* readBack;
  };
  const Case cases[] = {
      {"{count=0}", {}, "0", "count", "0"},
      {"{count=0}", {{"count", "12"}}, "12", "count", "12"},
      {"Lv.{level=1} in {days=3}d", {{"days", "5"}}, "Lv.1 in 5d", "days", "5"},
      {"{time}", {}, "", "time", ""},
      {"no marks", {{"count", "1"}}, "no marks", "count", "1"},
      {"open { only", {}, "open { only", "x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ui::TextField t;
    t.SetText(c.text);
    for (const auto& [k, v] : c.vars)
      t.SetVar(k, v);
    t.ApplyVars();
    EXPECT_EQ(t.displayText(), c.shown);
    EXPECT_EQ(t.GetVar(c.var), c.readBack);
    // Filling the variables changes what is shown; the template itself stays as set.
    EXPECT_EQ(t.text(), c.text);
  }
}

TEST(TextField, ATextFromASourceIsMadeWhenReadAndAPlainTextReplacesIt) {
  struct Counter final : ui::TextSource {
    int value = 0;
    // Mutable because Make() is const yet has to count its calls.
    mutable int made = 0;
    std::string Make() const override {
      ++made;
      return "{n=" + std::to_string(value) + "}";
    }
  };
  auto source = std::make_shared<Counter>();
  ui::TextField t;
  for (int v = 1; v <= 3; ++v) {
    source->value = v;
    t.SetTextFrom(source);
  }
  // Three sets without a read build nothing; the first read then builds once, from the latest
  // value.
  EXPECT_EQ(source->made, 0);
  EXPECT_EQ(t.displayText(), "3");
  EXPECT_EQ(t.text(), "{n=3}");
  EXPECT_EQ(source->made, 1);
  source->value = 4;
  t.SetTextFrom(source);
  EXPECT_EQ(t.GetVar("n"), "4");
  // This pending source is replaced by the plain text before a read, so the count stays at 2.
  t.SetTextFrom(source);
  t.SetText("plain");
  source->value = 5;
  EXPECT_EQ(t.text(), "plain");
  EXPECT_EQ(source->made, 2);
}

}  // namespace
