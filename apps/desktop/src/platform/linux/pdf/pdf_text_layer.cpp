#include "platform/linux/pdf/pdf_text_layer.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <set>

#include "base/utf8.hpp"
#include "platform/linux/pdf/pdf_page_content.hpp"

namespace mirevast::platform {

namespace {

// The library reports every damaged object on standard error; an unreadable file is already
// an outcome of its own, so the messages are dropped.
void drop_library_message(const std::string& /*message*/, void* /*closure*/) {}

void silence_library() {
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function(drop_library_message, nullptr); });
}

std::string page_text(const poppler::page& page) {
  // Reading order without the blanks that imitate the page's columns.
  const poppler::byte_array utf8 =
      page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
  return base::to_valid_utf8(std::string_view(utf8.data(), utf8.size()));
}

}  // namespace

std::optional<std::vector<PdfLayerPage>> read_pdf_text_layer(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::nullopt;
  }
  silence_library();
  // The library reads a page's content however far it inflates; such a page is left out.
  const std::set<std::int64_t> too_large = pdf_pages_over_budget(bytes);
  try {
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
        reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    if (!document || document->is_locked()) {
      return std::nullopt;
    }
    std::vector<PdfLayerPage> pages;
    const int count = document->pages();
    pages.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index) {
      if (too_large.contains(index + 1)) {
        pages.push_back({"", true});
        continue;
      }
      const std::unique_ptr<poppler::page> page(document->create_page(index));
      pages.push_back({page ? page_text(*page) : std::string(), false});
    }
    return pages;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace mirevast::platform
