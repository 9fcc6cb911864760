/*
 * Collects a PDF in memory through a cairo surface and keeps a vertical position, y_, that draw
 * and rule paint relative to. open creates surface, drawing context and pango context in that
 * order, as each needs the one before. lay_out only shapes and measures; advance and next_page
 * move the position. finish releases the handles and gives the bytes away, so nothing may be laid
 * out or drawn after it.
 */
#include "domains/invoicing/pdf_pages.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include "base/long_words.hpp"

namespace mirevast::invoicing {

namespace {

// A4 portrait in points.
constexpr double kPageWidth = 595.2756;
constexpr double kPageHeight = 841.8898;
constexpr const char* kFamilies = "Helvetica, Arial, sans-serif";

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::string drawing_error(cairo_status_t status) {
  return std::string("Das PDF konnte nicht erzeugt werden: ") + cairo_status_to_string(status);
}

// Pango counts 1024 units to a point here: 11264 units are 11 points.
double points(int pango_units) {
  return static_cast<double>(pango_units) / PANGO_SCALE;
}

}  // namespace

void PdfText::Unref::operator()(PangoLayout* layout) const {
  g_object_unref(layout);
}

double PdfText::width() const {
  if (empty_) {
    return 0;
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout_.get(), nullptr, &logical);
  // The right edge counted from the layout's origin. For unwrapped text that is the longest line;
  // a right-aligned text wrapped at 100 points gives 100 even if its line is only 40 wide.
  return points(logical.x + logical.width);
}

double PdfText::height() const {
  // Pango gives a layout without text the height of one line, so the empty case is answered before
  // asking it.
  if (empty_) {
    return 0;
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout_.get(), nullptr, &logical);
  return points(logical.height);
}

std::expected<std::unique_ptr<PdfPages>, std::string> PdfPages::open(const Margins& margins,
                                                                     const std::string& title) {
  std::unique_ptr<PdfPages> pages(new PdfPages(margins));
  // The surface keeps the address of bytes_ for its callback. It stays valid because the object
  // lives on the heap and can be neither copied nor moved.
  pages->surface_ =
      cairo_pdf_surface_create_for_stream(append_bytes, &pages->bytes_, kPageWidth, kPageHeight);
  // Cairo reports a failed creation through the status, not a null pointer. On this return the
  // destructor releases the surface and skips the two contexts that are still null.
  if (const cairo_status_t status = cairo_surface_status(pages->surface_);
      status != CAIRO_STATUS_SUCCESS) {
    return std::unexpected(drawing_error(status));
  }
  cairo_pdf_surface_set_metadata(pages->surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(pages->surface_, CAIRO_PDF_METADATA_CREATOR, "Mirevast");
  pages->cr_ = cairo_create(pages->surface_);
  pages->pango_ = pango_cairo_create_context(pages->cr_);
  // Font sizes are points, and so are the page's units.
  pango_cairo_context_set_resolution(pages->pango_, 72);
  return pages;
}

PdfPages::~PdfPages() {
  if (pango_ != nullptr) {
    g_object_unref(pango_);
  }
  if (cr_ != nullptr) {
    cairo_destroy(cr_);
  }
  // Destroying an unfinished surface can still write through append_bytes; bytes_ is alive here,
  // since members are destroyed after this body.
  if (surface_ != nullptr) {
    cairo_surface_destroy(surface_);
  }
}

double PdfPages::width() const {
  return kPageWidth - margins_.left - margins_.right;
}

// Turns negative when an advance passes the bottom margin; make_room then starts a new page even
// for a height of 0.
double PdfPages::room() const {
  return kPageHeight - margins_.top - margins_.bottom - y_;
}

bool PdfPages::at_top() const {
  return y_ <= 0;
}

PdfText PdfPages::lay_out(std::string_view text, const TextStyle& style, double width) const {
  PdfText laid;
  laid.layout_.reset(pango_layout_new(pango_));
  laid.color_ = style.color;
  laid.empty_ = text.empty();
  PangoFontDescription* font = pango_font_description_from_string(kFamilies);
  pango_font_description_set_size(font, static_cast<int>(style.size_pt * PANGO_SCALE));
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(laid.layout_.get(), font);
  pango_font_description_free(font);
  if (width >= 0) {
    // WORD_CHAR breaks between words first and inside a word only if it is too long for a line.
    pango_layout_set_width(laid.layout_.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(laid.layout_.get(), PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(laid.layout_.get(),
                             style.align == Align::right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
  const std::string breakable = base::with_breaks_in_long_words(text);
  // Pango copies the text, so `breakable` may end with this function.
  pango_layout_set_text(laid.layout_.get(), breakable.data(), static_cast<int>(breakable.size()));
  // An invoice is read and machine-read letter by letter: no font may fold "Nr" into "№".
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes,
                         pango_attr_font_features_new("liga 0, clig 0, dlig 0, hlig 0, calt 0"));
  pango_layout_set_attributes(laid.layout_.get(), attributes);
  pango_attr_list_unref(attributes);
  return laid;
}

void PdfPages::draw(const PdfText& text, double x, double dy) {
  if (text.empty()) {
    return;
  }
  cairo_set_source_rgb(cr_, text.color_.red, text.color_.green, text.color_.blue);
  // Pango takes the current point as the layout's top left corner, not as a baseline.
  cairo_move_to(cr_, margins_.left + x, margins_.top + y_ + dy);
  pango_cairo_show_layout(cr_, text.layout_.get());
}

void PdfPages::rule(double x, double width, double dy, double thickness, Rgb color) {
  cairo_set_source_rgb(cr_, color.red, color.green, color.blue);
  cairo_rectangle(cr_, margins_.left + x, margins_.top + y_ + dy, width, thickness);
  cairo_fill(cr_);
}

void PdfPages::advance(double dy) {
  y_ += dy;
}

void PdfPages::next_page() {
  cairo_show_page(cr_);
  y_ = 0;
}

// An exact fit stays on the page. With 728 points per page and 28 left, a block of 40 moves to a
// new page; one of 800 does too and adds a warning. At the top no page is started, which would
// only leave a blank one behind.
void PdfPages::make_room(double height) {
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

std::expected<std::vector<std::uint8_t>, std::string> PdfPages::finish() {
  // Both contexts are released before the surface they draw on. The status is read after
  // finishing, when the last output has been written, and before the surface is destroyed. The
  // null pointers keep the destructor from releasing anything twice.
  g_object_unref(pango_);
  pango_ = nullptr;
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) {
    return std::unexpected(drawing_error(status));
  }
  return std::move(bytes_);
}

}  // namespace mirevast::invoicing
