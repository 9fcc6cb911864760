/*
 * Turns a filled InvoicePdfData into PDF bytes by measuring each block and placing it below the
 * one before. The helpers share nothing but the pages object and its current position. Drawing
 * leaves that position alone, so a helper adds its gap, asks for room for the whole block, draws
 * it and then advances past it. The heights are therefore summed before anything is drawn, and a
 * sum that differs from the later advances would put the next block in the wrong place.
 */
#include "domains/invoicing/pdf/invoice_pdf_layout.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "base/calendar_date.hpp"
#include "base/money_text.hpp"
#include "base/utf8.hpp"
#include "domains/invoicing/money_format.hpp"
#include "domains/invoicing/new_invoice.hpp"
#include "domains/invoicing/present_text.hpp"
#include "logging/logging.hpp"

namespace mirevast::invoicing {

namespace {

using platform::Align;
using platform::PdfPages;
using platform::PdfText;
using platform::Rgb;
using platform::rgb;
using platform::TextStyle;

constexpr std::string_view kTarget = "mirevast::invoicing::pdf";
// 72 points to an inch of 25.4 mm: 18 * kMm is about 51 points.
constexpr double kMm = 72.0 / 25.4;
// 96 such pixels make an inch of 72 points, so 24 * kPx is 18 points. The sizes in the text styles
// are points already and are not scaled.
constexpr double kPx = 0.75;  // the template's lengths are CSS pixels

const Rgb kInk = rgb(0x222222);
const Rgb kMuted = rgb(0x555555);
const Rgb kLabelInk = rgb(0x777777);
const Rgb kNoteInk = rgb(0x333333);
const Rgb kLight = rgb(0xdddddd);

const TextStyle kBody{11, false, kInk};
const TextStyle kHeading{18, true, kInk};
const TextStyle kMeta{10, false, kMuted};
const TextStyle kLabel{9, false, kLabelInk};
const TextStyle kColumnHead{9, true, kMuted};
const TextStyle kTotal{13, true, kInk};
const TextStyle kNote{10, false, kNoteInk};
const TextStyle kFooter{9, false, kMuted};

// The no-break spaces tie the padding to the dot; a line can wrap only at the ordinary spaces
// outside them.
constexpr std::string_view kDot = " \u00a0\u00b7\u00a0 ";
constexpr std::string_view kSmallBusinessNote =
    "Gemäß § 19 Abs. 1 UStG wird keine Umsatzsteuer berechnet (Kleinunternehmerregelung).";

// A stored "YYYY-MM-DD" as the page's German reader writes it; any other text as it stands.
std::string printed_date(const std::string& stored) {
  const auto date = base::parse_calendar_date(stored);
  return date ? base::german_date_text(*date) : stored;
}

// Empty without a start date, even if an end date is stored. An end that is absent or the same
// text as the start gives the single-day wording.
std::string supply_line(const InvoicePdfData& d) {
  if (!d.service_date_from) {
    return "";
  }
  if (!d.service_date_to || *d.service_date_to == *d.service_date_from) {
    return "Leistungsdatum: " + printed_date(*d.service_date_from);
  }
  return "Leistungszeitraum: " + printed_date(*d.service_date_from) + " \u2013 " +
         printed_date(*d.service_date_to);
}

std::string issuer_text(const InvoicePdfData& d) {
  std::string text = d.issuer_name + "\n" + d.issuer_address;
  if (is_present(d.issuer_tax_number)) {
    text += "\nSteuernummer: " + *d.issuer_tax_number;
  }
  if (is_present(d.issuer_vat_id)) {
    text += "\nUSt-IdNr.: " + *d.issuer_vat_id;
  }
  return text;
}

// A line of its own below the last, `gap` below it; nothing but the gap when empty.
void text_line(PdfPages& pages, std::string_view text, const TextStyle& style, double gap) {
  // The gap comes before the page check: if the text moves to a new page, the position starts
  // again at the top and the gap is dropped.
  pages.advance(gap);
  const PdfText laid = pages.lay_out(text, style, pages.width());
  pages.make_room(laid.height());
  pages.draw(laid, 0);
  pages.advance(laid.height());
}

// Both columns are laid out before either is drawn, because the taller one decides how much room
// the block needs and where the next one starts. Each takes 45 % of the width and the second ends
// at the right margin: of about 493 points the columns get 222 each, and the second starts at 271.
void parties(PdfPages& pages, const InvoicePdfData& d) {
  const double column = pages.width() * 0.45;
  struct Party {
    PdfText label;
    PdfText body;
  };
  const std::array<Party, 2> both = {
      Party{pages.lay_out("AUSSTELLER", kLabel, column),
            pages.lay_out(issuer_text(d), kBody, column)},
      Party{pages.lay_out("RECHNUNG AN", kLabel, column),
            pages.lay_out(d.customer_name + "\n" + d.customer_address, kBody, column)}};
  const double gap = 4 * kPx;
  double height = 0;
  for (const Party& party : both) {
    height = std::max(height, party.label.height() + gap + party.body.height());
  }
  pages.advance(24 * kPx);
  pages.make_room(height);
  for (std::size_t i = 0; i < both.size(); ++i) {
    const double x = i == 0 ? 0 : pages.width() - column;
    pages.draw(both[i].label, x);
    pages.draw(both[i].body, x, both[i].label.height() + gap);
  }
  pages.advance(height);
}

// A description as long as a new invoice may hold; a longer one, from a position written
// elsewhere, is shortened with an ellipsis rather than filling pages.
std::string shown_description(std::string_view description) {
  if (base::utf8_length(description) <= kMaxDescriptionCharacters) {
    return std::string(description);
  }
  return std::string(base::utf8_prefix(description, kMaxDescriptionCharacters)) + "…";
}

// The position table: description, quantity, unit price, rate and line total. The number
// columns are as wide as their widest cell; the description takes the rest.
class PositionTable {
 public:
  PositionTable(PdfPages& pages, const InvoicePdfData& d) : pages_(pages), d_(d) {
    // Widths of the four number columns only: index 0 here is column 1 of the table, hence the c +
    // 1 below.
    std::array<double, 4> widest{};
    const auto widen = [&](std::size_t column, std::string_view text, const TextStyle& style) {
      widest[column] = std::max(widest[column], pages_.lay_out(text, style, -1).width());
    };
    for (std::size_t c = 0; c < 4; ++c) {
      widen(c, kHeads[c + 1], kColumnHead);
    }
    // Every position is measured before the first row is drawn, so that all rows, on all pages,
    // share the same column widths. A width of -1 measures the text unwrapped.
    for (const InvoiceLine& line : d_.lines) {
      const auto cells = number_cells(line);
      for (std::size_t c = 0; c < 4; ++c) {
        widen(c, cells[c], kBody);
      }
    }
    double numbers = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      // lay_out_row takes the padding off again, so it has to be added here. A widest cell of 40
      // points gives a column of 40 + 6 + 9 = 55 and a text width of 49; as the text is aligned
      // right, the spare 9 fall on its left as the gap.
      widths_[c + 1] = widest[c] + 2 * kPadX + kGap;
      numbers += widths_[c + 1];
    }
    // The floor of 30 % keeps the description readable beside very wide amounts. At 493 points,
    // number columns of 200 leave it 293; once they need more than about 345, it stays at 148.
    widths_[0] = std::max(pages_.width() - numbers, pages_.width() * 0.3);
  }

