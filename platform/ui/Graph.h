#pragma once
// Graph: a filled rectangle, or the host of a native particle object.

#include <memory>

#include "platform/fx/Particle.h"
#include "platform/ui/Object.h"

namespace ui {

class Graph : public Object {
 public:
  const char* typeName() const override { return "graph"; }

  // Sets the size too; the fill colour's alpha is the shape's opacity.
  void DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor);
  bool hasShape() const { return hasShape_; }
  float lineSize() const { return lineSize_; }
  Color lineColor() const { return lineColor_; }
  Color fillColor() const { return fillColor_; }

  void SetNativeObject(std::shared_ptr<fx::ParticleObject> object) { native_ = std::move(object); }
  const std::shared_ptr<fx::ParticleObject>& nativeObject() const { return native_; }

 protected:
  void OnDispose() override { native_.reset(); }

 private:
  bool hasShape_ = false;
  float lineSize_ = 0;
  Color lineColor_, fillColor_;
  std::shared_ptr<fx::ParticleObject> native_;
};

}  // namespace ui
