/*
 * Drives windows through show, hide, detach, dispose and restart, and checks what the root reports
 * about them: how many are open, which one is on top and which one a name finds. Show takes no
 * root argument, so a test builds its UiWorld before it shows a window. The later tests cover the
 * modal wait, which sits among the root's children without counting as a window, and the refusal
 * of an empty modal window.
 */
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::Window;

// The window itself is never given a size; a test that reads 600 by 400 from it sees the content's
// size taken over. The content gets a name of its own so that lookup by content can be told apart
// from lookup by window.
std::shared_ptr<Window> MakeWindow(const char* name) {
  auto w = std::make_shared<Window>();
  w->name = name;
  auto content = std::make_shared<ui::Component>();
  content->name = std::string(name) + "_content";
  content->SetSize(600, 400);
  w->SetContent(content);
  return w;
}

TEST(Window, OpenWindowCountChangesOnlyOnRealStateChanges) {
  uitest::UiWorld world;
  auto a = MakeWindow("A"), b = MakeWindow("B");
  struct Step {
    const char* what;
    std::function<void()> act;
    int count;
  };
  // The steps share both windows and run in order, so each count builds on the one before.
  // Detaching B gives 0 only because A was hidden earlier.
  const Step steps[] = {
      {"show A", [&] { a->Show(); }, 1},
      {"show A again", [&] { a->Show(); }, 1},
      {"show B", [&] { b->Show(); }, 2},
      {"hide A", [&] { a->Hide(); }, 1},
      {"hide A, not showing", [&] { a->Hide(); }, 1},
      {"detach B", [&] { b->RemoveFromParent(); }, 0},
      {"show A, then dispose it",
       [&] {
         a->Show();
         a->Dispose();
       },
       0},
      {"show disposed A",
       [&] {
         core::LogCapture quiet;
         a->Show();
       },
       0},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(world.root().openWindowCount(), s.count) << s.what;
  }
}

TEST(Window, HideIsImmediateAndHandlersSeeTheWindowGone) {
  uitest::UiWorld world;
  auto w = MakeWindow("Popup_Tip");
  w->Show();
  EXPECT_TRUE(w->showing());
  EXPECT_EQ(w->size(), (ui::Vec2{600, 400}));
  // Starts false, so a handler that is never called fails the test as well.
  bool sawGone = false;
  w->onHidden.Add([&] {
    sawGone = !w->showing() && w->parent() == nullptr && world.root().FindWindow("Popup_Tip") == nullptr &&
              world.root().openWindowCount() == 0;
  });
  w->Hide();
  EXPECT_TRUE(sawGone);
}

TEST(Window, ShowPutsOnTopAndFindsByWindowOrContentName) {
  uitest::UiWorld world;
  auto a = MakeWindow("A"), b = MakeWindow("B");
  a->Show();
  b->Show();
  EXPECT_EQ(world.root().TopWindow(), b.get());
  // A is already showing, so this second Show only reorders: the top moves from B to A and the
  // count stays at 2.
  a->Show();
  EXPECT_EQ(world.root().TopWindow(), a.get());
  EXPECT_EQ(world.root().openWindowCount(), 2);
  EXPECT_EQ(world.root().FindWindow("B_content"), b.get());
}

TEST(Window, ModalWaitIsNotCountedAndStaysOnTop) {
  uitest::UiWorld world;
  world.AddPackage("common", R"({"items": {"Popup_Load": {"type": "component", "size": [200, 200]}}})");
  world.root().modalWaitUrl = "ui://common/Popup_Load";
  world.root().ShowModalWait();
  ASSERT_TRUE(world.root().modalWaitShowing());
  // The item is 200 by 200, so this size shows that the wait is resized when it is shown.
  EXPECT_EQ(world.root().modalWait()->size(), (ui::Vec2{1080, 1920}));
  auto w = MakeWindow("A");
  // Shown after the wait, this window would become the last child if the root did not keep the
  // wait behind it in the list.
  w->Show();
  EXPECT_EQ(world.root().openWindowCount(), 1);
  EXPECT_EQ(world.root().children().back(), world.root().modalWait());
  world.root().CloseModalWait();
  EXPECT_FALSE(world.root().modalWaitShowing());
  // Taken before the disposal, so the flag below is read from the same object whatever the root
  // returns afterwards.
  auto wait = world.root().modalWait();
  world.root().DisposeModalWait();
  EXPECT_TRUE(wait->disposed());
}

TEST(Window, RestartDisposesEveryRootChild) {
  uitest::UiWorld world;
  auto w = MakeWindow("A");
  w->Show();
  // A plain component next to the window shows that Restart is not limited to windows. The local
  // pointers keep both objects alive, so their disposed flags can still be read.
  auto view = std::make_shared<ui::Component>();
  world.root().AddChild(view);
  world.root().Restart();
  EXPECT_EQ(world.root().numChildren(), 0);
  EXPECT_TRUE(view->disposed());
  EXPECT_TRUE(w->disposed());
  EXPECT_EQ(world.root().openWindowCount(), 0);
}

TEST(Window, AModalWindowWithoutContentIsRefused) {
  uitest::UiWorld world;
  auto empty = std::make_shared<Window>();
  empty->name = "Popup_Empty";
  empty->modal = true;
  core::LogCapture log;
  empty->Show();
  EXPECT_FALSE(empty->showing());
  EXPECT_EQ(world.root().openWindowCount(), 0);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("modal window Popup_Empty"));
  empty->modal = false;  // a plain window may be empty
  empty->Show();
  EXPECT_TRUE(empty->showing());
}

}  // namespace
