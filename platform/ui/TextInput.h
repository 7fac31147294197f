#pragma once
// TextInput: a text field a person types into. Typed text is shown as it is:
// "{...}" in it is never read as a template variable.

#include "platform/ui/TextField.h"

namespace ui {

class TextInput : public TextField {
 public:
  TextInput() { templated_ = false; }
  const char* typeName() const override { return "input"; }

  std::string promptText;
  int maxLength = 0;  // characters (UTF-8 code points); 0: no limit

  // Text typed by a person: cut to maxLength characters, then onChanged fires.
  void Type(std::string text);
  Event<> onChanged;

  // Characters in `text`; a byte that starts no valid UTF-8 sequence counts as one.
  static size_t CountChars(std::string_view text);

 protected:
  void OnDispose() override { onChanged.Clear(); }
};

}  // namespace ui
