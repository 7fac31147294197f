/*
 * Maps a point of a UI object to global coordinates; a dead object gives a default Vec2.
 */
#include "SlotCore/Helper/CoordinateTransformationHelper.h"

ui::Vec2 CoordinateTransformationHelper::LocalToGlobal(const ui::Ptr<ui::Object>& obj, bool isMid) {
  if (!ui::Alive(obj)) return {};
  const ui::Vec2 local =
      isMid ? ui::Vec2{obj->width() * obj->pivot().x, obj->height() * obj->pivot().y} : ui::Vec2{};
  return obj->LocalToGlobal(local);
}
