/*
 * Resolves a skeleton item by URL or takes skeleton data directly, then builds an animation state
 * for it. SetUrl ends in SetSkeleton, which replaces data and state together. The animation name
 * and loop flag are kept apart from the state, so they outlast a change of skeleton.
 */
#include "platform/ui/SkeletonLoader.h"

#include "platform/anim/AnimSystem.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"

namespace ui {

SkeletonLoader::SkeletonLoader() = default;
SkeletonLoader::~SkeletonLoader() = default;

void SkeletonLoader::SetUrl(std::string url) {
  url_ = std::move(url);
  // An empty URL is stored, but the skeleton already shown stays.
  if (url_.empty()) return;
  std::shared_ptr<const PackageItem> item;
  if (Stage* s = Stage::Current()) item = s->packages().ItemByUrl(url_);
  if (!item || !item->skeleton) {
    core::Log::Errorf("ui: skeleton loader {}: {} is not a skeleton item", Path(), url_);
    return;
  }
  Vec2 size = item->node.size.value_or(Vec2{width(), height()});
  // Each axis is decided alone: a size already set on the loader wins over the item's.
  SetSkeleton(item->skeleton, width() > 0 ? width() : size.x, height() > 0 ? height() : size.y, offset_);
}

void SkeletonLoader::SetSkeleton(std::shared_ptr<const anim::SkeletonData> data, float w, float h,
                                 Vec2 offset) {
  data_ = std::move(data);
  offset_ = offset;
  SetSize(w, h);
  state_.reset();
  if (!data_) return;
  MakeState();
  // Replays an animation that was chosen before this skeleton arrived, or on the one before it.
  if (!animation_.empty()) state_->SetAnimation(0, animation_, loop_);
}

void SkeletonLoader::MakeState() {
  // The anim system advances the states it made in the frame's timeline step.
  if (engine::World::Current())
    state_ = anim::AnimSystem::Get().Create(data_);
  else
    state_ = std::make_shared<anim::SkeletonState>(data_);
}

void SkeletonLoader::SetAnimation(const std::string& name, bool loop) {
  animation_ = name;
  loop_ = loop;
  if (state_ && !name.empty()) state_->SetAnimation(0, name, loop);
}

anim::SkeletonState& SkeletonLoader::state() {
  // Without a skeleton, an empty one: its lookups log and find nothing.
  if (!state_) {
    // The empty data is kept in data_, so skeleton() is no longer null after this call.
    if (!data_) data_ = std::make_shared<anim::SkeletonData>();
    MakeState();
  }
  return *state_;
}

void SkeletonLoader::OnDispose() {
  state_.reset();
}

}  // namespace ui
