#include "platform/ui/TextInput.h"

#include <gtest/gtest.h>

namespace {

TEST(TextInput, MaxLengthCountsCharactersNotBytes) {
  struct Case {
    const char* typed;
    int maxLength;
    const char* kept;
  };
  const Case cases[] = {
      {"abcdef", 4, "abcd"},
      {"ab\xC3\xA9\xC3\xA9x", 4, "ab\xC3\xA9\xC3\xA9"},  // "abééx": two bytes a character
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 2, "\xE4\xB8\xAD\xE6\x96\x87"},  // three CJK, three bytes each
      {"\xF0\x9F\x8E\xB0\xF0\x9F\x8E\xB0", 1, "\xF0\x9F\x8E\xB0"},              // an emoji is one character
      {"a\xC3", 2, "a\xC3"},            // a cut sequence counts as one character
      {"\x80\x80\x80", 2, "\x80\x80"},  // so does each stray continuation byte
      {"ab\xC3\xA9", 0, "ab\xC3\xA9"},  // no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui::TextInput in;
    in.maxLength = c.maxLength;
    in.Type(c.typed);
    EXPECT_EQ(in.text(), c.kept);
    EXPECT_LE(static_cast<int>(ui::TextInput::CountChars(in.text())), c.maxLength > 0 ? c.maxLength : 99);
  }
}

TEST(TextInput, TypedBracesShowAsTypedAndChangesFireOnce) {
  ui::TextInput in;
  int changes = 0;
  in.onChanged.Add([&] { ++changes; });
  in.Type("{count=5} coins {time}");
  in.Type("{count=5} coins {time}");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(in.displayText(), "{count=5} coins {time}");
  EXPECT_EQ(in.GetVar("count"), "");  // typed text is no template
  in.SetVar("count", "9");
  EXPECT_EQ(in.displayText(), "{count=5} coins {time}");
}

}  // namespace
