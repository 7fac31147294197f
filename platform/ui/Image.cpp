/*
 * Stores the image's URL and, unless both width and height are already positive, takes the size of
 * the package item it names.
 */
#include "platform/ui/Image.h"

#include "platform/ui/PackageFormat.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"

namespace ui {

void Image::SetUrl(std::string url) {
  url_ = std::move(url);
  if (url_.empty() || (width() > 0 && height() > 0)) return;
  if (Stage* s = Stage::Current()) {
    if (auto item = s->packages().ItemByUrl(url_); item && item->node.size)
      SetSize(item->node.size->x, item->node.size->y);
  }
}

}  // namespace ui
