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
#include <vector>

#include "platform/pdf_reader.hpp"

namespace mirevast::platform {

inline constexpr std::size_t kPageOperationBudget = 1'000'000;
inline constexpr std::size_t kPageContentBudget = 64 * 1024 * 1024;

struct GraphicsState {
  ClipRegion clip;
  PdfMatrix matrix;
};

// The walk of one page: the drawn items in painting order, and what bounds the work.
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

}  // namespace mirevast::platform
