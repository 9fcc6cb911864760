/*
 * Interprets content operations over a clip, a matrix and a current path, and appends images and
 * fills to the shared context in painting order. Operations arrive from read_content through
 * Walk::handle; a form painted by "Do" runs a nested walk_content on the same context, so items,
 * caches and budgets are shared while the state stack and the path are not. Path parts are
 * transformed by the matrix in force when they arrive, so a later "cm" does not move them. A spent
 * budget sets the exhausted flag, which ends the enclosing walks one after another.
 */
#include "platform/linux/pdf/pdf_content_walk.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/linux/pdf/pdf_content_reader.hpp"
#include "platform/linux/pdf/pdf_image_encoding.hpp"
#include "platform/linux/pdf/pdf_stream_data.hpp"

namespace mirevast::platform {

namespace {

// Forms nest at most four levels below the page's own content.
constexpr int kDeepestFormDepth = 3;
// A 200 by 200 image just qualifies. Smaller ones leave no item and do not set image_drawn.
constexpr std::int64_t kLargeEnoughPixels = 40'000;

// What is known of the current path: nothing in it yet, one lone rectangle, other parts inside a
// bounding box, or parts without known bounds. Of the non-empty states only the lone rectangle can
// narrow a clip or be recorded as an exact fill.
struct PathEmpty {};
struct PathRectangle {
  PdfRect rect;
};
struct PathOpen {
  PdfRect rect;
};
struct PathOpenIndeterminate {};
using PathExtent = std::variant<PathEmpty, PathRectangle, PathOpen, PathOpenIndeterminate>;

// The bounds of a new path part; none when they cannot be known.
using PartBounds = std::optional<PdfRect>;

bool is_number(const ContentOperand& operand) {
  return operand.kind == ContentOperand::Kind::number;
}

// Operands after the sixth are ignored. With fewer than six, or a non-number among them, there is
// no matrix and "cm" changes nothing.
std::optional<PdfMatrix> matrix_from_operands(const std::vector<ContentOperand>& operands) {
  if (operands.size() < 6 || !std::all_of(operands.begin(), operands.begin() + 6, is_number)) {
    return std::nullopt;
  }
  return PdfMatrix{operands[0].number, operands[1].number, operands[2].number,
                   operands[3].number, operands[4].number, operands[5].number};
}

// The points of a segment, in single precision as a drawing program would hold them.
PartBounds segment_bounds(const PdfMatrix& m, const std::vector<ContentOperand>& operands) {
  // Operands are x, y pairs: one pair for "m" and "l", two for "v" and "y", three for "c". A curve
  // stays within the hull of its points, so control points count too and the box may be larger
  // than the curve.
  if (operands.size() < 2 || operands.size() % 2 != 0 ||
      !std::all_of(operands.begin(), operands.end(), is_number)) {
    return std::nullopt;
  }
  // An inverted infinite box lets the first point set all four sides.
  PdfRect bounds{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity()};
  for (std::size_t i = 0; i < operands.size(); i += 2) {
    const double x = static_cast<float>(operands[i].number);
    const double y = static_cast<float>(operands[i + 1].number);
    // With the matrix 2 0 0 2 10 20, the point 3 4 lands at x = 2*3 + 10 = 16 and y = 2*4 + 20 =
    // 28.
    const double px = m.a * x + m.c * y + m.e;
    const double py = m.b * x + m.d * y + m.f;
    if (!std::isfinite(px) || !std::isfinite(py)) {
      return std::nullopt;
    }
    bounds = unite(bounds, PdfRect{px, py, px, py});
  }
  return bounds;
}

// Takes x, y, width and height, and keeps them in double precision, unlike the points of a
// segment.
PartBounds rectangle_bounds(const PdfMatrix& m, const std::vector<ContentOperand>& operands) {
  if (operands.size() < 4 || !std::all_of(operands.begin(), operands.begin() + 4, is_number)) {
    return std::nullopt;
  }
  return transform_rect(m, operands[0].number, operands[1].number, operands[2].number,
                        operands[3].number);
}

// Adds one part to the path. A part without bounds makes the whole path indeterminate until a
// painting operator empties it. A second part ends the lone rectangle: under an identity matrix, 0
// 0 10 10 followed by 20 0 10 10 gives an open path whose box runs from x = 0 to 30, gap included.
PathExtent merged(const PathExtent& path, const PartBounds& part, bool is_rectangle) {
  if (!part || std::holds_alternative<PathOpenIndeterminate>(path)) {
    return PathOpenIndeterminate{};
  }
  if (std::holds_alternative<PathEmpty>(path)) {
    return is_rectangle ? PathExtent(PathRectangle{*part}) : PathExtent(PathOpen{*part});
  }
  if (const auto* rectangle = std::get_if<PathRectangle>(&path)) {
    return PathOpen{unite(rectangle->rect, *part)};
  }
  return PathOpen{unite(std::get<PathOpen>(path).rect, *part)};
}

// Closing keeps the box but gives up exactness, so "re h" can no longer serve as a clip or an
// exact fill. With no path started there is nothing to bound.
PathExtent closed(const PathExtent& path) {
  if (std::holds_alternative<PathEmpty>(path)) {
    return PathOpenIndeterminate{};
  }
  if (const auto* rectangle = std::get_if<PathRectangle>(&path)) {
    return PathOpen{rectangle->rect};
  }
  return path;
}

// The clip after "W" or "W*" with this path.
ClipRegion clipped(const ClipRegion& clip, const PathExtent& path) {
  // Once unknown, the clip stays unknown whatever path follows; only "Q" brings back an earlier
  // one.
  if (std::holds_alternative<ClipIndeterminate>(clip)) {
    return ClipIndeterminate{};
  }
  PdfRect shape;
  if (std::holds_alternative<PathEmpty>(path)) {
    // Clipping with an empty path leaves a clip without area.
    shape = PdfRect{0, 0, 0, 0};
  } else if (const auto* rectangle = std::get_if<PathRectangle>(&path)) {
    shape = rectangle->rect;
  } else {
    return ClipIndeterminate{};
  }
  // Narrowing keeps the part common to both. With no rectangle in force yet, the shape itself
  // becomes the clip.
  if (const auto* rect = std::get_if<PdfRect>(&clip)) {
    return intersect(*rect, shape);
  }
  return shape;
}

// What a fill of this path covers under this clip; none for an empty path.
std::optional<FillExtent> fill_extent(const ClipRegion& clip, const PathExtent& path) {
  // An exact extent needs a lone rectangle and a known clip. An unknown clip can only make the
  // fill smaller, so the path's own box still serves as an outer bound. For example, a rectangle
  // from x = 0 to 100 under a clip from 0 to 50 is exact from 0 to 50.
  const auto* rect_clip = std::get_if<PdfRect>(&clip);
  if (const auto* rectangle = std::get_if<PathRectangle>(&path)) {
    if (std::holds_alternative<ClipIndeterminate>(clip)) {
      return FillBounded{rectangle->rect};
    }
    return FillExact{rect_clip ? intersect(rectangle->rect, *rect_clip) : rectangle->rect};
  }
  if (const auto* open = std::get_if<PathOpen>(&path)) {
    return FillBounded{rect_clip ? intersect(open->rect, *rect_clip) : open->rect};
  }
  if (std::holds_alternative<PathOpenIndeterminate>(path)) {
    return FillIndeterminate{};
  }
  return std::nullopt;
}

// The operators that fill and stroke at once count as fills; the stroke's width is not added to
// the extent.
bool is_fill_operator(std::string_view op) {
  return op == "f" || op == "F" || op == "B" || op == "b" || op == "f*" || op == "B*" || op == "b*";
}

// These end the path without leaving an item, though a pending clip still takes effect.
bool is_stroke_or_end_operator(std::string_view op) {
  return op == "S" || op == "s" || op == "n";
}

bool is_segment_operator(std::string_view op) {
  return op == "m" || op == "l" || op == "c" || op == "v" || op == "y";
}

std::optional<PdfRect> form_box(QPDFObjectHandle dict, const PdfMatrix& form_matrix) {
  QPDFObjectHandle box = dict.getKey("/BBox");
  if (!box.isArray()) {
    return std::nullopt;
  }
  std::vector<QPDFObjectHandle> corners = box.getArrayAsVector();
  if (corners.size() < 4 ||
      !std::all_of(corners.begin(), corners.begin() + 4,
                   [](QPDFObjectHandle corner) { return corner.isNumber(); })) {
    return std::nullopt;
  }
  // The box is given as two corners, while transform_rect takes an origin and a size: [10 20 110
  // 70] is passed as 10, 20, 100, 50.
  const double x0 = corners[0].getNumericValue();
  const double y0 = corners[1].getNumericValue();
  return transform_rect(form_matrix, x0, y0, corners[2].getNumericValue() - x0,
                        corners[3].getNumericValue() - y0);
}

// A form is clipped to its box on top of the clip in force where it is painted. Without a usable
// box that limit is unknown, and so is the clip inside the form.
ClipRegion form_clip(const ClipRegion& clip, const std::optional<PdfRect>& box) {
  if (!box || std::holds_alternative<ClipIndeterminate>(clip)) {
    return ClipIndeterminate{};
  }
  if (const auto* rect = std::get_if<PdfRect>(&clip)) {
    return intersect(*rect, *box);
  }
  return *box;
}

// The walk of one content stream. It owns its state stack, path and name cache, so an unbalanced
// "q" or "Q" inside a form cannot disturb the walk that painted it.
class Walk {
 public:
  Walk(WalkContext& context, QPDFObjectHandle resources, const GraphicsState& initial, int depth)
      : context_(context),
        resources_(std::move(resources)),
        initial_(initial),
        state_(initial),
        depth_(depth) {}

