/*
 * Reads and changes the organisation's memories over the hosted REST interface and converts the
 * rows for the front end. Reads and updates both look up the organisation first and put it into
 * the request path, then parse the answer with the one row form. read_cloud_memories gathers the
 * pages into a single list and notes whether it is complete; list_cloud_memories passes on just
 * its rows. update_cloud_memory_content is the one-column case of update_cloud_memory, which
 * returns the row the service sends back.
 */
#include "domains/memory/cloud/memory_cloud.hpp"

#include <iterator>
#include <optional>

#include "base/real_forms.hpp"
#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"
#include "domains/memory/memory_service_call.hpp"

namespace mirevast::memory {

namespace {

using CloudCallKind = CloudMemoryError::Kind;

// These columns must cover every field cloud_memory_row_form reads; a new field has to be added in
// both places, and in cloud_memory_item_json if it is to be passed on.
constexpr std::string_view kRowColumns =
    "id,type,content,confidence,validation_status,source,created_at,supersedes_id";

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

}  // namespace

const base::RecordForm<CloudMemoryRow>& cloud_memory_row_form() {
  using base::json_only_field;
  using Row = CloudMemoryRow;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. Only supersedes_id may be absent.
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

// The hosted names in snake case become camel case here, so validation_status goes out as
// validationStatus.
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
  CloudMemoryList list;
  std::optional<CloudMemoryError> refused;  // a page's own failure, told apart from the transport's
  // The callback runs for each page and appends to list.rows, so the order of the pages is the
  // order of the result. Any page that fails ends the read, and the rows gathered so far are not
  // returned.
  auto read = cloud::read_every_page(
      settings, access_token, path, {.page_rows = page_rows, .most = std::nullopt},
      [&](int status, std::string_view body) -> std::expected<cloud::PageRows, cloud::CloudError> {
        if (cloud::is_error_status(status)) {
          // The callback can hand back only a CloudError, which has no room for the memory error's
          // kind, so the classified error is kept in refused for the code after the read.
          refused = classify_cloud_error(status, body);
          return std::unexpected(cloud::unexpected_response(std::string(body)));
        }
        auto array = cloud::read_row_array(status, body);
        auto rows = array ? cloud::rows_of_array(*array, body, cloud_memory_row_form())
                          : std::unexpected(std::move(array).error());
        if (!rows) {
          refused = CloudMemoryError{CloudCallKind::unexpected, rows.error().detail};
          return std::unexpected(std::move(rows).error());
        }
        // Moving the rows out empties their strings but not the vector, so rows->size() below
        // still gives the page's count.
        list.rows.insert(list.rows.end(), std::make_move_iterator(rows->begin()),
                         std::make_move_iterator(rows->end()));
        // The last row is passed on in its raw JSON form; back() is undefined on an empty array,
        // hence the test for an empty page.
        return cloud::PageRows{rows->size(), array->empty() ? Json() : std::move(array->back()),
                               Json()};
      });
  if (!read) {
    // refused is set only when a page itself was at fault; otherwise the failure came from the
    // paged read and is translated as a transport failure.
    return std::unexpected(refused ? std::move(*refused) : transport_failure(read.error()));
  }
  // Without a count from the service, completeness cannot be known, so the list is then reported
  // as incomplete even if every row arrived.
  list.complete = read->counted.has_value() && read->whole();
  return list;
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
  // Both filters must match, so an id belonging to another organisation changes no row.
  request.path = "/rest/v1/memories?" + cloud::eq_filter("id", memory_id) + "&" +
                 cloud::eq_filter("organization_id", organization);
  request.access_token.emplace(access_token);
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
  // throw.
  request.json_body = changes.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Asks the service to answer with the changed rows; without this header a successful PATCH has
  // no rows to parse.
  request.headers.push_back({"Prefer", "return=representation"});
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  MIREVAST_TRY(auto rows, answered_rows(answer->status, answer->body));
  // A PATCH that matches nothing still succeeds, with an empty array. This test turns that into an
  // error and keeps back() from being called on an empty vector.
  if (rows.empty()) {
    return std::unexpected(
        CloudMemoryError{CloudCallKind::unexpected, "memory not found in this organization"});
  }
  return std::move(rows.back());
}

}  // namespace mirevast::memory
