/*
 * Turns a page's drawn items into the pictures worth recognising and at most one reason against
 * reading them. Each image starts as its placed rectangle, is cut by its clip and by the fills
 * painted after it, and ends as a visible part in picture fractions. What goes wrong on the way is
 * kept in flags for the whole page, which are ranked once all items have been considered. The
 * public functions differ in their source, a file or bytes, and share this evaluation through one
 * visitor.
 */
#include "domains/documents/pdf/pdf_page_images.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mirevast::documents {

namespace {

using platform::ClipIndeterminate;
using platform::ClipRegion;
using platform::DrawnImage;
using platform::DrawnItem;
using platform::FillBounded;
using platform::FillExact;
using platform::FillExtent;
using platform::FillIndeterminate;
using platform::PdfMatrix;
using platform::PdfRect;

// Evaluation ends after this many visible images, which also caps the pictures kept for a page.
constexpr std::size_t kCountedImages = 8;
// A share of 99.5 % counts as all of it: edges within half a percent are the same edge.
constexpr double kWholeShare = 0.995;

// Refuses NaN and infinity as well as zero and negative values, since a broken matrix can yield
// any of them.
bool all_finite_positive(double value) {
  return std::isfinite(value) && value > 0;
}

// Evaluation of the drawn items, in painting order: which images are visible, and how much.
class Evaluation {
 public:
  Evaluation(const std::vector<DrawnItem>& items, bool upright)
      : items_(items), upright_(upright) {}

  void run() {
    for (std::size_t i = 0; i < items_.size() && counted_ < kCountedImages; ++i) {
      if (const auto* image = std::get_if<DrawnImage>(&items_[i].drawn)) {
        // Every painting of a repeated image fares the same: one that is not counted ends it.
        for (std::size_t painted = 0; painted < image->repeats && counted_ < kCountedImages;
             ++painted) {
          // Each early return in consider leaves the count alone. A hidden image painted a
          // thousand times is therefore examined once, while a visible one painted three times
          // gives three pictures.
          const std::size_t counted_before = counted_;
          consider(*image, items_[i].clip, i);
          if (counted_ == counted_before) {
            break;
          }
        }
      }
    }
  }

  // The order of the checks is the ranking, and it differs from the order of the enumerators. One
  // turned image next to a readable one gives RotatedOrMirrored although a picture was found.
  std::optional<PageImageReason> reason() const {
    if (hidden_) {
      return PageImageReason::NotVisible;
    }
    if (undetermined_) {
      return PageImageReason::VisibilityIndeterminate;
    }
    if (turned_) {
      return PageImageReason::RotatedOrMirrored;
    }
    if (unsupported_) {
      return PageImageReason::UnsupportedFormat;
    }
    if (partial_) {
      return PageImageReason::PartlyHidden;
    }
    if (pictures_.empty()) {
      return PageImageReason::NoReadableImage;
    }
    return pictures_.size() == 1 ? std::nullopt : std::optional(PageImageReason::SeveralImages);
  }

  void mark_undetermined() { undetermined_ = true; }
  std::vector<PageImage> take_pictures() { return std::move(pictures_); }

 private:
  // Positive a and d exclude mirroring and half turns. The skew allowed is a thousandth of the
  // larger scale: with a = 600 and d = 800, b and c may reach 0.8.
  bool is_straight(const PdfMatrix& m) const {
    const double scale = std::max(std::abs(m.a), std::abs(m.d));
    return all_finite_positive(scale) && m.a > 0 && m.d > 0 &&
           std::max(std::abs(m.b), std::abs(m.c)) <= 0.001 * scale && upright_;
  }