  // Operations the walk cannot make sense of are passed over; false once the page's budget is
  // spent below this walk.
  bool handle(std::string_view op, const std::vector<ContentOperand>& operands) {
    try {
      apply(op, operands);
    } catch (const std::exception&) {
      // A damaged object behind one operation leaves just that operation without effect.
    }
    // Checked after each operation, because a nested form reports a spent budget only through this
    // flag.
    return !context_.exhausted;
  }

 private:
  void apply(std::string_view op, const std::vector<ContentOperand>& operands) {
    if (op == "q") {
      stack_.push_back(state_);
    } else if (op == "Q") {
      // A "Q" without its "q" goes back to the state the walk started with.
      state_ = stack_.empty() ? initial_ : stack_.back();
      if (!stack_.empty()) {
        stack_.pop_back();
      }
    } else if (op == "cm") {
      if (const auto m = matrix_from_operands(operands)) {
        // The new matrix goes in front: points pass through it first and then through the one
        // already in force.
        state_.matrix = concat_matrix(*m, state_.matrix);
      }
    } else if (is_segment_operator(op)) {
      path_ = merged(path_, segment_bounds(state_.matrix, operands), false);
    } else if (op == "re") {
      path_ = merged(path_, rectangle_bounds(state_.matrix, operands), true);
    } else if (op == "h") {
      path_ = closed(path_);
    } else if (op == "W" || op == "W*") {
      // Only noted here; the clip changes at the next painting operator, once the path is
      // complete.
      clip_pending_ = true;
    } else if (is_fill_operator(op)) {
      paint(true);
    } else if (is_stroke_or_end_operator(op)) {
      paint(false);
    } else if (op == "Do" && !operands.empty() && operands[0].kind == ContentOperand::Kind::name) {
      paint_xobject(operands[0].name);
    }
  }

