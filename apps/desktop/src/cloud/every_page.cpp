#include "cloud/every_page.hpp"

#include <algorithm>
#include <optional>

#include "cloud/paged_read.hpp"

namespace mirevast::cloud {

namespace {

constexpr int kRangeNotSatisfiable = 416;

}  // namespace

std::expected<bool, CloudError> read_every_page(const CloudSettings& settings,
                                                std::string_view access_token,
                                                std::string_view path, std::uint64_t page_rows,
                                                const PageReader& read_page) {
  const std::uint64_t asked = std::max<std::uint64_t>(page_rows, 1);
  std::uint64_t read = 0;
  std::optional<std::uint64_t> counted;
  const auto complete = [&] { return !counted || read >= *counted; };
  for (;;) {
    auto page = fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key,
                                     access_token, path, read, asked);
    if (!page) {
      return std::unexpected(std::move(page.error()));
    }
    if (page->status == kRangeNotSatisfiable && read > 0) {
      return complete();
    }
    MIREVAST_TRY(const std::size_t rows, read_page(page->status, page->body));
    read += rows;
    // An empty page ends the read even under a larger total, so that it always ends.
    if (page->total && *page->total >= 0) {
      counted = static_cast<std::uint64_t>(*page->total);
    }
    const bool more = counted ? rows > 0 && read < *counted : rows == asked;
    if (!more) {
      return complete();
    }
  }
}

}  // namespace mirevast::cloud
