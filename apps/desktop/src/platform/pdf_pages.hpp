#pragma once
// A4 portrait pages of a PDF document, as the invoice template places its blocks on them: it
// measures a block, asks for a new page when the block does not fit in what is left, draws it
// and moves down. Positions are points inside the margins; the pages write nothing to disk.
// The engine behind it (cairo's PDF surface, text laid out and shaped by pango with its fonts
// embedded) is a module the program opens at the first document it makes.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

// What the program says where it has no engine to make the document with.
inline constexpr char kPdfPagesMissing[] = "Die Rechnungs-PDF-Erzeugung dieses Programms fehlt.";

struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// 0x222222 and the like, as a style sheet writes colours.
constexpr Rgb rgb(std::uint32_t hex) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

enum class Align { left, right };

struct TextStyle {
  double size_pt = 11;
  bool bold = false;
  Rgb color;
  Align align = Align::left;
};

// A text laid out for one width by the pages that made it, and drawn only on those; its size
// is known before it is drawn. A text without characters is empty and has no size.
class PdfText {
 public:
  // What the engine keeps of the laid-out text.
  class Layout {
   public:
    virtual ~Layout() = default;
  };

  PdfText() = default;
  PdfText(std::unique_ptr<const Layout> layout, double width, double height)
      : layout_(std::move(layout)), width_(width), height_(height) {}

  double width() const { return width_; }    // of the longest line
  double height() const { return height_; }  // of all lines
  bool empty() const { return layout_ == nullptr; }
  const Layout* layout() const { return layout_.get(); }

 private:
  std::unique_ptr<const Layout> layout_;
  double width_ = 0;
  double height_ = 0;
};

struct PdfMargins {
  double top = 0;
  double right = 0;
  double bottom = 0;
  double left = 0;
};

class PdfPages {
 public:
  virtual ~PdfPages() = default;

  virtual double width() const = 0;  // between the left and the right margin
  virtual double room() const = 0;   // from the current position to the bottom margin
  virtual bool at_top() const = 0;

  // Wrapped at `width` (no wrapping below 0).
  virtual PdfText lay_out(std::string_view text, const TextStyle& style, double width) const = 0;

  // At `x` from the left margin and `dy` below the current position.
  virtual void draw(const PdfText& text, double x, double dy = 0) = 0;
  virtual void rule(double x, double width, double dy, double thickness, Rgb color) = 0;
  virtual void advance(double dy) = 0;
  virtual void next_page() = 0;

  // A block taller than a whole page is drawn from the top of a new one and cut at its end.
  virtual void make_room(double height) = 0;

  virtual const std::vector<std::string>& warnings() const = 0;

  // The PDF bytes, or the drawing library's error (German).
  virtual std::expected<std::vector<std::uint8_t>, std::string> finish() = 0;
};

// A document of one empty page, its title in the metadata; the error is German.
using PdfPagesOpener = std::function<std::expected<std::unique_ptr<PdfPages>, std::string>(
    const PdfMargins& margins, const std::string& title)>;

}  // namespace mirevast::platform