  void paint(bool fills) {
    // Applied before the fill is recorded, so the item carries the new clip. For "re W f" under a
    // known clip, both the stored clip and the extent are the rectangle cut by the old clip.
    if (clip_pending_) {
      state_.clip = clipped(state_.clip, path_);
    }
    // Fills ahead of the first large image are dropped, as they cannot cover one. The flag lives
    // in the context, so an image inside a form counts for fills after the form as well.
    if (fills && context_.image_drawn) {
      if (auto extent = fill_extent(state_.clip, path_)) {
        context_.items.push_back({state_.clip, std::move(*extent)});
      }
    }
    path_ = PathEmpty{};
    clip_pending_ = false;
  }

  // What a name of the resources stands for, looked up once per walk: a form paints the same
  // few names over and over.
  struct XObject {
    enum class Kind { ignored, image, form };
    Kind kind = Kind::ignored;
    QPDFObjectHandle object;
  };

  // Names that lead nowhere are remembered as ignored too. The returned reference stays valid when
  // more names are added, since a std::map does not move its entries.
  const XObject& xobject_named(const std::string& name) {
    if (const auto known = xobjects_.find(name); known != xobjects_.end()) {
      return known->second;
    }
    XObject found;
    // Each lookup falls back to null when its container has the wrong type, so a broken link ends
    // as an ignored name.
    QPDFObjectHandle xobjects =
        resources_.isDictionary() ? resources_.getKey("/XObject") : QPDFObjectHandle::newNull();
    QPDFObjectHandle xobject =
        xobjects.isDictionary() ? xobjects.getKey("/" + name) : QPDFObjectHandle::newNull();
    QPDFObjectHandle subtype =
        xobject.isStream() ? xobject.getDict().getKey("/Subtype") : QPDFObjectHandle::newNull();
    if (subtype.isName() && subtype.getName() == "/Image") {
      found = {
          image_is_large_enough(xobject.getDict()) ? XObject::Kind::image : XObject::Kind::ignored,
          xobject};
    } else if (subtype.isName() && subtype.getName() == "/Form") {
      found = {XObject::Kind::form, xobject};
    }
    return xobjects_.emplace(name, std::move(found)).first->second;
  }