  void draw() {
    pages_.advance(24 * kPx);
    const Row head = lay_out_row(kHeads, kColumnHead);
    bool header_drawn = false;
    for (const InvoiceLine& line : d_.lines) {
      const auto numbers = number_cells(line);
      const std::string description = shown_description(line.description);
      const std::array<std::string_view, 5> cells = {description, numbers[0], numbers[1],
                                                     numbers[2], numbers[3]};
      const Row row = lay_out_row(cells, kBody);
      // The header opens the table and every page the table goes on to.
      if (!header_drawn || row.height > pages_.room()) {
        // Header and row are asked for together, so a header is not left alone at the foot of a
        // page. With 30 points left, a header of 25 and a row of 40 need 66.5: both go to the next
        // page. A row that still fits skips this branch and follows the one above without a
        // header.
        pages_.make_room(head.height + 2 * kPx + row.height);
        draw_row(head, 2 * kPx, kInk);
        header_drawn = true;
      }
      pages_.make_room(row.height);
      draw_row(row, 1 * kPx, kLight);
    }
    // Reached without a drawn header only when there are no positions; the table then consists of
    // its column heads.
    if (!header_drawn) {
      draw_row(head, 2 * kPx, kInk);
    }
  }

 private:
  static constexpr double kPadX = 4 * kPx;
  static constexpr double kPadY = 6 * kPx;
  static constexpr double kGap = 12 * kPx;  // between two number columns
  // This order is shared by widths_, by the cells put together in draw and, from the second entry
  // on, by number_cells; a column has to be changed in all of them.
  static constexpr std::array<std::string_view, 5> kHeads = {"BESCHREIBUNG", "MENGE", "EINZELPREIS",
                                                             "UST.", "GESAMT"};

