// Picture rasteriser: shapes to contours, contours to coverage by scanlines with exact
// horizontal coverage, coverage composited with solid or gradient paint.
#include "platform/sdl/picture_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/picture.h"

namespace grapnel {
namespace {

/// Sample heights per pixel row; horizontal coverage is exact, so few are needed.
constexpr int kSubRows = 5;
/// Largest distance (pixels) between a curve and the polygon that stands for it.
constexpr float kCurveTolerance = 0.1f;
// Counted per full turn: SegmentsFor scales it by the sweep, so a half circle gets at least 4
// segments and a quarter at least 2.
constexpr int kMinCurveSegments = 8;
// Bounds the point count of huge curves. A full circle reaches it at a radius of about 5300
// pixels, and beyond that the chords stray further than kCurveTolerance.
constexpr int kMaxCurveSegments = 512;
constexpr float kPi = 3.14159265358979323846f;

using Contour = std::vector<Vec2>;

/// Premultiplied float RGBA.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;
  // Four floats per pixel, row by row. There is no bounds check, so callers clip to the canvas
  // first, as the `box` handed to Composite does.
  float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4]; }
};

// A chord spanning angle `step` strays r * (1 - cos(step / 2)) from its circle; solving that for
// kCurveTolerance gives the acos below. For radius 10 and a full turn, step is 2 * acos(0.99) =
// 0.283, so 6.283 / 0.283 rounds up to 23 segments.
int SegmentsFor(float radius_px, float sweep_radians) {
  // Keeps the acos argument in range for tiny or zero radii; the per-turn minimum then decides the
  // count for a full circle.
  if (radius_px <= kCurveTolerance) radius_px = kCurveTolerance * 2;
  float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - kCurveTolerance / radius_px));
  float turns = std::fabs(sweep_radians) / (2 * kPi);
  int n = static_cast<int>(std::ceil(std::fabs(sweep_radians) / std::max(step, 1e-3f)));
  int least = std::max(2, static_cast<int>(std::ceil(kMinCurveSegments * turns)));
  return std::clamp(n, least, kMaxCurveSegments);
}

// Appends n + 1 points, both ends included, from angle a0 to a1 in radians; a1 below a0 walks the
// other way. `px_scale` only chooses the number of segments, while the points stay in the shape's
// own units.
void AppendArc(Contour& out, Vec2 c, float rx, float ry, float a0, float a1, float px_scale) {
  int n = SegmentsFor(std::max(rx, ry) * px_scale, a1 - a0);
  // Chords cut inside the curve; pushing the points out a little keeps the area the curve's.
  float step = std::fabs(a1 - a0) / static_cast<float>(n);
  // A polygon slice has area r * r * sin(step) / 2 against the curve's r * r * step / 2, so the
  // radius grows by the root of their ratio. With 8 segments, step is 0.785 and the factor about
  // 1.054. Near zero the ratio would become 0 / 0, hence the cutoff.
  float grow = step > 1e-4f ? std::sqrt(step / std::sin(step)) : 1.0f;
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    bool end = i == 0 || i == n;  // arc ends stay on the curve, where straight edges meet them
    float k = end ? 1.0f : grow;
    out.push_back({c.x + rx * k * std::cos(a), c.y + ry * k * std::sin(a)});
  }
}

// Rounds corners by replacing each edge with its points at one and three quarters: the edge
// (0,0)-(4,0) becomes (1,0),(3,0). Each pass doubles the point count, for open and closed lines
// alike. Lines of fewer than three points have no corner and come back unchanged.
Contour Chaikin(const Contour& in, bool closed, int passes) {
  Contour cur = in;
  for (int p = 0; p < passes && cur.size() >= 3; ++p) {
    Contour next;
    std::size_t n = cur.size();
    // An open line keeps its two end points; without them every pass would shorten it.
    if (!closed) next.push_back(cur.front());
    std::size_t edges = closed ? n : n - 1;
    for (std::size_t i = 0; i < edges; ++i) {
      Vec2 a = cur[i], b = cur[(i + 1) % n];
      next.push_back(a * 0.75f + b * 0.25f);
      next.push_back(a * 0.25f + b * 0.75f);
    }
    if (!closed) next.push_back(cur.back());
    cur = std::move(next);
  }
  return cur;
}

