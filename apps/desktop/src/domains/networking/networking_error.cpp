#include "domains/networking/networking_error.hpp"

#include "cloud/session_store.hpp"

namespace mirevast::networking {

namespace {

constexpr std::string_view kIdentityBlank = "Plattform und Nutzer-ID dürfen nicht leer sein.";
constexpr std::string_view kLeadFieldsBlank =
    "Plattform, Nutzer-ID und Name dürfen nicht leer sein.";
constexpr std::string_view kLeadTaken =
    "Für diese Plattform gibt es bereits einen Lead mit dieser Nutzer-ID.";
constexpr std::string_view kUnknownStatus = "Ungültiger Lead-Status.";
constexpr std::string_view kBodyBlank = "Der Nachrichtentext darf nicht leer sein.";
constexpr std::string_view kAlreadyMessaged =
    "Für diesen Lead wurde mit diesem Template bereits eine Nachricht vorbereitet oder gesendet.";
constexpr std::string_view kMigrationPending =
    "OUTREACH_CLOUD_MIGRATION_PENDING: Das Bearbeiten der Outreach-Nachricht braucht ein "
    "ausstehendes Cloud-Update. Die Nachricht wird angezeigt, kann aber erst nach dem Update "
    "geändert werden.";
constexpr std::string_view kTemplateMissing = "Vorlage wurde nicht gefunden.";
constexpr std::string_view kLeadMissing = "Lead wurde nicht gefunden.";

}  // namespace

std::string_view user_text(NetworkingError::Kind kind) {
  using Kind = NetworkingError::Kind;
  switch (kind) {
    case Kind::identity_blank:
      return kIdentityBlank;
    case Kind::lead_fields_blank:
      return kLeadFieldsBlank;
    case Kind::lead_taken:
      return kLeadTaken;
    case Kind::unknown_status:
      return kUnknownStatus;
    case Kind::body_blank:
      return kBodyBlank;
    case Kind::already_messaged:
      return kAlreadyMessaged;
    case Kind::migration_pending:
      return kMigrationPending;
    case Kind::signed_out:
      return cloud::kSignInRequired;
    case Kind::template_missing:
      return kTemplateMissing;
    case Kind::lead_missing:
      return kLeadMissing;
    case Kind::account:
    case Kind::cloud:
    case Kind::database:
      break;
  }
  return {};
}

NetworkingError networking_error(NetworkingError::Kind kind) {
  return {kind};
}

NetworkingError networking_error(const db::DbError& error) {
  return {NetworkingError::Kind::database, error.message};
}

NetworkingError networking_error(account::AccountError error) {
  return {NetworkingError::Kind::account, {}, std::move(error)};
}

NetworkingError networking_error(cloud::CloudError error) {
  return {NetworkingError::Kind::cloud, {}, std::nullopt, std::move(error)};
}

std::string describe(const NetworkingError& error) {
  if (error.account_cause) {
    return "networking: " + account::describe(*error.account_cause);
  }
  if (error.cloud_cause) {
    return "networking: " + cloud::log_text(*error.cloud_cause);
  }
  if (error.kind == NetworkingError::Kind::database) {
    return "networking: database: " + error.detail;
  }
  return "networking: " + std::string(user_text(error.kind));
}

}  // namespace mirevast::networking
