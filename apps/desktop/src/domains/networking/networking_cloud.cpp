/*
 * Reads and changes the organisation's hosted networking data through PostgREST paths and database
 * functions. Reads resolve the organisation from the access token, put it into the path as a
 * filter and parse the rows with the form of their table. Lists fetch every page or a single
 * window, and single rows are looked up by id. Lead and draft changes call organisation functions
 * and parse the row that comes back. Search text is escaped for the filter syntax first, and a
 * separate check recognises the error for a function the server does not have.
 */
#include "domains/networking/networking_cloud.hpp"

#include "base/json_parse.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::networking {

namespace {

// The characters with a meaning in a regular expression; a search puts a backslash before each so
// that typed text matches literally.
constexpr std::string_view kRegexSpecials = "\\.^$*+?()[]{}|";
constexpr std::string_view kMissingFunctionCode = "PGRST202";

// "?select=<columns>&organization_id=eq.<organisation>" of a table's path.
std::string organization_select(std::string_view table, std::string_view columns,
                                std::string_view organization) {
  // The path ends in a complete filter, so whatever is appended must bring its own leading "&".
  return "/rest/v1/" + std::string(table) + "?select=" + std::string(columns) + "&" +
         cloud::eq_filter("organization_id", organization);
}

// Shared by the full list, the page and the search. The id at the end makes the order total;
// without it, leads with equal score and time could repeat or go missing between two windows.
constexpr std::string_view kHostedLeadOrder = "ai_score.desc,created_at.desc,id.asc";

// Brings its own "&", or nothing at all without a status, so it can be appended to a path as it
// is.
std::string status_filter(const std::optional<std::string>& status) {
  return status ? "&" + cloud::eq_filter("status", *status) : "";
}

template <typename Row>
std::expected<std::vector<Row>, cloud::CloudError> fetch_organization_list(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view columns, std::string_view filters, std::string_view order,
    const base::RecordForm<Row>& form) {
  // If the organisation cannot be resolved, the function returns before the table is asked for, so
  // no list is requested without its organisation filter.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  const std::string path = organization_select(table, columns, organization) +
                           std::string(filters) + "&order=" + std::string(order);
  return cloud::fetch_every_page(settings, access_token, path, form);
}

template <typename Row>
std::expected<std::optional<Row>, cloud::CloudError> fetch_organization_row(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view columns, std::string_view id, const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The organisation filter stays beside the id, so an id from another organisation finds no row
  // instead of that organisation's data.
  const std::string path = organization_select(table, columns, organization) + "&" +
                           cloud::eq_filter("id", id) + "&limit=1";
  MIREVAST_TRY(const auto answer, fetch_networking_json(settings, access_token, path));
  MIREVAST_TRY(auto rows, cloud::parse_row_list(answer.status, answer.body, form));
  // No match is a successful empty answer, which lets callers tell an absent row from a failed
  // request.
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

bool names_missing_function(std::string_view text) {
  // Either the code alone or both parts of the message are needed. "schema cache" by itself is too
  // broad, because PostgREST uses it in other errors too, such as one about a missing
  // relationship.
  return text.find(kMissingFunctionCode) != std::string_view::npos ||
         (text.find("Could not find the function") != std::string_view::npos &&
          text.find("schema cache") != std::string_view::npos);
}

}  // namespace

// Sets no method or body and returns the answer unparsed; reading its status and rows is left to
// the caller.
std::expected<cloud::HostedAnswer, cloud::CloudError> fetch_networking_json(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view path) {
  cloud::HostedRequest request;
  request.path = std::string(path);
  request.access_token.emplace(access_token);
  return cloud::send_hosted(settings, request);
}

std::expected<cloud::HostedAnswer, cloud::CloudError> call_networking_rpc(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& parameters) {
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/rest/v1/rpc/" + std::string(function);
  request.access_token.emplace(access_token);
  // Invalid UTF-8 in a parameter is written as the replacement character; with the default handler
  // the dump would throw instead.
  request.json_body = parameters.dump(-1, ' ', false, Json::error_handler_t::replace);
  return cloud::send_hosted(settings, request);
}

std::expected<std::vector<OutreachTemplateRow>, cloud::CloudError> fetch_cloud_outreach_templates(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  return fetch_organization_list(settings, access_token, "networking_outreach_templates",
                                 kOutreachTemplateColumns, "", "created_at.asc,id.asc",
                                 outreach_template_row_form());
}

std::expected<std::vector<LeadRow>, cloud::CloudError> fetch_cloud_leads(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const std::optional<std::string>& status) {
  return fetch_organization_list(settings, access_token, "networking_leads", kLeadColumns,
                                 status_filter(status), kHostedLeadOrder, lead_row_form());
}

std::expected<base::ListPageText, cloud::CloudError> fetch_cloud_leads_page(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const std::optional<std::string>& status, const base::ListWindow& window) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  const std::string path = organization_select("networking_leads", kLeadColumns, organization) +
                           status_filter(status) + "&order=" + std::string(kHostedLeadOrder);
  MIREVAST_TRY(const auto page,
               cloud::fetch_row_window(settings, access_token, path, lead_row_form(), window.offset,
                                       window.limit));
  // The text holds just this window's leads, while the total is passed on beside it for the pager.
  return base::ListPageText{cloud_leads_json_text(page.rows), page.total};
}

std::expected<std::vector<OutreachMessageRow>, cloud::CloudError> fetch_cloud_outreach_messages(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view lead_id) {
  // The leading "&" is needed because the filters are appended straight after the organisation
  // filter.
  return fetch_organization_list(settings, access_token, "networking_outreach_messages",
                                 kOutreachMessageColumns,
                                 "&" + cloud::eq_filter("lead_id", lead_id),
                                 "created_at.asc,id.asc", outreach_message_row_form());
}

