// Deciding which PDF pages are one readable picture: the page analysis over real PDF files put
// together in the test, the content walk's geometry, and the encoding of image objects as the
// picture files recognition reads. No recognition runs here.

#include "domains/documents/pdf/pdf_page_images.hpp"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <span>

#include "platform/linux/pdf/linux_pdf_reader.hpp"
#include "platform/linux/pdf/pdf_content_walk.hpp"
#include "platform/linux/pdf/pdf_image_encoding.hpp"
#include "support/child_process.hpp"
#include "support/hostile_pdf.hpp"
#include "support/pdf_objects.hpp"
#include "support/text_pictures.hpp"

namespace mirevast::documents {
namespace {

using testing::image_xobject;
using testing::pdf_of_pages;
using testing::PdfObjects;
using testing::PdfTestPage;

constexpr std::string_view kJpegData = "stands for JPEG data";
// 2480 x 3508 is far above the 200 x 200 at which the size cases below begin to accept an image,
// so a page holding this object is refused only for how it is drawn. The data need not be a real
// JPEG, because the tests expect it back undecoded.
const std::string kScan = image_xobject(2480, 3508, "/DeviceGray", "/DCTDecode", kJpegData);
// An image always fills the unit square, so the matrix alone sets its size: 595 x 842 with no
// offset covers exactly the MediaBox [0 0 595 842] used by these pages.
constexpr std::string_view kFullPageImage = "q 595 0 0 842 0 0 cm /Im0 Do Q";

// The span only borrows the string's bytes. Passing a temporary string is fine as long as the call
// using the span is part of the same full expression, as it is in the callers here.
std::span<const std::uint8_t> page_bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each call builds its own reader, so no reader state carries over from one case to the next.
std::vector<PageImageOutcome> pdf_page_images(std::span<const std::uint8_t> bytes) {
  platform::LinuxPdfReader reader;
  // The qualified name reaches the two-argument function of the enclosing namespace instead of
  // this one-argument helper of the same name.
  return documents::pdf_page_images(reader, bytes);
}

PageImageOutcome only_outcome(const PdfTestPage& page) {
  const auto outcomes = pdf_page_images(page_bytes_of(pdf_of_pages({page})));
  EXPECT_EQ(outcomes.size(), 1U);
  // A failed EXPECT does not end the function, and front() on an empty vector is undefined, so a
  // default outcome stands in and the caller's own checks go on to report the mismatch.
  return outcomes.empty() ? PageImageOutcome{} : outcomes.front();
}

PdfTestPage scanned_page(std::string content, std::string entries = "/MediaBox [0 0 595 842]") {
  return {std::move(content), {{"Im0", kScan}}, std::move(entries)};
}

TEST(PdfPageImages, ReadsTheOneScanOfAPageWithItsVisiblePart) {
  struct Case {
    const char* name;
    PdfTestPage page;
    std::optional<PageImageReason> reason;
    std::size_t pictures;
    // Compared only when exactly one picture is expected. The default stands for a picture seen in
    // full, as the "one scan" case shows.
    VisiblePart visible = {};
  };
  const std::string cmyk = image_xobject(2480, 3508, "/DeviceCMYK", "/FlateDecode",
                                         testing::deflated(std::string(100, '\0')));
  // Crops are fractions of the picture measured from its top left. An image 654.5 wide on a 595
  // page shows 595 / 654.5, about 0.909, of its width; a fill 84.2 high hides 0.1 of 842 at the
  // bottom, so the top stays 0 and the height becomes 0.9. Only fills painted after the image
  // count. What remains must be one rectangle: a fill in the middle or a triangle leaves the
  // visible part undetermined. A fill of 838.7 leaves a strip of 3.3 points, under half a percent,
  // which counts as not visible. 199 against 200 pixels pins the smallest accepted side.
  const Case cases[] = {
      {"one scan", scanned_page(std::string(kFullPageImage)), std::nullopt, 1},
      {"turned page",
       scanned_page(std::string(kFullPageImage), "/MediaBox [0 0 595 842] /Rotate 90"),
       PageImageReason::RotatedOrMirrored, 0},
      {"full turn",
       scanned_page(std::string(kFullPageImage), "/MediaBox [0 0 595 842] /Rotate 360"),
       std::nullopt, 1},
      {"mirrored", scanned_page("q 595 0 0 -842 0 842 cm /Im0 Do Q"),
       PageImageReason::RotatedOrMirrored, 0},
      {"overhang on the right", scanned_page("q 654.5 0 0 842 0 0 cm /Im0 Do Q"),
       PageImageReason::PartlyHidden, 1, VisiblePart{0, 0, 595.0 / 654.5, 1}},
      {"bottom tenth filled after",
       scanned_page(std::string(kFullPageImage) + " 0 0 595 84.2 re f"),
       PageImageReason::PartlyHidden, 1, VisiblePart{0, 0, 1, 0.9}},
      {"bottom tenth filled before",
       scanned_page("0 0 595 84.2 re f " + std::string(kFullPageImage)), std::nullopt, 1},
      {"fill in the middle", scanned_page(std::string(kFullPageImage) + " 100 300 200 200 re f"),
       PageImageReason::VisibilityIndeterminate, 0},
      {"curve over it", scanned_page(std::string(kFullPageImage) + " 10 10 m 300 500 l 20 400 l f"),
       PageImageReason::VisibilityIndeterminate, 0},
      {"almost all covered", scanned_page(std::string(kFullPageImage) + " 0 0 595 838.7 re f"),
       PageImageReason::NotVisible, 0},
      {"empty clip", scanned_page("W n " + std::string(kFullPageImage)),
       PageImageReason::NotVisible, 0},
      {"curved clip", scanned_page("0 0 m 595 0 l 300 842 l h W n " + std::string(kFullPageImage)),
       PageImageReason::VisibilityIndeterminate, 0},
      {"two scans", scanned_page("q 595 0 0 421 0 0 cm /Im0 Do Q q 595 0 0 421 0 421 cm /Im0 Do Q"),
       PageImageReason::SeveralImages, 2},
      {"CMYK samples",
       {std::string(kFullPageImage), {{"Im0", cmyk}}},
       PageImageReason::UnsupportedFormat,
       0},
      {"image of 199 x 200",
       {std::string(kFullPageImage),
        {{"Im0", image_xobject(199, 200, "/DeviceGray", "/DCTDecode", "x")}}},
       PageImageReason::NoReadableImage,
       0},
      {"image of 200 x 200",
       {std::string(kFullPageImage),
        {{"Im0", image_xobject(200, 200, "/DeviceGray", "/DCTDecode", "x")}}},
       std::nullopt,
       1},
      {"only text",
       {"BT /F1 12 Tf 72 700 Td (Rechnung) Tj ET", {}, "/MediaBox [0 0 595 842]", true},
       PageImageReason::NoReadableImage,
       0},
      {"content that does not parse", scanned_page(std::string(kFullPageImage) + " ) ] >>"),
       PageImageReason::NoReadableImage, 0},
  };
  for (const Case& c : cases) {
    const PageImageOutcome outcome = only_outcome(c.page);
    EXPECT_EQ(outcome.reason, c.reason) << c.name;
    // This has to be an ASSERT because images[0] is read below. The price is that a mismatch here
    // also ends the run for the cases that follow.
    ASSERT_EQ(outcome.images.size(), c.pictures) << c.name;
    EXPECT_EQ(outcome.page, 1) << c.name;
    if (c.pictures == 1) {
      const VisiblePart& seen = outcome.images[0].visible;
      // The crops come out of floating-point divisions such as 595 / 654.5, so they are compared
      // within a tolerance instead of exactly.
      EXPECT_NEAR(seen.crop_left, c.visible.crop_left, 1e-6) << c.name;
      EXPECT_NEAR(seen.crop_top, c.visible.crop_top, 1e-6) << c.name;
      EXPECT_NEAR(seen.crop_width, c.visible.crop_width, 1e-6) << c.name;
      EXPECT_NEAR(seen.crop_height, c.visible.crop_height, 1e-6) << c.name;
    }
  }
}

TEST(PdfPageImages, TheScanIsHandedOnAsStoredJpegData) {
  const PageImageOutcome outcome = only_outcome(scanned_page(std::string(kFullPageImage)));
  ASSERT_EQ(outcome.images.size(), 1U);
  // The placeholder text would not survive a decoder, so getting it back byte for byte shows that
  // the stream was passed on as stored.
  EXPECT_EQ(*outcome.images[0].bytes, kJpegData);
}

TEST(PdfPageImages, NineScansAreCountedUpToEight) {
  std::string content;
  for (int i = 0; i < 9; ++i) {
    // The images are 60 wide and start at 0, 60, up to 480, so the last ends at 540, inside the
    // 595 wide page. None overlaps another or is clipped, which leaves the cap as the only reason
    // for a count below nine.
    content += "q 60 0 0 80 " + std::to_string(60 * i) + " 0 cm /Im0 Do Q ";
  }
  const PageImageOutcome outcome = only_outcome(scanned_page(content));
  EXPECT_EQ(outcome.reason, PageImageReason::SeveralImages);
  EXPECT_EQ(outcome.images.size(), 8U);
}

// Page attributes found on the nodes above the page: rotation on the parent, resources on the
// grandparent, and resources too far up to count.
std::string tree_pdf(int resource_level, std::string_view parent_entries) {
  PdfObjects objects;
  // Objects that refer to each other need their numbers before their bodies exist: the catalog,
  // the tree nodes and the page are reserved here and filled in later with set().
  const int catalog = objects.reserve();
  const int image = objects.add(kScan);
  const int content = objects.add(PdfObjects::stream("", kFullPageImage));
  const std::string resources =
      "/Resources << /XObject << /Im0 " + PdfObjects::ref(image) + " >> >>";
  constexpr int kLevels = 10;
  std::vector<int> nodes;
  for (int i = 0; i < kLevels; ++i) {
    nodes.push_back(objects.reserve());
  }
  const int page = objects.reserve();
  for (int i = 0; i < kLevels; ++i) {
    // nodes[0] is the root and each node has a single kid; the last one, nodes[9], holds the page
    // itself.
    const std::string kid = PdfObjects::ref(i + 1 < kLevels ? nodes[i + 1] : page);
    std::string body = "<< /Type /Pages /Kids [" + kid + "] /Count 1 ";
    if (i > 0) {
      body += "/Parent " + PdfObjects::ref(nodes[i - 1]) + " ";
    }
    // Levels count upwards from the page. With ten nodes, level 1 is nodes[9], the page's parent,
    // level 2 is nodes[8], and level 9 is nodes[1], just below the root.
    if (kLevels - i == resource_level) {
      body += resources + " ";
    }
    if (i == kLevels - 1) {
      body += std::string(parent_entries);
    }
    objects.set(nodes[i], body + ">>");
  }
  // The page has neither /Resources nor /Rotate of its own, so both can only come from the nodes
  // above it.
  objects.set(page, "<< /Type /Page /Parent " + PdfObjects::ref(nodes.back()) +
                        " /MediaBox [0 0 595 842] /Contents " + PdfObjects::ref(content) + " >>");
  objects.set(catalog, "<< /Type /Catalog /Pages " + PdfObjects::ref(nodes[0]) + " >>");
  return objects.file(catalog);
}

TEST(PdfPageImages, PageAttributesAreInheritedFromTheTreeWithinItsLimits) {
  struct Case {
    int resource_level;
    const char* parent_entries;
    std::optional<PageImageReason> reason;
  };
  // Levels 8 and 9 enclose the limit of the upward search: resources eight nodes up are still
  // found, while at nine /Im0 stays unresolved and the page has no image to offer.
  const Case cases[] = {
      {2, "", std::nullopt},
      {1, "/Rotate 90", PageImageReason::RotatedOrMirrored},
      {8, "", std::nullopt},
      {9, "", PageImageReason::NoReadableImage},
  };
  for (const Case& c : cases) {
    const auto outcomes =
        pdf_page_images(page_bytes_of(tree_pdf(c.resource_level, c.parent_entries)));
    ASSERT_EQ(outcomes.size(), 1U) << c.resource_level;
    EXPECT_EQ(outcomes[0].reason, c.reason) << c.resource_level << " " << c.parent_entries;
  }
}

TEST(PdfPageImages, BytesThatAreNoPdfGiveNoPages) {
  EXPECT_TRUE(pdf_page_images(page_bytes_of("no PDF at all")).empty());
  EXPECT_TRUE(pdf_page_images({}).empty());
}

// A form without a bounding box hides its extent; forms nested five levels deep draw nothing
// at the fifth.
TEST(PdfPageImages, FormsClipByTheirBoxAndNestFourLevelsDeep) {
  PdfObjects objects;
  const int catalog = objects.reserve();
  const int tree = objects.reserve();
  const int image = objects.add(kScan);
  // The innermost form draws the image into its own unit square with an identity matrix, so its
  // size on the page comes entirely from the page's "cm".
  int inner = objects.add(PdfObjects::stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im0 " +
          PdfObjects::ref(image) + " >> >>",
      "q 1 0 0 1 0 0 cm /Im0 Do Q"));
  // Four wrappers around the inner form make a chain of five. The page's "Do" enters the outermost
  // one as the first level, which puts the image at the fifth.
  for (int level = 0; level < 4; ++level) {
    inner = objects.add(PdfObjects::stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Fx " +
            PdfObjects::ref(inner) + " >> >>",
        "/Fx Do"));
  }
  const int open_form = objects.add(
      PdfObjects::stream("/Type /XObject /Subtype /Form /Resources << /XObject << /Im0 " +
                             PdfObjects::ref(image) + " >> >>",
                         "/Im0 Do"));
  // The page refers to the tree by its reserved number, because the tree's body can only be
  // written once both page numbers are known.
  const auto page_with = [&](const std::string& form, const std::string& content) {
    const int stream = objects.add(PdfObjects::stream("", content));
    return objects.add("<< /Type /Page /Parent " + PdfObjects::ref(tree) +
                       " /MediaBox [0 0 595 842] /Resources << /XObject << /Fm " + form +
                       " >> >> /Contents " + PdfObjects::ref(stream) + " >>");
  };
  const int five_deep = page_with(PdfObjects::ref(inner), "q 595 0 0 842 0 0 cm /Fm Do Q");
  const int unbounded = page_with(PdfObjects::ref(open_form), "q 595 0 0 842 0 0 cm /Fm Do Q");
  objects.set(catalog, "<< /Type /Catalog /Pages " + PdfObjects::ref(tree) + " >>");
  objects.set(tree, "<< /Type /Pages /Kids [" + PdfObjects::ref(five_deep) + " " +
                        PdfObjects::ref(unbounded) + "] /Count 2 >>");
  const auto outcomes = pdf_page_images(page_bytes_of(objects.file(catalog)));
  ASSERT_EQ(outcomes.size(), 2U);
  // The outcomes follow the order of /Kids: the five-deep page first, the page with the unbounded
  // form second.
  EXPECT_EQ(outcomes[0].reason, PageImageReason::NoReadableImage);
  EXPECT_EQ(outcomes[1].reason, PageImageReason::VisibilityIndeterminate);
}

