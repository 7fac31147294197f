/*
 * Swaps what a loader shows between an object built from an item URL and a weakly held texture,
 * disposing of the old object first, so that at most one of the two is set.
 */
#include "platform/ui/Loader.h"

#include "platform/core/Log.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"

namespace ui {

void Loader::SetUrl(std::string url) {
  // A URL that built nothing is tried again.
  if (url == url_ && (content_ || url_.empty())) return;
  url_ = std::move(url);
  if (content_) content_->Dispose();
  content_.reset();
  texture_.reset();
  if (url_.empty()) return;
  Stage* s = Stage::Current();
  if (s) content_ = s->packages().CreateObjectFromUrl(url_);
  if (!content_) core::Log::Warningf("ui: loader {}: nothing to show for {}", Path(), url_);
}

void Loader::SetTexture(const std::shared_ptr<fx::RenderTexture>& texture) {
  if (content_) content_->Dispose();
  content_.reset();
  url_.clear();
  texture_ = texture;
}

void Loader::OnDispose() {
  if (content_) content_->Dispose();
  content_.reset();
  texture_.reset();
}

}  // namespace ui
