#pragma once
// TextInput: a text field a person types into.

#include "platform/ui/TextField.h"

namespace ui {

class TextInput : public TextField {
 public:
  const char* typeName() const override { return "input"; }

  std::string promptText;
  int maxLength = 0;  // 0: no limit

  // Text typed by a person: cut to maxLength, then onChanged fires.
  void Type(std::string text);
  Event<> onChanged;

 protected:
  void OnDispose() override { onChanged.Clear(); }
};

}  // namespace ui