/// The shape's outline in its own coordinates; `closed` tells whether it encloses an area.
Contour Outline(const Shape& s, float px_scale, bool* closed) {
  // `values` is indexed without a length check: a rectangle needs eight numbers, an ellipse four,
  // an arc or star five.
  const auto& v = s.values;
  Contour c;
  *closed = true;
  switch (s.kind) {
    case Shape::Kind::Rect: {
      float x = v[0], y = v[1], w = v[2], h = v[3];
      // A negative size means the rectangle extends left or up from its point; it is turned round
      // so the corner arithmetic below holds.
      if (w < 0) { x += w; w = -w; }
      if (h < 0) { y += h; h = -h; }
      // Radii stop at half the shorter side so that neighbouring corners cannot overlap: in a 10 x
      // 4 rectangle a radius of 5 becomes 2.
      float lim = std::min(w, h) * 0.5f;
      float tl = std::min(v[4], lim), tr = std::min(v[5], lim), br = std::min(v[6], lim), bl = std::min(v[7], lim);
      // Clockwise on screen from the top-left corner; a zero radius is a sharp corner.
      auto corner = [&](Vec2 center, float r, float a0) {
        if (r <= 0) c.push_back({center.x, center.y});
        else AppendArc(c, center, r, r, a0, a0 + kPi * 0.5f, px_scale);
      };
      corner({x + tl, y + tl}, tl, kPi);
      corner({x + w - tr, y + tr}, tr, kPi * 1.5f);
      corner({x + w - br, y + h - br}, br, 0);
      corner({x + bl, y + h - bl}, bl, kPi * 0.5f);
      return c;
    }
    case Shape::Kind::Ellipse:
      AppendArc(c, {v[0], v[1]}, std::fabs(v[2]), std::fabs(v[3]), 0, 2 * kPi, px_scale);
      c.pop_back();  // the last point repeats the first
      return c;
    case Shape::Kind::Polygon:
    case Shape::Kind::Polyline:
      // Values are x, y pairs; an odd last value is ignored.
      for (std::size_t i = 0; i + 1 < v.size(); i += 2) c.push_back({v[i], v[i + 1]});
      *closed = s.kind == Shape::Kind::Polygon;
      return Chaikin(c, *closed, s.smooth);
    case Shape::Kind::Arc:
      // The last two values are start and end angles in degrees, not a start and a sweep. An arc
      // is left open, so DrawShape strokes it but does not fill it.
      AppendArc(c, {v[0], v[1]}, v[2], v[2], v[3] * kDegToRad, v[4] * kDegToRad, px_scale);
      *closed = false;
      return c;
    case Shape::Kind::Star: {
      // Points alternate between radius v[2] and v[3], beginning straight up. A count of 5 gives
      // 10 points, 36 degrees apart; a count of zero or less gives an empty outline.
      int n = static_cast<int>(v[4]);
      for (int i = 0; i < n * 2; ++i) {
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(n);
        float r = i % 2 ? v[3] : v[2];
        c.push_back({v[0] + r * std::cos(a), v[1] + r * std::sin(a)});
      }
      return Chaikin(c, true, s.smooth);
    }
    // DrawShape sends text to DrawText before it asks for an outline, so this case only yields an
    // empty contour.
    case Shape::Kind::Text: break;
  }
  return c;
}

