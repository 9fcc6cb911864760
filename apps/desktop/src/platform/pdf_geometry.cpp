/*
 * Computes on rectangles and matrices passed by value or constant reference, without any shared
 * state.
 */
#include "platform/pdf_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace mirevast::platform {

namespace {

constexpr double kShearTolerance = 0.001;

}  // namespace

// Rectangles that do not meet give an inverted one: x from 0 to 1 and from 2 to 3 gives x0 = 2, x1
// = 1, which area counts as 0.
PdfRect intersect(const PdfRect& r, const PdfRect& s) {
  return {std::max(r.x0, s.x0), std::max(r.y0, s.y0), std::min(r.x1, s.x1), std::min(r.y1, s.y1)};
}

PdfRect unite(const PdfRect& r, const PdfRect& s) {
  return {std::min(r.x0, s.x0), std::min(r.y0, s.y0), std::max(r.x1, s.x1), std::max(r.y1, s.y1)};
}

double area(const PdfRect& r) {
  // Each side is clamped by itself, as two negative sides would multiply to a positive area.
  return std::max(r.x1 - r.x0, 0.0) * std::max(r.y1 - r.y0, 0.0);
}

PdfMatrix concat_matrix(const PdfMatrix& m, const PdfMatrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

std::optional<PdfRect> transform_rect(const PdfMatrix& m, double x, double y, double w, double h) {
  const double scale = std::max(std::abs(m.a), std::abs(m.d));
  // With a scale of 200, b and c may reach 0.2 and are then ignored. A quarter turn has a and d at
  // 0 and gives none.
  if (!std::isfinite(scale) || !(scale > 0) ||
      !(std::max(std::abs(m.b), std::abs(m.c)) <= kShearTolerance * scale)) {
    return std::nullopt;
  }
  const double px = m.a * x + m.e;
  const double py = m.d * y + m.f;
  const double qx = px + m.a * w;
  const double qy = py + m.d * h;
  // A negative a or d swaps the corners, so they are sorted again.
  return PdfRect{std::min(px, qx), std::min(py, qy), std::max(px, qx), std::max(py, qy)};
}

}  // namespace mirevast::platform
