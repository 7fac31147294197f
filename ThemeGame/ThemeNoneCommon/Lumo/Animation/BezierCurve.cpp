/*
 * Evaluates linear, quadratic and cubic Bezier curves as weighted sums of their control points.
 * The linear and quadratic forms call the four-point mixers directly with zero weights for the
 * points they lack, while both cubic overloads share one template for their weights. No form
 * clamps t, so a value outside 0 to 1 runs past the end points.
 */
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/BezierCurve.h"

namespace Lumo {

namespace {

// One form for both point kinds: the weights are the same.
template <class P, class Mix>
P Cubic(float t, const P& p1, const P& p2, const P& p3, const P& p4, Mix mix) {
  const float u = 1 - t;
  return mix(u * u * u, p1, 3 * u * u * t, p2, 3 * u * t * t, p3, t * t * t, p4);
}

Vec2 Mix2(float a, Vec2 p1, float b, Vec2 p2, float c, Vec2 p3, float d, Vec2 p4) {
  return {a * p1.x + b * p2.x + c * p3.x + d * p4.x, a * p1.y + b * p2.y + c * p3.y + d * p4.y};
}

Vec3 Mix3(float a, Vec3 p1, float b, Vec3 p2, float c, Vec3 p3, float d, Vec3 p4) {
  return {a * p1.x + b * p2.x + c * p3.x + d * p4.x, a * p1.y + b * p2.y + c * p3.y + d * p4.y,
          a * p1.z + b * p2.z + c * p3.z + d * p4.z};
}

}  // namespace

Vec2 BezierCurve::LinearBezier(float t, Vec2 p1, Vec2 p2) {
  return Mix2(1 - t, p1, t, p2, 0, {}, 0, {});
}

Vec2 BezierCurve::QuadraticBezier(float t, Vec2 p1, Vec2 p2, Vec2 p3) {
  const float u = 1 - t;
  return Mix2(u * u, p1, 2 * u * t, p2, t * t, p3, 0, {});
}

Vec2 BezierCurve::CubicBezier(float t, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
  return Cubic(t, p1, p2, p3, p4, Mix2);
}

Vec3 BezierCurve::LinearBezier(float t, Vec3 p1, Vec3 p2) {
  return Mix3(1 - t, p1, t, p2, 0, {}, 0, {});
}

Vec3 BezierCurve::QuadraticBezier(float t, Vec3 p1, Vec3 p2, Vec3 p3) {
  const float u = 1 - t;
  return Mix3(u * u, p1, 2 * u * t, p2, t * t, p3, 0, {});
}

Vec3 BezierCurve::CubicBezier(float t, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4) {
  return Cubic(t, p1, p2, p3, p4, Mix3);
}

// Both inner control points stay at the start's y, so the path leaves along x and bends late. From
// (0, 0) to (80, 40) they are (10, 0) and (40, 0), and t = 0.5 gives (28.75, 5).
FlyBezier2d::FlyBezier2d(Vec2 start, Vec2 end)
    : _bezierCurve(start, {start.x + (end.x - start.x) * 0.125f, start.y},
                   {start.x + (end.x - start.x) * 0.5f, start.y}, end) {}

}  // namespace Lumo
