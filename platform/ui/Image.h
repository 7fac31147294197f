#pragma once
// Image: shows an image item of a package.

#include <string>

#include "platform/ui/Object.h"

namespace ui {

class Image : public Object {
 public:
  const char* typeName() const override { return "image"; }

  const std::string& url() const { return url_; }
  // Takes the item's size while the image has none of its own.
  void SetUrl(std::string url);
  Color color;

 private:
  std::string url_;
};

}  // namespace ui
