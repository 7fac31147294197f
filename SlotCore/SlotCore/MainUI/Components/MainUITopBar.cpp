/*
 * Fills the lobby's top bar from SlotPlayer and runs the profile popup where name and icon are
 * edited. Init binds the bar and subscribes to the name and icon events; a tap on the head icon
 * creates the popup, stores its content in _root and calls UpdateInfo. Edits live in isEditName,
 * isEditprofilePicture and _iconindex until Save writes them to the player and triggers both
 * events, which refresh bar and popup alike. The popup's first controller shows whether anything
 * is edited, and Save reads it back.
 */
#include "SlotCore/SlotCore/MainUI/Components/MainUITopBar.h"

#include <memory>
#include <string>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextInput.h"

namespace {

constexpr const char* kNameChanged = "OnPlayerNameChanged";
constexpr const char* kIconChanged = "OnPlayerIconChanged";

std::string PlayerName() {
  const SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetPlayerName() : std::string("Player Name");
}

int PlayerIcon() {
  const SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetPlayerIcon() : 1;
}

void SetFirstIndex(const ui::Ptr<ui::Component>& c, int index) {
  if (c && c->numControllers() > 0) c->GetController(0)->SetSelectedIndex(index);
}

// Accepts a null bar, so event handlers can pass the result of a weak lock straight in.
ui::Ptr<ui::Component> HeadIcon(const ui::Ptr<ui::Component>& bar) {
  return bar ? bar->Child<ui::Component>("Head_icon") : nullptr;
}

void ShowPlayer(const ui::Ptr<ui::Component>& bar) {
  auto head = HeadIcon(bar);
  if (!head) return;
  if (auto name = head->Child<ui::TextField>("name")) name->SetText(PlayerName());
  if (auto icon = head->Child<ui::Loader>("n0")) icon->SetUrl(MainUITopBar::LoaderSmallUrl(PlayerIcon() + 1));
}

int Chars(std::string_view s) {
  return static_cast<int>(ui::TextInput::CountChars(s));
}

}  // namespace

void MainUITopBar::Init(const ui::Ptr<ui::Component>& topBar) {
  _topBarRoot = topBar;
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->SlotGameUIBindGold(topBar);
  BindTopBar(topBar);
  std::weak_ptr<ui::Component> weak = topBar;
  // RemoveAll keeps repeated lobby builds from piling up handlers. It drops every handler of the
  // event, so it has to run before BindPersonInfo registers its own two.
  NewSlotEvent::RemoveAll(kNameChanged);
  NewSlotEvent::Register(kNameChanged, [weak] {
    auto head = HeadIcon(weak.lock());
    if (auto name = head ? head->Child<ui::TextField>("name") : nullptr) name->SetText(PlayerName());
  });
  NewSlotEvent::RemoveAll(kIconChanged);
  NewSlotEvent::Register(kIconChanged, [weak] {
    auto head = HeadIcon(weak.lock());
    if (auto icon = head ? head->Child<ui::Loader>("n0") : nullptr)
      icon->SetUrl(LoaderSmallUrl(PlayerIcon() + 1));
  });
  // Comes after BindTopBar, which gives the head icon an empty click handler; BindPersonInfo
  // replaces it with the one that opens the popup. In the reverse order the tap would do nothing.
  BindPersonInfo(topBar);
}

void MainUITopBar::BindTopBar(const ui::Ptr<ui::Component>& topBar) {
  if (auto head = std::dynamic_pointer_cast<ui::Button>(HeadIcon(topBar))) {
    head->ClearClick();
    head->onClick.Add([](const ui::TouchEvent&) {});
  }
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  if (game) game->SlotGameUIBindGold(topBar);
  ShowPlayer(topBar);
  if (auto bar = topBar->Child<ui::ProgressBar>("Level_loading")) {
    const SlotPlayer* p = SlotPlayer::Inst();
    if (auto level = bar->Child<ui::TextField>("level"))
      level->SetText("LV." + std::to_string((p ? p->GetLevel() : 0) + 1));
    const uint64_t next = p ? p->NextLevelExp() : 0;
    // A percentage: 30 of 120 experience gives 25. No player or a next level of 0 shows an empty
    // bar and avoids dividing by zero.
    bar->SetValue(p && next > 0 ? static_cast<double>(p->GetExp()) / static_cast<double>(next) * 100.0 : 0.0);
  }
  if (auto shop = topBar->GetChild("Shop_Button"); shop && game) {
    game->SlotGameUIBindShop(shop, true);
    game->_sTicketPosition() = shop;
  }
}

