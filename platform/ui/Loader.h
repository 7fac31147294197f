#pragma once
// Loader: shows whatever an item URL names (component, image, movie clip,
// skeleton), or a render texture such as a video frame.

#include <memory>
#include <string>

#include "platform/fx/Video.h"
#include "platform/ui/Object.h"

namespace ui {

class Loader : public Object {
 public:
  const char* typeName() const override { return "loader"; }

  const std::string& url() const { return url_; }
  // Builds the content from the item; an unknown URL leaves it empty (logged).
  void SetUrl(std::string url);
  // Shows a texture (a video's target); clears the URL content. The loader
  // holds it weakly: it shows nothing once its owner drops it.
  void SetTexture(const std::shared_ptr<fx::RenderTexture>& texture);
  std::shared_ptr<fx::RenderTexture> texture() const { return texture_.lock(); }
  // The object built from the URL; it is not part of the tree.
  const Ptr<Object>& content() const { return content_; }

 protected:
  void OnDispose() override;

 private:
  std::string url_;
  Ptr<Object> content_;
  std::weak_ptr<fx::RenderTexture> texture_;
};

}  // namespace ui
