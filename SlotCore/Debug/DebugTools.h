#pragma once
// Developer aids: the "level" and "gold" console commands, the coin-history
// chart, the particle diagnostic and the game-type inspector.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/fx/Particle.h"
#include "platform/num/BigInt.h"
#include "platform/ui/Mesh.h"
#include "platform/ui/Object.h"

namespace debug {
class Console;
}

// "level N" and "gold N" (N > 0 adds, otherwise the absolute value is taken off).
struct DebugTools {
  static void RegisterCommands(debug::Console& console);
  // The "gold" effect; |n| is taken as a BigInt, so the smallest int64 works.
  static bool Gold(int64_t n);
  // "tracker place" (a CoinTracker on a scene object, its chart on the
  // screen, the balance recorded as it changes), "tracker draw", "tracker clear".
  static void RegisterTrackerCommands(debug::Console& console);
};

enum class CoinColor : int32_t { A = 0, B = 1, C = 2, D = 3 };

struct ChartColor {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const ChartColor&, const ChartColor&) = default;
};

struct ChartVertex {
  float x = 0, y = 0;
  ChartColor color;
};

// Triangles over vertices, three indices each.
struct ChartMesh {
  std::vector<ChartVertex> vertices;
  std::vector<uint32_t> indices;
};

// A line chart of coin values, drawn into a mesh.
class CoinLineChart : public ui::MeshGraphic {
 public:
  struct Point {
    float value = 0;
    CoinColor color = CoinColor::A;
  };
  struct Style {
    ChartColor colorA{0, 0.83f, 1, 1};
    ChartColor colorB{0.2f, 1, 0.35f, 1};
    ChartColor colorC{1, 0.45f, 0.1f, 1};
    ChartColor colorD{1, 0.25f, 0.35f, 1};
    float lineWidth = 2.5f;
    float dotRadius = 4.5f;
    float fillAlpha = 0.18f;
    ChartColor Of(CoinColor c) const;
  };
  static constexpr int kDiscSegments = 14;
  static constexpr size_t kMaxDotted = 80;  // from this many points on, no dots

  const char* typeName() const override { return "coinchart"; }

  // The geometry for a w x h rectangle centred on the origin; empty under 2 points.
  static ChartMesh BuildMesh(float w, float h, const std::vector<Point>& points, const Style& style);

  void Draw(std::vector<Point> points = {});
  void ClearChart();
  // The mesh of the last redraw, rebuilt when the data or the size changed.
  const ChartMesh& mesh() const;
  // The mesh as the screen draws it: in the object's space, y down.
  const std::vector<ui::MeshVertex>& Triangles() const override;
  const std::vector<Point>& data() const { return _data; }

  Style style;

 private:
  std::vector<Point> _data;
  mutable ChartMesh mesh_;
  mutable std::vector<ui::MeshVertex> triangles_;
  mutable bool dirty_ = true;
  mutable ui::Vec2 builtFor_;
};

// Records coin values and draws them on its chart.
class CoinTracker : public engine::Behaviour {
 public:
  using CoinPoint = CoinLineChart::Point;

  // The last tracker that woke.
  static CoinTracker* Inst();

  void OnCreate() override;
  void OnDestroy() override;

  void Record(float coin);
  void OnClickDraw();
  void OnClickClear();
  const std::vector<CoinPoint>& history() const { return _history; }

  std::shared_ptr<CoinLineChart> chart;

 private:
  std::vector<CoinPoint> _history;
};

// Logs, as an error, one report on the particle system of its object.
class TestShader : public engine::Behaviour {
 public:
  // The particle object placed on this component's object; null: none.
  explicit TestShader(std::shared_ptr<fx::ParticleObject> particles = nullptr)
      : particles_(std::move(particles)) {}
  void OnStart() override;
  // The report text ("renderer is null" without a particle object).
  std::string Report() const;

 private:
  std::shared_ptr<fx::ParticleObject> particles_;
};

// Shows the running game's game type by name, for the inspector.
class GameTypeInspector : public engine::Behaviour {
 public:
  void Update() override;
  std::string gameType;
};
