#pragma once
// MainUIThemeList: the lobby's virtual list: a sale-banner carousel, a big
// banner of one featured theme, then rows of two theme tiles in catalog order.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"

class SlotTheme;

class MainUIThemeList {
 public:
  void Init(const ui::Ptr<ui::Component>& view);
  // Keeps the list's scroll position for the next lobby build.
  void SetMainListPos();

  void BindThemeList(const ui::Ptr<ui::List>& list);
  void RenderListItem(int index, const ui::Ptr<ui::Object>& item);
  static std::string GetListItemResource(int index);
  void BindBanner1(const ui::Ptr<ui::Component>& button);
  void BindBanner2(const ui::Ptr<ui::Component>& button);
  // Marks one unlocked theme on the device whose icon package holds its
  // skeleton for an animated tile, then re-renders the list. The lobby never
  // runs it, so every tile shows its small logo.
  void MarkSkeletonTheme(const ui::Ptr<ui::List>& list);

  // A download that ends well but leaves the package missing failed all the
  // same (logged with the reason).
  static bool Landed(const SlotTheme& st, bool ok);
  // Binds a theme tile that may need its package first: the first controller's
  // "None", "Download" and "Download_fail" pages, the "progress" bar, the
  // network popup on a failure, and `enter` once the theme is on the device.
  // `owner` names the screen in the log.
  static void BindTileDownload(const ui::Ptr<ui::Button>& tile, const std::shared_ptr<SlotTheme>& st,
                               std::function<void(const std::string&)> enter, const char* owner);

  // Two banners and one row per two themes, plus a last row of "upcoming".
  static int ItemCount(int themes) { return themes / 2 + themes % 2 + 3; }

  ui::Ptr<ui::List> mainList;
  std::string bannerShowGame;
  static float _savedScrollY;
};