// What the content draws, fills included as if an image had been painted before.
std::vector<platform::DrawnItem> drawn(std::string_view content) {
  platform::WalkContext context;
  context.image_drawn = true;
  // Null resources are enough because none of the contents tested here looks up a resource. The
  // walk starts without a clip and with a default matrix that leaves coordinates as written.
  platform::walk_content(context, content, QPDFObjectHandle::newNull(),
                         {platform::ClipNone{}, platform::PdfMatrix{}}, 0);
  return context.items;
}

std::optional<platform::FillExtent> only_fill(std::string_view content) {
  const auto items = drawn(content);
  // No item, several items or an item that is not a fill all give nullopt, so a comparison with an
  // expected extent fails instead of quietly looking at the first item.
  if (items.size() != 1 || !std::holds_alternative<platform::FillExtent>(items[0].drawn)) {
    return std::nullopt;
  }
  return std::get<platform::FillExtent>(items[0].drawn);
}

TEST(PdfContentWalk, TracksFillsAndClipsAsRectangles) {
  // "re" takes x, y, width and height, while the rectangles hold two corners: 10 10 100 50 becomes
  // {10, 10, 110, 60}. Only a plain "re" is exact. A further path operator such as "h", or a
  // triangle, leaves just the bounding box, and a matrix turned by about ten degrees leaves no
  // usable extent.
  EXPECT_EQ(only_fill("10 10 100 50 re f"),
            platform::FillExtent(platform::FillExact{{10, 10, 110, 60}}));
  EXPECT_EQ(only_fill("10 10 100 50 re h f"),
            platform::FillExtent(platform::FillBounded{{10, 10, 110, 60}}));
  EXPECT_EQ(only_fill("0 0 m 100 0 l 100 100 l f"),
            platform::FillExtent(platform::FillBounded{{0, 0, 100, 100}}));
  EXPECT_EQ(only_fill("0.985 0.174 -0.174 0.985 0 0 cm 0 0 100 100 re f"),
            platform::FillExtent(platform::FillIndeterminate{}));
  EXPECT_TRUE(drawn("0 0 100 100 re S").empty());

  // The second clip path is a bare line, not a rectangle, so the clip becomes indeterminate. The
  // fill after it is a plain "re", yet it is reported as bounded and not exact, since the part
  // that really gets painted is unknown.
  const auto clipped = drawn("0 0 100 100 re W n 10 10 20 20 re f 0 0 m 50 50 l W n 5 5 5 5 re f");
  ASSERT_EQ(clipped.size(), 2U);
  EXPECT_EQ(clipped[0].clip, platform::ClipRegion(platform::PdfRect{0, 0, 100, 100}));
  EXPECT_EQ(clipped[1].clip, platform::ClipRegion(platform::ClipIndeterminate{}));
  EXPECT_EQ(std::get<platform::FillExtent>(clipped[1].drawn),
            platform::FillExtent(platform::FillBounded{{5, 5, 10, 10}}));

  // "Q" without "q" goes back to the walk's first state, not below it.
  const auto restored = drawn("2 0 0 2 0 0 cm Q 0 0 10 10 re f");
  // Had the scale by 2 outlived the unmatched "Q", the rectangle would end at 20 instead of 10.
  EXPECT_EQ(std::get<platform::FillExtent>(restored.at(0).drawn),
            platform::FillExtent(platform::FillExact{{0, 0, 10, 10}}));
  // "cm" with five operands, or a name among the six, changes nothing.
  EXPECT_EQ(only_fill("2 0 0 2 0 cm 2 0 /A 2 0 0 cm 0 0 10 10 re f"),
            platform::FillExtent(platform::FillExact{{0, 0, 10, 10}}));
}

