#pragma once
// MainUITopBar: the lobby's top bar (counters and shop shared with the game
// screen, the level bar, the head icon) and the profile popup behind it.

#include <memory>

#include "platform/ui/Component.h"
#include "platform/ui/Window.h"

class MainUITopBar {
 public:
  static constexpr int kNameMin = 4;
  static constexpr int kNameMax = 10;
  static constexpr int kSavedNameMax = 20;

  void Init(const ui::Ptr<ui::Component>& topBar);
  void BindTopBar(const ui::Ptr<ui::Component>& topBar);
  void BindPersonInfo(const ui::Ptr<ui::Component>& topBar);
  void UpdateInfo();
  void ResetData();
  void UpdateEditState();
  void UpdateName();
  void UpdateIcon(int index);
  void EditName();
  void BindIcon();
  void OnIconClick(int realI);
  int GetEditState() const;
  bool IsHaveEdit() const { return isEditName || isEditprofilePicture; }
  void BindBtn() {
    EditName();
    BindIcon();
  }
  void Destroy() {}
  void TriggerHeadIconGuide();
  static std::string LoaderSmallUrl(int index) { return "ui://common/per_" + std::to_string(index); }

  // "n6" has left the focus: checks and keeps or puts back the typed name.
  void NameFocusOut();

  ui::Ptr<ui::Component> selectedCom;
  ui::Ptr<ui::Component> nowCom;
  int32_t _iconindex = 0;
  bool isEditName = false;
  bool isEditprofilePicture = true;
  ui::Ptr<ui::Component> _root;
  ui::Ptr<ui::Component> _topBarRoot;
  ui::Ptr<ui::Window> infoWindow;
};
