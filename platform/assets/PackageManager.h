#pragma once
// The World's asset package service: owns the packages and polls their
// operations once a frame at Phase::DeliverAssets.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Operation.h"
#include "platform/assets/Package.h"

namespace engine {
class World;
}

namespace assets {

class PackageManager {
 public:
  explicit PackageManager(engine::World& world);
  ~PackageManager();
  PackageManager(const PackageManager&) = delete;
  PackageManager& operator=(const PackageManager&) = delete;

  // The service of `world` (created on first use) / of the current World.
  static PackageManager& Of(engine::World& world);
  static PackageManager& Get();

  engine::World& world() { return world_; }

  // The package of that name, created on first call.
  std::shared_ptr<Package> CreatePackage(const std::string& name);
  std::shared_ptr<Package> GetPackage(std::string_view name) const;
  void SetDefaultPackage(std::shared_ptr<Package> package) { default_ = std::move(package); }
  const std::shared_ptr<Package>& defaultPackage() const { return default_; }

  // Folder holding the built-in copies (<root>/<package>/); defaults to the
  // copy packed into the build tree.
  const std::string& builtinRoot() const { return builtinRoot_; }
  void SetBuiltinRoot(std::string root) { builtinRoot_ = std::move(root); }
  static std::string DefaultBuiltinRoot();

  // Keeps the operation polled until it ends and its callbacks have run.
  void Track(OperationPtr op);
  size_t runningCount() const { return running_.size(); }

  // Called by the DeliverAssets phase hook.
  void Poll();

 private:
  engine::World& world_;
  int hook_ = 0;
  std::string builtinRoot_;
  std::map<std::string, std::shared_ptr<Package>, std::less<>> packages_;
  std::shared_ptr<Package> default_;
  std::vector<OperationPtr> running_;
};

}  // namespace assets
