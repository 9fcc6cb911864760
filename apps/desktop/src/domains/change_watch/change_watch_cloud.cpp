#include "domains/change_watch/change_watch_cloud.hpp"

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::change_watch {

namespace {

constexpr std::string_view kRevisionsPath = "/rest/v1/rpc/mirevast_domain_revisions";

}  // namespace

std::expected<std::vector<DomainRevision>, DomainRevisionError> fetch_domain_revisions(
    const cloud::CloudSettings& settings, const cloud::CloudSession& session) {
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = kRevisionsPath;
  request.access_token.emplace(session.access_token.view());
  request.json_body = "{}";
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return std::unexpected(revision_failure(answer.error()));
  }
  auto rows = cloud::parse_row_list(answer->status, answer->body, domain_revision_form());
  if (!rows) {
    return std::unexpected(revision_failure(rows.error()));
  }
  return std::move(*rows);
}

}  // namespace mirevast::change_watch
