/*
 * Checks the debug tools: the coin chart's mesh builder, the tracker that feeds it, a particle
 * report and a game type display. The chart tests call BuildMesh directly and compare vertices
 * with positions worked out by hand, relying on its output order of fills, then lines, then discs.
 * The component tests attach the tool to a scene object and step the harness where the tool works
 * per frame. What they check is the log or the component's public state.
 */
#include "SlotCore/Debug/DebugTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

using Point = CoinLineChart::Point;

// Equal values and one colour, for tests in which only the number of points or a zero height
// matters.
std::vector<Point> Flat(size_t n, float value = 10) {
  return std::vector<Point>(n, Point{value, CoinColor::A});
}

TEST(CoinLineChart, FewerThanTwoPointsDrawNothing) {
  const CoinLineChart::Style style;
  EXPECT_TRUE(CoinLineChart::BuildMesh(400, 300, {}, style).vertices.empty());
  EXPECT_TRUE(CoinLineChart::BuildMesh(400, 300, Flat(1), style).indices.empty());
}

TEST(CoinLineChart, GeometryOfThreePoints) {
  const CoinLineChart::Style style;
  // The value 7 stands for a colour the chart doesn't know, to reach its white fallback.
  const std::vector<Point> points = {{0, CoinColor::A}, {50, CoinColor::B}, {100, static_cast<CoinColor>(7)}};
  const ChartMesh m = CoinLineChart::BuildMesh(400, 300, points, style);
  // Two fill quads, two line quads, then a halo and a dot of 14 segments per point.
  const size_t disc = 1 + CoinLineChart::kDiscSegments + 1;
  // With 14 segments a disc has 16 vertices, a centre and 15 on the rim, so the total is 8 + 8 +
  // 96 = 112. The indices come to 24 + 252 = 276.
  ASSERT_EQ(m.vertices.size(), 2 * 4 + 2 * 4 + 3 * 2 * disc);
  ASSERT_EQ(m.indices.size(), 4 * 6 + 3 * 2 * CoinLineChart::kDiscSegments * 3);
  for (uint32_t i : m.indices)
    ASSERT_LT(i, m.vertices.size());

  // The vertical scale leaves 15% headroom above the largest value, so 100 is drawn against a top
  // of 115.
  const float top = 1.15f * 100;
  // The mesh is centred on the origin, so a height of 300 starts at -150 and the baseline lies 50
  // above that.
  const float y0 = -150 + 50;
  // A width of 400 spans -200 to 200. Margins of 60 on the left and 40 on the right leave 300, so
  // three points stand 150 apart.
  const float xs[] = {-140, 10, 160};
  // The plot is 210 high, so 50 lands at about -8.7 and 100 at about 82.6.
  const float ys[] = {y0, y0 + 210 * 50 / top, y0 + 210 * 100 / top};
  auto near = [](const ChartVertex& v, float x, float y) {
    return std::fabs(v.x - x) < 1e-3f && std::fabs(v.y - y) < 1e-3f;
  };
  // The first fill: baseline corners transparent, the points at fillAlpha, in the first point's colour.
  EXPECT_TRUE(near(m.vertices[0], xs[0], y0));
  EXPECT_TRUE(near(m.vertices[1], xs[0], ys[0]));
  EXPECT_TRUE(near(m.vertices[2], xs[1], ys[1]));
  EXPECT_TRUE(near(m.vertices[3], xs[1], y0));
  EXPECT_FLOAT_EQ(m.vertices[0].color.a, 0);
  EXPECT_FLOAT_EQ(m.vertices[1].color.a, 0.18f);
  EXPECT_FLOAT_EQ(m.vertices[1].color.g, style.colorA.g);
  // The second fill takes the second point's colour.
  EXPECT_FLOAT_EQ(m.vertices[5].color.r, style.colorB.r);
  // The second fill holds vertices 4 to 7, so 6 is its third corner, the upper one at the last
  // point.
  EXPECT_TRUE(near(m.vertices[6], xs[2], ys[2]));
  // The second segment: a band lineWidth wide around the line, opaque.
  const ChartVertex& a = m.vertices[12];
  // The two fills and the first line take vertices 0 to 11. Of the second line's four, 12 and 15
  // are the two sides at its starting end, so their midpoint must be the second point.
  const ChartVertex& d = m.vertices[15];
  EXPECT_NEAR(std::hypot(a.x - d.x, a.y - d.y), style.lineWidth, 1e-3f);
  EXPECT_NEAR((a.x + d.x) / 2, xs[1], 1e-3f);
  EXPECT_NEAR((a.y + d.y) / 2, ys[1], 1e-3f);
  EXPECT_FLOAT_EQ(a.color.a, 1);
  // The third point's halo and dot: white (an unknown colour), radius 6.5 at 0.2, then 4.5.
  const size_t halo = 16 + 2 * 2 * disc;
  EXPECT_TRUE(near(m.vertices[halo], xs[2], ys[2]));
  EXPECT_NEAR(std::hypot(m.vertices[halo + 1].x - xs[2], m.vertices[halo + 1].y - ys[2]), 6.5f, 1e-3f);
  EXPECT_EQ(m.vertices[halo].color, (ChartColor{1, 1, 1, 0.2f}));
  EXPECT_NEAR(std::hypot(m.vertices[halo + disc + 1].x - xs[2], m.vertices[halo + disc + 1].y - ys[2]), 4.5f,
              1e-3f);
  EXPECT_EQ(m.vertices[halo + disc].color, (ChartColor{1, 1, 1, 1}));
}

