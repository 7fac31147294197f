/*
 * Checks controllers, which hold one selected page out of a list: which selections count as
 * changes, how a component finds its controllers, how display gears show children by page, and
 * what a handle still does after its component is gone. Selections act at once, so no world has to
 * be stepped.
 */
#include "platform/ui/Controller.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Diagnostics.h"

namespace {

TEST(Controller, ChangesFireOnlyOnRealChangesAndBadPagesAreIgnored) {
  core::LogCapture log;
  auto c = std::make_shared<ui::Component>();
  auto ctl = c->AddController("state", {"default", "halloween", "upcoming"});
  int changes = 0;
  ctl->onChanged.Add([&] { ++changes; });
  struct Case {
    const char* what;
    std::function<void()> act;
    int index;
    int changes;
  };
  // The rows run in order on one controller, so index and changes are running values. The three
  // bad pages at the end leave index 1 and two changes as they were, and log one warning each.
  const Case cases[] = {
      {"same index", [&] { ctl->SetSelectedIndex(0); }, 0, 0},
      {"by index", [&] { ctl->SetSelectedIndex(2); }, 2, 1},
      {"by name", [&] { ctl->SetSelectedPage("halloween"); }, 1, 2},
      {"same name", [&] { ctl->SetSelectedPage("halloween"); }, 1, 2},
      {"index too high", [&] { ctl->SetSelectedIndex(3); }, 1, 2},
      {"negative index", [&] { ctl->SetSelectedIndex(-1); }, 1, 2},
      {"unknown name", [&] { ctl->SetSelectedPage("Download"); }, 1, 2},
  };
  for (const auto& k : cases) {
    k.act();
    EXPECT_EQ(ctl->selectedIndex(), k.index) << k.what;
    EXPECT_EQ(changes, k.changes) << k.what;
  }
  EXPECT_EQ(ctl->selectedPage(), "halloween");
  // The last real change went from 2 to 1; the refused selections after it did not touch the
  // previous index.
  EXPECT_EQ(ctl->previousIndex(), 2);
  EXPECT_EQ(log.Warnings(), 3);
}

TEST(Controller, FoundByNameOrIndexAndMissesAreRecorded) {
  ui::Diagnostics::Inst().Clear();
  core::LogCapture log;
  auto c = std::make_shared<ui::Component>();
  c->name = "panel";
  auto c1 = c->AddController("c1", {"a"});
  auto hot = c->AddController("hot", {});
  EXPECT_EQ(c->GetController(0), c1);
  EXPECT_EQ(c->GetController("hot"), hot);
  // With no pages even 0 would be out of range, so -1 stands for no selection.
  EXPECT_EQ(hot->selectedIndex(), -1);  // no pages
  EXPECT_EQ(hot->selectedPage(), "");
  EXPECT_EQ(c->GetController("tip"), nullptr);
  EXPECT_EQ(c->GetController(2), nullptr);
  ASSERT_EQ(ui::Diagnostics::Inst().misses().size(), 2u);
  EXPECT_EQ(ui::Diagnostics::Inst().misses()[0].path, "panel/controller:tip");
}

TEST(Controller, DisplayGearsShowChildrenOnlyOnTheirPages) {
  auto c = std::make_shared<ui::Component>();
  auto ctl = c->AddController("c1", {"default", "feature", "bonus"});
  auto bg = std::make_shared<ui::Object>();
  // The gear lists page indexes, here "feature" and "bonus", so the child is hidden on page 0.
  bg->SetDisplayGear(c->ControllerAt(0), {1, 2});
  c->AddChild(bg);
  const bool shownOn[] = {false, true, true};
  for (int page = 0; page < 3; ++page) {
    ctl->SetSelectedIndex(page);
    EXPECT_EQ(bg->shown(), shownOn[page]) << page;
    EXPECT_TRUE(bg->visible());  // the gear leaves the object's own flag alone
  }
  // Page 2 is still selected and the gear allows it, so this shows that an object needs both the
  // gear and its own flag.
  bg->SetVisible(false);
  EXPECT_FALSE(bg->shown());
}

TEST(Controller, AHandleOutlivesItsComponentSafely) {
  ui::Ptr<ui::Controller> ctl;
  int changes = 0;
  {
    auto c = std::make_shared<ui::Component>();
    ctl = c->AddController("c1", {"a", "b"});
    ctl->onChanged.Add([&] { ++changes; });
    c->Dispose();
  }  // the component is freed: under the sanitizer build a raw pointer would fault below
  // After a dispose the handle stays valid memory but has no owner, and selections no longer move
  // it or fire onChanged.
  EXPECT_FALSE(ui::Alive(ctl));
  EXPECT_EQ(ctl->owner(), nullptr);
  ctl->SetSelectedIndex(1);
  ctl->SetSelectedPage("b");
  EXPECT_EQ(ctl->selectedIndex(), 0);
  EXPECT_EQ(changes, 0);

  {
    auto c = std::make_shared<ui::Component>();
    ctl = c->AddController("c1", {"a", "b"});
  }  // released without a dispose: the handle still works on its own
  core::LogCapture log;
  ctl->SetSelectedIndex(5);
  // The component is gone, so the message has to do without its name.
  EXPECT_TRUE(log.Contains("controller c1 of ?: page index 5 out of range"));
  ctl->SetSelectedIndex(1);
  EXPECT_EQ(ctl->selectedPage(), "b");
}

}  // namespace
