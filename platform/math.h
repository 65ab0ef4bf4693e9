// Small vector, colour and angle helpers shared by the engine and the game.
#pragma once

#include <algorithm>
#include <cmath>

namespace grapnel {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SquaredLength() const { return x * x + y * y + z * z; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

/// `v` turned counter-clockwise by `degrees`.
inline Vec2 Rotate(Vec2 v, float degrees) {
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Distance in x and y only.
inline float Distance2D(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).Length(); }

/// The squared distance below which two positions count as one: 1e-10, as the float just under it.
inline constexpr float kSamePositionSquaredDistance = 9.9999994e-11f;
/// Two positions are the same when their squared 3D distance is below 1e-10.
inline bool SamePosition(Vec3 a, Vec3 b) { return (a - b).SquaredLength() < kSamePositionSquaredDistance; }

/// Straight step from `from` toward `to` of at most `max_step`, landing exactly on `to` when nearer.
inline Vec3 StepToward3D(Vec3 from, Vec3 to, float max_step) {
  Vec3 d = to - from;
  float len_sq = d.SquaredLength();
  if (len_sq == 0 || (max_step >= 0 && len_sq <= max_step * max_step)) return to;
  float len = std::sqrt(len_sq);
  return from + d * (max_step / len);
}

/// The 2D form: moves x and y and sets z to 0.
inline Vec3 StepToward2D(Vec3 from, Vec3 to, float max_step) {
  Vec3 r = StepToward3D(Vec3(from.x, from.y, 0), Vec3(to.x, to.y, 0), max_step);
  return {r.x, r.y, 0};
}

/// The signed turn from angle `from` to angle `to`, in degrees within (-180, 180].
inline float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

/// A z rotation turned from `from` toward `to` the shorter way by the fraction `t` (clamped to
/// 0..1) of the gap: the spherical interpolation of two turns about one axis.
inline float TurnToward(float from, float to, float t) {
  return from + DeltaAngle(from, to) * std::clamp(t, 0.0f, 1.0f);
}

/// The z rotation in degrees that turns an object's up axis (0, 1) toward `dir`.
inline float AngleOfUpAxis(Vec2 dir) { return std::atan2(-dir.x, dir.y) * kRadToDeg; }

}  // namespace grapnel