// Shoelace sum whose sign gives the direction: with y pointing down, positive is clockwise on
// screen. Coverage uses only the sign.
float SignedArea(const Contour& c) {
  float a = 0;
  for (std::size_t i = 0, n = c.size(); i < n; ++i) {
    const Vec2& p = c[i];
    const Vec2& q = c[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

/// The region a stroke of `width` covers along `line`: a quad per segment and a disc per point,
/// which gives round joins and caps.
std::vector<Contour> StrokeRegion(const Contour& line, bool closed, float width) {
  // `line` and `width` are in pixels here. The pieces overlap heavily, which is harmless because
  // Coverage takes their union, so a translucent stroke does not darken at its joints.
  std::vector<Contour> out;
  float r = width * 0.5f;
  std::size_t n = line.size();
  // The empty case must leave before n - 1 is computed, since that would wrap round for an
  // unsigned zero.
  if (n == 0 || r <= 0) return out;
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    Vec2 a = line[i], b = line[(i + 1) % n];
    Vec2 d = b - a;
    float len = d.Length();
    // A segment of no length has no normal and would divide by zero. The discs at its ends still
    // cover the spot, so a single point strokes as a dot.
    if (len < 1e-6f) continue;
    Vec2 nrm{-d.y / len * r, d.x / len * r};
    out.push_back({a + nrm, b + nrm, b - nrm, a - nrm});
  }
  int disc_points = SegmentsFor(r, 2 * kPi);
  for (std::size_t i = 0; i < n; ++i) {
    Contour disc;
    for (int k = 0; k < disc_points; ++k) {
      float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(disc_points);
      disc.push_back({line[i].x + r * std::cos(a), line[i].y + r * std::sin(a)});
    }
    out.push_back(std::move(disc));
  }
  return out;
}

// A non-horizontal side of a contour, stored top to bottom. `dir` remembers the way it originally
// ran, 1 for down and -1 for up, and `dxdy` is the change in x per pixel row.
struct Edge {
  float x0, y0, x1, y1;  // y0 < y1
  float dxdy;
  int dir;
};

/// Coverage (0..1) of the union of `contours` (nonzero rule after orienting them alike) over a
/// w x h grid. Returns the touched rows and columns in `box` (x0, y0, x1, y1; empty when x0 >= x1).
void Coverage(const std::vector<Contour>& contours, int w, int h, std::vector<float>& cov, int box[4]) {
  std::vector<Edge> edges;
  float min_x = static_cast<float>(w), max_x = 0, min_y = static_cast<float>(h), max_y = 0;
  for (const Contour& c : contours) {
    if (c.size() < 3) continue;
    // Gives all contours the same direction, so that overlaps add up: a stroke's quad and disc
    // make winding 2, still inside. Opposite directions would sum to 0 and cut a hole.
    bool flip = SignedArea(c) < 0;
    for (std::size_t i = 0, n = c.size(); i < n; ++i) {
      Vec2 a = c[i], b = c[(i + 1) % n];
      if (flip) std::swap(a, b);
      // A horizontal edge separates no sample line into inside and outside, and its slope would
      // divide by zero.
      if (a.y == b.y) continue;
      int dir = a.y < b.y ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back({a.x, a.y, b.x, b.y, (b.x - a.x) / (b.y - a.y), dir});
      min_x = std::min({min_x, a.x, b.x});
      max_x = std::max({max_x, a.x, b.x});
      min_y = std::min(min_y, a.y);
      max_y = std::max(max_y, b.y);
    }
  }
  // The bounds are clipped to the grid, so shapes partly outside it are fine. Only cells inside
  // the box are written, and Composite reads no others.
  box[0] = std::max(0, static_cast<int>(std::floor(min_x)));
  box[1] = std::max(0, static_cast<int>(std::floor(min_y)));
  box[2] = std::min(w, static_cast<int>(std::ceil(max_x)) + 1);
  box[3] = std::min(h, static_cast<int>(std::ceil(max_y)) + 1);
  if (edges.empty() || box[0] >= box[2] || box[1] >= box[3]) {
    box[0] = box[2] = 0;
    return;
  }
  // Sorted by top end, so `next_edge` only moves forward while the sample lines go down. Edges
  // starting above the grid all enter at the first line, and those already finished are dropped at
  // once.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  int bw = box[2] - box[0];
  // `partial` holds coverage for single pixels, `diff` the starts and ends of fully covered runs.
  // The spare cells are needed because a span clipped at the right border ends at index bw.
  std::vector<float> partial(static_cast<std::size_t>(bw) + 2), diff(static_cast<std::size_t>(bw) + 2);
  std::vector<const Edge*> active;
  std::vector<std::pair<float, int>> crossings;
  std::size_t next_edge = 0;
  const float weight = 1.0f / kSubRows;
  const float left = static_cast<float>(box[0]);
  for (int row = box[1]; row < box[3]; ++row) {
    std::fill(partial.begin(), partial.end(), 0.0f);
    std::fill(diff.begin(), diff.end(), 0.0f);
    for (int k = 0; k < kSubRows; ++k) {
      // With five sample lines per row these lie at 0.1, 0.3, 0.5, 0.7 and 0.9 of the pixel's
      // height.
      float ys = static_cast<float>(row) + (static_cast<float>(k) + 0.5f) * weight;
      while (next_edge < edges.size() && edges[next_edge].y0 <= ys) active.push_back(&edges[next_edge++]);
      // An edge counts from y0 up to but not including y1. Where two edges meet exactly on a
      // sample line, the one ending there is gone and the one starting there is in, so the winding
      // stays balanced.
      active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= ys; }), active.end());
      crossings.clear();
      for (const Edge* e : active)
        if (e->y0 <= ys) crossings.push_back({e->x0 + (ys - e->y0) * e->dxdy - left, e->dir});
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      float span_start = 0;
      for (const auto& [x, dir] : crossings) {
        int before = winding;
        winding += dir;
        // A span opens when the winding leaves zero and closes when it returns, so overlapping
        // contours make one span and no pixel is counted twice.
        if (before == 0 && winding != 0) {
          span_start = x;
        } else if (before != 0 && winding == 0) {
          float xa = std::clamp(span_start, 0.0f, static_cast<float>(bw));
          float xb = std::clamp(x, 0.0f, static_cast<float>(bw));
          if (xb <= xa) continue;
          int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
          if (ia == ib) {
            partial[static_cast<std::size_t>(ia)] += (xb - xa) * weight;
          } else {
            // A span from 1.25 to 4.5 adds 0.75 * 0.2 to pixel 1 and 0.5 * 0.2 to pixel 4, while
            // `diff` gets +0.2 at 2 and -0.2 at 4, which fills pixels 2 and 3 without visiting
            // them.
            partial[static_cast<std::size_t>(ia)] += (static_cast<float>(ia + 1) - xa) * weight;
            diff[static_cast<std::size_t>(ia + 1)] += weight;
            diff[static_cast<std::size_t>(ib)] -= weight;
            partial[static_cast<std::size_t>(ib)] += (xb - static_cast<float>(ib)) * weight;
          }
        }
      }
    }
    float run = 0;
    float* out = &cov[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(box[0])];
    for (int x = 0; x < bw; ++x) {
      // The running sum turns the `diff` marks back into full-pixel coverage; the cap absorbs
      // rounding when the five weights add up.
      run += diff[static_cast<std::size_t>(x)];
      out[x] = std::min(1.0f, run + partial[static_cast<std::size_t>(x)]);
    }
  }
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A paint evaluated in pixel space.
struct PixelPaint {
  // Borrowed, not copied: the Paint must outlive this object.
  const Paint* paint;
  Vec2 a, b;
  float radius;
  float inv_len_sq;

