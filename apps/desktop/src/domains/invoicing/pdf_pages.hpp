#pragma once
// A4 portrait pages drawn with cairo's PDF surface, text laid out and shaped by pango with its
// fonts embedded. The invoice template places its blocks through this: it measures a block,
// asks for a new page when the block does not fit in what is left, draws it and moves down.
// Positions are points inside the margins; the page writes nothing to disk.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace mirevast::invoicing {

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

// A text laid out for one width; its size is known before it is drawn.
class PdfText {
 public:
  double width() const;   // of the longest line
  double height() const;  // of all lines
  bool empty() const { return empty_; }

 private:
  friend class PdfPages;
  struct Unref {
    void operator()(PangoLayout* layout) const;
  };
  std::unique_ptr<PangoLayout, Unref> layout_;
  Rgb color_;
  bool empty_ = true;
};

class PdfPages {
 public:
  struct Margins {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
  };

  // A document of one empty page; the title goes into its metadata.
  static std::expected<std::unique_ptr<PdfPages>, std::string> open(const Margins& margins,
                                                                    const std::string& title);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  double width() const;  // between the left and the right margin
  double room() const;   // from the current position to the bottom margin
  bool at_top() const;

  // Wrapped at `width` (no wrapping below 0); a text without characters has no height.
  PdfText lay_out(std::string_view text, const TextStyle& style, double width) const;

  // At `x` from the left margin and `dy` below the current position.
  void draw(const PdfText& text, double x, double dy = 0);
  void rule(double x, double width, double dy, double thickness, Rgb color);
  void advance(double dy);
  void next_page();

  // A block taller than a whole page is drawn from the top of a new one and cut at its end.
  void make_room(double height);

  const std::vector<std::string>& warnings() const { return warnings_; }

  // The PDF bytes, or the drawing library's error.
  std::expected<std::vector<std::uint8_t>, std::string> finish();

 private:
  explicit PdfPages(const Margins& margins) : margins_(margins) {}

  std::vector<std::uint8_t> bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoContext* pango_ = nullptr;
  Margins margins_;
  double y_ = 0;
  std::vector<std::string> warnings_;
};

}  // namespace mirevast::invoicing
