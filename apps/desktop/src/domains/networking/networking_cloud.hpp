#pragma once
// The networking domain at the hosted backend. Two transport calls that answer the status and
// body unjudged, for the cloud commands to read with the row readers: a GET of a REST path and
// a POST to a database function with the caller's parameters. On them: the organisation's
// leads, templates and a lead's messages, each list read page by page to the total the backend
// counts (ordered down to the id, so that no row falls between two pages); one lead or
// template by id; the leads page by page with an optional search; the functions that create
// and change leads and messages; and the test for a function the backend does not have yet.
// Every value in a query is percent-encoded and every read filtered by the organisation.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/list_window.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/networking/networking_rows.hpp"

namespace mirevast::networking {

// `path` is appended to the address as it is ("/rest/v1/…?…").
std::expected<cloud::HostedAnswer, cloud::CloudError> fetch_networking_json(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view path);

// POST "/rest/v1/rpc/<function>" with the parameters as the JSON body, nothing added.
std::expected<cloud::HostedAnswer, cloud::CloudError> call_networking_rpc(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& parameters);

// The organisation's templates, oldest first.
std::expected<std::vector<OutreachTemplateRow>, cloud::CloudError> fetch_cloud_outreach_templates(
    const cloud::CloudSettings& settings, std::string_view access_token);

// The organisation's leads of that status (any status without one), best rated first, then
// the newest.
std::expected<std::vector<LeadRow>, cloud::CloudError> fetch_cloud_leads(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const std::optional<std::string>& status);

// A page of that list (one request), with the backend's count of all of them.
std::expected<base::ListPageText, cloud::CloudError> fetch_cloud_leads_page(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const std::optional<std::string>& status, const base::ListWindow& window);

// The lead's messages in the organisation, oldest first.
std::expected<std::vector<OutreachMessageRow>, cloud::CloudError> fetch_cloud_outreach_messages(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view lead_id);

// None when the organisation has no row of that id.
std::expected<std::optional<OutreachTemplateRow>, cloud::CloudError> fetch_cloud_outreach_template(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view id);
std::expected<std::optional<LeadRow>, cloud::CloudError> fetch_cloud_lead(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view id);

// The total of all matching rows, when the answer states it.
using LeadPage = cloud::CountedRows<LeadRow>;

// The search text quoted for the backend's filter syntax, every regular-expression character
// escaped, so that the match sees the text literally.
std::string escape_search_pattern(std::string_view text);

// "&or=(…)" matching the trimmed search text, without regard to case, in the display name, the
// user id, the platform or the status; empty for no text or a blank one.
std::string lead_search_filter(std::optional<std::string_view> search);

// `count` rows from `offset` of the organisation's leads, best rated first, then the newest,
// then by id, asked again past the service's row cap until the page is full
// (cloud::fetch_row_window). An offset beyond the last row is an empty page.
std::expected<LeadPage, cloud::CloudError> fetch_cloud_lead_page(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::optional<std::string_view> search, std::uint64_t offset, std::uint64_t count);

// That page of `limit` rows; with a limit of 0, none and nothing sent. Never more than `limit`
// rows, whatever a page brings. A failing page fails the whole search.
std::expected<LeadPage, cloud::CloudError> collect_cloud_lead_pages(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::optional<std::string_view> search, std::uint64_t offset, std::uint64_t limit);

// Whether the backend answered that it has no such function: the code "PGRST202" of its JSON
// error body, or for a body that is not JSON its wording.
bool is_missing_rpc_error(const cloud::CloudError& error);

struct NewCloudLead {
  std::string platform;
  std::string platform_user_id;
  std::string display_name;
  std::optional<std::string> source_content_id;
  std::int64_t initial_score = 0;
};

std::expected<LeadRow, cloud::CloudError> insert_cloud_lead(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const NewCloudLead& lead);

// "update_networking_lead_status"; a null score leaves the stored one.
std::expected<LeadRow, cloud::CloudError> change_cloud_lead_status(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view lead_id,
    std::string_view status, std::optional<std::int64_t> score);

// "create_networking_draft_message".
std::expected<OutreachMessageRow, cloud::CloudError> insert_cloud_draft_message(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view lead_id,
    std::string_view template_id, std::string_view drafted_text);

// A message function taking the message id ("approve_networking_outreach_message", …): the
// answer unjudged, since skipping reads no row from it.
std::expected<cloud::HostedAnswer, cloud::CloudError> call_message_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    std::string_view message_id);

}  // namespace mirevast::networking
