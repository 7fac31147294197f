// Developer aids beside the debug panel.
//
// Index: [console] · [chart geometry] · [chart] · [tracker] · [particle report] · [game type]

#include "SlotCore/Debug/DebugTools.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/engine/World.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

// [SECTION] console

bool DebugTools::Gold(int64_t n) {
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player) {
    core::Log::Error("gold: no player yet");
    return false;
  }
  // Negated as a BigInt: the smallest int64 has no int64 absolute value.
  const num::BigInt amount(n);
  // For n = 500 this adds 500; for n = -500 it takes 500 off. 0 goes down the second path and
  // takes off nothing.
  if (n > 0) return player->UpdateGold(amount, true);
  return player->UpdateGold(-amount, false);
}

void DebugTools::RegisterCommands(debug::Console& console) {
  console.Register("level", "set player level", debug::ArgKind::Int, [](const debug::Arg& a) {
    SlotPlayer* player = SlotPlayer::Inst();
    if (!player) return debug::Result::Fail("level: no player yet");
    player->SetLevel(static_cast<int>(a.integer));
    return debug::Result::Ok();
  });
  console.Register("gold", "add or desc player gold", debug::ArgKind::Long, [](const debug::Arg& a) {
    // Checked here as well as in Gold, so that a false from Gold below means a refused change, and
    // the player can be read for the message.
    if (!SlotPlayer::Inst()) return debug::Result::Fail("gold: no player yet");
    if (!DebugTools::Gold(a.integer))
      return debug::Result::Fail("gold: the balance is " + SlotPlayer::Inst()->GetGold().ToString() +
                                 "; coins never go below 0");
    return debug::Result::Ok();
  });
}

// [SECTION] chart geometry

namespace {

// Works on its own copy, so the style's colour keeps its alpha.
ChartColor WithAlpha(ChartColor c, float a) {
  c.a = a;
  return c;
}

// The corners must follow the outline in order, as both triangles share the a-c diagonal. The base
// index is read before the insert: with 4 vertices already in the mesh, the new indices are 4 5 6
// and 4 6 7.
void Quad(ChartMesh& m, ChartVertex a, ChartVertex b, ChartVertex c, ChartVertex d) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A triangle fan around a centre vertex. With 14 segments it adds 15 rim vertices, the last lying
// on the first, so the closing triangle needs no index wrap-around; in all that is 16 vertices and
// 42 indices.
void Disc(ChartMesh& m, float cx, float cy, float r, ChartColor color) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({cx, cy, color});
  const int n = CoinLineChart::kDiscSegments;
  for (int i = 0; i <= n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    m.vertices.push_back(
        {cx + r * static_cast<float>(std::cos(t)), cy + r * static_cast<float>(std::sin(t)), color});
  }
  for (int i = 0; i < n; ++i)
    m.indices.insert(m.indices.end(),
                     {centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i)});
}

}  // namespace

ChartColor CoinLineChart::Style::Of(CoinColor c) const {
  switch (c) {
    case CoinColor::A:
      return colorA;
    case CoinColor::B:
      return colorB;
    case CoinColor::C:
      return colorC;
    case CoinColor::D:
      return colorD;
  }
  return ChartColor{};  // any other value is white
}