  // When the page's walk starts at depth 0, walks at depths 0 to 3 may open a form and one at
  // depth 4 may not. This also ends the recursion of a form that paints itself.
  void paint_xobject(const std::string& name) {
    const XObject& xobject = xobject_named(name);
    if (xobject.kind == XObject::Kind::image) {
      paint_image(picture_of(xobject.object));
    } else if (xobject.kind == XObject::Kind::form && depth_ <= kDeepestFormDepth) {
      paint_form(xobject.object);
    }
  }

  // The picture is null when the image could not be encoded; the item is recorded all the same,
  // with its place and clip.
  void paint_image(std::shared_ptr<const std::string> picture) {
    context_.image_drawn = true;
    if (!context_.items.empty()) {
      DrawnItem& last = context_.items.back();
      auto* previous = std::get_if<DrawnImage>(&last.drawn);
      // Comparing pointers is enough for one image object, because picture_of hands out the same
      // pointer each time. Only the last item is compared, so a fill in between keeps two
      // paintings apart and the painting order intact.
      if (previous != nullptr && previous->picture == picture &&
          previous->matrix == state_.matrix && last.clip == state_.clip) {
        ++previous->repeats;
        return;
      }
    }
    context_.items.push_back({state_.clip, DrawnImage{std::move(picture), state_.matrix}});
  }

  std::shared_ptr<const std::string> picture_of(QPDFObjectHandle image) {
    const QPDFObjGen id = image.getObjGen();
    if (const auto known = context_.pictures.find(id); known != context_.pictures.end()) {
      return known->second;
    }
    std::optional<std::string> encoded = encode_image_xobject(image);
    auto picture = encoded ? std::make_shared<const std::string>(std::move(*encoded)) : nullptr;
    // A failed encoding is stored as null, so a damaged image is not tried again at each painting.
    context_.pictures.emplace(id, picture);
    return picture;
  }

  void paint_form(QPDFObjectHandle form) {
    QPDFObjectHandle dict = form.getDict();
    QPDFObjectHandle matrix_entry = dict.getKey("/Matrix");
    // A missing or unusable matrix entry falls back to a default PdfMatrix.
    const PdfMatrix m =
        matrix_entry.isArray()
            ? matrix_from_objects(matrix_entry.getArrayAsVector()).value_or(PdfMatrix{})
            : PdfMatrix{};
    // Needed before the clip, because the form's box is given in the form's own coordinates.
    const PdfMatrix form_matrix = concat_matrix(m, state_.matrix);
    const GraphicsState form_state{form_clip(state_.clip, form_box(dict, form_matrix)),
                                   form_matrix};
    QPDFObjectHandle own_resources = dict.getKey("/Resources");
    // This pointer keeps the bytes alive during the nested walk, which reads them in place.
    const std::shared_ptr<const std::string> content = form_content(form);
    if (!content) {
      return;
    }
    // A form without resources of its own looks names up in those of the content that paints it.
    // The state goes in as a separate copy, so nothing has to be restored afterwards.
    walk_content(context_, *content, own_resources.isDictionary() ? own_resources : resources_,
                 form_state, depth_ + 1);
  }

