/*
 * Flattens the visible UI tree into a list of draw commands in paint order, and prints that list
 * as text. DrawList::Build finds where the modal dim belongs, then has a Builder visit each child
 * of the root, parents before their children. Transform, alpha and grayed state are combined on
 * the way down, so every command carries its final values and can be read without the tree.
 * Clipping is expressed as push and pop commands around a component's children, with the nesting
 * level stored in each command.
 */
#include "platform/render/DrawList.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletonState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace render {

// These words start the lines of ToText. The return after the switch covers a value outside the
// enum.
const char* DrawKindName(DrawKind kind) {
  switch (kind) {
    case DrawKind::Rect:
      return "rect";
    case DrawKind::Image:
      return "image";
    case DrawKind::Text:
      return "text";
    case DrawKind::Placeholder:
      return "placeholder";
    case DrawKind::Progress:
      return "progress";
    case DrawKind::Skeleton:
      return "skeleton";
    case DrawKind::MovieClip:
      return "clip";
    case DrawKind::ClipPush:
      return "clip-push";
    case DrawKind::ClipPop:
      return "clip-pop";
    case DrawKind::Dim:
      return "dim";
    case DrawKind::Mesh:
      return "mesh";
  }
  return "?";
}

// Takes the extremes of all four transformed corners, so rotation and mirroring still give a
// non-negative size: a 10x20 box turned by 90 degrees has 20x10 bounds.
Rect DrawCommand::Bounds() const {
  const ui::Vec2 corners[] = {transform.Apply({0, 0}), transform.Apply({size.x, 0}),
                              transform.Apply({0, size.y}), transform.Apply({size.x, size.y})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The result depends on the bytes of the name alone, so a name has the same colour in each run.
ui::Color DrawList::ColorFor(std::string_view name) {
  // FNV-1a, then a hue on a fixed saturation and value.
  uint32_t h = 2166136261u;
  for (char c : name) {
    // Going through unsigned char keeps bytes above 127 from sign-extending and changing the upper
    // bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // Hue runs from 0 up to but not including 6, one unit per sector of the colour wheel. For h %
  // 360 = 90 it is 1.5: sector 1, x is half of c, and the colour is about (0.62, 0.85, 0.38).
  const float hue = static_cast<float>(h % 360) / 60.0f;
  const float v = 0.85f, s = 0.55f, c = v * s;
  const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, 1};
}

// State of one walk. `out` refers to the list being built, so a Builder must not outlive it.
// `depth` counts open clips, not levels of the tree.
struct Builder {
  std::vector<DrawCommand>& out;
  int depth = 0;

  DrawCommand Make(DrawKind kind, const ui::Object& o, const std::string& path, const ui::Affine& m,
                   float alpha, bool grayed) const {
    DrawCommand c;
    c.kind = kind;
    c.path = path;
    c.transform = m;
    c.size = o.size();
    c.alpha = alpha;
    c.grayed = grayed;
    c.depth = depth;
    return c;
  }

  // The box keeps the colour of its name; the name is drawn only when
  // nothing else labels the node.
  void Placeholder(const ui::Object& o, const std::string& path, const ui::Affine& m, float alpha,
                   bool grayed, const std::string& name, std::string label) {
    if (o.width() <= 0 || o.height() <= 0) return;
    DrawCommand c = Make(DrawKind::Placeholder, o, path, m, alpha, grayed);
    // Coloured by name rather than by label, so a box whose text is left blank keeps its colour.
    c.color = DrawList::ColorFor(name);
    c.text = std::move(label);
    out.push_back(std::move(c));
  }

  // Whether a button's title or a shown text of its own labels its children
  // (its background art); the children of other components keep their names.
  static bool LabelsItsChildren(const ui::Component& comp) {
    auto* b = dynamic_cast<const ui::Button*>(&comp);
    if (!b) return false;
    if (!b->title().empty()) return true;
    // Looks at direct children only; a text nested deeper does not count as the button's label.
    for (const auto& child : comp.children()) {
      auto* t = dynamic_cast<const ui::TextField*>(child.get());
      if (t && t->shown() && !t->displayText().empty()) return true;
    }
    return false;
  }

  // `m` maps o's parent space (children offset included) to the screen;
  // `labelled`: the parent's text or title labels o.
  void Visit(const ui::Object& o, const std::string& path, const ui::Affine& parent, float parentAlpha,
             bool parentGrayed, bool labelled = false) {
    if (!o.shown()) return;
    const float alpha = parentAlpha * o.alpha();
    // Alpha multiplies down the tree, so nothing below a fully transparent object could show and
    // the whole subtree is skipped.
    if (alpha <= 0) return;
    const bool grayed = parentGrayed || o.grayed();
    const ui::Affine m = parent * o.LocalTransform();
    const std::string label = o.name.empty() ? std::string(o.typeName()) : o.name;

    // The first matching type wins and adds the object's own command. An object that matches none
    // adds nothing here, but may still be handled as a component further down.
    if (auto* g = dynamic_cast<const ui::Graph*>(&o)) {
      if (g->hasShape()) {
        DrawCommand c = Make(DrawKind::Rect, o, path, m, alpha, grayed);
        c.color = g->fillColor();
        out.push_back(std::move(c));
      } else {
        Placeholder(o, path, m, alpha, grayed, label, labelled ? std::string() : label);
      }
    } else if (auto* img = dynamic_cast<const ui::Image*>(&o)) {
      DrawCommand c = Make(DrawKind::Image, o, path, m, alpha, grayed);
      c.url = img->url();
      c.color = img->color;
      c.labelled = labelled;
      out.push_back(std::move(c));
    } else if (auto* t = dynamic_cast<const ui::TextField*>(&o)) {
      std::string shown = t->displayText();
      // The field being typed into shows where the typing goes.
      if (auto focused = ui::Input::Focused(); focused && focused.get() == t) shown += "|";
      if (!shown.empty()) {
        DrawCommand c = Make(DrawKind::Text, o, path, m, alpha, grayed);
        c.text = std::move(shown);
        c.style = t->style;
        out.push_back(std::move(c));
      }
    } else if (auto* ld = dynamic_cast<const ui::Loader*>(&o)) {
      if (const auto& content = ld->content()) {
        // The content is visited with the loader as its parent, so it takes on the loader's
        // transform, alpha and grayed state. The label flag is passed through, as the loader
        // itself draws no text here. A nameless content appears as "-" in the path.
        Visit(*content, path + "/" + (content->name.empty() ? "-" : content->name), m, alpha, grayed,
              labelled);
      } else if (ld->texture()) {
        Placeholder(o, path, m, alpha, grayed, label, labelled ? std::string() : label + " (texture)");
      }
    } else if (auto* sk = dynamic_cast<const ui::SkeletonLoader*>(&o)) {
      DrawCommand c = Make(DrawKind::Skeleton, o, path, m, alpha, grayed);
      c.url = sk->url();
      // The loader's own animation name is the fallback; when track 0 has a current entry, its
      // name and times replace it.
      c.animation = sk->animation();
      if (auto* state = sk->statePtr()) {
        if (auto entry = state->Current(0)) {
          c.animation = entry->name();
          c.trackTime = entry->AnimationTime();
          c.duration = entry->duration();
        }
      }
      out.push_back(std::move(c));
    } else if (auto* mesh = dynamic_cast<const ui::MeshGraphic*>(&o)) {
      if (!mesh->Triangles().empty()) {
        DrawCommand c = Make(DrawKind::Mesh, o, path, m, alpha, grayed);
        c.triangles = mesh->Triangles();
        out.push_back(std::move(c));
      }
    } else if (auto* mc = dynamic_cast<const ui::MovieClip*>(&o)) {
      DrawCommand c = Make(DrawKind::MovieClip, o, path, m, alpha, grayed);
      c.url = mc->url();
      c.frame = mc->frame();
      c.frameCount = mc->frameCount();
      out.push_back(std::move(c));
    }

    auto* comp = dynamic_cast<const ui::Component*>(&o);
    if (!comp) return;
    if (auto* pb = dynamic_cast<const ui::ProgressBar*>(&o)) {
      // Added before the children are visited, so the bar's parts paint over it.
      DrawCommand c = Make(DrawKind::Progress, o, path, m, alpha, grayed);
      c.value = pb->percent();
      out.push_back(std::move(c));
    }
    // A bare button shows its title, else its name.
    if (auto* b = dynamic_cast<const ui::Button*>(&o); b && comp->numChildren() == 0)
      Placeholder(o, path, m, alpha, grayed, label,
                  labelled             ? std::string()
                  : b->title().empty() ? label
                                       : b->title());
    // Read once, so the push and the pop below are decided by the same value and stay paired.
    const bool clips = comp->clip;
    if (clips) {
      // The push is recorded before depth goes up and the pop after it comes down, so both sit at
      // the same level with the clipped commands one deeper.
      out.push_back(Make(DrawKind::ClipPush, o, path, m, alpha, grayed));
      ++depth;
    }
    // The child offset moves only the children; the component's own commands, clip included, use
    // `m`.
    const ui::Affine inner = m * ui::Affine::Translate(comp->childOffset());
    const bool labels = LabelsItsChildren(*comp);
    // `labels` describes this component alone. Grandchildren get a fresh answer from their own
    // parent.
    for (const auto& child : comp->children())
      Visit(*child, ui::Query::PathOf(*child), inner, alpha, grayed, labels);
    if (clips) {
      --depth;
      out.push_back(Make(DrawKind::ClipPop, o, path, m, alpha, grayed));
    }
  }
};

DrawList DrawList::Build(const ui::Root& root) {
  DrawList list;
  if (!root.shown()) return list;
  Builder b{list.commands_};
  const ui::Affine m = root.LocalTransform();
  // The dim lies just below the topmost modal layer.
  const ui::Object* modal = nullptr;
  // Later children paint on top, so the search runs from the back and stops at the first shown
  // match. With children A, modal W1, B, modal W2, the dim goes between B and W2, and W1 is dimmed
  // too.
  for (auto it = root.children().rbegin(); it != root.children().rend() && !modal; ++it) {
    const auto& c = *it;
    if (!c->shown()) continue;
    auto* w = dynamic_cast<const ui::Window*>(c.get());
    if (c == root.modalWait() || (w && w->modal && w->showing())) modal = c.get();
  }
  const ui::Affine inner = m * ui::Affine::Translate(root.childOffset());
  for (const auto& child : root.children()) {
    if (child.get() == modal) {
      DrawCommand dim;
      dim.kind = DrawKind::Dim;
      dim.path = "root";
      // Uses the root's transform without the child offset, so the dim covers the design area from
      // the root's own origin.
      dim.transform = m;
      dim.size = root.designSize();
      dim.color = {0, 0, 0, 0.6f};
      dim.alpha = root.alpha();
      list.commands_.push_back(std::move(dim));
    }
    b.Visit(*child, ui::Query::PathOf(*child), inner, root.alpha(), root.grayed());
  }
  return list;
}

namespace {

// Channels are clamped to 0..1 first, so each takes exactly two hex digits. Alpha is appended only
// below 1: the dim colour prints as #00000099.
std::string Hex(const ui::Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::string s = fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
  if (c.a < 1) s += fmt::format("{:02X}", byte(c.a));
  return s;
}

// Screen numbers to a tenth of a pixel; "-0" reads as "0".
std::string Num(float v) {
  float r = std::round(v * 10) / 10;
  // Negative zero compares equal to zero, so this assignment drops the sign: -0.04 rounds to -0
  // and prints "0".
  if (r == 0) r = 0;
  return fmt::format("{:g}", r);
}

}  // namespace

std::string DrawList::ToText() const {
  std::string out;
  for (const auto& c : commands_) {
    // Two spaces per open clip, so the contents of a clip are indented under its push line.
    out.append(static_cast<size_t>(c.depth) * 2, ' ');
    out += DrawKindName(c.kind);
    // A pop needs only its path, since the matching push already printed the bounds.
    if (c.kind == DrawKind::ClipPop) {
      out += " " + c.path + "\n";
      continue;
    }
    Rect b = c.Bounds();
    out += fmt::format(" {} {},{} {}x{}", c.path, Num(b.x), Num(b.y), Num(b.width), Num(b.height));
    // Opacity is printed only below 1, to two decimals, so 0.999 still appears, as "a=1".
    if (c.alpha < 1) out += fmt::format(" a={:g}", std::round(c.alpha * 100) / 100);
    if (c.grayed) out += " gray";
    switch (c.kind) {
      case DrawKind::Rect:
      case DrawKind::Dim:
        out += " " + Hex(c.color);
        break;
      case DrawKind::Image:
        out += " " + c.url;
        break;
      case DrawKind::Text:
        out += fmt::format(" \"{}\" size={:g} {} {}", c.text, c.style.fontSize, Hex(c.style.color),
                           ui::TextAlignName(c.style.align));
        break;
      case DrawKind::Placeholder:
        out += fmt::format(" \"{}\" {}", c.text, Hex(c.color));
        break;
      case DrawKind::Progress:
        // A value of 0.4567 becomes 457 after scaling and rounding, and prints as 45.7%.
        out += fmt::format(" {:g}%", std::round(c.value * 1000) / 10);
        break;
      case DrawKind::Skeleton:
        // The "-" keeps the field count of the line the same when no animation is named.
        out += fmt::format(" {} {} {:.2f}/{:.2f}", c.url, c.animation.empty() ? "-" : c.animation,
                           c.trackTime, c.duration);
        break;
      case DrawKind::MovieClip:
        out += fmt::format(" {} frame {}/{}", c.url, c.frame, c.frameCount);
        break;
      case DrawKind::Mesh:
        // Three entries of the list make one triangle.
        out += fmt::format(" {} triangles", c.triangles.size() / 3);
        break;
      case DrawKind::ClipPush:
      case DrawKind::ClipPop:
        break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace render
