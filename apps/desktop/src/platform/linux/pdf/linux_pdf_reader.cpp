/*
 * Reads the text layer of a PDF and hands its page drawings to a callback. Both drawing calls,
 * from bytes or from a file, run through the same page loop, which works out one wanted page at a
 * time: its box becomes the initial clip, then its content is walked. A page that fails is still
 * handed on, without a drawing. The whole call fails only when no page object turned up.
 */
#include "platform/linux/pdf/linux_pdf_reader.hpp"

#include <algorithm>
#include <exception>

#include "platform/linux/pdf/pdf_content_walk.hpp"
#include "platform/linux/pdf/pdf_page_content.hpp"
#include "platform/linux/pdf/pdf_text_layer.hpp"

namespace mirevast::platform {

namespace {

constexpr int kAttributeAncestors = 7;

bool is_box(QPDFObjectHandle value) {
  if (!value.isArray() || value.getArrayNItems() < 4) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!value.getArrayItem(i).isNumber()) {
      return false;
    }
  }
  return true;
}

// A crop box that is absent or malformed falls back to the media box; with neither, the page is
// drawn unclipped.
std::optional<PdfRect> page_box(QPDFObjectHandle page) {
  auto box = inherited(page, "/CropBox", kAttributeAncestors, is_box);
  if (!box) {
    box = inherited(page, "/MediaBox", kAttributeAncestors, is_box);
  }
  if (!box) {
    return std::nullopt;
  }
  const auto corner = [&box](int i) { return box->getArrayItem(i).getNumericValue(); };
  // A PDF box may name either pair of opposite corners, so they are sorted: [612 792 0 0] becomes
  // 0, 0, 612, 792.
  return PdfRect{std::min(corner(0), corner(2)), std::min(corner(1), corner(3)),
                 std::max(corner(0), corner(2)), std::max(corner(1), corner(3))};
}

// Quarter turns taken towards minus infinity, so that -1 counts as a turn back.
bool is_upright(QPDFObjectHandle page) {
  auto rotate = inherited(page, "/Rotate", kAttributeAncestors,
                          [](QPDFObjectHandle value) { return value.isInteger(); });
  const long long degrees = rotate ? rotate->getIntValue() : 0;
  long long quarters = degrees / 90;
  // Integer division rounds towards zero, hence the step down: -1 gives 0, then -1, which is not
  // upright. -360 gives -4 and 45 gives 0, both upright.
  if (degrees % 90 != 0 && degrees < 0) {
    --quarters;
  }
  return quarters % 4 == 0;
}

PdfPageDrawing page_drawing(QPDFObjectHandle page) {
  WalkContext context;
  const std::optional<PdfRect> box = page_box(page);
  if (const auto content = page_content(page, context.content_bytes_left)) {
    const GraphicsState initial{box ? ClipRegion(*box) : ClipRegion(ClipNone{}), PdfMatrix{}};
    walk_content(context, *content, page_resources(page), initial, 0);
  } else {
    // Without content the walk is skipped; the flag keeps such a page from passing for one that
    // draws nothing.
    context.exhausted = true;
  }
  return {std::move(context.items), is_upright(page), context.exhausted};
}

// True when any page object is a dictionary.
bool visit_pages(std::vector<QPDFObjectHandle>& pages, const PdfPageWanted& wanted,
                 const PdfPageVisit& visit) {
  bool any = false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Numbers start at 1 and follow the position in the list, so a skipped entry still uses up its
    // number.
    const auto number = static_cast<std::int64_t>(i) + 1;
    bool page = false;
    try {
      page = pages[i].isDictionary();
    } catch (const std::exception&) {
      page = true;  // handed on as a page too damaged to follow
    }
    if (!page) {
      continue;
    }
    // Set before the filter: a document whose pages are all unwanted still counts as readable.
    any = true;
    if (!wanted(number)) {
      continue;
    }
    std::optional<PdfPageDrawing> drawing;
    // Only the drawing is guarded. The callback runs outside the try, so an exception it throws
    // reaches the caller instead of being taken for page damage.
    try {
      drawing = page_drawing(pages[i]);
    } catch (const std::exception&) {
      drawing.reset();
    }
    // Handed on and let go: a page's pictures are gone before the next page is read.
    visit(number, std::move(drawing));
  }
  return any;
}

std::expected<void, PdfUnread> visited(bool any) {
  if (!any) {
    return std::unexpected(PdfUnread::not_readable);
  }
  return {};
}

}  // namespace

std::expected<std::vector<PdfLayerPage>, PdfUnread> LinuxPdfReader::text_layer(
    std::span<const std::uint8_t> bytes) {
  std::optional<std::vector<PdfLayerPage>> pages = read_pdf_text_layer(bytes);
  // An engaged but empty list is a success, not an unreadable document.
  if (!pages) {
    return std::unexpected(PdfUnread::not_readable);
  }
  return std::move(*pages);
}

std::expected<void, PdfUnread> LinuxPdfReader::visit_drawings(std::span<const std::uint8_t> bytes,
                                                              const PdfPageWanted& wanted,
                                                              const PdfPageVisit& visit) {
  // Stays false if the lambda is never run, which then also ends as not_readable.
  bool any = false;
  read_pdf_pages(bytes, [&](std::vector<QPDFObjectHandle>& pages) {
    any = visit_pages(pages, wanted, visit);
  });
  return visited(any);
}

std::expected<void, PdfUnread> LinuxPdfReader::visit_file_drawings(
    const std::filesystem::path& file, const PdfPageWanted& wanted, const PdfPageVisit& visit) {
  bool any = false;
  read_pdf_file_pages(
      file, [&](std::vector<QPDFObjectHandle>& pages) { any = visit_pages(pages, wanted, visit); });
  return visited(any);
}

}  // namespace mirevast::platform
