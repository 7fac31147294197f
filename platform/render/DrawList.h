#pragma once
// DrawList: what one frame shows, as commands in painting order, built from
// the UI tree: depth first in sorting order, shown objects only, alpha and
// grayed carried down, each object's pivot, scale and rotation composed into
// one transform to screen pixels, lists clipped to their views, and a dim
// below the topmost modal layer. Things that have no pictures headless
// (skeletons, movie clips, placeholders) carry what a painter needs to show
// them as labelled boxes. The text input being typed into ends in a caret.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Mesh.h"
#include "platform/ui/Object.h"
#include "platform/ui/TextField.h"

namespace ui {
class Root;
}

namespace render {

enum class DrawKind {
  Rect,         // a filled rectangle (a graph's shape)
  Image,        // an image item, by URL
  Text,         // a text as shown (template variables applied), in its style
  Placeholder,  // a box for something with nothing to draw: `text` names it
  Progress,     // a bar: `value` is the shown share, 0..1
  Skeleton,     // a skeleton item: `animation`, `trackTime`, `duration` of track 0
  MovieClip,    // a clip item: `frame` of `frameCount`
  ClipPush,     // what follows, up to the matching ClipPop, is cut to this rectangle
  ClipPop,
  Dim,   // the modal dim, over the whole screen
  Mesh,  // coloured triangles: `triangles`, in the object's space
};
const char* DrawKindName(DrawKind kind);

// A rectangle in screen pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct DrawCommand {
  DrawKind kind = DrawKind::Rect;
  std::string path;                       // the object drawn, as a console path
  ui::Affine transform;                   // the object's space -> screen pixels
  ui::Vec2 size;                          // the object's rectangle, from (0, 0)
  float alpha = 1;                        // the object's alpha times its ancestors'
  bool grayed = false;                    // it or an ancestor is grayed
  ui::Color color;                        // rectangle fill, placeholder or dim colour
  std::string url;                        // image, skeleton and movie clip items
  std::string text;                       // text, or a placeholder's label
  ui::TextStyle style;                    // text
  double value = 0;                       // progress
  std::string animation;                  // skeleton
  double trackTime = 0;                   // skeleton
  double duration = 0;                    // skeleton
  int frame = 0;                          // movie clip
  int frameCount = 0;                     // movie clip
  std::vector<ui::MeshVertex> triangles;  // mesh
  int depth = 0;                          // clip nesting, for reading the list
  // An image whose name is not drawn should its picture be missing: a text
  // beside it or its button's title labels it.
  bool labelled = false;

  // The bounds of the transformed rectangle.
  Rect Bounds() const;
};

class DrawList {
 public:
  // The commands of the root's tree as it stands now.
  static DrawList Build(const ui::Root& root);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  size_t size() const { return commands_.size(); }
  // One line per command, indented by clip depth:
  //   text root/view/title 100,40 600x60 a=0.5 "Spins 3" size=36 #FFFFFF center
  std::string ToText() const;

  // A placeholder's colour: the same name always gets the same colour.
  static ui::Color ColorFor(std::string_view name);

 private:
  friend struct Builder;
  std::vector<DrawCommand> commands_;
};

}  // namespace render