  PixelPaint(const Paint& p, const Affine& to_px) : paint(&p) {
    a = to_px.Apply(p.a);
    b = to_px.Apply(p.b);
    // One scale serves both axes, so a radial gradient stays circular in pixels even when the
    // picture is stretched unevenly.
    radius = p.radius * to_px.Scale();
    Vec2 d = b - a;
    float l = d.x * d.x + d.y * d.y;
    // Coinciding end points leave 0 here, which makes a linear gradient one flat colour instead of
    // dividing by zero.
    inv_len_sq = l > 0 ? 1.0f / l : 0;
  }

  Color At(float x, float y) const {
    const Paint& p = *paint;
    if (p.kind == Paint::Kind::Solid) return p.color;
    float t = 0;
    if (p.kind == Paint::Kind::Linear) {
      // Projects the pixel onto the line from a to b: 0 at a, 1 at b. With a at (0,0) and b at
      // (10,0), x = 2.5 gives 25 * 0.01 = 0.25.
      t = ((x - a.x) * (b.x - a.x) + (y - a.y) * (b.y - a.y)) * inv_len_sq;
    } else {
      float dx = x - a.x, dy = y - a.y;
      t = radius > 0 ? std::sqrt(dx * dx + dy * dy) / radius : 1;
    }
    // Gradients need at least one stop, and the search expects them in ascending order. Outside
    // the stops the end colours continue; two stops at the same place make a hard step.
    const auto& stops = p.stops;
    if (t <= stops.front().at) return stops.front().color;
    if (t >= stops.back().at) return stops.back().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
      if (t <= stops[i].at) {
        float span = stops[i].at - stops[i - 1].at;
        return Mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1);
      }
    }
    return stops.back().color;
  }
};

