#pragma once
// A small UI package with the items the pieces look up (show items of 1 x 1,
// 1 x 2, 2 x 2, 2 x 3, 3 x 2 and their bonus reels, pinata and monkey
// children side by side) and the default configurations pointed at it.

#include <optional>
#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"
#include "platform/task/TaskHost.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"

namespace piecefixture {

constexpr const char* kPkg = "piece_fixture";

// With button, the big pinata's skeleton sits in the button of its name.
inline std::string ShowItem(int w, int h, bool button = false) {
  const std::string size = "[" + std::to_string(200 * w) + ", " + std::to_string(174 * h) + "]";
  const std::string skeleton =
      R"({"name": "pinata_skeleton", "type": "skeleton", "url": "ui://piece_fixture/skel", "size": )" + size +
      "}";
  const std::string big = button ? R"({"name": "pinata_skeleton", "type": "button", "size": )" + size +
                                       R"(, "children": [)" + skeleton + "]}"
                                 : skeleton;
  return R"({"type": "component", "size": )" + size +
         R"(, "controllers": [{"name": "c1", "pages": ["coin_big", "normal", "coin_small"]}],
    "children": [
      {"name": "n1", "type": "image", "size": [200, 174]},
      {"name": "n2", "type": "image", "size": [196, 60]},
      {"name": "n4", "type": "image", "size": [200, 60]},
      {"name": "pinata", "type": "skeleton", "url": "ui://piece_fixture/skel", "size": [200, 174]},
      )" +
         big + R"(,
      {"name": "monkey_skeleton", "type": "skeleton", "url": "ui://piece_fixture/skel", "touchable": false,
       "size": )" +
         size + R"(},
      {"name": "taptoplay", "type": "image", "size": [100, 40]},
      {"name": "play_bg", "type": "image", "size": [100, 40]},
      {"name": "coin_light", "type": "skeleton", "url": "ui://piece_fixture/skel", "size": [100, 40]},
      {"name": "coin1", "type": "image", "size": [100, 40], "visible": false},
      {"name": "coin1_num", "type": "text", "size": [100, 40]}]})";
}

inline std::string ReelItem(int w, int h) {
  const std::string size = "[" + std::to_string(200 * w) + ", " + std::to_string(174 * h) + "]";
  const std::string cellH = std::to_string(174 * h);
  return R"({"type": "component", "size": )" + size + R"(, "clip": true, "children": [
      {"name": "n1", "use": "Cell", "pos": [0, 0], "size": )" +
         size + R"(},
      {"name": "n2", "use": "Cell", "pos": [0, -)" +
         cellH + R"(], "size": )" + size + "}]}";
}

inline std::string PackageText() {
  std::string items = R"(
    "skel": {"type": "skeleton", "size": [200, 174], "animations": {
      "pinata_show": 0.5, "pinata_big_1": 1.0, "pinata_big_2": 0.4, "pinata_big_3": 0.6,
      "monkey_11": 0.5, "monkey_11d": 0.5, "monkey_32": 1.0, "monkey_32b": 0.4, "monkey_32c": 0.6}},
    "Cell": {"type": "component", "size": [200, 174],
      "controllers": [{"name": "c1", "pages": ["p0", "p1", "p2", "p3", "p4", "p5"]}],
      "children": [{"name": "coin1_num", "type": "text", "size": [100, 40]},
                   {"name": "coin_light", "type": "skeleton", "url": "ui://piece_fixture/skel", "size": [100, 40],
                    "visible": false}]},
    "Bare": {"type": "component", "size": [200, 174]},
    "GameCoin": )" + ShowItem(1, 1);
  for (auto [w, h] : {std::pair{2, 2}, {2, 3}, {3, 2}}) {
    const std::string key = std::to_string(w) + "x" + std::to_string(h);
    items += ",\n\"" + key + "\": " + ShowItem(w, h, w == 2 && h == 2);
    items += ",\n\"feature_game_reel" + key + "\": " + ReelItem(w, h);
  }
  return R"({"format": 1, "name": "piece_fixture", "items": {)" + items + "}}";
}

inline void AddPackage() {
  const std::string text = PackageText();
  ui::PackageRegistry::Inst().Add(
      kPkg, [text](const std::string&, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
        if (ext == ".ui.json") return text;
        return std::nullopt;
      });
}

// The default configuration of a twin, every graphic made from the fixture.
inline PinataConfigMap Config(bool monkey) {
  PinataConfigMap map =
      monkey ? MonkeyKingFeatureGameParas::GetDefaultConfig() : PinataFeatureGameParas::GetDefaultConfig();
  for (auto& [id, c] : map) {
    c.show->pkgName = kPkg;
    if (c.spin) c.spin->pkgName = kPkg;
  }
  return map;
}

// The board's parent on the stage, and a runner for step sequences.
struct Rig {
  testkit::Harness h;
  ui::Ptr<ui::Component> parent = [] {
    AddPackage();
    auto c = std::make_shared<ui::Component>();
    c->name = "board";
    c->SetSize(1000, 522);
    ui::Root::Inst().AddChild(c);
    return c;
  }();

  // Runs t to its end on the parent's runner at 60 frames a second.
  bool Run(task::Task<> t, int maxFrames = 3000) {
    bool done = false;
    parent->host().Start(std::move(t), [&done] { done = true; });
    for (frames = 0; frames < maxFrames && !done; ++frames)
      h.world().Step(1.0 / 60);
    return done;
  }
  // Taken by the last Run.
  int frames = 0;
};

}  // namespace piecefixture
