#pragma once
// SkeletonLoader: shows a skeleton item and holds its animation state; the
// anim system advances the state's tracks in scaled time each frame.

#include <memory>
#include <string>

#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonState.h"
#include "platform/ui/Object.h"

namespace ui {

class SkeletonLoader : public Object {
 public:
  SkeletonLoader();
  ~SkeletonLoader() override;
  const char* typeName() const override { return "skeleton"; }

  const std::string& url() const { return url_; }
  // Takes the skeleton of the item; an unknown URL is logged and leaves none.
  void SetUrl(std::string url);
  // Shows `data` (kept alive by the caller) at this size and offset.
  void SetSkeleton(std::shared_ptr<const anim::SkeletonData> data, float w, float h, Vec2 offset = {});
  const std::shared_ptr<const anim::SkeletonData>& skeleton() const { return data_; }
  Vec2 offset() const { return offset_; }

  // Track 0 plays `name` now.
  void SetAnimation(const std::string& name, bool loop);
  const std::string& animation() const { return animation_; }
  bool loop() const { return loop_; }

  // Null until a skeleton is set.
  anim::SkeletonState* statePtr() const { return state_.get(); }
  // Asserts that a skeleton is set.
  anim::SkeletonState& state();
  bool meshEnabled = true;

 protected:
  void OnDispose() override;

 private:
  void MakeState();
  std::string url_;
  std::string animation_;
  bool loop_ = false;
  Vec2 offset_;
  std::shared_ptr<const anim::SkeletonData> data_;
  std::shared_ptr<anim::SkeletonState> state_;
};

}  // namespace ui