void Composite(Canvas& canvas, const std::vector<float>& cov, const int box[4], const PixelPaint& paint, float opacity,
               bool erase) {
  const bool solid = paint.paint->kind == Paint::Kind::Solid;
  for (int y = box[1]; y < box[3]; ++y) {
    const float* row = &cov[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.w)];
    for (int x = box[0]; x < box[2]; ++x) {
      // The box must lie within the canvas, and `cov` must have the canvas's width, because both
      // are indexed by the same x and y.
      float c = row[x] * opacity;
      if (c <= 0) continue;
      float* d = canvas.at(x, y);
      if (erase) {
        // Erasing ignores the paint's colour and alpha. Scaling all four channels keeps them
        // premultiplied: coverage 0.25 leaves 75 percent of what was there.
        for (int k = 0; k < 4; ++k) d[k] *= 1 - c;
        continue;
      }
      Color s = solid ? paint.paint->color : paint.At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Paint colours are not premultiplied, so they are multiplied by `sa` on the way in. Opaque
      // red at half coverage over opaque white gives (1, 0.5, 0.5, 1).
      float sa = s.a * c;
      float keep = 1 - sa;
      d[0] = s.r * sa + d[0] * keep;
      d[1] = s.g * sa + d[1] * keep;
      d[2] = s.b * sa + d[2] * keep;
      d[3] = sa + d[3] * keep;
    }
  }
}

// Returns the shared grid to zero for the next layer by touching only the cells just used, which
// is cheaper than clearing the whole canvas for small shapes.
void ClearBox(std::vector<float>& cov, int w, const int box[4]) {
  for (int y = box[1]; y < box[3]; ++y)
    std::fill_n(&cov[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(box[0])],
                box[2] - box[0], 0.0f);
}

/// Places a text mask into the coverage grid with its line box centred on `at` (pixels).
void MaskCoverage(const AlphaMask& mask, Vec2 at, int align, int w, int h, std::vector<float>& cov, int box[4]) {
  // Negative `align` puts the left edge at the point, zero the centre, positive the right edge.
  float left = at.x - (align < 0 ? 0.0f : align == 0 ? mask.width * 0.5f : static_cast<float>(mask.width));
  // The mask lands on whole pixels, so its antialiasing is copied and not resampled.
  int x0 = static_cast<int>(std::lround(left));
  int y0 = static_cast<int>(std::lround(at.y - mask.height * 0.5f));
  box[0] = std::max(0, x0);
  box[1] = std::max(0, y0);
  // Clipping moves the box but not x0 and y0, which still mark the mask's own origin: with x0 =
  // -3, canvas column 0 reads mask column 3.
  box[2] = std::min(w, x0 + mask.width);
  box[3] = std::min(h, y0 + mask.height);
  if (box[0] >= box[2] || box[1] >= box[3]) {
    box[0] = box[2] = 0;
    return;
  }
  for (int y = box[1]; y < box[3]; ++y)
    for (int x = box[0]; x < box[2]; ++x)
      cov[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          mask.alpha[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x - x0)] / 255.0f;
}

void DrawText(Canvas& canvas, const Shape& s, const Affine& to_px, const TextMaskFunction& text, std::vector<float>& cov) {
  // Without a text function, text shapes draw nothing and the rest of the picture still appears.
  if (!text) return;
  float scale = to_px.Scale();
  // Only the scale and the anchor point of the transform reach the text; a rotation moves the
  // anchor but does not turn the glyphs.
  int pixel_height = std::max(1, static_cast<int>(std::lround(s.height * scale)));
  Vec2 at = to_px.Apply(s.at);
  int box[4];
  if (s.stroke.visible() && s.stroke_width > 0) {
    int outline = std::max(1, static_cast<int>(std::lround(s.stroke_width * scale)));
    AlphaMask mask;
    if (text(s.text, pixel_height, s.bold, outline, &mask)) {
      // The grown glyphs start `outline` pixels further left; keep them centred on the fill.
      Vec2 shifted = at;
      if (s.align < 0) shifted.x -= static_cast<float>(outline);
      if (s.align > 0) shifted.x += static_cast<float>(outline);
      MaskCoverage(mask, shifted, s.align, canvas.w, canvas.h, cov, box);
      Composite(canvas, cov, box, PixelPaint(s.stroke, to_px), s.opacity, s.erase);
      ClearBox(cov, canvas.w, box);
    }
  }
  // The fill goes on after the outline, so it covers the part of the grown glyphs that lies
  // beneath it.
  if (s.fill.visible()) {
    AlphaMask mask;
    if (text(s.text, pixel_height, s.bold, 0, &mask)) {
      MaskCoverage(mask, at, s.align, canvas.w, canvas.h, cov, box);
      Composite(canvas, cov, box, PixelPaint(s.fill, to_px), s.opacity, s.erase);
      ClearBox(cov, canvas.w, box);
    }
  }
}