// Appends the fills first, then the lines, then the dots, so that with triangles drawn in index
// order each layer covers the one before. The plot keeps margins of 60 left, 40 right, 50 below
// and 40 above.
ChartMesh CoinLineChart::BuildMesh(float w, float h, const std::vector<Point>& points, const Style& style) {
  ChartMesh m;
  const size_t n = points.size();
  if (n < 2) return m;
  float largest = points[0].value;
  for (const Point& p : points)
    largest = std::max(largest, p.value);
  // Leaves headroom above the highest point. With a largest value of 100 the top is 115, so in a
  // chart 600 high that point lies at -250 + 510 * 100 / 115, about 193.5.
  float top = 1.15f * largest;
  // When the largest value is 0 the scale would be 0 and y() would divide by it; with 1 instead,
  // zero values sit on the base line.
  if (std::fabs(top) < 1e-6f) top = 1;
  const float y0 = -h / 2 + 50;
  // The divisor n - 1 is at least 1 thanks to the early return above. For w = 1000 the points run
  // from -440 to 460.
  auto x = [&](size_t i) {
    return -w / 2 + 60 + (w - 100) * static_cast<float>(i) / static_cast<float>(n - 1);
  };
  auto y = [&](size_t i) { return y0 + (h - 90) * points[i].value / top; };

  // Each segment takes the colour of its left point. The lower corners have alpha 0 and the upper
  // ones fillAlpha, so the fill fades out towards the base line.
  for (size_t i = 0; i + 1 < n; ++i) {
    const ChartColor c = style.Of(points[i].color);
    Quad(m, {x(i), y0, WithAlpha(c, 0)}, {x(i), y(i), WithAlpha(c, style.fillAlpha)},
         {x(i + 1), y(i + 1), WithAlpha(c, style.fillAlpha)}, {x(i + 1), y0, WithAlpha(c, 0)});
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const ChartColor c = style.Of(points[i].color);
    const float dx = x(i + 1) - x(i), dy = y(i + 1) - y(i);
    const float len = std::hypot(dx, dy);
    // The segment's normal, half the line width long.
    const float nx = len > 0 ? -dy / len * style.lineWidth / 2 : 0;
    // For a level segment with a line width of 2.5 the offset is 1.25 straight up, and the quad
    // spans that much on either side. Two points in the same place have no direction, so the
    // length test gives a zero offset instead of a division by 0.
    const float ny = len > 0 ? dx / len * style.lineWidth / 2 : 0;
    Quad(m, {x(i) + nx, y(i) + ny, c}, {x(i + 1) + nx, y(i + 1) + ny, c}, {x(i + 1) - nx, y(i + 1) - ny, c},
         {x(i) - nx, y(i) - ny, c});
  }
  // Each dot is two discs, 32 vertices and 84 indices, which is why long histories go without: 79
  // points still get dots, 80 do not.
  if (n < kMaxDotted) {
    for (size_t i = 0; i < n; ++i) {
      const ChartColor c = style.Of(points[i].color);
      // The halo goes in before the solid dot so that the dot lies on top of it; with the default
      // radius of 4.5 the halo reaches 6.5.
      Disc(m, x(i), y(i), style.dotRadius + 2, WithAlpha(c, 0.2f));
      Disc(m, x(i), y(i), style.dotRadius, c);
    }
  }
  return m;
}

// [SECTION] chart

void CoinLineChart::Draw(std::vector<Point> points) {
  // Only stores the points and marks the mesh stale. The geometry is built when it is next asked
  // for, so several draws in between cost one rebuild.
  _data = std::move(points);
  dirty_ = true;
}

void CoinLineChart::ClearChart() {
  _data.clear();
  dirty_ = true;
}

// Rebuilds both caches together, so they stay in step. A change to style alone is not noticed; it
// shows after the next Draw, ClearChart or resize. The returned reference sees its contents
// replaced by a later rebuild.
const ChartMesh& CoinLineChart::mesh() const {
  if (dirty_ || !(builtFor_ == size())) {
    mesh_ = BuildMesh(width(), height(), _data, style);
    triangles_.clear();
    triangles_.reserve(mesh_.indices.size());
    // The chart's y runs up from its centre.
    for (uint32_t i : mesh_.indices) {
      const ChartVertex& v = mesh_.vertices[i];
      // Shared vertices are written out once per index, three per triangle. The origin moves to
      // the top left corner: in a chart 600 high, a y of 193.5 becomes 106.5.
      triangles_.push_back(
          {{width() / 2 + v.x, height() / 2 - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}});
    }
    builtFor_ = size();
    dirty_ = false;
  }
  return mesh_;
}

const std::vector<ui::MeshVertex>& CoinLineChart::Triangles() const {
  // Called for its side effect, which brings triangles_ up to date.
  mesh();
  return triangles_;
}

// [SECTION] tracker

namespace {
CoinTracker*& TrackerSlot() {
  thread_local CoinTracker* tracker = nullptr;
  return tracker;
}
}  // namespace

CoinTracker* CoinTracker::Inst() {
  return TrackerSlot();
}

void CoinTracker::OnCreate() {
  TrackerSlot() = this;
}

void CoinTracker::OnDestroy() {
  // Another tracker may have woken since and taken the slot; destroying this one must not clear
  // that entry.
  if (TrackerSlot() == this) TrackerSlot() = nullptr;
}

// The chart receives a copy of the whole history each time. Without a chart the history still
// grows and can be drawn later.
void CoinTracker::Record(float coin) {
  _history.push_back({coin, CoinColor::A});
  if (chart) chart->Draw(_history);
}

void CoinTracker::OnClickDraw() {
  CoinTracker* tracker = Inst();
  // The points come from the tracker in the slot, while the chart drawn on is this object's own.
  const std::vector<CoinPoint> copy = tracker ? tracker->_history : std::vector<CoinPoint>{};
  if (copy.size() < 2) {
    core::Log::Info("数据不足，至少需要 2 个点");
    return;
  }
  if (chart) chart->Draw(copy);
}

void CoinTracker::OnClickClear() {
  _history.clear();
  if (chart) chart->ClearChart();
}

// [SECTION] tracker commands

