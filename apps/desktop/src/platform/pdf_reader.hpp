#pragma once
// Reading a PDF file as the documents archive needs it: the text layer of every page, and for
// each page what it draws, in painting order, as far as deciding on its pictures needs it (where
// each large image lands, which areas are filled after it, which clipping is in force). Nothing
// is rendered: geometry is kept as axis-aligned rectangles, and whatever cannot be bounded
// safely is marked indeterminate instead of guessed. Which pictures are read, and what the user
// is told, are the caller's rules.
// A page costs a bounded amount of work and memory however its content inflates; a page that
// outgrows it is marked exhausted (its drawing) or too large (its text).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/pdf_geometry.hpp"

namespace mirevast::platform {

// Why a PDF gave nothing: the file is none the library reads (damaged, locked by a password,
// too large for it, without pages), or this program's PDF reading is missing.
enum class PdfUnread { not_readable, reading_missing };

// The user's sentence for a program without its PDF reading.
inline constexpr char kPdfReadingMissing[] = "Das PDF-Lesen dieses Programms fehlt.";

struct PdfLayerPage {
  std::string text;        // UTF-8, empty for a page without text
  bool too_large = false;  // its content outgrows what a page may cost: not read
};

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

// An image's unit square maps through its matrix: (0, 0) is its lower-left corner. The picture
// is a file text recognition decodes (JPEG data as the PDF holds it, or a 24-bit BMP file);
// none means the format is unsupported. The same image painted again in the same place with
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

// What one page draws. Fills before the first image are left out: only a fill after an image
// can cover it.
struct PdfPageDrawing {
  std::vector<DrawnItem> items;
  bool upright = true;     // its Rotate turns it by whole turns only
  bool exhausted = false;  // a budget ran out: what it would still have drawn is unknown
};

// Asked for each page (from 1, by the page tree) before it is read: false skips it.
using PdfPageWanted = std::function<bool(std::int64_t page)>;
// A page's drawing, or none when the page is too damaged to follow.
using PdfPageVisit = std::function<void(std::int64_t page, std::optional<PdfPageDrawing> drawing)>;

class PdfReader {
 public:
  virtual ~PdfReader() = default;

  // The pages in page order.
  virtual std::expected<std::vector<PdfLayerPage>, PdfUnread> text_layer(
      std::span<const std::uint8_t> bytes) = 0;

  // Every page whose page object is a dictionary, in page order, one at a time: a page's
  // drawing is let go before the next page is read. Not readable also when the PDF has no
  // such page.
  virtual std::expected<void, PdfUnread> visit_drawings(std::span<const std::uint8_t> bytes,
                                                        const PdfPageWanted& wanted,
                                                        const PdfPageVisit& visit) = 0;
  // The same for a PDF file, read from the disk as its pages are: never held whole.
  virtual std::expected<void, PdfUnread> visit_file_drawings(const std::filesystem::path& file,
                                                             const PdfPageWanted& wanted,
                                                             const PdfPageVisit& visit) = 0;
};

}  // namespace mirevast::platform