void DrawShape(Canvas& canvas, const Shape& s, const Affine& picture_to_px, const TextMaskFunction& text,
               std::vector<float>& cov) {
  // The shape's own transform applies first, then the mapping from picture to pixels.
  Affine to_px = picture_to_px.After(s.transform);
  if (s.kind == Shape::Kind::Text) {
    DrawText(canvas, s, to_px, text, cov);
    return;
  }
  bool closed = true;
  Contour outline = Outline(s, to_px.Scale(), &closed);
  // Points are mapped before any coverage is computed, so the fill follows rotation and uneven
  // scaling exactly. The stroke is built afterwards in pixels and has the same width all round.
  for (Vec2& p : outline) p = to_px.Apply(p);
  int box[4];
  if (closed && s.fill.visible()) {
    Coverage({outline}, canvas.w, canvas.h, cov, box);
    Composite(canvas, cov, box, PixelPaint(s.fill, to_px), s.opacity, s.erase);
    ClearBox(cov, canvas.w, box);
  }
  // The stroke is centred on the outline and drawn over the fill: a width of 4 pixels covers 2 on
  // each side.
  if (s.stroke.visible() && s.stroke_width > 0) {
    Coverage(StrokeRegion(outline, closed, s.stroke_width * to_px.Scale()), canvas.w, canvas.h, cov, box);
    Composite(canvas, cov, box, PixelPaint(s.stroke, to_px), s.opacity, s.erase);
    ClearBox(cov, canvas.w, box);
  }
}

// Divides the colours by alpha again, since the image holds straight RGBA bytes: a stored (0.5, 0,
// 0, 0.5) becomes 255, 0, 0, 128.
RgbaImage ToImage(const Canvas& canvas) {
  RgbaImage img;
  img.width = canvas.w;
  img.height = canvas.h;
  img.pixels.resize(static_cast<std::size_t>(canvas.w) * static_cast<std::size_t>(canvas.h) * 4);
  // Values are within 0..1 here, so adding a half and truncating rounds them.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (std::size_t i = 0, n = static_cast<std::size_t>(canvas.w) * static_cast<std::size_t>(canvas.h); i < n; ++i) {
    const float* s = &canvas.px[i * 4];
    std::uint8_t* d = &img.pixels[i * 4];
    float a = std::clamp(s[3], 0.0f, 1.0f);
    if (a <= 0) continue;  // already clear
    float inv = 1.0f / a;
    for (int k = 0; k < 3; ++k) d[k] = byte(s[k] * inv);
    d[3] = byte(a);
  }
  // Fully clear pixels take a neighbour's colour, so filtering at edges does not darken them.
  std::vector<std::uint8_t> src = img.pixels;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* d = img.at(x, y);
      if (d[3] != 0) continue;
      int sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
          // Neighbours are read from the untouched copy, so colour spreads by one pixel only and
          // does not depend on the scan order. Alpha stays 0.
          const std::uint8_t* n = &src[(static_cast<std::size_t>(ny) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(nx)) * 4];
          if (n[3] == 0) continue;
          for (int k = 0; k < 3; ++k) sum[k] += n[k];
          ++count;
        }
      if (count)
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(sum[k] / count);
    }
  }
  return img;
}

}  // namespace

RgbaImage RasterizePicture(const Picture& picture, int frame, int width, int height, const TextMaskFunction& text) {
  width = std::max(1, width);
  height = std::max(1, height);
  return RasterizeRegion(picture, frame, width, height, {0, 0, width, height}, false, false, text);
}

// Swaps in place, so each loop stops at the middle; going on would swap everything back. The
// middle column or row of an odd size stays where it is.
void MirrorImage(RgbaImage& image, bool flip_x, bool flip_y) {
  auto swap_pixels = [&](int x0, int y0, int x1, int y1) {
    std::uint8_t* a = image.at(x0, y0);
    std::uint8_t* b = image.at(x1, y1);
    for (int k = 0; k < 4; ++k) std::swap(a[k], b[k]);
  };
  if (flip_x)
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width / 2; ++x) swap_pixels(x, y, image.width - 1 - x, y);
  if (flip_y)
    for (int y = 0; y < image.height / 2; ++y)
      for (int x = 0; x < image.width; ++x) swap_pixels(x, y, x, image.height - 1 - y);
}

