#include "platform/ui/TextInput.h"

namespace ui {

void TextInput::Type(std::string text) {
  if (maxLength > 0 && static_cast<int>(text.size()) > maxLength) {
    // Cut on a UTF-8 character boundary.
    size_t n = static_cast<size_t>(maxLength);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
      --n;
    text.resize(n);
  }
  if (text == this->text()) return;
  SetText(std::move(text));
  onChanged.Fire();
}

}  // namespace ui
