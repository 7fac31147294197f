#pragma once
// Bezier curves for flying objects: the plain forms, a stored cubic curve,
// and the fly path that leaves its start level and bends into its end.

#include "platform/fx/Particle.h"
#include "platform/ui/Object.h"

namespace Lumo {

using Vec2 = ui::Vec2;
using Vec3 = fx::Vec3;

class BezierCurve {
 public:
  BezierCurve() = delete;

  static Vec2 LinearBezier(float t, Vec2 p1, Vec2 p2);
  static Vec2 QuadraticBezier(float t, Vec2 p1, Vec2 p2, Vec2 p3);
  static Vec2 CubicBezier(float t, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4);
  static Vec3 LinearBezier(float t, Vec3 p1, Vec3 p2);
  static Vec3 QuadraticBezier(float t, Vec3 p1, Vec3 p2, Vec3 p3);
  static Vec3 CubicBezier(float t, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4);
};

class CubicBezier2d {
 public:
  CubicBezier2d() = default;
  CubicBezier2d(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) : _point1(p1), _point2(p2), _point3(p3), _point4(p4) {}
  Vec2 Step(float t) const { return BezierCurve::CubicBezier(t, _point1, _point2, _point3, _point4); }

 private:
  Vec2 _point1, _point2, _point3, _point4;
};

class FlyBezier2d {
 public:
  FlyBezier2d(Vec2 start, Vec2 end);
  Vec2 Step(float t) const { return _bezierCurve.Step(t); }

 private:
  CubicBezier2d _bezierCurve;
};

}  // namespace Lumo