TEST(CoinLineChart, DotsOnlyUnderEightyPointsAndAZeroTopIsOne) {
  const CoinLineChart::Style style;
  const size_t disc = 2 + CoinLineChart::kDiscSegments;
  // Each gap between points costs 8 vertices, a fill and a line, and each point 32 when dots are
  // drawn: 624 + 2528 = 3152. From 80 points on only the 79 gaps remain, which makes 632.
  EXPECT_EQ(CoinLineChart::BuildMesh(400, 300, Flat(79), style).vertices.size(), 78 * 8 + 79 * 2 * disc);
  EXPECT_EQ(CoinLineChart::BuildMesh(400, 300, Flat(80), style).vertices.size(), 79 * 8u);
  // All zero: the top is 1, so every point sits on the baseline.
  const ChartMesh zero = CoinLineChart::BuildMesh(400, 300, Flat(3, 0), style);
  // Only the first 8 vertices, the two fills, are compared, because the line quads have a width
  // and leave the baseline.
  for (size_t i = 0; i < 8; ++i)
    EXPECT_FLOAT_EQ(zero.vertices[i].y, -100) << i;
}

TEST(CoinTracker, DrawsItsHistoryFromTwoPointsAndClears) {
  testkit::Harness h;
  auto object = h.world().scenes().Create("tracker");
  auto tracker = object->AddComponent<CoinTracker>();
  // The component becomes the shared instance as soon as it is added, without a frame in between.
  ASSERT_EQ(CoinTracker::Inst(), tracker.get());
  tracker->chart = std::make_shared<CoinLineChart>();
  tracker->chart->SetSize(400, 300);

  // One value is too few for a line, so drawing logs a message, which says that at least 2 points
  // are needed, and leaves the mesh empty.
  tracker->Record(100);
  tracker->OnClickDraw();
  EXPECT_TRUE(h.log().Contains("数据不足，至少需要 2 个点"));
  EXPECT_TRUE(tracker->chart->mesh().vertices.empty());

  tracker->Record(250);
  // Drops the earlier message, or the check below would still find it.
  h.log().Clear();
  tracker->OnClickDraw();
  EXPECT_FALSE(h.log().Contains("数据不足"));
  ASSERT_EQ(tracker->chart->data().size(), 2u);
  EXPECT_EQ(tracker->chart->data()[1].value, 250);
  EXPECT_EQ(tracker->chart->data()[1].color, CoinColor::A);
  EXPECT_FALSE(tracker->chart->mesh().vertices.empty());

  tracker->OnClickClear();
  EXPECT_TRUE(tracker->history().empty());
  EXPECT_TRUE(tracker->chart->mesh().vertices.empty());
  // Destroying the object has to clear the shared instance too; otherwise Inst would keep pointing
  // at a dead component.
  object->Destroy();
  EXPECT_EQ(CoinTracker::Inst(), nullptr);
}

TEST(TestShader, LogsOneReportAsAnErrorWhenItStarts) {
  testkit::Harness h;
  auto none = h.world().scenes().Create("no particles");
  none->AddComponent<TestShader>();
  auto tmpl = std::make_shared<fx::ParticleTemplate>();
  tmpl->name = "FX_Notify";
  tmpl->systems.push_back({});
  auto particles = std::make_shared<fx::ParticleObject>(tmpl);
  // Playing starts before the component's first frame, because the report shows the state at that
  // moment.
  particles->Play();
  auto some = h.world().scenes().Create("particles");
  some->AddComponent<TestShader>(particles);
  h.Step();
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "renderer is null"));
  EXPECT_TRUE(h.log().ContainsAt(
      core::LogLevel::Error,
      "particle FX_Notify: active True enabled True playing True stopped False emission True"));
  // One error from each of the two components. Stepping further must not add to it, so the report
  // isn't repeated per frame.
  EXPECT_EQ(h.log().Errors(), 2);
  h.Step(5);
  EXPECT_EQ(h.log().Errors(), 2);
}

TEST(GameTypeInspector, NamesTheRunningGamesType) {
  testkit::Harness h;
  auto inspector = h.world().scenes().Create("inspector")->AddComponent<GameTypeInspector>();
  h.Step();
  EXPECT_EQ(inspector->gameType, "");  // no game
  LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
  // Install has taken ownership, so the fake is reached through this plain pointer afterwards.
  FakeLegacySlotGame* game = FakeLegacySlotGame::Installed();
  h.Step();
  EXPECT_EQ(inspector->gameType, "");  // no theme loaded
  // A game without an id counts as having no theme, and the type stays blank until this is set.
  game->gameId = "theme_fixtureplain";
  // The named types are single bits. A value with no name of its own, such as 3 = 1 + 2, is shown
  // as its number.
  const std::pair<int, const char*> cases[] = {{1, "MAIN_GAME"},   {2, "FREE_GAME"},      {4, "FEATURE_GAME"},
                                               {8, "Respin_GAME"}, {16, "SuperFreeGAME"}, {3, "3"}};
  for (const auto& [type, name] : cases) {
    game->gameType = type;
    h.Step();
    EXPECT_EQ(inspector->gameType, name);
  }
}

}  // namespace