namespace {

constexpr const char* kTrackerObject = "CoinTracker";
constexpr int kChartOrder = 10000;

// Records the player's balance on the tracker of its object whenever it changes.
class BalanceRecorder : public engine::Behaviour {
 public:
  void Update() override {
    const SlotPlayer* player = SlotPlayer::Inst();
    CoinTracker* tracker = sceneObject() ? sceneObject()->GetComponent<CoinTracker>().get() : nullptr;
    if (!player || !tracker) return;
    const num::BigInt& gold = player->GetGold();
    // seen_ lets the first balance through even if it equals the default last_. The comparison is
    // made on the BigInt, so a change too small for a float, such as 16777216 to 16777217, still
    // adds a point.
    if (seen_ && gold == last_) return;
    seen_ = true;
    last_ = gold;
    tracker->Record(static_cast<float>(gold.ToDouble()));
  }

 private:
  bool seen_ = false;
  num::BigInt last_;
};

}  // namespace

void DebugTools::RegisterTrackerCommands(debug::Console& console) {
  console.Register(
      "tracker place", "puts a coin tracker on the screen: its chart records the balance as it changes",
      debug::ArgKind::None, [](const debug::Arg&) {
        engine::World* world = engine::World::Current();
        if (!world) return debug::Result::Fail("tracker: no world");
        if (CoinTracker::Inst()) return debug::Result::Ok("a coin tracker is placed already");
        auto object = world->scenes().Create(kTrackerObject, true);
        auto tracker = object->AddComponent<CoinTracker>();
        // It must sit on the same object as the tracker, since it finds the tracker through that
        // object's components.
        object->AddComponent<BalanceRecorder>();
        auto chart = std::make_shared<CoinLineChart>();
        chart->name = "CoinLineChart";
        // With x at 40, a width 80 below the design width leaves 40 free on each side.
        chart->SetSize(ui::Root::kDesignWidth - 80, 600);
        chart->SetPosition(40, 300);
        // Over every screen and window, and never in the way of a finger.
        chart->SetTouchable(false);
        chart->SetSortingOrder(kChartOrder);
        ui::Stage::Get().root().AddChild(chart);
        // Until this is set, recorded values only go into the history.
        tracker->chart = chart;
        return debug::Result::Ok("coin tracker placed; its chart is " + ui::Query::PathOf(*chart));
      });
  console.Register("tracker draw", "draws the coin tracker's chart (at least 2 points)", debug::ArgKind::None,
                   [](const debug::Arg&) {
                     CoinTracker* t = CoinTracker::Inst();
                     if (!t) return debug::Result::Fail("no coin tracker is placed (tracker place)");
                     // With fewer than 2 points this only logs a message; the line still succeeds,
                     // and its count shows why nothing was drawn.
                     t->OnClickDraw();
                     return debug::Result::Ok(fmt::format("{} points", t->history().size()));
                   });
  console.Register("tracker clear", "empties the coin tracker's history and chart", debug::ArgKind::None,
                   [](const debug::Arg&) {
                     CoinTracker* t = CoinTracker::Inst();
                     if (!t) return debug::Result::Fail("no coin tracker is placed (tracker place)");
                     // The recorder keeps its last balance, so the emptied history gets its next
                     // point only when the balance changes again.
                     t->OnClickClear();
                     return debug::Result::Ok("cleared");
                   });
}

// [SECTION] particle report

std::string TestShader::Report() const {
  if (!particles_) return "renderer is null";
  const fx::ParticleObject& p = *particles_;
  // Fills three fields of the report: playing, its opposite stopped, and emission. In the same way
  // active also serves as enabled.
  const bool playing = p.isPlaying();
  // The headless particle objects keep no live particles, materials or shaders.
  return fmt::format(
      "particle {}: active {} enabled {} playing {} stopped {} emission {} particles {} material {} shader "
      "{}",
      p.name(), p.active ? "True" : "False", p.active ? "True" : "False", playing ? "True" : "False",
      playing ? "False" : "True", playing ? "True" : "False", 0, "none", "none");
}

void TestShader::OnStart() {
  core::Log::Error(Report());
}

// [SECTION] game type

void GameTypeInspector::Update() {
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // Without a running game or a game id the last name shown stays.
  if (!game || game->GetGameId().empty()) return;
  // Matches whole values, not bits: a type of 3 is shown as "3", not as a mix of the names for 1
  // and 2.
  switch (game->GetGameType()) {
    case 1:
      gameType = "MAIN_GAME";
      break;
    case 2:
      gameType = "FREE_GAME";
      break;
    case 4:
      gameType = "FEATURE_GAME";
      break;
    case 8:
      gameType = "Respin_GAME";
      break;
    case 16:
      gameType = "SuperFreeGAME";
      break;
    default:
      gameType = std::to_string(game->GetGameType());
      break;
  }
}
