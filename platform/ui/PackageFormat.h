#pragma once
// PackageFormat: reads a "<pkg>.ui.json" package into item definitions and
// builds objects from them. Bad input is logged with the file path and the
// object is still built, so a bad file never stops start-up.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Object.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace anim {
class SkeletonData;
}
namespace audio {
struct Clip;
}

namespace ui {

class PackageRegistry;

enum class ItemKind { Component, Sound, Skeleton, Image, MovieClip };
enum class NodeType {
  Component,
  Button,
  Text,
  Input,
  Image,
  Loader,
  Skeleton,
  MovieClip,
  Progress,
  List,
  Graph
};

const char* ItemKindName(ItemKind kind);

struct GearDef {
  std::string controller;
  std::vector<std::string> pages;  // page names, or indices written as numbers
};

struct ListDef {
  std::string item;               // default item URL
  std::string layout = "column";  // "column", "row" or "grid"
  int columns = 1;
  float gap = 0;
  bool isVirtual = false;
  std::optional<Vec2> view;  // the view size, when it differs from the list size
};

struct ButtonDef {
  std::optional<std::string> title;
  std::optional<std::string> sound;  // "" removes the click sound
};

struct ControllerDef {
  std::string name;
  std::vector<std::string> pages;
  int selected = 0;
};

struct TransitionDef {
  std::string name;
  double duration = 0;
  std::vector<std::pair<std::string, double>> labels;
  std::vector<Transition::SoundKey> sounds;
  std::vector<Transition::Track> tracks;
};

// One object of a component item, as written in the file.
struct NodeDef {
  NodeType type = NodeType::Component;
  std::string name;
  std::string use;  // local item name or "ui://pkg/item"
  std::optional<Vec2> pos, size, pivot, scale;
  bool anchor = false;
  std::optional<float> rotation, alpha;
  std::optional<bool> visible, touchable, grayed;
  std::optional<int> sortingOrder;
  std::optional<std::string> text, url, animation;
  std::optional<bool> loop;
  std::optional<int> frames, fps, frame;
  std::optional<bool> playing;           // movie clips
  std::optional<bool> opaque;            // components: the rectangle takes touches
  std::optional<bool> clip;              // components: children shown only inside
  std::optional<std::string> stringKey;  // "string": the text's key in the string table
  std::optional<float> fontSize;
  std::optional<Color> color;  // text colour
  std::optional<TextAlign> align;
  std::optional<Color> fill;  // graphs: a filled rectangle of the node's size
  std::optional<double> value, min, max;
  std::optional<bool> reverse;
  std::optional<GearDef> gear;
  std::optional<ListDef> list;
  std::optional<ButtonDef> button;
  std::vector<ControllerDef> controllers;
  std::vector<TransitionDef> transitions;
  std::vector<NodeDef> children;
};

struct SkeletonEventDef {
  std::string name;
  double time = 0;
};
struct SkeletonAnimationDef {
  std::string name;
  double duration = 0;
  std::vector<SkeletonEventDef> events;
};

struct PackageItem {
  std::string package;
  std::string name;
  ItemKind kind = ItemKind::Component;
  NodeDef node;                                  // components: the item's own object and children
  std::string file;                              // optional media file, relative to the package folder
  std::optional<std::string> bytes;              // the media file, when the loader had it
  double duration = 0;                           // sounds
  int frames = 0;                                // movie clips
  int fps = 24;                                  // movie clips
  std::vector<SkeletonAnimationDef> animations;  // skeletons
  std::shared_ptr<audio::Clip> clip;             // sounds
  std::shared_ptr<anim::SkeletonData> skeleton;  // skeletons

  std::string url() const { return "ui://" + package + "/" + name; }
};

struct Package {
  std::string name;
  std::string path;  // for logs
  Vec2 design{1080, 1920};
  std::map<std::string, std::shared_ptr<PackageItem>, std::less<>> items;

  std::shared_ptr<const PackageItem> Item(std::string_view itemName) const;
};

class PackageFormat {
 public:
  // Parses the package file. A syntax error gives an empty package; unknown
  // keys, wrong value kinds and negative durations are logged and skipped.
  static std::shared_ptr<Package> Parse(std::string_view text, const std::string& name,
                                        const std::string& path);

  // Builds an object from an item; `use` targets in other packages are
  // found through `registry`. Null only for items that are not objects (sounds).
  static Ptr<Object> Build(const std::shared_ptr<const PackageItem>& item, const PackageRegistry& registry);

  // Splits "ui://pkg/item"; false for anything else.
  static bool SplitUrl(std::string_view url, std::string_view& pkg, std::string_view& item);
};

namespace detail {
// Makes the runtime assets of sound and skeleton items from their definitions.
void FinishItems(Package& pkg);
}  // namespace detail

}  // namespace ui