  struct Row {
    std::array<PdfText, 5> cells;
    double height = 0;
  };

  // For a small business the rate cell is empty but the column stays, as wide as its heading
  // needs.
  std::array<std::string, 4> number_cells(const InvoiceLine& line) const {
    return {std::to_string(line.quantity), base::format_money(line.unit_price_cents, d_.currency),
            d_.small_business ? std::string() : format_tax_rate(line.tax_rate_bp),
            base::format_money(line.line_total_cents, d_.currency)};
  }

  Row lay_out_row(std::span<const std::string_view, 5> texts, const TextStyle& style) const {
    Row row;
    double tallest = 0;
    for (std::size_t c = 0; c < 5; ++c) {
      TextStyle cell = style;
      cell.align = c == 0 ? Align::left : Align::right;
      row.cells[c] = pages_.lay_out(texts[c], cell, widths_[c] - 2 * kPadX);
      tallest = std::max(tallest, row.cells[c].height());
    }
    // The tallest cell sets the height, with 4.5 points of padding above and below: a tallest cell
    // of 13 gives a row of 22. The border is not included; draw_row adds it when advancing.
    row.height = tallest + 2 * kPadY;
    return row;
  }

  // Makes no page check of its own. Cells and rule are placed relative to the row's top edge, so
  // the advance has to come last.
  void draw_row(const Row& row, double border, Rgb border_color) {
    double x = 0;
    for (std::size_t c = 0; c < 5; ++c) {
      pages_.draw(row.cells[c], x + kPadX, kPadY);
      x += widths_[c];
    }
    pages_.rule(0, pages_.width(), row.height, border, border_color);
    pages_.advance(row.height + border);
  }

