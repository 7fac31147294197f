/*
 * Reads an asset through the state its handle copies share, falling back to empty values, and
 * gives that state's one reference back a single time, on Release or destruction.
 */
#include "platform/assets/AssetHandle.h"

namespace assets {
namespace {
const std::string kEmpty;
}  // namespace

namespace detail {

HandleState::~HandleState() {
  Release();
}

void HandleState::Release() {
  if (released) return;
  released = true;
  // A release before the load has ended also makes isDone true.
  done = true;
  if (asset) asset->refs--;
  asset.reset();
}

}  // namespace detail

const std::string& AssetHandle::location() const {
  // Still answers after a release, unlike the accessors that need a valid asset.
  return state_ ? state_->location : kEmpty;
}

const std::string& AssetHandle::kind() const {
  return valid() ? state_->asset->kind : kEmpty;
}

std::string_view AssetHandle::Text() const {
  return valid() ? std::string_view(state_->asset->bytes) : "";
}

const std::string& AssetHandle::Bytes() const {
  return valid() ? state_->asset->bytes : kEmpty;
}

void AssetHandle::Release() {
  if (state_) state_->Release();
}

}  // namespace assets