// A few kilobytes that decode to 256 MiB of samples, forms that paint forms fifty times over
// four levels, and content that decodes to 80 MiB: bounded memory, each page counted as
// undetermined. The time it takes is measured by the recognition benchmark.
TEST(PdfPageImages, ABombAndAFormFanOutAreAnsweredSmall) {
  const std::string pdf = testing::bomb_and_fan_out_pdf();
  ASSERT_LE(pdf.size(), 64U * 1024);

  // The peak is reset after the PDF has been built, so the difference below covers the analysis
  // and not the test's own preparation.
  testing::reset_own_peak_resident();
  const std::size_t before = testing::own_peak_resident_kib();
  const auto outcomes = pdf_page_images(page_bytes_of(pdf));
  ASSERT_EQ(outcomes.size(), 2U);
  EXPECT_EQ(outcomes[0].reason, PageImageReason::VisibilityIndeterminate);
  EXPECT_EQ(outcomes[1].reason, PageImageReason::VisibilityIndeterminate);
  // The figures are in KiB, so the bound is 200 MiB. It lies below the 256 MiB of decoded samples,
  // which means that holding them all in memory at once would fail the test.
  EXPECT_LT(testing::own_peak_resident_kib() - before, 200U * 1024);
}

std::optional<std::string> encoded(const std::string& image_body) {
  // qpdf reads from this buffer without copying it, so the string is declared before the document
  // and outlives it.
  const std::string pdf = pdf_of_pages({{std::string(kFullPageImage), {{"Im0", image_body}}}});
  QPDF document;
  document.setSuppressWarnings(true);
  document.processMemoryFile("test", pdf.data(), pdf.size());
  QPDFObjectHandle page = document.getAllPages().at(0);
  return platform::encode_image_xobject(
      page.getKey("/Resources").getKey("/XObject").getKey("/Im0"));
}

