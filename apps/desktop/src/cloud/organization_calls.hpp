#pragma once
// The two requests a cloud domain makes on its organisation's data: reading all the
// organisation's rows of a table, and calling a database function that writes one row for it. Both
// resolve the signed-in account's organisation first, which also refuses blank settings before
// anything is sent. The organisation id is percent-encoded in a query, so that no id can add
// a filter of its own, and travels as the JSON string "org_id" in a function's arguments.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/organization.hpp"

namespace mirevast::cloud {

// "/rest/v1/<table>?select=<columns>&organization_id=eq.<organisation>&order=<order>".
std::string organization_rows_path(std::string_view table, std::string_view columns,
                                   std::string_view organization_id, std::string_view order);

// POST "/rest/v1/rpc/<function>" with {"org_id": <organisation>, then the arguments' members},
// no "Prefer".
HostedRequest organization_function_request(std::string_view organization_id,
                                            std::string_view access_token,
                                            std::string_view function, const Json& arguments);

// organization_function_request for the signed-in account's organisation, sent; the answer
// unjudged.
std::expected<HostedAnswer, CloudError> post_organization_function(const CloudSettings& settings,
                                                                   std::string_view access_token,
                                                                   std::string_view function,
                                                                   const Json& arguments);

// Every row of the organisation_rows_path read, page by page (every_page.hpp).
template <typename Row>
std::expected<std::vector<Row>, CloudError> fetch_organization_rows(
    const CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view columns, std::string_view order, const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const std::string organization, resolve_cloud_organization(access_token, settings));
  return fetch_every_page(settings, access_token,
                          organization_rows_path(table, columns, organization, order), form);
}

// The one row the function answers with (an array gives its last element).
template <typename Row>
std::expected<Row, CloudError> call_organization_function(const CloudSettings& settings,
                                                          std::string_view access_token,
                                                          std::string_view function,
                                                          const Json& arguments,
                                                          const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const auto answer,
               post_organization_function(settings, access_token, function, arguments));
  return parse_created_row(answer.status, answer.body, form);
}

}  // namespace mirevast::cloud