std::expected<std::optional<OutreachTemplateRow>, cloud::CloudError> fetch_cloud_outreach_template(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view id) {
  return fetch_organization_row(settings, access_token, "networking_outreach_templates",
                                kOutreachTemplateColumns, id, outreach_template_row_form());
}

std::expected<std::optional<LeadRow>, cloud::CloudError> fetch_cloud_lead(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view id) {
  return fetch_organization_row(settings, access_token, "networking_leads", kLeadColumns, id,
                                lead_row_form());
}

// Escapes twice, for two readers: first for the regular expression, then for the quoted value of
// the filter. The text a.b becomes a\.b and then "a\\.b"; the server's unquoting restores a\.b,
// which matches a literal dot. The order matters, since the second pass must also double the
// backslashes added by the first.
std::string escape_search_pattern(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (kRegexSpecials.find(c) != std::string_view::npos) {
      escaped += '\\';
    }
    escaped += c;
  }
  // The quotes keep commas and parentheses in the text from being read as the end of a condition.
  // A quote mark typed by the user gets its backslash in this pass, as it is not special in a
  // regular expression.
  std::string quoted = "\"";
  for (const char c : escaped) {
    if (c == '\\' || c == '"') {
      quoted += '\\';
    }
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string lead_search_filter(std::optional<std::string_view> search) {
  const std::string_view text = search ? base::trim_white_space(*search) : std::string_view{};
  // Blank text adds no filter, so the page then covers all the organisation's leads.
  if (text.empty()) {
    return {};
  }
  const std::string pattern = escape_search_pattern(text);
  // The conditions are joined by "or", so a match in one of the four columns is enough, and imatch
  // ignores case. Only the value is percent-encoded: "&or=" must stay plain to begin a new query
  // parameter, while an "&" typed in the search must not.
  return "&or=" + cloud::percent_encode(
                      "(display_name.imatch." + pattern + ",platform_user_id.imatch." + pattern +
                      ",platform.imatch." + pattern + ",status.imatch." + pattern + ")");
}

std::expected<LeadPage, cloud::CloudError> fetch_cloud_lead_page(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::optional<std::string_view> search, std::uint64_t offset, std::uint64_t count) {
  // Blank settings are refused here, before anything is sent.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  const std::string path = "/rest/v1/networking_leads?select=" + std::string(kLeadColumns) + "&" +
                           cloud::eq_filter("organization_id", organization) +
                           lead_search_filter(search) + "&order=" + std::string(kHostedLeadOrder);
  return cloud::fetch_row_window(settings, access_token, path, lead_row_form(), offset, count);
}

std::expected<LeadPage, cloud::CloudError> collect_cloud_lead_pages(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::optional<std::string_view> search, std::uint64_t offset, std::uint64_t limit) {
  // A request for no rows is answered with an empty page before the organisation is resolved or
  // anything is sent.
  if (limit == 0) {
    return LeadPage{};
  }
  return fetch_cloud_lead_page(settings, access_token, search, offset, limit);
}

bool is_missing_rpc_error(const cloud::CloudError& error) {
  // Other kinds of failure say nothing about whether the function exists, so they are ruled out
  // before the detail is read.
  if (error.kind != cloud::CloudError::Kind::unexpected_response) {
    return false;
  }
  const auto body = base::parse_json(error.detail);
  // A detail that is not JSON as a whole can still carry the server's message, so it is searched
  // as plain text.
  if (!body) {
    return names_missing_function(error.detail);
  }
  if (!body->is_object()) {
    return false;
  }
  // In a JSON object only the "code" field decides; the same code quoted inside a message does not
  // count. The string check must stay before get_ref, which throws on another type.
  const auto code = body->find("code");
  return code != body->end() && code->is_string() &&
         code->get_ref<const std::string&>() == kMissingFunctionCode;
}

std::expected<LeadRow, cloud::CloudError> insert_cloud_lead(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const NewCloudLead& lead) {
  // PostgREST finds a function by its parameter names, so these keys must match the hosted
  // function's exactly; a renamed key gives the missing-function error.
  const Json arguments{{"p_platform", lead.platform},
                       {"p_platform_user_id", lead.platform_user_id},
                       {"p_display_name", lead.display_name},
                       {"p_source_content_id", or_null(lead.source_content_id)},
                       {"p_initial_score", lead.initial_score}};
  return cloud::call_organization_function(settings, access_token, "create_networking_lead",
                                           arguments, lead_row_form());
}

std::expected<LeadRow, cloud::CloudError> change_cloud_lead_status(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view lead_id,
    std::string_view status, std::optional<std::int64_t> score) {
  // Without a score the key is still sent, as null. This fits hosted_status_score, which gives no
  // score for "archived".
  const Json arguments{
      {"p_lead_id", lead_id}, {"p_status", status}, {"p_new_score", or_null(score)}};
  return cloud::call_organization_function(settings, access_token, "update_networking_lead_status",
                                           arguments, lead_row_form());
}

std::expected<OutreachMessageRow, cloud::CloudError> insert_cloud_draft_message(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view lead_id,
    std::string_view template_id, std::string_view drafted_text) {
  const Json arguments{
      {"p_lead_id", lead_id}, {"p_template_id", template_id}, {"p_drafted_text", drafted_text}};
  return cloud::call_organization_function(settings, access_token,
                                           "create_networking_draft_message", arguments,
                                           outreach_message_row_form());
}

std::expected<cloud::HostedAnswer, cloud::CloudError> call_message_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    std::string_view message_id) {
  // Returns the raw answer instead of a parsed row, so the caller has to interpret status and body
  // itself.
  return cloud::post_organization_function(settings, access_token, function,
                                           Json{{"p_message_id", message_id}});
}

}  // namespace mirevast::networking
