#include "platform/ui/TextInput.h"

#include "platform/ui/Input.h"

namespace ui {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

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

// The code point of the well-formed sequence of `n` bytes at text[i]; -1
// for an overlong form, a surrogate or a value past U+10FFFF.
long CodePoint(std::string_view text, size_t i, size_t n) {
  const auto b = [&](size_t k) {
    return static_cast<unsigned long>(static_cast<unsigned char>(text[i + k]));
  };
  if (n == 1) return static_cast<long>(b(0));
  unsigned long v = b(0) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < n; ++k)
    v = (v << 6) | (b(k) & 0x3F);
  const unsigned long min = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return -1;
  return static_cast<long>(v);
}

// Cuts `text` (already clean) to at most `chars` characters.
void CutTo(std::string& text, size_t chars) {
  size_t i = 0;
  for (size_t n = 0; i < text.size() && n < chars; ++n)
    i += CharBytes(text, i);
  text.resize(i);
}

}  // namespace

size_t TextInput::CountChars(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); i += CharBytes(text, i))
    ++chars;
  return chars;
}

std::string TextInput::Clean(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (size_t i = 0; i < typed.size();) {
    const size_t n = CharBytes(typed, i);
    const auto lead = static_cast<unsigned char>(typed[i]);
    const long cp = n == 1 && lead >= 0x80 ? -1 : CodePoint(typed, i, n);
    if (cp < 0) {
      out += kReplacement;
    } else if (!(cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))) {
      out.append(typed.substr(i, n));
    }
    i += n;
  }
  return out;
}

bool TextInput::HoldsReplacement(std::string_view text) {
  return text.find(kReplacement) != std::string_view::npos;
}

void TextInput::Type(std::string text) {
  text = Clean(text);
  if (maxLength > 0) CutTo(text, static_cast<size_t>(maxLength));
  if (text != this->text()) {
    SetText(std::move(text));
    onChanged.Fire();
  }
  if (disposed()) return;
  if (Input::Focused().get() == this) {
    Input::LeaveField();  // fires onFocusOut
  } else {
    onFocusOut.Fire();
  }
}

void TextInput::Insert(std::string_view typed) {
  std::string add = Clean(typed);
  if (maxLength > 0) {
    const size_t have = CountChars(text());
    if (have >= static_cast<size_t>(maxLength)) return;
    CutTo(add, static_cast<size_t>(maxLength) - have);
  }
  if (add.empty()) return;
  SetText(text() + add);
  onChanged.Fire();
}

void TextInput::Erase() {
  std::string t = text();
  if (t.empty()) return;
  size_t last = 0;  // where the last character starts
  for (size_t k = 0; k < t.size(); k += CharBytes(t, k))
    last = k;
  t.resize(last);
  SetText(std::move(t));
  onChanged.Fire();
}

}  // namespace ui
