#pragma once
// MeshGraphic: an object that draws itself as coloured triangles (a chart,
// say), laid out in its own space: (0, 0) its top left, y down.

#include <vector>

#include "platform/ui/Object.h"

namespace ui {

struct MeshVertex {
  Vec2 at;
  Color color;
};

class MeshGraphic : public Object {
 public:
  const char* typeName() const override { return "mesh"; }
  // Three vertices a triangle; empty when there is nothing to draw.
  virtual const std::vector<MeshVertex>& Triangles() const = 0;
};

}  // namespace ui
