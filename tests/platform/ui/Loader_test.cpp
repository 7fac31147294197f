/*
 * Checks that a Loader shows one thing at a time: a new url disposes the content built for the old
 * one, a texture takes the place of both content and url, and a url that finds no item leaves the
 * loader empty.
 */
#include "platform/ui/Loader.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

TEST(Loader, ShowsAnItemUrlOrATexture) {
  uitest::UiWorld w;
  w.AddPackage("p", R"({"items": {"Icon": {"size": [64, 64]}, "pic": {"type": "image", "size": [8, 8]}}})");
  auto ld = std::make_shared<ui::Loader>();
  ld->SetUrl("ui://p/Icon");
  ASSERT_NE(ld->content(), nullptr);
  EXPECT_EQ(ld->content()->size(), (ui::Vec2{64, 64}));
  auto first = ld->content();
  ld->SetUrl("ui://p/pic");
  EXPECT_TRUE(first->disposed());
  EXPECT_STREQ(ld->content()->typeName(), "image");

  auto tex = std::make_shared<fx::RenderTexture>();
  ld->SetTexture(tex);
  EXPECT_EQ(ld->content(), nullptr);
  // The loader holds the texture weakly, so the reset below destroys it and texture() then gives
  // null.
  EXPECT_EQ(ld->texture(), tex);
  EXPECT_TRUE(ld->url().empty());
  tex.reset();  // the video went: the loader shows nothing, and holds nothing dangling
  EXPECT_EQ(ld->texture(), nullptr);

  core::LogCapture log;
  ld->SetUrl("ui://p/none");
  EXPECT_EQ(ld->content(), nullptr);
  EXPECT_EQ(ld->texture(), nullptr);
  EXPECT_GE(log.Errors(), 1);
}

}  // namespace