void MainUITopBar::BindPersonInfo(const ui::Ptr<ui::Component>& topBar) {
  // These handlers capture this, so the object must stay alive while they are registered. They
  // serve the popup, while the ones from Init serve the bar.
  NewSlotEvent::Register(kNameChanged, [this] { UpdateName(); });
  NewSlotEvent::Register(kIconChanged, [this] { UpdateIcon(_iconindex); });
  auto head = std::dynamic_pointer_cast<ui::Button>(HeadIcon(topBar));
  if (!head) return;
  head->ClearClick();
  head->onClick.Add([this](const ui::TouchEvent&) {
    infoWindow = SlotTools::CreatePopupWindow("Common", "Popup_Personal", {}, true, false, false);
    if (!infoWindow || !infoWindow->content()) return;
    SlotTools::ShowPopupWindow(infoWindow, "popup_open", true);
    // Must be set before UpdateInfo, because EditName and BindIcon use _root without a null check.
    _root = infoWindow->content();
    UpdateInfo();
    if (auto close = _root->Child<ui::Button>("bt_close")) {
      // The close button belongs to the window, so a strong pointer in its handler would keep the
      // window alive through its own child.
      std::weak_ptr<ui::Window> weak = infoWindow;
      close->ClearClick();
      close->onClick.Add([weak](const ui::TouchEvent&) {
        if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
      });
    }
  });
}

void MainUITopBar::UpdateInfo() {
  // Flags and _iconindex go back to the player's saved values first, so edits abandoned in an
  // earlier popup neither show nor enable Save.
  ResetData();
  UpdateEditState();
  UpdateName();
  UpdateIcon(PlayerIcon());
  BindBtn();
}

void MainUITopBar::ResetData() {
  isEditName = false;
  isEditprofilePicture = false;
  _iconindex = PlayerIcon();
}

void MainUITopBar::UpdateEditState() {
  SetFirstIndex(_root, IsHaveEdit() ? 1 : 0);
}

int MainUITopBar::GetEditState() const {
  return _root && _root->numControllers() > 0 ? _root->GetController(0)->selectedIndex() : 0;
}

void MainUITopBar::UpdateName() {
  // Name events can arrive when the popup was never opened or is already gone; UpdateIcon has the
  // same guard.
  if (!ui::Alive(_root)) return;
  if (auto input = _root ? _root->Child<ui::TextInput>("n6") : nullptr) input->SetText(PlayerName());
}

void MainUITopBar::UpdateIcon(int index) {
  if (!ui::Alive(_root)) return;
  auto now = _root ? _root->Child<ui::Component>("icon_now") : nullptr;
  if (auto icon = now ? now->Child<ui::Loader>("icon") : nullptr) icon->SetUrl(LoaderSmallUrl(index + 1));
}

void MainUITopBar::NameFocusOut() {
  auto input = _root ? _root->Child<ui::TextInput>("n6") : nullptr;
  if (!input) return;
  const int n = Chars(input->text());
  // A length outside 4 to 10 restores the saved name, so a three-letter entry is dropped. A valid
  // name counts as an edit only if it differs from the saved one.
  if (n < kNameMin || n > kNameMax) {
    input->SetText(PlayerName());
    isEditName = false;
  } else {
    isEditName = input->text() != PlayerName();
  }
  UpdateEditState();
}

