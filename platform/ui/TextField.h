#pragma once
// TextField: a text with template variables written "{count=0}", and the
// style a painter shows it in.

#include <map>
#include <string>
#include <string_view>

#include "platform/ui/Object.h"

namespace ui {

enum class TextAlign { Left, Center, Right };
const char* TextAlignName(TextAlign align);

struct TextStyle {
  float fontSize = 24;  // design units
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Left;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class TextField : public Object {
 public:
  const char* typeName() const override { return "text"; }

  // The text as set, template marks included.
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // The text as shown: each "{name=default}" replaced by its variable.
  virtual std::string displayText() const;

  TextField& SetVar(const std::string& name, std::string value);
  // The value set, else the default written in the text, else "".
  std::string GetVar(std::string_view name) const;
  // Variables show as soon as they are set; kept for the callers that flush them.
  TextField& ApplyVars() { return *this; }
  void ClearVars() { vars_.clear(); }

  TextStyle style;

 protected:
  // False for text a person typed: its braces are shown as they are.
  bool templated_ = true;

 private:
  std::string text_;
  std::map<std::string, std::string, std::less<>> vars_;
};

}  // namespace ui
