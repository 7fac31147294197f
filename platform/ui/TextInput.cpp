#include "platform/ui/TextInput.h"

namespace ui {

namespace {

// Bytes of the character at text[i]: its whole UTF-8 sequence, or 1 for a
// byte that does not start a well-formed one.
size_t CharBytes(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n <= 1 || i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

size_t TextInput::CountChars(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); i += CharBytes(text, i))
    ++chars;
  return chars;
}

void TextInput::Type(std::string text) {
  if (maxLength > 0) {
    size_t i = 0;
    for (int chars = 0; i < text.size() && chars < maxLength; ++chars)
      i += CharBytes(text, i);
    text.resize(i);
  }
  if (text == this->text()) return;
  SetText(std::move(text));
  onChanged.Fire();
}

}  // namespace ui
