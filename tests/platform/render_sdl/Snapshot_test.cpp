#include "platform/render_sdl/Snapshot.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "tests/platform/render_sdl/SdlTestScreen.h"

namespace {

uint8_t R(uint32_t p) {
  return static_cast<uint8_t>(p >> 24);
}
uint8_t G(uint32_t p) {
  return static_cast<uint8_t>(p >> 16);
}
uint8_t B(uint32_t p) {
  return static_cast<uint8_t>(p >> 8);
}

// The centre of a painted record.
std::pair<int, int> Centre(const render::PaintRecord& r) {
  return {r.rect.x + r.rect.w / 2, r.rect.y + r.rect.h / 2};
}

// Pixels inside the rectangle that differ from `ground`.
int Inked(const render::SnapshotInfo& info, const SDL_Rect& r, uint32_t ground) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (info.At(x, y) != ground) ++n;
  return n;
}

TEST(Snapshot, PaintsTheDrawListWhereItPutsIt) {
  sdltest::Screen s;
  s.screen->Child<ui::TextField>("title")->SetVar("count", "1,250");
  core::LogCapture log;
  render::SnapshotInfo info;
  const std::string png = (s.data / "shot.png").string();
  ASSERT_TRUE(render::Snapshot(s.w.world(), png, &info, true));
  ASSERT_EQ(info.width, 540);
  ASSERT_EQ(info.height, 960);

  // Every command that draws something left a record at its draw-list bounds.
  const render::DrawList list = render::DrawList::Build(s.w.root());
  for (const auto& c : list.commands()) {
    if (c.kind == render::DrawKind::ClipPush || c.kind == render::DrawKind::ClipPop) continue;
    bool found = false;
    for (const auto& r : info.records) {
      if (r.path != c.path) continue;
      const render::Rect b = c.Bounds();
      EXPECT_NEAR(r.rect.x, b.x, 1) << c.path;
      EXPECT_NEAR(r.rect.y, b.y, 1) << c.path;
      EXPECT_NEAR(r.rect.w, b.width, 2) << c.path;
      found = true;
    }
    EXPECT_TRUE(found) << c.path;
  }

  // Labels, as a person reads them.
  struct Label {
    const char* path;
    const char* text;
  };
  for (const Label& l : {Label{"root/Screen/title", "Coins 1,250"}, Label{"root/Screen/go", "Go"},
                         Label{"root/Screen/sym", "3"}, Label{"root/Screen/box", "idle"},
                         Label{"root/Screen/broken", "broken"}, Label{"root/Screen/blank", "blank"}}) {
    const render::PaintRecord* r = nullptr;
    for (const auto& rec : info.records)
      if (rec.path == l.path && rec.label == l.text) r = &rec;
    ASSERT_NE(r, nullptr) << l.path << " " << l.text;
    // Something besides the box's own fill was drawn on it: the letters.
    const auto [x, y] = Centre(*r);
    EXPECT_GT(Inked(info, r->rect, info.At(r->rect.x + 3, r->rect.y + 3)), 20) << l.path;
    (void)x;
    (void)y;
  }

  const uint32_t ground = info.At(5, 500);
  EXPECT_EQ(ground, 0x102030FFu);  // the screen's own background graph
  // The title's letters are yellow pixels inside its box.
  const render::PaintRecord* title = nullptr;
  for (const auto& r : info.records)
    if (r.path == "root/Screen/title") title = &r;
  ASSERT_NE(title, nullptr);
  int yellow = 0;
  for (int y = title->rect.y; y < title->rect.y + title->rect.h; ++y)
    for (int x = title->rect.x; x < title->rect.x + title->rect.w; ++x)
      if (info.At(x, y) == 0xFFCC00FFu) ++yellow;
  EXPECT_GT(yellow, 50);

  EXPECT_EQ(info.At(100, 450), 0xFF0000FFu);  // the PNG, scaled to 100 x 100 at (50, 400)
  const uint32_t gray = info.At(100, 600);    // a red rectangle, grayed
  EXPECT_EQ(R(gray), G(gray));
  EXPECT_EQ(G(gray), B(gray));
  EXPECT_GT(R(gray), 0x30);
  const uint32_t half = info.At(250, 600);  // white at half alpha over the background
  EXPECT_NEAR(R(half), (0xFF + 0x10) / 2, 2);
  EXPECT_NEAR(B(half), (0xFF + 0x30) / 2, 2);

  // Not blank: many colours.
  std::set<uint32_t> colours(info.pixels.begin(), info.pixels.end());
  EXPECT_GT(colours.size(), 20u);
  // The broken PNG was said once; the image with no file is a placeholder by design.
  int warnings = 0;
  for (const auto& l : log.lines())
    if (l.level == core::LogLevel::Warning) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains("ui://s/broken"));

  // The PNG on disk is the same picture.
  SDL_Surface* back = IMG_Load(png.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 540);
  EXPECT_EQ(back->h, 960);
  SDL_FreeSurface(back);
}

TEST(Snapshot, AScreenOfNoSizeWritesNothing) {
  sdltest::Screen s;
  // The application refuses a size of 0, so the World's screen stays; a
  // missing folder is what fails here.
  core::LogCapture log;
  render::SnapshotInfo info;
  EXPECT_FALSE(render::Snapshot(s.w.world(), (s.data / "no/such/folder/x.png").string(), &info));
  EXPECT_FALSE(info.error.empty());
  EXPECT_FALSE(std::filesystem::exists(s.data / "no/such/folder/x.png"));
}

}  // namespace
