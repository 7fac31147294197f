// The top bar's head icon and the profile popup behind it.

#include "SlotCore/SlotCore/MainUI/Components/MainUITopBar.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

const char* kPopup = "window:Popup_Personal";

ui::Ptr<ui::TextInput> NameField() {
  return ui::Query::TryFind(std::string(kPopup) + "/n6")->As<ui::TextInput>();
}

TEST(MainUITopBar, NamesAreCheckedByCharactersWhenLeftAndWhenSaved) {
  // One name typed into the popup, with what is expected at each of the two checks: on leaving the
  // field and on saving.
  struct Case {
    const char* typed;
    const char* field;    // the field after it is left
    const char* changed;  // the popup's look
    const char* stored;   // the name after a save
  };
  // "Bob" is refused as soon as the field is left, and the old name returns. The trailing spaces
  // of "Anna  " survive both checks. "Zoë Ünïcode" has 11 characters and loses one; the 10 left
  // take 13 bytes in UTF-8, so a limit in bytes would cut it shorter.
  const Case cases[] = {
      {"Bob", "Player Name", "same", "Player Name"},
      {"Alice", "Alice", "changed", "Alice"},
      {"Anna  ", "Anna  ", "changed", "Anna  "},
      {"Zoë Ünïcode", "Zoë Ünïcod", "changed", "Zoë Ünïcod"},  // cut at 10 characters, not bytes
  };
  for (const Case& c : cases) {
    // A new world for each case, so each starts from the stored name "Player Name".
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    ASSERT_TRUE(l.Tap("root/mainui/TopBar/Head_icon"));
    ASSERT_EQ(l.Top(), "Popup_Personal");
    ASSERT_TRUE(l.Tap(std::string(kPopup) + "/bt_edit"));
    NameField()->Type(c.typed);
    EXPECT_EQ(NameField()->text(), c.field) << c.typed;
    EXPECT_EQ(l.Page(kPopup), c.changed) << c.typed;
    ASSERT_TRUE(l.Tap(std::string(kPopup) + "/bt_save"));
    EXPECT_EQ(l.Player().GetPlayerName(), c.stored) << c.typed;
    EXPECT_EQ(ui::Query::TryFind("root/mainui/TopBar/Head_icon/name")->As<ui::TextField>()->text(), c.stored);
  }
}

TEST(MainUITopBar, ANewIconIsSavedUnderTheDefaultName) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.Player().GetPlayerName(), "Player Name");
  ASSERT_TRUE(l.Tap("root/mainui/TopBar/Head_icon"));
  ASSERT_TRUE(l.Tap(std::string(kPopup) + "/list_icon/3"));
  EXPECT_EQ(l.Page(kPopup), "changed");
  // Item 1 is the icon the player already has. The popup compares the choice with the stored icon,
  // so going back to it undoes "changed".
  ASSERT_TRUE(l.Tap(std::string(kPopup) + "/list_icon/1"));
  EXPECT_EQ(l.Page(kPopup), "same") << "the icon in use again";
  ASSERT_TRUE(l.Tap(std::string(kPopup) + "/list_icon/4"));
  ASSERT_TRUE(l.Tap(std::string(kPopup) + "/bt_save"));
  EXPECT_EQ(l.Player().GetPlayerIcon(), 4);
  // Three icon taps and one save leave 1 here, so the value is no count of taps.
  EXPECT_EQ(l.Default().GetInt("EditprofilePicture", 0), 1);
  EXPECT_EQ(l.Top(), "none");
  // The stored icon counts from 0 and the pictures from 1: icon 4 shows per_5.
  EXPECT_EQ(ui::Query::TryFind("root/mainui/TopBar/Head_icon/n0")->As<ui::Loader>()->url(),
            "ui://common/per_5");
}

TEST(MainUITopBar, ASavedNameOfMoreThanTwentyTrimmedCharactersIsRefused) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  ASSERT_TRUE(l.Tap("root/mainui/TopBar/Head_icon"));
  // Typed past the field's limit by code: the save check still holds.
  l.UI().topBar().isEditName = true;
  // The text is 21 characters long, one over the limit. SetText changes the field without the
  // typing path, so UpdateEditState has to be called by hand.
  NameField()->SetText("abcdefghijklmnopqrstu");
  l.UI().topBar().UpdateEditState();
  ASSERT_TRUE(l.Tap(std::string(kPopup) + "/bt_save"));
  EXPECT_EQ(l.Player().GetPlayerName(), "Player Name");
  EXPECT_EQ(NameField()->text(), "Player Name");
}

TEST(MainUITopBar, EachBuildDropsTheEarlierHandlers) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  int earlier = 0;
  NewSlotEvent::Register("OnPlayerNameChanged", [&earlier] { ++earlier; });
  // The counter is registered before the rebuild on purpose. Building the bar clears the event's
  // handlers and then adds its own, so other code that listens to this event must register after
  // the build.
  l.Rebuild();
  l.Player().SetPlayerName("Renamed");
  NewSlotEvent::Trigger("OnPlayerNameChanged");
  // The counter stays at 0 while the name below still changes: the old handler is gone and the new
  // bar's handler is in place.
  EXPECT_EQ(earlier, 0);
  EXPECT_EQ(ui::Query::TryFind("root/mainui/TopBar/Head_icon/name")->As<ui::TextField>()->text(), "Renamed");
}

}  // namespace