  void consider(const DrawnImage& image, const ClipRegion& clip, std::size_t index) {
    const PdfMatrix& m = image.matrix;
    if (!is_straight(m)) {
      turned_ = true;
      return;
    }
    // With skew this small the unit square is taken as an upright rectangle from (e, f), a wide
    // and d high.
    const PdfRect placed{m.e, m.f, m.e + m.a, m.f + m.d};
    if (!all_finite_positive(area(placed))) {
      hidden_ = true;
      return;
    }
    if (std::holds_alternative<ClipIndeterminate>(clip)) {
      undetermined_ = true;
      return;
    }
    PdfRect visible = placed;
    if (const auto* rect = std::get_if<PdfRect>(&clip)) {
      visible = intersect(placed, *rect);
      // Negated so that a NaN area counts as hidden too.
      if (!(area(visible) > 0)) {
        hidden_ = true;
        return;
      }
    }
    // The flag that explains the failure is already set when this returns false.
    if (!subtract_later_fills(visible, index)) {
      return;
    }
    if (!(area(visible) > 0)) {
      hidden_ = true;
      return;
    }
    // Worked out before the format is checked, so an unsupported image that is cut off sets both
    // flags; reason() then names the format.
    const VisiblePart part = visible_part(placed, visible, m);
    if (!image.picture) {
      unsupported_ = true;
    } else {
      pictures_.push_back({image.picture, part});
    }
    // Images in an unsupported format count as well, though they add no picture.
    ++counted_;
  }

  // False when a later fill hides the image or makes its visibility unknown.
  bool subtract_later_fills(PdfRect& visible, std::size_t index) {
    for (std::size_t j = index + 1; j < items_.size(); ++j) {
      const auto* fill = std::get_if<FillExtent>(&items_[j].drawn);
      // Later images are not subtracted; only fills reduce the visible part.
      if (fill == nullptr) {
        continue;
      }
      if (std::holds_alternative<FillIndeterminate>(*fill)) {
        undetermined_ = true;
        return false;
      }
      if (const auto* bounded = std::get_if<FillBounded>(fill)) {
        // The fill may lie anywhere in its bounds, so an overlap leaves the result open, while
        // bounds that miss the visible part cannot matter.
        if (area(intersect(bounded->rect, visible)) > 0) {
          undetermined_ = true;
          return false;
        }
        continue;
      }
      // The visible part shrinks with each fill, so the next one is measured against what is left.
      if (!cut_strip(visible, intersect(std::get<FillExact>(*fill).rect, visible))) {
        return false;
      }
    }
    return true;
  }

  // The covered part must be a strip along one edge, which the visible part loses.
  bool cut_strip(PdfRect& v, const PdfRect& covered) {
    if (!(area(covered) > 0)) {
      return true;
    }
    // Tested before the edges, since a cover this large would otherwise be treated as a strip.
    if (area(covered) >= kWholeShare * area(v)) {
      hidden_ = true;
      return false;
    }
    // Half a percent of each side: on a visible part 600 wide and 800 high, an edge may be off by
    // 3 across and 4 upwards.
    const double tx = (1 - kWholeShare) * (v.x1 - v.x0);
    const double ty = (1 - kWholeShare) * (v.y1 - v.y0);
    const bool left = covered.x0 <= v.x0 + tx;
    const bool bottom = covered.y0 <= v.y0 + ty;
    const bool right = covered.x1 >= v.x1 - tx;
    const bool top = covered.y1 >= v.y1 - ty;
    // Three touched edges make a strip, and the visible part then begins where it ends. In a
    // visible part of 600 by 800 from the origin, a fill over the lowest 100 touches left, bottom
    // and right, so y0 becomes 100.
    if (left && bottom && right) {
      v.y0 = covered.y1;
    } else if (left && bottom && top) {
      v.x0 = covered.x1;
    } else if (left && !bottom && right && top) {
      v.y1 = covered.y0;
    } else if (!left && bottom && top && right) {
      v.x1 = covered.x0;
    } else {
      // A patch in a corner or in the middle, or a band across it, leaves no single rectangle.
      undetermined_ = true;
      return false;
    }
    return true;
  }

