// DebugDraw: shapes in world units that components show on the debug overlay (F1), such as a
// charge radius or an aiming ray, so level designers can see what the numbers mean.
#pragma once

#include "platform/math.h"

namespace grapnel {

class DebugDraw {
 public:
  virtual ~DebugDraw() = default;
  virtual void Line(Vec2 from, Vec2 to, Color color) = 0;
  virtual void Circle(Vec2 center, float radius, Color color) = 0;
};

}  // namespace grapnel
