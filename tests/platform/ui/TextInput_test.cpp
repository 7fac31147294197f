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
      {"a\xC3", 2, "a\xEF\xBF\xBD"},                    // a cut sequence shows as one U+FFFD
      {"\x80\x80\x80", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // so does each stray continuation byte
      {"ab\xC3\xA9", 0, "ab\xC3\xA9"},                  // no limit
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

// What is typed is what a keyboard could give: no control characters, and a
// U+FFFD for each byte that is no UTF-8 (so the field never holds them).
TEST(TextInput, TypedTextDropsControlsAndShowsBadBytesAsReplacements) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string typed, kept;
  };
  const Case cases[] = {
      {"CODE-2027", "CODE-2027"},
      {"a\tb\nc\rd\x1b[2Je", "abcd[2Je"},  // C0 controls, Escape with them
      {"x\x7fy\xC2\x85z\xC2\x9B", "xyz"},  // DEL and the C1 controls (NEL, CSI)
      {"Zo\xC3\xAB \xE6\x9D\x8E\xF0\x9F\x8E\xB0", "Zo\xC3\xAB \xE6\x9D\x8E\xF0\x9F\x8E\xB0"},  // text stays
      {"\xff!", r + "!"},            // a byte no UTF-8 starts with
      {"\xC0\xAF", r},               // an overlong slash
      {"\xED\xA0\x80", r},           // a surrogate
      {"\xF4\x90\x80\x80", r},       // past U+10FFFF
      {"\xE6\x9D", r + r},           // a cut sequence: each byte alone
      {"\xC2\xA0ok", "\xC2\xA0ok"},  // a no-break space is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ui::TextInput::Clean(c.typed), c.kept);
    ui::TextInput typed;
    typed.Type(c.typed);
    EXPECT_EQ(typed.text(), c.kept);
    ui::TextInput keyed;
    keyed.Insert(c.typed);
    EXPECT_EQ(keyed.text(), c.kept);
    EXPECT_EQ(ui::TextInput::HoldsReplacement(keyed.text()), c.kept.find(r) != std::string::npos);
  }
}

TEST(TextInput, KeystrokesStopAtTheLengthAndEraseWholeCharacters) {
  ui::TextInput in;
  in.maxLength = 4;
  int changes = 0, left = 0;
  in.onChanged.Add([&] { ++changes; });
  in.onFocusOut.Add([&] { ++left; });
  in.Insert("ab");
  in.Insert("\xC3\xA9\xE6\x9D\x8Ezz");  // only two more fit
  EXPECT_EQ(in.text(), "ab\xC3\xA9\xE6\x9D\x8E");
  in.Insert("q");  // full: nothing changes
  EXPECT_EQ(changes, 2);
  in.Erase();
  EXPECT_EQ(in.text(), "ab\xC3\xA9");
  in.Erase();
  in.Erase();
  in.Erase();
  in.Erase();  // empty: nothing to erase
  EXPECT_EQ(in.text(), "");
  EXPECT_EQ(changes, 6);
  in.Insert("\x01\x02");  // nothing typable
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(left, 0) << "keystrokes do not leave the field";
  in.Type("abcdef");
  EXPECT_EQ(in.text(), "abcd");
  EXPECT_EQ(left, 1) << "a whole entry does";
}

}  // namespace
