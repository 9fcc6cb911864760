/*
 * Reads and saves the account's default outreach template, on the device or in the cloud as the
 * settings choose. The overloads without settings load the stored ones and pass them to the
 * others, which resolve the scope and pick the road. The local road works inside a transaction on
 * one pooled connection; the cloud road calls a backend function and brings its row into the local
 * record form. Reading and saving share that cloud road and differ in what happens when the
 * backend lacks the function.
 */
#include "domains/networking/default_template.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "db/pool.hpp"
#include "domains/networking/networking_access.hpp"
#include "domains/networking/networking_cloud.hpp"
#include "domains/networking/networking_session.hpp"
#include "domains/networking/networking_store.hpp"
#include "domains/networking/networking_transaction.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::networking {

namespace {

// The hosted row in the local template's form.
OutreachTemplateRecord hosted_default(OutreachTemplateRow row, bool is_default) {
  return {0,
          0,
          std::move(row.name),
          std::move(row.body),
          is_default,
          std::move(row.created_at),
          std::move(row.updated_at)};
}

// The signed-in session; nobody signed in is the refusal of a local business write, without
// its audit row: nothing was attempted locally.
std::expected<cloud::CloudSession, NetworkingError> cloud_session(
    runtime::AppState& state, const cloud::CloudSettings& settings) {
  MIREVAST_TRY(auto session, current_session(state, settings));
  if (!session) {
    return std::unexpected(networking_error(account::AccountError{
        account::AccountError::Kind::cloud_required, std::string(kNetworkingDomain)}));
  }
  return std::move(*session);
}

// The backend's default-template function for the organisation, its other members given.
std::expected<OutreachTemplateRow, cloud::CloudError> call_default_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& members) {
  // The organisation is resolved from the token on each call and is not taken from the caller. The
  // error stays a CloudError, because cloud_default_template has to recognise a missing function
  // in it before converting.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  Json parameters{{"org_id", organization}};
  // Merging overwrites equal keys, so the members given must not contain "org_id".
  parameters.update(members);
  MIREVAST_TRY(const auto answer,
               call_networking_rpc(settings, access_token, function, parameters));
  return cloud::parse_created_row(answer.status, answer.body, outreach_template_row_form());
}

// A backend without the functions shows the oldest hosted template, unmarked.
std::expected<OutreachTemplateRecord, NetworkingError> oldest_hosted_template(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(auto templates, from_result(fetch_cloud_outreach_templates(settings, access_token)));
  // With neither the function nor a hosted template there is nothing to show, and reading fails
  // like a refused save. Otherwise the first row is taken, which relies on the fetch listing the
  // oldest first.
  if (templates.empty()) {
    return std::unexpected(networking_error(NetworkingError::Kind::migration_pending));
  }
  return hosted_default(std::move(templates.front()), false);
}

// There are three ways out: a row from the function is marked as default, a missing function leads
// to the fallback or to migration_pending, and other errors are passed on unchanged.
std::expected<OutreachTemplateRecord, NetworkingError> cloud_default_template(
    runtime::AppState& state, const cloud::CloudSettings& settings, std::string_view function,
    const Json& members, bool falls_back) {
  MIREVAST_TRY(const cloud::CloudSession session, cloud_session(state, settings));
  auto row = call_default_function(settings, session.access_token.view(), function, members);
  if (row) {
    return hosted_default(std::move(*row), true);
  }
  // Only a missing function may lead to the fallback. If a network failure did too, the user could
  // be shown a different template than the one kept as default.
  if (!is_missing_rpc_error(row.error())) {
    return std::unexpected(networking_error(std::move(row).error()));
  }
  if (!falls_back) {
    return std::unexpected(networking_error(NetworkingError::Kind::migration_pending));
  }
  return oldest_hosted_template(settings, session.access_token.view());
}

std::expected<OutreachTemplateRecord, NetworkingError> local_default_template(
    runtime::AppState& state, std::string_view scope) {
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  // Looking for the template and creating it belong together, so both run in one transaction. The
  // connection object must outlive it, since db is only a borrowed pointer.
  return in_transaction(db, [&] {
    return from_result(
        get_or_create_default_template(db, scope, kDefaultTemplateName, kDefaultTemplateBody));
  });
}

std::expected<OutreachTemplateRecord, NetworkingError> save_local_default_template(
    runtime::AppState& state, std::string_view scope, std::string_view body) {
  // Asked before a connection is taken, so a refused write never opens a transaction.
  MIREVAST_TRY(allow_local_write(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  return in_transaction(db, [&]() -> std::expected<OutreachTemplateRecord, NetworkingError> {
    // On first use the template is created with the new body at once, and the update below merely
    // writes the same text again. If one exists, found still holds the old body, and the update
    // makes the change.
    MIREVAST_TRY(const OutreachTemplateRecord found, from_result(get_or_create_default_template(
                                                         db, scope, kDefaultTemplateName, body)));
    MIREVAST_TRY(from_result(set_outreach_template_body(db, found.id, scope, body)));
    // Read again because found dates from before the update: with "A" stored and "B" saved,
    // returning found would answer "A".
    return from_result(get_outreach_template(db, found.id, scope));
  });
}

}  // namespace

std::expected<OutreachTemplateRecord, NetworkingError> get_default_outreach_template(
    runtime::AppState& state) {
  MIREVAST_TRY(const cloud::CloudSettings settings, stored_settings(state));
  return get_default_outreach_template(state, settings);
}

std::expected<OutreachTemplateRecord, NetworkingError> save_default_outreach_template(
    runtime::AppState& state, std::string_view body) {
  MIREVAST_TRY(const cloud::CloudSettings settings, stored_settings(state));
  return save_default_outreach_template(state, settings, body);
}

std::expected<OutreachTemplateRecord, NetworkingError> get_default_outreach_template(
    runtime::AppState& state, const cloud::CloudSettings& settings) {
  // Resolved before the road is chosen, so a failure here stops the cloud road as well, although
  // only the local one uses the scope.
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  if (!settings.enabled) {
    return local_default_template(state, scope);
  }
  // The same name and text that the local road passes for a first template, so both roads offer
  // one default.
  const Json members{{"p_fallback_name", kDefaultTemplateName},
                     {"p_fallback_body", kDefaultTemplateBody}};
  return cloud_default_template(state, settings, "get_or_create_default_outreach_template", members,
                                true);
}

std::expected<OutreachTemplateRecord, NetworkingError> save_default_outreach_template(
    runtime::AppState& state, const cloud::CloudSettings& settings, std::string_view body) {
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  if (!settings.enabled) {
    return save_local_default_template(state, scope, body);
  }
  // No fallback when saving: answering with the oldest template would look like success while the
  // new body had been stored nowhere.
  return cloud_default_template(state, settings, "save_default_outreach_template",
                                Json{{"p_body", body}}, false);
}

}  // namespace mirevast::networking
