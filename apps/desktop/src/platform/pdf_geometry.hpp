#pragma once
// The little geometry of a PDF page that deciding on its pictures needs: matrices, axis-aligned
// rectangles in page space, and a rectangle mapped through a matrix as long as the matrix does
// not noticeably turn or shear it.

#include <optional>

namespace mirevast::platform {

// Maps (x, y) to (a·x + c·y + e, b·x + d·y + f); the default is the identity.
struct PdfMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  bool operator==(const PdfMatrix&) const = default;
};

// Lower-left and upper-right corners; an inverted rectangle counts as empty.
struct PdfRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool operator==(const PdfRect&) const = default;
};

PdfRect intersect(const PdfRect& r, const PdfRect& s);
PdfRect unite(const PdfRect& r, const PdfRect& s);
double area(const PdfRect& r);

// m × n: applying m first, then n.
PdfMatrix concat_matrix(const PdfMatrix& m, const PdfMatrix& n);

// The rectangle with corner (x, y), width w and height h mapped through m; none when m turns or
// shears it by more than a thousandth of its scale, or has no finite scale.
std::optional<PdfRect> transform_rect(const PdfMatrix& m, double x, double y, double w, double h);

}  // namespace mirevast::platform