TEST(PdfImageEncoding, PassesJpegDataOnAndRepacksFlateSamplesAsBmp) {
  // The tests compare these bytes unchanged; they are never decoded as a picture.
  const std::string jpeg = "\xFF\xD8 stands for a JPEG \xFF\xD9";
  // JPEG data is passed on when /DCTDecode is the last filter, whether written as a name or in an
  // array. Filters before it are undone first, which is why the deflated stream gives the same
  // bytes, even for CMYK. With /DCTDecode first, the JPEG would have to be decoded to go further,
  // and the image is refused.
  EXPECT_EQ(encoded(image_xobject(300, 300, "/DeviceRGB", "/DCTDecode", jpeg)), jpeg);
  EXPECT_EQ(encoded(image_xobject(300, 300, "/DeviceRGB", "[/DCTDecode]", jpeg)), jpeg);
  EXPECT_EQ(encoded(image_xobject(300, 300, "/DeviceCMYK", "[/FlateDecode /DCTDecode]",
                                  testing::deflated(jpeg))),
            jpeg);
  EXPECT_EQ(encoded(image_xobject(300, 300, "/DeviceRGB", "[/DCTDecode /FlateDecode]",
                                  testing::deflated(jpeg))),
            std::nullopt);

  const auto bmp = encoded(
      image_xobject(3, 1, "/DeviceGray", "/FlateDecode", testing::deflated("\x0A\x14\x1E")));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->size(), 66U);
  // The length is given because the padding consists of NUL bytes, at which a string built from
  // the bare literal would end.
  EXPECT_EQ(bmp->substr(54), std::string("\x0A\x0A\x0A\x14\x14\x14\x1E\x1E\x1E\0\0\0", 12));

  struct Refused {
    const char* name;
    std::string body;
  };
  // Most bodies carry just the data their size calls for, so that a single property causes the
  // refusal. In the run-length case, 2 announces three literal bytes and 0x80 ends the data; the
  // literal is split because "\x02abc" would be read as one long hex escape.
  const Refused refused[] = {
      {"no filter", PdfObjects::stream("/Subtype /Image /Width 3 /Height 1 /ColorSpace "
                                       "/DeviceGray /BitsPerComponent 8",
                                       "abc")},
      {"CMYK", image_xobject(1, 1, "/DeviceCMYK", "/FlateDecode", testing::deflated("abcd"))},
      {"run-length only", image_xobject(3, 1, "/DeviceGray", "/RunLengthDecode",
                                        "\x02"
                                        "abc\x80")},
      {"a sample short",
       image_xobject(3, 1, "/DeviceGray", "/FlateDecode", testing::deflated("ab"))},
      {"width by reference",
       PdfObjects::stream("/Subtype /Image /Width 1 0 R /Height 1 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 8 /Filter /FlateDecode",
                          testing::deflated("abc"))},
      {"side above the limit",
       image_xobject(10'001, 1, "/DeviceGray", "/FlateDecode", testing::deflated("abc"))},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(encoded(r.body), std::nullopt) << r.name;
  }
  // Surplus samples are ignored.
  EXPECT_EQ(encoded(image_xobject(3, 1, "/DeviceGray", "/FlateDecode",
                                  testing::deflated("\x0A\x14\x1E\x28"))),
            bmp);
}

std::span<const std::uint8_t> samples(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The 54 header bytes are followed by rows whose length is rounded up to a multiple of four. Three
// grey samples become 9 bytes, each sample written three times, plus 3 of padding: 54 + 12 = 66.
// The refused 40,000 x 40,000 picture would need 4.8 billion bytes, more than the 4,294,967,295
// that a 32-bit size can hold.
TEST(PdfImageEncoding, WritesBottomUpRowsOfBlueGreenRedPaddedToFourBytes) {
  const auto grey = platform::encode_bmp(samples("\x0A\x14\x1E"), 3, 1, 1);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->size(), 66U);
  EXPECT_EQ(grey->substr(0, 2), "BM");
  // The size fields are little-endian, so a value below 256 sits entirely in the first byte of its
  // field.
  EXPECT_EQ(static_cast<unsigned char>((*grey)[2]), 66);   // file size
  EXPECT_EQ(static_cast<unsigned char>((*grey)[34]), 12);  // data size
  EXPECT_EQ(grey->substr(54), std::string("\x0A\x0A\x0A\x14\x14\x14\x1E\x1E\x1E\0\0\0", 12));

  const auto rgb = platform::encode_bmp(samples("123456abcdef"), 2, 2, 3);
  ASSERT_TRUE(rgb);
  // The second row, "abcdef", comes first in the file, and each pixel is reversed from red, green,
  // blue: "abc" becomes "cba". Each row of 6 bytes gets 2 of padding, which makes 16 in all.
  EXPECT_EQ(rgb->substr(54), std::string("cbafed\0\0"
                                         "321654\0\0",
                                         16));
  // Four pixels take 12 bytes and need no padding; five take 15 and are padded to 16.
  EXPECT_EQ(platform::encode_bmp(samples(std::string(12, 'x')), 4, 1, 3)->size(), 54U + 12);
  EXPECT_EQ(platform::encode_bmp(samples(std::string(15, 'x')), 5, 1, 3)->size(), 54U + 16);

  // Two samples for three pixels, and a width of zero, are refused instead of giving a shortened
  // or empty picture.
  EXPECT_EQ(platform::encode_bmp(samples("ab"), 3, 1, 1), std::nullopt);
  EXPECT_EQ(platform::encode_bmp(samples("abc"), 0, 1, 1), std::nullopt);
  // A file beyond the 32-bit size fields is refused before any sample is looked at.
  EXPECT_EQ(platform::encode_bmp({}, 40'000, 40'000, 1), std::nullopt);
}

}  // namespace
}  // namespace mirevast::documents
