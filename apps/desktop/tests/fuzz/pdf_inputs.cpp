// Fuzzed bytes as a PDF file through the page analysis that decides which pages are pictures
// to recognise. Whatever the bytes, it must answer, and every answer must keep its promises:
// pages in ascending order, one picture on a page without reason, a reason on a page without
// pictures, and a visible part inside the picture.

#include <cstdint>
#include <span>
#include <string_view>

#include "domains/documents/pdf/pdf_page_images.hpp"
#include "fuzz/fuzz_check.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"

namespace mirevast::fuzz {

namespace {

bool is_fraction(double value) {
  return value >= 0 && value <= 1;
}

}  // namespace

void read_pdf_pages(std::string_view bytes) {
  const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::int64_t last_page = 0;
  platform::LinuxPdfReader reader;
  for (const documents::PageImageOutcome& outcome : documents::pdf_page_images(reader, data)) {
    expect(outcome.page > last_page, "pages come in ascending order, each once");
    last_page = outcome.page;
    expect(outcome.reason || outcome.images.size() == 1,
           "a page without reason carries exactly one picture");
    expect(outcome.reason || !outcome.images.empty(), "a page without pictures has a reason");
    for (const documents::PageImage& image : outcome.images) {
      const documents::VisiblePart& part = image.visible;
      expect(image.bytes != nullptr, "a picture has its bytes");
      expect(is_fraction(part.crop_left) && is_fraction(part.crop_top) &&
                 is_fraction(part.crop_width) && is_fraction(part.crop_height),
             "the visible part is given in fractions of the picture");
    }
  }
}

}  // namespace mirevast::fuzz
