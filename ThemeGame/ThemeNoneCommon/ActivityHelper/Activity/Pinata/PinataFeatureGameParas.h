#pragma once
// The built-in parameters of the merge-and-blast games: window and sound
// names, spins, the piece symbol and one configuration per piece size (its
// cell canvas, its show graphic and, for big pieces, its bonus reel). The
// Pinata Party and Monkey King games differ by values only; the monkey's
// names are the same types.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"

struct PinataConfigID {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const PinataConfigID&, const PinataConfigID&) = default;
  std::string ToString() const;
};

// One object shared by every size of a game.
struct PinataCanvasConfig {
  float pinataWidth = 0;
  float pinataHeight = 0;
  int32_t xn = 0;
  int32_t yn = 0;
};

struct PinataGraphicShowConfig {
  std::string pkgName;
  std::string itemName;
  std::string bgName;
  std::string coinBgName;
  std::string spinBtnName;
  std::string spinTipName;
  // The monkey's mask hint shown with the hint; empty for the pinata.
  std::string spinTipMaskName;
  std::string skeletonName;
  std::string coinName;
  // The monkey's light child; empty for the pinata.
  std::string light;
  bool sizeAdaptive = false;
  int32_t width = 0;
  int32_t height = 0;
  int32_t normalControlIndex = 0;
  int32_t coinControlIndex = 0;
  std::string blastAniName;
  std::string firstShowAniName;
  std::string rotateAniName;
  std::string standAniName;

  std::shared_ptr<PinataGraphicShowConfig> ShadowCopy() const {
    return std::make_shared<PinataGraphicShowConfig>(*this);
  }
};

struct PinataGraphicSpinConfig {
  std::string pkgName;
  std::string itemName;
  // Controller page of each bonus-reel symbol id, in id order; shared by
  // every size of a game, so a change reaches all of them.
  std::shared_ptr<std::vector<int32_t>> spinControlIdxList;
  std::string coinName;
  int32_t width = 0;
  int32_t height = 0;

  std::shared_ptr<PinataGraphicSpinConfig> ShadowCopy() const {
    return std::make_shared<PinataGraphicSpinConfig>(*this);
  }
};

struct PinataConfig {
  std::shared_ptr<PinataGraphicShowConfig> show;
  std::shared_ptr<PinataGraphicSpinConfig> spin;
  std::shared_ptr<PinataCanvasConfig> canvas;
  bool isSpinConfig() const { return spin != nullptr; }
};

// Sizes in insertion order: the order is part of the configuration.
using PinataConfigMap = std::vector<std::pair<PinataConfigID, PinataConfig>>;
const PinataConfig* FindPinataConfig(const PinataConfigMap& map, PinataConfigID id);
std::string PinataConfigText(const PinataConfigMap& map);

struct PinataFeatureGameParas : SlotExtraGameParas {
  std::string enterWindowName;
  int32_t enterCtrlIdx = 0;
  std::string cgtWindowName;
  int32_t cgtCtrlIdx = 0;
  // The child of the activity's main view that receives the pieces.
  std::string pinataParentName;
  int32_t spinCount = 0;
  // The reel symbol that makes a piece.
  int32_t pinataId = 0;
  PinataConfigMap config;
  std::string bgName;
  std::string transitionName;
  std::string mergeSoundName;
  std::string startSoundName;
  std::string smallBlastSoundName;
  std::string bigBlastSoundName;
  std::string spinSoundName;

  static std::shared_ptr<PinataFeatureGameParas> GetDefault();
  static PinataConfigMap GetDefaultConfig();
  static void AddConfig(PinataConfigMap& map, const std::shared_ptr<PinataCanvasConfig>& canvas,
                        PinataGraphicShowConfig& show, int32_t width, int32_t height, bool sizeAdaptive,
                        PinataGraphicSpinConfig* spin, const std::string& spinItemName);
  static PinataConfig CreatePinataConfig(const std::shared_ptr<PinataCanvasConfig>& canvas,
                                         const PinataGraphicShowConfig& show,
                                         const PinataGraphicSpinConfig* spin,
                                         const std::string& spinItemName);

 protected:
  // The twin's values: canvas cells, show templates, names.
  struct Values {
    std::string pkgName;
    std::string parentName;
    int32_t pieceId = 0;
    std::string mergeSound;
    std::string startSound;
    std::string bigBlastSound;
    float cellWidth = 0;
    float cellHeight = 0;
    PinataGraphicShowConfig small;
    PinataGraphicShowConfig big;
  };
  static Values PinataValues();
  static Values MonkeyValues();
  static std::shared_ptr<PinataFeatureGameParas> Build(const Values& v);
  static PinataConfigMap BuildConfig(const Values& v);
};

struct MonkeyKingFeatureGameParas : PinataFeatureGameParas {
  static std::shared_ptr<PinataFeatureGameParas> GetDefault();
  static PinataConfigMap GetDefaultConfig();
};
