#pragma once
// TextField: a text with template variables written "{count=0}", and the
// style a painter shows it in.

#include <map>
#include <memory>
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

// Makes a text when it is first read (see TextField::SetTextFrom).
class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual std::string Make() const = 0;
};

class TextField : public Object {
 public:
  const char* typeName() const override { return "text"; }

  // The text as set, template marks included.
  const std::string& text() const {
    if (source_) Resolve();
    return text_;
  }
  void SetText(std::string text) {
    text_ = std::move(text);
    source_.reset();
  }
  // The text becomes what `source` makes, made only when it is read: a
  // counter rolling every frame formats just the values someone reads. The
  // caller sets it again whenever it changes what the source makes.
  void SetTextFrom(const std::shared_ptr<const TextSource>& source) {
    if (source_ != source) source_ = source;
  }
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
  void Resolve() const {
    text_ = source_->Make();
    source_.reset();
  }

  mutable std::string text_;
  mutable std::shared_ptr<const TextSource> source_;
  std::map<std::string, std::string, std::less<>> vars_;
};

}  // namespace ui
