#include "domains/shop_sign_in/shop_sign_in_error.hpp"

namespace mirevast::shop_sign_in {

namespace {

using Kind = ShopSignInError::Kind;

}  // namespace

std::string describe(const ShopSignInError& error) {
  switch (error.kind) {
    case Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case Kind::auth_provider_not_configured:
      return "Shop-Anmeldung ist serverseitig nicht konfiguriert.";
    case Kind::invalid_or_expired_ticket:
      return "Anmeldeticket ist ungültig oder abgelaufen.";
    case Kind::invalid_credentials:
      return "E-Mail oder Passwort ist falsch.";
    case Kind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case Kind::unexpected_response:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
    case Kind::browser_not_opened:
      return "Browser konnte nicht geöffnet werden: " + error.detail;
    case Kind::login_address_refused:
      return "Die Anmeldeseite des Shops hat keine sichere https-Adresse und wurde nicht "
             "geöffnet.";
    case Kind::no_pending_login:
      return "Diese Anmeldung wurde nicht in diesem Programm gestartet oder ist abgelaufen. "
             "Bitte starte die Shop-Anmeldung erneut.";
    case Kind::no_random_source:
      return "Die Shop-Anmeldung konnte nicht sicher gestartet werden: kein Zufallswert "
             "verfügbar.";
  }
  return error.detail;
}

std::optional<std::string> error_code(const ShopSignInError& error) {
  switch (error.kind) {
    case Kind::not_configured:
      return "cloud_not_configured";
    case Kind::auth_provider_not_configured:
      return "auth_provider_not_configured";
    case Kind::invalid_or_expired_ticket:
    case Kind::no_pending_login:
      return "invalid_or_expired_ticket";
    case Kind::invalid_credentials:
      return "invalid_credentials";
    case Kind::unreachable:
      return "network_error";
    case Kind::unexpected_response:
    case Kind::browser_not_opened:
    case Kind::login_address_refused:
    case Kind::no_random_source:
      return std::nullopt;
  }
  return std::nullopt;
}

commands::CommandError to_failure(const ShopSignInError& error) {
  return commands::command_error(describe(error), error_code(error));
}

ShopSignInError request_failure(const cloud::CloudError& error) {
  switch (error.kind) {
    case cloud::CloudError::Kind::not_configured:
      return {Kind::not_configured, {}};
    case cloud::CloudError::Kind::unreachable:
      return {Kind::unreachable, error.detail};
    default:
      return {Kind::unexpected_response, error.detail};
  }
}

}  // namespace mirevast::shop_sign_in