void MainUITopBar::EditName() {
  auto input = _root->Child<ui::TextInput>("n6");
  if (auto edit = _root->Child<ui::Button>("bt_edit"); edit && input) {
    std::weak_ptr<ui::TextInput> weak = input;
    edit->ClearClick();
    edit->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto in = weak.lock()) {
        in->SetTouchable(true);
        ui::Input::Focus(in);
      }
    });
  }
  if (input) {
    input->maxLength = kNameMax;
    input->onFocusOut.Add([this] { NameFocusOut(); });
  }
  auto save = _root->Child<ui::Button>("bt_save");
  if (!save) return;
  save->ClearClick();
  save->onClick.Add([this](const ui::TouchEvent&) {
    // Page 1 means there is a pending edit; on any other page the tap does nothing and the popup
    // stays open.
    if (GetEditState() != 1) return;
    auto in = _root->Child<ui::TextInput>("n6");
    const std::string typed = in ? in->text() : PlayerName();
    // Spaces at the ends do not count: two letters padded to five characters measure 2 and are
    // refused. The upper limit here is 20, wider than the 10 applied when the field loses focus.
    const int n = Chars(SlotTools::Trim(typed));
    if (n < kNameMin || n > kSavedNameMax) {
      if (in) in->SetText(PlayerName());
      isEditName = false;
      UpdateEditState();
      return;
    }
    SlotDB& db = SlotDB::Inst("default");
    // Each counter grows by one per save that includes its kind of edit, so changing both name and
    // icon raises both.
    if (isEditName) db.SetInt("EditNameTime", db.GetInt("EditNameTime", 0) + 1);
    if (isEditprofilePicture) db.SetInt("EditprofilePicture", db.GetInt("EditprofilePicture", 0) + 1);
    // The player is updated before the events fire, because the handlers read the new name and
    // icon back from it.
    if (SlotPlayer* p = SlotPlayer::Inst()) {
      p->SetPlayerName(typed);
      p->SetPlayerIcon(_iconindex);
    }
    NewSlotEvent::Trigger(kNameChanged);
    NewSlotEvent::Trigger(kIconChanged);
    isEditName = false;
    isEditprofilePicture = false;
    UpdateEditState();
    // Moves the current mark: the old icon goes to page 0 and the picked one to page 2. If both
    // are the same item, the second call puts the mark back.
    if (selectedCom) {
      SetFirstIndex(nowCom, 0);
      nowCom = selectedCom;
      SetFirstIndex(nowCom, 2);
    }
    if (ui::Alive(infoWindow)) SlotTools::ClosePopupWindow(infoWindow, true);
  });
}

void MainUITopBar::BindIcon() {
  // Drops the pick from an earlier popup, so a save that changes only the name leaves the icon
  // marks alone.
  selectedCom = nullptr;
  auto list = _root->Child<ui::List>("list_icon");
  if (!list) return;
  const int icon = PlayerIcon();
  for (int i = 0; i < list->numChildren(); ++i) {
    auto item = std::dynamic_pointer_cast<ui::Button>(list->GetChildAt(i));
    if (!item) continue;
    if (auto loader = item->Child<ui::Loader>("icon")) loader->SetUrl(LoaderSmallUrl(i + 1));
    // Page 2 marks the player's saved icon, page 1 the one just picked and page 0 the rest.
    SetFirstIndex(item, i == icon ? 2 : 0);
    if (i == icon) nowCom = item;
    std::weak_ptr<ui::Button> weak = item;
    item->ClearClick();
    item->onClick.Add([this, weak, i](const ui::TouchEvent&) {
      auto self = weak.lock();
      if (!self) return;
      // The previous pick returns to page 0 unless it is the saved icon. With icon 1 saved,
      // tapping 3 and then 5 resets 3 and marks 5; tapping 1 resets 5 and leaves 1 on page 2.
      if (selectedCom && selectedCom->numControllers() > 0 &&
          selectedCom->GetController(0)->selectedIndex() != 2)
        SetFirstIndex(selectedCom, 0);
      selectedCom = self;
      if (self != nowCom) SetFirstIndex(self, 1);
      OnIconClick(i);
    });
  }
}

void MainUITopBar::OnIconClick(int realI) {
  _iconindex = realI;
  // Picking the saved icon again cancels the icon edit. The player itself is not changed until
  // Save.
  isEditprofilePicture = realI != PlayerIcon();
  UpdateIcon(realI);
  UpdateEditState();
}

void MainUITopBar::TriggerHeadIconGuide() {
  SlotLoading& loading = SlotLoading::Inst();
  // The flag is used up here and the guide left unmarked, so a later call can still show it.
  if (loading.isToGame) {
    loading.isToGame = false;
    return;
  }
  SlotDB& db = SlotDB::Inst("default");
  if (db.GetBool("head-icon-guide-done", false)) return;
  // Stored before the guide appears, so it is not offered again even if the player leaves midway.
  db.SetBool("head-icon-guide-done", true);
  ui::Ptr<ui::Object> guide = _topBarRoot ? _topBarRoot->GetChild("n17") : nullptr;
  auto head = std::dynamic_pointer_cast<ui::Button>(HeadIcon(_topBarRoot));
  if (!guide || !head) return;
  guide->SetVisible(true);
  std::weak_ptr<ui::Object> weakGuide = guide;
  std::weak_ptr<ui::Button> weakHead = head;
  SlotTools::BrightGuide(
      {head, guide},
      [weakGuide, weakHead] {
        if (auto g = weakGuide.lock()) g->SetVisible(false);
        if (auto h = weakHead.lock(); ui::Alive(h)) h->FireClick(true);
      },
      true);
}
