#include "domains/cloud_account/cloud_account_error.hpp"

#include "net/body_limits.hpp"

namespace mirevast::cloud_account {

namespace {

using Kind = CloudAccountError::Kind;

constexpr std::string_view kRateLimited =
    "Zu viele Anfragen in kurzer Zeit. Bitte in einigen Minuten erneut versuchen.";

}  // namespace

std::string describe(const CloudAccountError& error) {
  switch (error.kind) {
    case Kind::not_set_up:
      return "Die Cloud-Verbindung ist in dieser Version nicht eingerichtet.";
    case Kind::invalid_credentials:
      return "E-Mail oder Passwort ist falsch.";
    case Kind::unreachable:
      return std::string(cloud::kCloudUnreachableText);
    case Kind::unexpected_response:
      return std::string(cloud::kCloudUnexpectedText);
    case Kind::account_suspended:
      return "Dieses Konto ist gesperrt. Bitte wende dich an den Support.";
    case Kind::email_already_registered:
      return "Für diese E-Mail gibt es bereits ein Konto. Bitte melde dich an oder setze dein "
             "Passwort zurück.";
    case Kind::weak_password:
      return "Das Passwort ist zu kurz oder zu einfach. Bitte wähle ein längeres.";
    case Kind::invalid_email:
      return "Diese E-Mail-Adresse wird nicht akzeptiert.";
    case Kind::account_blocked:
      return "Für diese E-Mail-Adresse kann kein Konto angelegt werden.";
    case Kind::email_rate_limited:
      return std::string(kRateLimited);
    case Kind::sign_up_refused:
      return error.detail;
    case Kind::functions_not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case Kind::auth_provider_not_configured:
      return "Shop-Anmeldung ist serverseitig nicht konfiguriert.";
    case Kind::invalid_or_expired_ticket:
      return "Anmeldeticket ist ungültig oder abgelaufen.";
    case Kind::no_pending_login:
      return "Diese Anmeldung wurde nicht in diesem Programm gestartet oder ist abgelaufen. "
             "Bitte starte die Shop-Anmeldung erneut.";
    case Kind::login_address_refused:
      return "Die Anmeldeseite des Shops hat keine sichere https-Adresse und wurde nicht "
             "geöffnet.";
    case Kind::browser_not_opened:
      return "Browser konnte nicht geöffnet werden: " + error.detail;
    case Kind::no_random_source:
      return "Die Shop-Anmeldung konnte nicht sicher gestartet werden: kein Zufallswert "
             "verfügbar.";
    case Kind::answer_too_large:
      return std::string(net::kAnswerTooLargeText);
    case Kind::session_not_stored:
      return error.session_cause ? cloud::describe(*error.session_cause) : error.detail;
  }
  return error.detail;
}

std::optional<std::string> error_code(const CloudAccountError& error) {
  switch (error.kind) {
    case Kind::not_set_up:
    case Kind::functions_not_configured:
      return "cloud_not_configured";
    case Kind::invalid_credentials:
      return "invalid_credentials";
    case Kind::unreachable:
      return "network_error";
    case Kind::account_suspended:
      return "account_suspended";
    case Kind::email_already_registered:
      return "email_already_registered";
    case Kind::weak_password:
      return "weak_password";
    case Kind::invalid_email:
      return "invalid_email";
    case Kind::account_blocked:
      return "account_blocked";
    case Kind::email_rate_limited:
      return "email_rate_limited";
    case Kind::auth_provider_not_configured:
      return "auth_provider_not_configured";
    case Kind::invalid_or_expired_ticket:
    case Kind::no_pending_login:
      return "invalid_or_expired_ticket";
    case Kind::unexpected_response:
    case Kind::sign_up_refused:
      return std::nullopt;  // nothing to choose a screen by
    case Kind::login_address_refused:
    case Kind::browser_not_opened:
    case Kind::no_random_source:
    case Kind::answer_too_large:
    case Kind::session_not_stored:
      return std::nullopt;
  }
  return std::nullopt;
}

CloudAccountError sign_in_failure(const cloud::CloudAuthError& error) {
  switch (error.kind) {
    case cloud::CloudAuthError::Kind::not_configured:
      return {Kind::not_set_up, {}};
    case cloud::CloudAuthError::Kind::invalid_credentials:
      return {Kind::invalid_credentials, {}};
    case cloud::CloudAuthError::Kind::unreachable:
      return {Kind::unreachable, error.detail};
    case cloud::CloudAuthError::Kind::unexpected_response:
      return {Kind::unexpected_response, error.detail};
    case cloud::CloudAuthError::Kind::answer_too_large:
      return {Kind::answer_too_large, {}};
  }
  return {Kind::unexpected_response, error.detail};
}

CloudAccountError request_failure(const cloud::CloudError& error) {
  switch (error.kind) {
    case cloud::CloudError::Kind::not_configured:
      return {Kind::not_set_up, {}};
    case cloud::CloudError::Kind::unreachable:
      return {Kind::unreachable, error.detail};
    case cloud::CloudError::Kind::answer_too_large:
      return {Kind::answer_too_large, {}};
    default:
      return {Kind::unexpected_response, error.detail};
  }
}

}  // namespace mirevast::cloud_account
