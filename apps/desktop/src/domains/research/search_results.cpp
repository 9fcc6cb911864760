/*
 * Reads search results from JSON, writes them back for the front end and builds the body of a
 * search request. One record form serves both directions, so a change to a field there alters the
 * accepted replies and the output together.
 */
#include "domains/research/search_results.hpp"

#include "base/json.hpp"
#include "base/try.hpp"

namespace mirevast::research {

const base::RecordForm<WebSearchResult>& search_result_form() {
  using base::json_only_field;
  // Built on the first call and then shared, so the returned reference stays valid while the
  // program runs.
  static const base::RecordForm<WebSearchResult> form{
      "WebSearchResult",
      {json_only_field("title", &WebSearchResult::title, base::TextForm{}),
       json_only_field("url", &WebSearchResult::url, base::TextForm{}),
       json_only_field("publishedDate", &WebSearchResult::published_date, base::OptionalTextForm{}),
       json_only_field("snippet", &WebSearchResult::snippet, base::TextForm{})}};
  return form;
}

std::expected<std::vector<WebSearchResult>, std::string> read_result_list(const Json& results,
                                                                          bool null_is_empty) {
  if (results.is_null() && null_is_empty) {
    return std::vector<WebSearchResult>{};
  }
  if (!results.is_array()) {
    return std::unexpected(base::invalid_type_description(results, "a sequence"));
  }
  std::vector<WebSearchResult> list;
  list.reserve(results.size());
  for (const Json& element : results) {
    // One malformed element fails the whole list; results read before it are dropped, not returned
    // as a partial answer.
    MIREVAST_TRY(auto result, base::parse_record_object(search_result_form(), element));
    list.push_back(std::move(result));
  }
  return list;
}

Json search_results_json(const std::vector<WebSearchResult>& results) {
  Json list = Json::array();
  for (const WebSearchResult& result : results) {
    list.push_back(base::record_json(search_result_form(), result));
  }
  return list;
}

std::string search_request_body(std::string_view query) {
  // With the default handler dump throws on invalid UTF-8; replace writes U+FFFD for the bad
  // bytes.
  return Json{{"query", query}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace mirevast::research
