#pragma once
// Following a PDF page's drawing operations, and those of the forms it paints, just far enough
// to know in painting order where each large image lands, which areas are filled after it and
// which clipping is in force. Nothing is rendered: geometry is kept as axis-aligned rectangles,
// and whatever cannot be bounded safely is marked indeterminate instead of guessed.
//
// The work per page is bounded: an operation budget shared by the page and every form it
// paints, a budget of content bytes read, and one encoding per image object; a page whose
// budget runs out is marked exhausted, since what it would have drawn is unknown.

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "domains/documents/pdf/pdf_geometry.hpp"

namespace mirevast::documents {

inline constexpr std::size_t kPageOperationBudget = 1'000'000;
inline constexpr std::size_t kPageContentBudget = 64 * 1024 * 1024;

// No clipping; exactly a rectangle; a clip that no rectangle bounds.
struct ClipNone {
  bool operator==(const ClipNone&) const = default;
};
struct ClipIndeterminate {
  bool operator==(const ClipIndeterminate&) const = default;
};
using ClipRegion = std::variant<ClipNone, PdfRect, ClipIndeterminate>;

// What a fill covers: unknown; somewhere within a rectangle; exactly a rectangle.
struct FillIndeterminate {
  bool operator==(const FillIndeterminate&) const = default;
};
struct FillBounded {
  PdfRect rect;
  bool operator==(const FillBounded&) const = default;
};
struct FillExact {
  PdfRect rect;
  bool operator==(const FillExact&) const = default;
};
using FillExtent = std::variant<FillIndeterminate, FillBounded, FillExact>;

// An image's unit square maps through its matrix: (0, 0) is its lower-left corner. No picture
// file means the format is unsupported. The same image painted again in the same place with
// nothing in between is one item painted several times, so that a form painting forms many
// times over costs no memory per painting.
struct DrawnImage {
  std::shared_ptr<const std::string> picture;
  PdfMatrix matrix;
  std::size_t repeats = 1;
};

struct DrawnItem {
  ClipRegion clip;
  std::variant<DrawnImage, FillExtent> drawn;
};

struct GraphicsState {
  ClipRegion clip;
  PdfMatrix matrix;
};

// The walk of one page: the drawn items in painting order, and what bounds the work. Fills
// before the first image are left out: only a fill after an image can cover it.
struct WalkContext {
  std::vector<DrawnItem> items;
  bool image_drawn = false;
  std::size_t operations_left = kPageOperationBudget;
  std::size_t content_bytes_left = kPageContentBudget;
  bool exhausted = false;
  // Each image and form object is decoded once per page, however often it is painted.
  std::map<QPDFObjGen, std::shared_ptr<const std::string>> pictures;
  std::map<QPDFObjGen, std::shared_ptr<const std::string>> form_contents;
};

// Appends what the content draws; never fails. Content that is no content stream draws nothing.
void walk_content(WalkContext& context, std::string_view content, QPDFObjectHandle resources,
                  const GraphicsState& initial, int depth);

// The first six objects as a, b, c, d, e, f, when there are six numbers.
std::optional<PdfMatrix> matrix_from_objects(const std::vector<QPDFObjectHandle>& objects);

// Width × Height (direct Integer entries) of at least 40,000 pixels.
bool image_is_large_enough(QPDFObjectHandle dict);

}  // namespace mirevast::documents