  // The form's decoded data, counted against the page's content budget at every painting.
  std::shared_ptr<const std::string> form_content(QPDFObjectHandle form) {
    const QPDFObjGen id = form.getObjGen();
    std::shared_ptr<const std::string> content;
    if (const auto known = context_.form_contents.find(id); known != context_.form_contents.end()) {
      content = known->second;
    } else {
      // What is left of the budget caps the decoding itself, so an oversized form is given up
      // before it is held in full.
      DecodedStream decoded = decode_stream(form, context_.content_bytes_left);
      if (decoded.status == DecodedStream::Status::over_limit) {
        context_.exhausted = true;
        return nullptr;
      }
      // When the filters fail, the stored bytes are read as content instead.
      content = std::make_shared<const std::string>(decoded.status == DecodedStream::Status::decoded
                                                        ? std::move(decoded.data)
                                                        : stored_stream_data(form));
      context_.form_contents.emplace(id, content);
    }
    // Cached content is charged again: with 64 MiB left, a 30 MiB form can be painted twice, and
    // the third painting finds 4 MiB left and exhausts the page.
    if (content->size() > context_.content_bytes_left) {
      context_.exhausted = true;
      return nullptr;
    }
    context_.content_bytes_left -= content->size();
    return content;
  }

  WalkContext& context_;
  QPDFObjectHandle resources_;
  const GraphicsState initial_;
  GraphicsState state_;
  std::vector<GraphicsState> stack_;
  PathExtent path_ = PathEmpty{};
  bool clip_pending_ = false;
  int depth_;
  std::map<std::string, XObject, std::less<>> xobjects_;
};

// Clamps instead of overflowing: 2^40 by 2^40 gives the largest 64-bit value, so such an image
// still counts as large.
std::int64_t saturating_product(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max()
                              : std::numeric_limits<std::int64_t>::min();
  }
  return product;
}

}  // namespace

void walk_content(WalkContext& context, std::string_view content, QPDFObjectHandle resources,
                  const GraphicsState& initial, int depth) {
  // Content that is no content stream draws nothing: what it appended goes, and so do the
  // paintings it added to the last image before it.
  const std::size_t drawn_before = context.items.size();
  // Used only before the walk starts: appending items may move the vector's storage, which is why
  // the image is looked up again below.
  DrawnImage* const last_image =
      drawn_before == 0 ? nullptr : std::get_if<DrawnImage>(&context.items.back().drawn);
  const std::size_t repeats_before = last_image != nullptr ? last_image->repeats : 0;
  Walk walk(context, std::move(resources), initial, depth);
  const ContentRead read =
      read_content(content, context.operations_left,
                   [&walk](std::string_view op, const std::vector<ContentOperand>& operands) {
                     return walk.handle(op, operands);
                   });
  if (read == ContentRead::malformed) {
    // Items from forms painted by this content go too, as they were appended to the same list. The
    // spent budget is not given back, and the content that painted this one goes on.
    context.items.resize(drawn_before);
    if (drawn_before > 0) {
      if (auto* image = std::get_if<DrawnImage>(&context.items.back().drawn)) {
        image->repeats = repeats_before;
      }
    }
  } else if (read == ContentRead::stopped) {
    context.exhausted = true;
  }
}

std::optional<PdfMatrix> matrix_from_objects(const std::vector<QPDFObjectHandle>& objects) {
  if (objects.size() < 6 ||
      !std::all_of(objects.begin(), objects.begin() + 6,
                   [](QPDFObjectHandle object) { return object.isNumber(); })) {
    return std::nullopt;
  }
  const auto value = [&objects](std::size_t i) {
    QPDFObjectHandle number = objects[i];
    return number.getNumericValue();
  };
  return PdfMatrix{value(0), value(1), value(2), value(3), value(4), value(5)};
}

bool image_is_large_enough(QPDFObjectHandle dict) {
  QPDFObjectHandle width = dict.getKey("/Width");
  QPDFObjectHandle height = dict.getKey("/Height");
  // References are refused here just as in the encoder, which also wants both sides as direct
  // integers.
  if (width.isIndirect() || height.isIndirect() || !width.isInteger() || !height.isInteger()) {
    return false;
  }
  return saturating_product(width.getIntValue(), height.getIntValue()) >= kLargeEnoughPixels;
}

}  // namespace mirevast::platform