  // In fractions of the picture, whose rows run from the top while page space runs upwards.
  VisiblePart visible_part(const PdfRect& placed, const PdfRect& visible, const PdfMatrix& m) {
    // Absorbs rounding from the matrix arithmetic, so an untouched picture does not come out as a
    // crop with tiny offsets.
    const double epsilon = std::max({placed.x1 - placed.x0, placed.y1 - placed.y0, 1.0}) * 1e-9;
    if (std::abs(visible.x0 - placed.x0) <= epsilon &&
        std::abs(visible.y0 - placed.y0) <= epsilon &&
        std::abs(visible.x1 - placed.x1) <= epsilon &&
        std::abs(visible.y1 - placed.y1) <= epsilon) {
      return {};
    }
    if (area(visible) < kWholeShare * area(placed)) {
      partial_ = true;
    }
    const auto fraction = [](double value) { return std::clamp(value, 0.0, 1.0); };
    const double fx0 = fraction((visible.x0 - m.e) / m.a);
    const double fy0 = fraction((visible.y0 - m.f) / m.d);
    const double fx1 = fraction((visible.x1 - m.e) / m.a);
    const double fy1 = fraction((visible.y1 - m.f) / m.d);
    // Left, top, width and height. If the lowest 100 of 800 are covered, fy0 is 0.125 and fy1 is
    // 1, which gives a top of 0 and a height of 0.875.
    return {fx0, 1 - fy1, std::max(fx1 - fx0, 0.0), std::max(fy1 - fy0, 0.0)};
  }

  // Held by reference: the items must outlive the evaluation.
  const std::vector<DrawnItem>& items_;
  const bool upright_;
  // Flags are set and never cleared, so one image can decide the reason for the page.
  bool hidden_ = false;
  bool undetermined_ = false;
  bool turned_ = false;
  bool unsupported_ = false;
  bool partial_ = false;
  std::size_t counted_ = 0;
  std::vector<PageImage> pictures_;
};

PageImageOutcome page_outcome(std::int64_t number, const platform::PdfPageDrawing& drawing) {
  Evaluation evaluation(drawing.items, drawing.upright);
  evaluation.run();
  // What an unfinished walk would still have drawn may hide any of the pictures.
  if (drawing.exhausted) {
    // A hidden image still outranks this in reason().
    evaluation.mark_undetermined();
  }
  // Must come before take_pictures(), which moves the list away; an emptied list would read as
  // NoReadableImage.
  const std::optional<PageImageReason> reason = evaluation.reason();
  return {evaluation.take_pictures(), number, reason};
}

// The returned function holds its own copy of visit. A page without a drawing still gets an
// outcome, so it can be named as unread.
platform::PdfPageVisit page_image_visit(const std::function<void(PageImageOutcome)>& visit) {
  return [visit](std::int64_t page, std::optional<platform::PdfPageDrawing> drawing) {
    // Handed on and let go: a page's pictures are gone before the next page is read.
    visit(drawing ? page_outcome(page, *drawing)
                  : PageImageOutcome{{}, page, PageImageReason::NoReadableImage});
  };
}

}  // namespace

std::string_view page_image_phrase(PageImageReason reason) {
  switch (reason) {
    case PageImageReason::NoReadableImage:
      return "kein auslesbares Bild";
    case PageImageReason::UnsupportedFormat:
      return "Bildformat wird nicht unterstützt";
    case PageImageReason::RotatedOrMirrored:
      return "Bild ist gedreht oder gespiegelt";
    case PageImageReason::NotVisible:
      return "Bild ist nicht sichtbar";
    case PageImageReason::PartlyHidden:
      return "Bild ist teilweise verdeckt oder abgeschnitten";
    case PageImageReason::VisibilityIndeterminate:
      return "Sichtbarkeit nicht bestimmbar";
    case PageImageReason::SeveralImages:
      return "Seite besteht aus mehreren Bildern";
  }
  // Reached only by a value outside the enumerators.
  return "kein auslesbares Bild";
}

std::expected<void, platform::PdfUnread> visit_pdf_file_page_images(
    platform::PdfReader& reader, const std::filesystem::path& file,
    const std::function<bool(std::int64_t)>& wanted,
    const std::function<void(PageImageOutcome)>& visit) {
  return reader.visit_file_drawings(file, wanted, page_image_visit(visit));
}

std::vector<PageImageOutcome> pdf_page_images(platform::PdfReader& reader,
                                              std::span<const std::uint8_t> bytes) {
  std::vector<PageImageOutcome> outcomes;
  const auto keep = [&](PageImageOutcome outcome) { outcomes.push_back(std::move(outcome)); };
  // Bytes that are no PDF, or a program without its PDF reading, give no outcome at all.
  (void)reader.visit_drawings(
      bytes, [](std::int64_t) { return true; }, page_image_visit(keep));
  return outcomes;
}

}  // namespace mirevast::documents
