/*
 * Draws A4 pages into a PDF held in memory: cairo passes its output to a callback that appends it
 * to a byte vector, and pango shapes the text. Opening creates the surface, then the drawing and
 * text contexts on it, or returns a message. Text is first laid out, which gives its measured
 * size, and then drawn relative to a cursor that runs down the page. Drawing leaves the cursor
 * where it is; the caller advances it or asks for room, which may turn the page. Finishing
 * releases the contexts and hands over the bytes, so it must come last.
 */
#include "platform/linux/cairo_pdf_pages.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include "base/long_words.hpp"

namespace mirevast::platform {

namespace {

// A4 portrait in points.
constexpr double kPageWidth = 595.2756;
constexpr double kPageHeight = 841.8898;
constexpr const char* kFamilies = "Helvetica, Arial, sans-serif";

// cairo calls this repeatedly with consecutive pieces of the document; `closure` is the vector
// given when the surface was created.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::string drawing_error(cairo_status_t status) {
  return std::string("Das PDF konnte nicht erzeugt werden: ") + cairo_status_to_string(status);
}

// Pango counts in 1/1024 of a point here, so 10240 units are 10 points.
double points(int pango_units) {
  return static_cast<double>(pango_units) / PANGO_SCALE;
}

// Owns one reference to the layout, hence no copying: a second owner would release it twice. The
// colour travels along because draw sets it on the cairo context.
struct PangoText final : PdfText::Layout {
  explicit PangoText(PangoLayout* made, Rgb ink) : layout(made), color(ink) {}
  ~PangoText() override { g_object_unref(layout); }
  PangoText(const PangoText&) = delete;
  PangoText& operator=(const PangoText&) = delete;

  PangoLayout* layout;
  Rgb color;
};

void set_font(PangoLayout* layout, const TextStyle& style) {
  PangoFontDescription* font = pango_font_description_from_string(kFamilies);
  pango_font_description_set_size(font, static_cast<int>(style.size_pt * PANGO_SCALE));
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // The layout takes a copy of the description, so it can be freed right after.
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
}

// An invoice is read and machine-read letter by letter: no font may fold "Nr" into "№".
void without_ligatures(PangoLayout* layout) {
  PangoAttrList* attributes = pango_attr_list_new();
  // The list takes over the attribute, and the layout keeps its own reference to the list; only
  // ours is dropped below.
  pango_attr_list_insert(attributes,
                         pango_attr_font_features_new("liga 0, clig 0, dlig 0, hlig 0, calt 0"));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
}

class CairoPdfPages final : public PdfPages {
 public:
  explicit CairoPdfPages(const PdfMargins& margins) : margins_(margins) {}
  // Also runs after a failed start or after finish, so each pointer may be null. Destroying an
  // unfinished surface still writes to `bytes_`, which is alive until this body has ended.
  ~CairoPdfPages() override {
    if (pango_ != nullptr) {
      g_object_unref(pango_);
    }
    if (cr_ != nullptr) {
      cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
      cairo_surface_destroy(surface_);
    }
  }
  CairoPdfPages(const CairoPdfPages&) = delete;
  CairoPdfPages& operator=(const CairoPdfPages&) = delete;

  std::expected<void, std::string> start(const std::string& title) {
    // cairo keeps the address of `bytes_`, so this object must stay in place while the surface
    // exists; it can be neither copied nor moved.
    surface_ = cairo_pdf_surface_create_for_stream(append_bytes, &bytes_, kPageWidth, kPageHeight);
    if (const cairo_status_t status = cairo_surface_status(surface_);
        status != CAIRO_STATUS_SUCCESS) {
      return std::unexpected(drawing_error(status));
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Mirevast");
    cr_ = cairo_create(surface_);
    pango_ = pango_cairo_create_context(cr_);
    // Font sizes are points, and so are the page's units.
    pango_cairo_context_set_resolution(pango_, 72);
    return {};
  }

  double width() const override { return kPageWidth - margins_.left - margins_.right; }
  // What is left between the cursor and the bottom margin. With margins of 50 above and below and
  // the cursor at 700, that is 841.8898 - 100 - 700 = 41.8898 points.
  double room() const override { return kPageHeight - margins_.top - margins_.bottom - y_; }
  bool at_top() const override { return y_ <= 0; }

  PdfText lay_out(std::string_view text, const TextStyle& style, double width) const override {
    if (text.empty()) {
      return {};
    }
    auto laid = std::make_unique<PangoText>(pango_layout_new(pango_), style.color);
    PangoLayout* layout = laid->layout;
    set_font(layout, style);
    // A negative width means no limit: the text then breaks only at its own line ends.
    if (width >= 0) {
      pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout,
                               style.align == Align::right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    const std::string breakable = base::with_breaks_in_long_words(text);
    pango_layout_set_text(layout, breakable.data(), static_cast<int>(breakable.size()));
    without_ligatures(layout);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // The width reaches from the layout's left edge to the end of the text. For 50 points of text
    // aligned right in a width of 200, x is 150 and the result 200; aligned left it is 50.
    return PdfText(std::move(laid), points(logical.x + logical.width), points(logical.height));
  }

  void draw(const PdfText& text, double x, double dy) override {
    if (text.empty()) {
      return;
    }
    // The cast is unchecked, so the text must come from lay_out of this class.
    const auto& laid = static_cast<const PangoText&>(*text.layout());
    cairo_set_source_rgb(cr_, laid.color.red, laid.color.green, laid.color.blue);
    cairo_move_to(cr_, margins_.left + x, margins_.top + y_ + dy);
    pango_cairo_show_layout(cr_, laid.layout);
  }

  void rule(double x, double width, double dy, double thickness, Rgb color) override {
    cairo_set_source_rgb(cr_, color.red, color.green, color.blue);
    cairo_rectangle(cr_, margins_.left + x, margins_.top + y_ + dy, width, thickness);
    cairo_fill(cr_);
  }

  void advance(double dy) override { y_ += dy; }

  void next_page() override {
    cairo_show_page(cr_);
    y_ = 0;
  }

  // Example with 741.8898 points of room on an empty page and 41.8898 left: a height of 60 turns
  // the page and fits, while 800 turns it and adds the warning. At the top no page is turned,
  // which would leave an empty one behind.
  void make_room(double height) override {
    if (height <= room()) {
      return;
    }
    if (!at_top()) {
      next_page();
    }
    if (height > room()) {
      warnings_.push_back("a block taller than a page is cut at the end of the page");
    }
  }

  const std::vector<std::string>& warnings() const override { return warnings_; }

  std::expected<std::vector<std::uint8_t>, std::string> finish() override {
    g_object_unref(pango_);
    pango_ = nullptr;
    cairo_destroy(cr_);
    cr_ = nullptr;
    // Finishing writes the rest of the document through append_bytes, so the status is read after
    // it and before the surface is destroyed, and the bytes are taken last.
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
      return std::unexpected(drawing_error(status));
    }
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoContext* pango_ = nullptr;
  PdfMargins margins_;
  double y_ = 0;
  std::vector<std::string> warnings_;
};

}  // namespace

std::expected<std::unique_ptr<PdfPages>, std::string> open_cairo_pdf_pages(
    const PdfMargins& margins, const std::string& title) {
  auto pages = std::make_unique<CairoPdfPages>(margins);
  // On failure `pages` is destroyed here and releases whatever start had already created.
  if (auto started = pages->start(title); !started) {
    return std::unexpected(std::move(started).error());
  }
  return pages;
}

}  // namespace mirevast::platform
