/*
 * Sends the brain graph's requests to the hosted backend and turns what comes back into values or
 * a BrainGraphError. Requests are built by hosted_request and go out through send, which adds the
 * access token and hands back an answer whatever its status. The status is judged by the caller,
 * since a count may accept a 416 and a remote call looks into refusals. The request functions do
 * not run check_configured or brain_organization themselves; the operations that use them do so
 * first.
 */
#include "domains/brain/brain_cloud.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/organization.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"
#include "cloud/row_count.hpp"
#include "logging/logging.hpp"
#include "net/http_client.hpp"
#include "net/url_parts.hpp"

namespace mirevast::brain {

namespace {

constexpr int kRangeNotSatisfiable = 416;
constexpr std::size_t kLongestOrganizationId = 64;

bool is_success(int status) {
  return status >= 200 && status < 300;
}

// Refuses an address that does not parse or that carries user info, even over https. After that
// https passes for any host, and another scheme passes only for a loopback host.
bool is_secure_address(std::string_view address) {
  const auto parts = net::parse_url(base::trim_white_space(address));
  if (!parts || parts->has_user_info) {
    return false;
  }
  return parts->scheme == "https" || net::is_loopback_host(parts->host);
}

// Accepts 1 to 64 ASCII letters, digits and hyphens, so a 36-character UUID passes, while an empty
// id or one with a space, '&' or '/' is refused.
bool is_organization_id(std::string_view id) {
  if (id.empty() || id.size() > kLongestOrganizationId) {
    return false;
  }
  for (const char c : id) {
    const bool allowed =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

cloud::HostedRequest hosted_request(std::string method, std::string path,
                                    net::HttpHeaders headers = {},
                                    std::optional<std::string> body = std::nullopt) {
  cloud::HostedRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.headers = std::move(headers);
  request.json_body = std::move(body);
  return request;
}

BrainResult<cloud::HostedAnswer> send(const BrainCloudContext& context,
                                      cloud::HostedRequest request) {
  request.access_token.emplace(context.access_token);
  auto answer = cloud::send_hosted(context.settings, request);
  if (!answer) {
    return std::unexpected(from_cloud_error(answer.error()));
  }
  return std::move(*answer);
}

// A header value a total may be read from: visible ASCII and tabs only.
std::optional<std::string_view> usable_content_range(const cloud::HostedAnswer& answer) {
  const auto header = net::find_header(answer.headers, "Content-Range");
  if (!header || !cloud::is_plain_header(*header)) {
    return std::nullopt;
  }
  return header;
}

// An empty table answers a range of one row with 416 and "*/0": the total still stands.
bool is_empty_count(const cloud::HostedAnswer& answer) {
  const auto header = usable_content_range(answer);
  return answer.status == kRangeNotSatisfiable && header && header->starts_with("*/");
}

}  // namespace

BrainResult<void> check_configured(const BrainCloudContext& context) {
  const cloud::CloudSettings& settings = context.settings;
  if (!cloud::is_configured(settings.supabase_url, settings.supabase_anon_key)) {
    return std::unexpected(not_configured());
  }
  if (!is_secure_address(settings.supabase_url)) {
    // Both refusals give the caller the same error, so this warning is what tells a refused
    // address from missing settings.
    logging::warn("mirevast::brain", "hosted address refused: neither https nor loopback");
    return std::unexpected(not_configured());
  }
  return {};
}

BrainResult<std::string> brain_organization(const BrainCloudContext& context) {
  auto organization = cloud::resolve_cloud_organization(context.access_token, context.settings);
  if (!organization) {
    return std::unexpected(from_cloud_error(organization.error()));
  }
  // count_cloud_rows puts an organisation id into its query, so one of an odd form is stopped here
  // as an unexpected answer.
  if (!is_organization_id(*organization)) {
    return std::unexpected(unexpected_answer("organization id of unexpected form"));
  }
  return std::move(*organization);
}

BrainResult<std::string> get_brain_body(const BrainCloudContext& context, std::string_view path) {
  MIREVAST_TRY(auto answer, send(context, hosted_request("GET", std::string(path))));
  if (!is_success(answer.status)) {
    return std::unexpected(unexpected_answer(std::move(answer.body)));
  }
  return std::move(answer.body);
}

BrainResult<std::vector<Json>> get_brain_values(const BrainCloudContext& context,
                                                std::string_view path) {
  MIREVAST_TRY(const std::string body, get_brain_body(context, path));
  auto values = cloud::read_answer_array(body);
  if (!values) {
    return std::unexpected(unexpected_answer(std::string(cloud::kMalformed) + values.error()));
  }
  return std::vector<Json>(values->begin(), values->end());
}

BrainResult<std::int64_t> parse_content_range_total(std::string_view value) {
  const std::string slashed =
      value.find('/') == std::string_view::npos ? "/" + std::string(value) : std::string(value);
  const auto total = cloud::read_content_range_total(slashed);
  if (!total) {
    return std::unexpected(
        unexpected_answer("malformed Content-Range header: " + std::string(value)));
  }
  return *total;
}

BrainResult<std::int64_t> count_cloud_rows(const BrainCloudContext& context,
                                           std::string_view organization_id, std::string_view table,
                                           std::string_view filter) {
  std::string path = "/rest/v1/" + std::string(table) + "?select=id&" +
                     cloud::eq_filter("organization_id", organization_id);
  // The filter is appended as given, so it must already be encoded and must not start with '&'.
  if (!filter.empty()) {
    path += "&" + std::string(filter);
  }
  MIREVAST_TRY(auto answer,
               send(context, hosted_request("GET", std::move(path),
                                            {{"Prefer", "count=exact"}, {"Range", "0-0"}})));
  if (!is_success(answer.status) && !is_empty_count(answer)) {
    return std::unexpected(unexpected_answer(std::move(answer.body)));
  }
  // A success without a usable header is an error rather than a count of 0.
  const auto header = usable_content_range(answer);
  if (!header) {
    return std::unexpected(missing_count());
  }
  return parse_content_range_total(*header);
}

BrainGraphError missing_count() {
  return unexpected_answer(std::string(cloud::kMissingContentRange));
}

std::string credential_refusal_error(std::string_view answer) {
  // The refusal of credentials is recognised by this phrase in the answer's text; any other
  // refusal gets the general sentence, and the raw answer is not passed on.
  if (answer.find("credentials are never stored") != std::string_view::npos) {
    return std::string(kCredentialRefusal);
  }
  return "Dieser Eintrag wurde beim Speichern abgelehnt.";
}

BrainResult<std::string> call_brain_rpc(const BrainCloudContext& context, std::string_view function,
                                        const Json& body) {
  MIREVAST_TRY(auto answer,
               send(context, hosted_request("POST", "/rest/v1/rpc/" + std::string(function), {},
                                            body.dump())));
  if (is_success(answer.status)) {
    return std::move(answer.body);
  }
  // A refusal by the guard is told from other failures by its name in the body, and becomes the
  // rejected kind with a readable sentence. Anything else outside 2xx, including a 3xx, keeps its
  // body as an unexpected answer.
  if (answer.status >= 400 && answer.body.find("brain_guard") != std::string::npos) {
    return std::unexpected(
        BrainGraphError{BrainGraphError::Kind::rejected, credential_refusal_error(answer.body)});
  }
  return std::unexpected(unexpected_answer(std::move(answer.body)));
}

}  // namespace mirevast::brain
