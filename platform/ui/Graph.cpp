/*
 * Stores a rectangle's size, line and colours; nothing is drawn here.
 */
#include "platform/ui/Graph.h"

namespace ui {

void Graph::DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor) {
  SetSize(w, h);
  hasShape_ = true;
  lineSize_ = lineSize;
  lineColor_ = lineColor;
  fillColor_ = fillColor;
}

}  // namespace ui
