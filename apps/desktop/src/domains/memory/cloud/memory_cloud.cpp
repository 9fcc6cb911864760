#include "domains/memory/cloud/memory_cloud.hpp"

#include <set>

#include "base/real_forms.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"
#include "domains/memory/memory_service_call.hpp"

namespace mirevast::memory {

namespace {

using CloudCallKind = CloudMemoryError::Kind;

constexpr std::string_view kRowColumns =
    "id,type,content,confidence,validation_status,source,created_at,supersedes_id";
constexpr int kRangeNotSatisfiable = 416;

// An answer below 400 read as rows; 400 and above classified.
std::expected<std::vector<CloudMemoryRow>, CloudMemoryError> answered_rows(int status,
                                                                           std::string_view body) {
  if (cloud::is_error_status(status)) {
    return std::unexpected(classify_cloud_error(status, body));
  }
  auto rows = cloud::parse_row_list(status, body, cloud_memory_row_form());
  if (!rows) {
    return std::unexpected(CloudMemoryError{CloudCallKind::unexpected, rows.error().detail});
  }
  return std::move(*rows);
}

// Reads page after page until one brings nothing new; the list may change in between, which
// then leaves it incomplete.
class PagedRead {
 public:
  void take(const std::vector<CloudMemoryRow>& page, std::optional<std::int64_t> total) {
    steady_ = steady_ && total && (!total_ || *total_ == *total);
    if (!total_) {
      total_ = total;
    }
    added_ = false;
    for (const CloudMemoryRow& row : page) {
      if (ids_.insert(row.id).second) {
        list_.rows.push_back(row);
        added_ = true;
      }
    }
    next_ += page.size();
    last_total_ = total;
  }

  bool finished(std::size_t page_size) const {
    return page_size == 0 || !added_ ||
           (last_total_ && next_ >= static_cast<std::uint64_t>(*last_total_));
  }

  std::uint64_t next() const { return next_; }
  void cut_short() { steady_ = false; }

  CloudMemoryList result() && {
    list_.complete = steady_ && total_ && static_cast<std::int64_t>(list_.rows.size()) == *total_;
    return std::move(list_);
  }

 private:
  CloudMemoryList list_;
  std::set<std::string> ids_;
  std::optional<std::int64_t> total_;
  std::optional<std::int64_t> last_total_;
  std::uint64_t next_ = 0;
  bool steady_ = true;
  bool added_ = false;
};

}  // namespace

const base::RecordForm<CloudMemoryRow>& cloud_memory_row_form() {
  using base::json_only_field;
  using Row = CloudMemoryRow;
  static const base::RecordForm<Row> form{
      "MemoryFullRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("type", &Row::type, base::TextForm{}),
       json_only_field("content", &Row::content, base::TextForm{}),
       json_only_field("confidence", &Row::confidence, base::RealForm{}),
       json_only_field("validation_status", &Row::validation_status, base::TextForm{}),
       json_only_field("source", &Row::source, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{}),
       json_only_field("supersedes_id", &Row::supersedes_id, base::OptionalTextForm{})}};
  return form;
}

Json cloud_memory_item_json(const CloudMemoryRow& row) {
  return {{"id", row.id},
          {"type", row.type},
          {"content", row.content},
          {"confidence", row.confidence},
          {"validationStatus", row.validation_status},
          {"source", row.source},
          {"createdAt", row.created_at},
          {"supersedesId", or_null(row.supersedes_id)}};
}

Json cloud_memory_items_json(const std::vector<CloudMemoryRow>& rows) {
  Json items = Json::array();
  for (const CloudMemoryRow& row : rows) {
    items.push_back(cloud_memory_item_json(row));
  }
  return items;
}

std::expected<CloudMemoryList, CloudMemoryError> read_cloud_memories(
    const cloud::CloudSettings& settings, std::string_view access_token, std::size_t page_rows) {
  MIREVAST_TRY(const std::string organization, memory_organization(settings, access_token));
  const std::string path =
      cloud::organization_rows_path("memories", kRowColumns, organization, "created_at.desc");
  PagedRead read;
  for (;;) {
    auto page = cloud::fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key,
                                            access_token, path, read.next(), page_rows);
    if (!page) {
      return std::unexpected(transport_failure(page.error()));
    }
    // The list shrank under a later page: what was read stands, but it is not the whole list.
    if (page->status == kRangeNotSatisfiable && read.next() > 0) {
      read.cut_short();
      break;
    }
    MIREVAST_TRY(const auto rows, answered_rows(page->status, page->body));
    read.take(rows, page->total);
    if (read.finished(rows.size())) {
      break;
    }
  }
  return std::move(read).result();
}

std::expected<std::vector<CloudMemoryRow>, CloudMemoryError> list_cloud_memories(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(CloudMemoryList list, read_cloud_memories(settings, access_token));
  return std::move(list.rows);
}

std::expected<CloudMemoryRow, CloudMemoryError> update_cloud_memory_content(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view memory_id,
    std::string_view content) {
  return update_cloud_memory(settings, access_token, memory_id, Json{{"content", content}});
}

std::expected<CloudMemoryRow, CloudMemoryError> update_cloud_memory(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view memory_id,
    const Json& changes) {
  MIREVAST_TRY(const std::string organization, memory_organization(settings, access_token));
  cloud::HostedRequest request;
  request.method = "PATCH";
  request.path = "/rest/v1/memories?" + cloud::eq_filter("id", memory_id) + "&" +
                 cloud::eq_filter("organization_id", organization);
  request.access_token = std::string(access_token);
  request.json_body = changes.dump(-1, ' ', false, Json::error_handler_t::replace);
  request.headers.push_back({"Prefer", "return=representation"});
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  MIREVAST_TRY(auto rows, answered_rows(answer->status, answer->body));
  if (rows.empty()) {
    return std::unexpected(
        CloudMemoryError{CloudCallKind::unexpected, "memory not found in this organization"});
  }
  return std::move(rows.back());
}

}  // namespace mirevast::memory
