/*
 * Builds the parameter record for both twins from a short table of values each. PinataValues and
 * MonkeyValues hold what differs, Build adds the names and counts they share, and BuildConfig
 * turns the piece art into one configuration per piece size. The board later looks these up by
 * width and height, so a size without an entry cannot become a piece.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"

#include <fmt/format.h>

#include <utility>

#include "platform/core/Log.h"

std::string PinataConfigID::ToString() const {
  return fmt::format("({}, {})", width, height);
}

// A linear search over a short list. The pointer refers into the map, so it is valid only while
// the map lives and is not added to.
const PinataConfig* FindPinataConfig(const PinataConfigMap& map, PinataConfigID id) {
  for (const auto& [key, config] : map)
    if (key == id) return &config;
  return nullptr;
}

// One line per size: the shown item, then the reel item after a slash if the size has one.
std::string PinataConfigText(const PinataConfigMap& map) {
  std::string out;
  for (const auto& [key, config] : map)
    out += fmt::format("{}: {}{}\n", key.ToString(), config.show ? config.show->itemName : std::string(),
                       config.spin ? " / " + config.spin->itemName : std::string());
  return out;
}

// show and spin are copied, so the caller can reuse them as templates for the next size; the
// canvas is shared by all sizes. Without spin, the configuration's spin stays null.
PinataConfig PinataFeatureGameParas::CreatePinataConfig(const std::shared_ptr<PinataCanvasConfig>& canvas,
                                                        const PinataGraphicShowConfig& show,
                                                        const PinataGraphicSpinConfig* spin,
                                                        const std::string& spinItemName) {
  PinataConfig c;
  c.canvas = canvas;
  c.show = show.ShadowCopy();
  if (spin) {
    c.spin = spin->ShadowCopy();
    c.spin->itemName = spinItemName;
  }
  return c;
}

// Writes the size into the caller's templates before copying them, so they are changed by every
// call. The show item's name is not set here; the caller sets it beforehand.
void PinataFeatureGameParas::AddConfig(PinataConfigMap& map,
                                       const std::shared_ptr<PinataCanvasConfig>& canvas,
                                       PinataGraphicShowConfig& show, int32_t width, int32_t height,
                                       bool sizeAdaptive, PinataGraphicSpinConfig* spin,
                                       const std::string& spinItemName) {
  show.width = width;
  show.height = height;
  show.sizeAdaptive = sizeAdaptive;
  if (spin) {
    spin->itemName = spinItemName;
    spin->width = width;
    spin->height = height;
  }
  const PinataConfigID id{width, height};
  // The first entry for a size wins; a second one is logged and dropped.
  if (FindPinataConfig(map, id)) {
    core::Log::Errorf("pinata config {} added twice", id.ToString());
    return;
  }
  map.emplace_back(id, CreatePinataConfig(canvas, show, spin, spinItemName));
}

PinataFeatureGameParas::Values PinataFeatureGameParas::PinataValues() {
  Values v;
  v.pkgName = "theme_pinataparty";
  v.parentName = "pinata_parent";
  v.pieceId = 10;
  v.mergeSound = "merge";
  v.startSound = "start";
  v.bigBlastSound = "beat_finish";
  v.cellWidth = 200;
  v.cellHeight = 174;
  PinataGraphicShowConfig& s = v.small;
  s.pkgName = "theme_pinataparty";
  s.itemName = "GameCoin";
  s.bgName = "n1";
  s.coinBgName = "n4";
  s.skeletonName = "pinata";
  s.coinName = "coin1_num";
  s.normalControlIndex = 1;
  s.coinControlIndex = 2;
  s.blastAniName = "pinata_big_3";
  s.firstShowAniName = "pinata_show";
  s.rotateAniName = "pinata_big_2";
  s.standAniName = "pinata_big_1";
  // The big pieces start as a copy of the finished small ones and then override single fields, so
  // a small setting added below this line would not reach them.
  v.big = s;
  v.big.bgName = "pinata";
  v.big.spinBtnName = "pinata_skeleton";
  v.big.spinTipName = "taptoplay";
  v.big.skeletonName = "pinata_skeleton";
  v.big.coinControlIndex = 0;
  return v;
}

PinataFeatureGameParas::Values PinataFeatureGameParas::MonkeyValues() {
  Values v;
  // The popup windows' package is spelt apart from the piece art's.
  v.pkgName = "theme_MonkeyKing";
  v.parentName = "monkey_parent";
  v.pieceId = 6;
  v.mergeSound = "feature_hecheng";
  v.startSound = "ring";
  v.bigBlastSound = "button_common";
  v.cellWidth = 196;
  v.cellHeight = 200;
  PinataGraphicShowConfig& s = v.small;
  s.pkgName = "theme_monkeyking";
  s.itemName = "GameCoin";
  s.bgName = "monkey_skeleton";
  s.coinBgName = "n2";
  s.skeletonName = "monkey_skeleton";
  s.coinName = "coin1_num";
  s.light = "coin_light";
  s.normalControlIndex = 1;
  s.coinControlIndex = 2;
  s.blastAniName = "MonkeyKing_big_3";
  s.firstShowAniName = "monkey_11";
  s.rotateAniName = "monkey_11";
  s.standAniName = "monkey_11";
  // Copied after the small art is complete; skeleton and background names carry over unchanged
  // here.
  v.big = s;
  v.big.spinBtnName = "monkey_skeleton";
  v.big.spinTipName = "taptoplay";
  v.big.spinTipMaskName = "play_bg";
  v.big.coinControlIndex = 0;
  return v;
}

PinataConfigMap PinataFeatureGameParas::BuildConfig(const Values& v) {
  auto canvas = std::make_shared<PinataCanvasConfig>();
  canvas->pinataWidth = v.cellWidth;
  canvas->pinataHeight = v.cellHeight;
  // Five by three cells, the same as the largest piece size below, so one piece can fill the whole
  // canvas.
  canvas->xn = 5;
  canvas->yn = 3;
  // Local copies, because AddConfig writes sizes into the templates and v is read-only.
  PinataGraphicShowConfig small = v.small;
  PinataGraphicShowConfig big = v.big;
  PinataGraphicSpinConfig spin;
  spin.pkgName = small.pkgName;
  spin.itemName = "feature_game_reel2x2";
  spin.spinControlIdxList = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 2, 4, 3, 5});
  spin.coinName = "coin1_num";
  // Starting values only: AddConfig overwrites the width, height and item name for each size that
  // spins.
  spin.width = 1;
  spin.height = 2;
  PinataConfigMap map;
  // Pieces one cell wide get no reel, so they pay without a bonus spin. The two taller ones reuse
  // the 1 x 1 item and adapt its size.
  AddConfig(map, canvas, small, 1, 1, false, nullptr, {});
  AddConfig(map, canvas, small, 1, 2, true, nullptr, {});
  AddConfig(map, canvas, small, 1, 3, true, nullptr, {});
  // A piece wider than one cell needs at least two rows, which matches the board's rule that only
  // such rectangles are joined. Single-row widths therefore have no entry.
  const std::pair<int32_t, int32_t> bigSizes[] = {{2, 2}, {2, 3}, {3, 2}, {3, 3},
                                                  {4, 2}, {4, 3}, {5, 2}, {5, 3}};
  for (const auto& [w, h] : bigSizes) {
    // The size names the art: 3 by 2 uses the item "3x2" and the reel "feature_game_reel3x2". A
    // new size needs both items in the package.
    const std::string size = fmt::format("{}x{}", w, h);
    big.itemName = size;
    AddConfig(map, canvas, big, w, h, false, &spin, "feature_game_reel" + size);
  }
  return map;
}

std::shared_ptr<PinataFeatureGameParas> PinataFeatureGameParas::Build(const Values& v) {
  auto p = std::make_shared<PinataFeatureGameParas>();
  p->pkgName = v.pkgName;
  // Both windows are the same popup; the controller index picks its page, 0 on entering and 1 for
  // the win.
  p->enterWindowName = "popup_featuregame";
  p->enterCtrlIdx = 0;
  p->cgtWindowName = "popup_featuregame";
  p->cgtCtrlIdx = 1;
  p->pinataParentName = v.parentName;
  p->spinCount = 5;
  // The symbol that counts as a piece, both on the starting reels and in the mini spins.
  p->pinataId = v.pieceId;
  p->config = BuildConfig(v);
  p->bgName = "free";
  p->transitionName = "trans";
  p->mergeSoundName = v.mergeSound;
  p->startSoundName = v.startSound;
  p->smallBlastSoundName = "beat_one";
  p->bigBlastSoundName = v.bigBlastSound;
  p->spinSoundName = "wheel";
  return p;
}

std::shared_ptr<PinataFeatureGameParas> PinataFeatureGameParas::GetDefault() {
  return Build(PinataValues());
}

PinataConfigMap PinataFeatureGameParas::GetDefaultConfig() {
  return BuildConfig(PinataValues());
}

// Returns the same record type as the other twin, so the game's cast in pParas works for both.
std::shared_ptr<PinataFeatureGameParas> MonkeyKingFeatureGameParas::GetDefault() {
  return Build(MonkeyValues());
}

PinataConfigMap MonkeyKingFeatureGameParas::GetDefaultConfig() {
  return BuildConfig(MonkeyValues());
}
