/*
 * Gives a test its own engine world and UI stage, with shortcuts for stepping time and registering
 * packages from JSON text. Building and destroying it both reset the global singletons, so use one
 * at a time.
 */
#pragma once
// A fresh World with its UI stage, stepped in frames of 1/60 s.

#include <memory>
#include <string>

#include "platform/core/Lazy.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace uitest {

class UiWorld {
 public:
  UiWorld() {
    core::ResetAllSingletons();
    // Made after the reset, and the stage is fetched once the world exists.
    world_ = std::make_unique<engine::World>();
    stage_ = &ui::Stage::Get();
  }
  ~UiWorld() {
    // The world goes first, while the singletons it was used with still exist.
    world_.reset();
    core::ResetAllSingletons();
  }
  engine::World& world() { return *world_; }
  ui::Stage& stage() { return *stage_; }
  ui::Root& root() { return stage_->root(); }
  ui::PackageRegistry& packages() { return stage_->packages(); }

  void Step(int n = 1) { engine::FrameLoop(*world_).Step(n); }
  void Advance(double seconds) { engine::FrameLoop(*world_).Advance(seconds); }

  // Registers a package whose file is `json`.
  const ui::Package* AddPackage(const std::string& name, std::string json) {
    // The loader answers for the ".ui.json" file and reports everything else as absent.
    return packages().Add(name,
                          [json = std::move(json)](const std::string&, const std::string& ext,
                                                   ui::FileKind) -> std::optional<std::string> {
                            if (ext == ".ui.json") return json;
                            return std::nullopt;
                          });
  }

 private:
  std::unique_ptr<engine::World> world_;
  // Not owned; it belongs to the singleton.
  ui::Stage* stage_ = nullptr;
};

inline std::string FixtureDir() {
  return "tests/fixtures/packages";
}

}  // namespace uitest
