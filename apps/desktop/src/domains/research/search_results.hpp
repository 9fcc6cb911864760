#pragma once
// A web search's results as both research routes answer them and every caller receives them:
// title, address, publication date and a passage, in the service's order. Nothing is shortened,
// filtered or reformatted on the way; the service decides how many there are.

#include <optional>
#include <string>
#include <vector>

#include "base/json_fwd.hpp"
#include "base/record_form.hpp"

namespace mirevast::research {

struct WebSearchResult {
  std::string title;
  std::string url;
  std::optional<std::string> published_date;  // as the service wrote it
  std::string snippet;
};

// How a result reads in a reply ("url", "title", "snippet" required, "publishedDate" optional)
// and how it is written for the front end ("title", "url", "publishedDate", "snippet").
const base::RecordForm<WebSearchResult>& search_result_form();

// The results of a reply object's "results"; `null_is_empty` says whether null reads as the
// empty list (the cloud route) or is refused (the API route). Absent is always the empty list.
std::expected<std::vector<WebSearchResult>, std::string> read_result_list(const Json& results,
                                                                          bool null_is_empty);

Json search_results_json(const std::vector<WebSearchResult>& results);

// {"query": query}, exactly as the caller passed it.
std::string search_request_body(std::string_view query);

}  // namespace mirevast::research
