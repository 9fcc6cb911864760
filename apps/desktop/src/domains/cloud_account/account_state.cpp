#include "domains/cloud_account/account_state.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::cloud_account {

namespace {

constexpr std::string_view kActive = "active";

bool row_blocks(const Json& row) {
  if (!row.is_object()) {
    return false;
  }
  const auto status = row.find("status");
  return status != row.end() && status->is_string() &&
         status->get_ref<const std::string&>() != kActive;
}

cloud::CloudError unreadable_state(std::string detail) {
  return cloud::unexpected_response("account state: " + detail);
}

}  // namespace

bool rows_block_account(const Json& rows) {
  return std::ranges::any_of(rows, row_blocks);
}

std::expected<bool, cloud::CloudError> account_is_blocked(const cloud::CloudSettings& settings,
                                                          const cloud::CloudSession& session) {
  cloud::HostedRequest request;
  request.path = "/rest/v1/mirevast_account_states?select=status&" +
                 cloud::eq_filter("user_id", session.user_id);
  request.access_token.emplace(session.access_token.view());
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(std::move(answer.error()));
  }
  if (answer->status < 200 || answer->status > 299) {
    return std::unexpected(unreadable_state(fmt::format("status {}", answer->status)));
  }
  auto rows = cloud::read_answer_json(answer->body);
  if (!rows) {
    return std::unexpected(unreadable_state(std::string(cloud::kMalformed) + rows.error()));
  }
  if (!rows->is_array()) {
    return std::unexpected(unreadable_state("the answer is not a list of rows"));
  }
  return rows_block_account(*rows);
}

}  // namespace mirevast::cloud_account