  // Held by reference: pages and data must outlive the table, which draw_invoice creates and draws
  // within one statement.
  PdfPages& pages_;
  const InvoicePdfData& d_;
  std::array<double, 5> widths_{};
};

// The total lines in the right 40 % of the page: label on the left, amount on the right.
void totals(PdfPages& pages, const InvoicePdfData& d) {
  // All lines are laid out first and given room as one block, so a page break does not part the
  // grand total from the net and tax lines above it.
  const double width = pages.width() * 0.4;
  const double x = pages.width() - width;
  struct Line {
    PdfText label;
    PdfText amount;
    double height = 0;
  };
  const auto line_of = [&](std::string_view label, std::int64_t cents, const TextStyle& style) {
    TextStyle right = style;
    right.align = Align::right;
    Line line;
    line.amount = pages.lay_out(base::format_money(cents, d.currency), right, -1);
    // The label wraps in what the unwrapped amount leaves, less 6 points between them: of 197
    // points and an amount of 60, it gets 131. The minimum of 1 matters because a negative width
    // would switch wrapping off.
    line.label = pages.lay_out(label, style, std::max(width - line.amount.width() - 6, 1.0));
    line.height = std::max(line.label.height(), line.amount.height()) + 8 * kPx;
    return line;
  };
  std::vector<Line> lines;
  // A small business gets a single net line and no tax rows. Otherwise each rate adds two lines,
  // so two rates make five lines above the total.
  if (d.small_business) {
    lines.push_back(line_of("Gesamtbetrag (netto)", d.subtotal_cents, kBody));
  } else {
    lines.push_back(line_of("Zwischensumme (netto)", d.subtotal_cents, kBody));
    for (const InvoicePdfTaxRow& row : d.tax_rows) {
      const std::string rate = format_tax_rate(row.tax_rate_bp);
      lines.push_back(line_of("Nettobetrag " + rate, row.net_cents, kBody));
      lines.push_back(line_of("zzgl. USt. " + rate, row.tax_cents, kBody));
    }
  }
  const Line total = line_of("Gesamtbetrag", d.total_cents, kTotal);
  const double rule = 2 * kPx;
  const double total_top = 4 * kPx;  // the total's padding above, beside the others' 4 px
  // Has to equal the sum of the advances made below, or the block could run past the space
  // make_room granted.
  double height = rule + total_top + total.height;
  for (const Line& line : lines) {
    height += line.height;
  }
  pages.advance(16 * kPx);
  pages.make_room(height);
  const auto draw_line = [&](const Line& line) {
    pages.draw(line.label, x, 4 * kPx);
    // An unwrapped amount has no column to align in, so its right edge is brought to the margin by
    // subtracting its measured width.
    pages.draw(line.amount, pages.width() - line.amount.width(), 4 * kPx);
    pages.advance(line.height);
  };
  for (const Line& line : lines) {
    draw_line(line);
  }
  pages.rule(x, width, 0, rule, kInk);
  pages.advance(rule + total_top);
  draw_line(total);
}

// Follows the content instead of sitting at the foot of each page: it is printed once, 36 points
// below the last block, or at the top of a new page if it does not fit.
void footer(PdfPages& pages, const InvoicePdfData& d) {
  const PdfText text = pages.lay_out("Bankverbindung: IBAN " + d.bank_iban + std::string(kDot) +
                                         "BIC " + d.bank_bic + "\n" + d.footer_note,
                                     kFooter, pages.width());
  const double rule = 1 * kPx;
  const double padding = 12 * kPx;
  pages.advance(48 * kPx);
  pages.make_room(rule + padding + text.height());
  pages.rule(0, pages.width(), 0, rule, kLight);
  pages.draw(text, 0, rule + padding);
  pages.advance(rule + padding + text.height());
}

// The order of these calls is the order on the page, since each block starts where the last one
// left the position.
void draw_invoice(PdfPages& pages, const InvoicePdfData& d) {
  text_line(pages, "RECHNUNG", kHeading, 0);
  text_line(pages,
            "Rechnungsnummer: " + d.invoice_number + std::string(kDot) +
                "Rechnungsdatum: " + printed_date(d.issued_on),
            kMeta, 4 * kPx);
  // Called even without a service date: the empty text draws nothing, but the 3-point gap is still
  // added. The due date below leaves out its gap as well.
  text_line(pages, supply_line(d), kMeta, 4 * kPx);
  if (d.due_on) {
    text_line(pages, "Zahlbar bis: " + printed_date(*d.due_on), kMeta, 4 * kPx);
  }
  parties(pages, d);
  PositionTable(pages, d).draw();
  totals(pages, d);
  if (d.small_business) {
    text_line(pages, kSmallBusinessNote, kNote, 20 * kPx);
  }
  footer(pages, d);
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> layout_invoice_pdf(
    const platform::PdfPagesOpener& open_pages, const InvoicePdfData& data) {
  if (!open_pages) {
    return std::unexpected(std::string(platform::kPdfPagesMissing));
  }
  const platform::PdfMargins margins{20 * kMm, 18 * kMm, 20 * kMm, 18 * kMm};
  auto pages = open_pages(margins, "Rechnung " + data.invoice_number);
  if (!pages) {
    return std::unexpected(std::move(pages).error());
  }
  draw_invoice(**pages, data);
  // A warning does not fail the document: it is logged and the bytes are still returned.
  for (const std::string& warning : (*pages)->warnings()) {
    logging::warn(kTarget, "invoice PDF layout warning", {{"w", warning}});
  }
  return (*pages)->finish();
}

}  // namespace mirevast::invoicing
