#pragma once
// Stand-in for the asset side's readiness test, which the theme descriptors
// ask. Replaced when the asset package manager of the lobby side lands.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace seam {

// Whether an asset package is on the device.
class AssetManager {
 public:
  virtual ~AssetManager() = default;

  // The installed service, else a RecordingAssetManager.
  static AssetManager& Inst();
  static void Install(std::unique_ptr<AssetManager> impl);

  // True when every asset of the tag is present locally.
  virtual bool AssetReady(std::string_view tag, bool failIfPackageNotExist) = 0;
};

// Answers true for the tags in `ready` and records each question.
class RecordingAssetManager : public AssetManager {
 public:
  std::set<std::string, std::less<>> ready;
  std::vector<std::string> asked;

  bool AssetReady(std::string_view tag, bool failIfPackageNotExist) override;
};

}  // namespace seam
