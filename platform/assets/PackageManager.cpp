/*
 * Creates packages by name and drives their work from a single phase hook. Each poll first lets
 * the packages serve their pending loads, then updates the tracked operations and delivers the
 * callbacks of those that are done. A package points back to the manager through a raw pointer,
 * which the destructor clears.
 */
#include "platform/assets/PackageManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/World.h"

namespace assets {

PackageManager::PackageManager(engine::World& world) : world_(world), builtinRoot_(DefaultBuiltinRoot()) {
  hook_ = world_.AddPhaseHook(engine::Phase::DeliverAssets, [this](const engine::FrameTime&) { Poll(); });
}

PackageManager::~PackageManager() {
  // The hook captures `this`, so it has to go before the members it polls are destroyed.
  world_.RemovePhaseHook(hook_);
  // Packages held elsewhere outlive the World; they fail their calls from now on.
  for (auto& [name, pkg] : packages_)
    pkg->manager_ = nullptr;
}

PackageManager& PackageManager::Of(engine::World& world) {
  return world.EnsureService<PackageManager>(world);
}

PackageManager& PackageManager::Get() {
  return Of(engine::World::Get());
}

std::string PackageManager::DefaultBuiltinRoot() {
  // The copy packed beside the assets in use, else the program's own, else
  // the build tree's (test binaries).
  std::error_code ec;
  for (const std::string& root : {core::Paths::AssetsRoot(), core::Paths::ExecutableAssetsRoot()}) {
    if (root.empty()) continue;
    const std::string dir = core::Paths::Join(root, "builtin");
    if (std::filesystem::is_directory(dir, ec)) return dir;
  }
#ifdef SLOT_BUILTIN_DIR
  return SLOT_BUILTIN_DIR;
#else
  return {};
#endif
}

std::shared_ptr<Package> PackageManager::CreatePackage(const std::string& name) {
  auto it = packages_.find(name);
  if (it != packages_.end()) return it->second;
  auto pkg = std::make_shared<Package>(*this, name);
  packages_.emplace(name, pkg);
  return pkg;
}

std::shared_ptr<Package> PackageManager::GetPackage(std::string_view name) const {
  auto it = packages_.find(name);
  return it == packages_.end() ? nullptr : it->second;
}

void PackageManager::Track(OperationPtr op) {
  // An operation is listed once: Poll erases one entry per finished operation, and a duplicate
  // would have its callbacks delivered twice.
  if (op && std::find(running_.begin(), running_.end(), op) == running_.end())
    running_.push_back(std::move(op));
}

void PackageManager::Poll() {
  for (auto& [name, pkg] : packages_)
    pkg->PollLoads();

  // Operations started from a callback wait for the next poll.
  auto ops = running_;
  // Higher order() runs first and ties keep the order of tracking: 0, 5, 0 runs as 5, then the two
  // zeros as tracked.
  std::stable_sort(ops.begin(), ops.end(),
                   [](const OperationPtr& a, const OperationPtr& b) { return a->order() > b->order(); });
  for (auto& op : ops) {
    if (!op->isDone()) op->Update();
  }
  for (auto& op : ops) {
    if (!op->isDone()) continue;
    // Removed before its callbacks run, so a callback that tracks the same operation again has it
    // kept for the next poll.
    running_.erase(std::find(running_.begin(), running_.end(), op));
    op->DeliverCallbacks();
  }
}

}  // namespace assets