RgbaImage RasterizeRegion(const Picture& picture, int frame, int width, int height, const PixelBox& region, bool flip_x,
                          bool flip_y, const TextMaskFunction& text) {
  Canvas canvas;
  canvas.w = std::max(1, region.width);
  canvas.h = std::max(1, region.height);
  canvas.px.assign(static_cast<std::size_t>(canvas.w) * static_cast<std::size_t>(canvas.h) * 4, 0.0f);
  // One coverage grid serves all shapes in turn, which avoids an allocation per shape.
  std::vector<float> cov(static_cast<std::size_t>(canvas.w) * static_cast<std::size_t>(canvas.h), 0.0f);
  // A mirrored drawing's region is the mirror of the plain drawing's region on the other side.
  int left = flip_x ? width - region.x - canvas.w : region.x;
  // For height 100 and a region at y 10, 20 high, flipping draws plain rows 70 to 89, which
  // MirrorImage then turns into rows 10 to 29 of the mirrored picture.
  int top = flip_y ? height - region.y - canvas.h : region.y;
  // Scales first, then shifts the region's corner to the canvas origin. `width` and `height` are
  // the size of the whole picture, stretched per axis, and picture.size must not be zero.
  Affine to_px = Affine::Translate({static_cast<float>(-left), static_cast<float>(-top)})
                     .After(Affine::Scaling({static_cast<float>(std::max(1, width)) / picture.size.x,
                                             static_cast<float>(std::max(1, height)) / picture.size.y}));
  for (const Shape& s : picture.base) DrawShape(canvas, s, to_px, text, cov);
  if (!picture.frames.empty()) {
    // Frame numbers out of range use the nearest frame: of four frames, 9 draws the last and -1
    // the first. The frame is drawn on top of the base shapes.
    int f = std::clamp(frame, 0, static_cast<int>(picture.frames.size()) - 1);
    for (const Shape& s : picture.frames[static_cast<std::size_t>(f)]) DrawShape(canvas, s, to_px, text, cov);
  }
  RgbaImage image = ToImage(canvas);
  MirrorImage(image, flip_x, flip_y);
  return image;
}

// The result is larger by `radius` on every side, so the source's top-left pixel sits at (radius,
// radius), and the caller must offset it by that much to line the two up.
RgbaImage SoftShadow(const RgbaImage& image, int radius) {
  radius = std::max(0, radius);
  RgbaImage out;
  out.width = image.width + radius * 2;
  out.height = image.height + radius * 2;
  std::size_t n = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
  std::vector<float> a(n, 0.0f), tmp(n, 0.0f);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      a[static_cast<std::size_t>(y + radius) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x + radius)] =
          image.at(x, y)[3] / 255.0f;
  // Two box blurs each way come close to a gaussian.
  int r = std::max(1, radius / 2);
  // Each box reaches r pixels and there are two passes, so from radius 2 up the blur stays within
  // the margin: radius 6 gives r = 3 and a reach of 6.
  auto blur = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
    int len = horizontal ? out.width : out.height, lines = horizontal ? out.height : out.width;
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int i) {
        return horizontal ? static_cast<std::size_t>(l) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(i)
                          : static_cast<std::size_t>(i) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(l);
      };
      float sum = 0;
      // Samples beyond the ends count as 0 while the divisor stays 2r + 1, so alpha fades out
      // towards the border.
      for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < len) ? src[idx(i)] : 0;
      for (int i = 0; i < len; ++i) {
        dst[idx(i)] = sum / static_cast<float>(2 * r + 1);
        // Slides the window instead of summing it afresh, so the cost does not grow with r. With r
        // = 1, going from i = 3 to 4 adds sample 5 and drops sample 2.
        int add = i + r + 1, drop = i - r;
        if (add < len) sum += src[idx(add)];
        if (drop >= 0) sum -= src[idx(drop)];
      }
    }
  };
  // Each pass goes across into `tmp` and down back into `a`, so the result ends in `a`.
  for (int pass = 0; pass < 2; ++pass) {
    blur(a, tmp, true);
    blur(tmp, a, false);
  }
  out.pixels.resize(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    // Every pixel is white and only alpha carries the shape; the source's colours are not used.
    out.pixels[i * 4 + 0] = out.pixels[i * 4 + 1] = out.pixels[i * 4 + 2] = 255;
    out.pixels[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(a[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  return out;
}

}  // namespace grapnel
