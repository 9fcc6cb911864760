#pragma once
// Deciding, for every page of a PDF file, whether the page is exactly one picture that text
// recognition can read, and handing over that picture with the part of it that is visible.
// The decision is cautious: a picture that is turned, mirrored, covered, cut off, clipped in a
// way that cannot be bounded, or accompanied by other pictures is reported with its reason
// instead of being read silently, so that the user learns which pages were not read and why.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domains/documents/image_recognition.hpp"
#include "platform/pdf_reader.hpp"

namespace mirevast::documents {

// A picture to recognise: a JPEG file as the PDF holds it or a 24-bit BMP file, and its
// visible part.
struct PageImage {
  std::shared_ptr<const std::string> bytes;
  VisiblePart visible;
};

// In this order.
enum class PageImageReason {
  NoReadableImage,
  UnsupportedFormat,
  RotatedOrMirrored,
  NotVisible,
  PartlyHidden,
  VisibilityIndeterminate,
  SeveralImages,
};

// "kein auslesbares Bild", "Bildformat wird nicht unterstützt", …
std::string_view page_image_phrase(PageImageReason reason);

// No reason: exactly one picture and nothing speaks against reading it. With a reason the
// pictures found are still there; without pictures there is always a reason.
struct PageImageOutcome {
  std::vector<PageImage> images;  // in painting order
  std::int64_t page = 0;          // from 1, by the page tree
  std::optional<PageImageReason> reason;
};

// One outcome per page whose page object is a dictionary, in page order; empty when the bytes
// are no PDF, it has no pages or the program cannot read PDF files. Never fails.
std::vector<PageImageOutcome> pdf_page_images(platform::PdfReader& reader,
                                              std::span<const std::uint8_t> bytes);

// The same for a PDF file, one page at a time, read as its pages are, never held whole:
// `wanted` is asked for each page first (a page it declines is not read at all), `visit` gets
// the outcome, whose pictures go with it.
std::expected<void, platform::PdfUnread> visit_pdf_file_page_images(
    platform::PdfReader& reader, const std::filesystem::path& file,
    const std::function<bool(std::int64_t)>& wanted,
    const std::function<void(PageImageOutcome)>& visit);

}  // namespace mirevast::documents
