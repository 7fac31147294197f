#pragma once
// TextInput: a text field a person types into. Typed text is shown as it is:
// "{...}" in it is never read as a template variable. What is typed is
// cleaned first: control characters are dropped and bytes that are no UTF-8
// become U+FFFD, so the field never holds what no keyboard gives.

#include "platform/ui/TextField.h"

namespace ui {

class TextInput : public TextField {
 public:
  TextInput() { templated_ = false; }
  const char* typeName() const override { return "input"; }

  std::string promptText;
  int maxLength = 0;  // characters (UTF-8 code points); 0: no limit

  // A whole entry typed at once: the text becomes `text`, cleaned and cut to
  // maxLength characters (onChanged fires when it differs), then the field
  // is left (onFocusOut).
  void Type(std::string text);
  // Keystrokes into the field: `typed` cleaned and added at the end, as far
  // as maxLength allows; Erase drops the last character.
  void Insert(std::string_view typed);
  void Erase();
  Event<> onChanged;
  // The person is done with the field: it lost the focus, or a whole entry came.
  Event<> onFocusOut;

  // Characters in `text`; a byte that starts no valid UTF-8 sequence counts as one.
  static size_t CountChars(std::string_view text);
  // `typed` without control characters, with U+FFFD for each byte that is no UTF-8.
  static std::string Clean(std::string_view typed);
  // True when the text shows U+FFFD: something typed was no text.
  static bool HoldsReplacement(std::string_view text);

 protected:
  void OnDispose() override {
    onChanged.Clear();
    onFocusOut.Clear();
  }
};

}  // namespace ui
