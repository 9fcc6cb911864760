/*
 * Builds the bridge's error value from its own kinds or from an error of the database, credential
 * store, account or settings, and turns that value into log or user text. The account, settings
 * and credential errors travel whole in an optional cause, while a database error leaves just its
 * message in detail. describe looks at the causes first and then at the kind. user_text looks at
 * the kind alone, so it is empty for the four kinds that wrap a failure from below.
 */
#include "domains/tradingview/tradingview_error.hpp"

#include <fmt/format.h>

namespace mirevast::tradingview {

namespace {

// The views point at string literals, so they stay valid after the call. A kind without a case
// here ends in the default and reads as empty text.
std::string_view own_text(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::relay_url_empty:
      return "Relay-URL darf nicht leer sein.";
    case ErrorKind::relay_url_refused:
      return "Relay-URL muss https:// verwenden (außer beim lokalen Testen auf 127.0.0.1) — "
             "TradingView liefert Alerts nur an HTTPS-Endpunkte aus.";
    case ErrorKind::relay_unreachable:
      return "Relay unter dieser URL nicht erreichbar. Prüfe die URL und ob der Dienst läuft.";
    case ErrorKind::relay_url_changed:
      return "Die Relay-URL wurde geändert. Bitte TradingView neu verbinden.";
    case ErrorKind::other_account_connected:
      return "TradingView ist auf diesem Gerät bereits mit einem anderen Konto verbunden. Es "
             "wurde nichts geändert.";
    case ErrorKind::account_switched:
      return "Das Konto wurde gewechselt, während die Verbindung hergestellt wurde. Es wurde "
             "nichts gespeichert — bitte im jetzt angemeldeten Konto erneut verbinden.";
    case ErrorKind::no_admin_key:
      return "Kein Relay-Admin-Key hinterlegt.";
    case ErrorKind::no_integration:
      return "Keine TradingView-Integration für dieses Konto vorhanden.";
    case ErrorKind::no_connection:
      return "Keine TradingView-Verbindung eingerichtet.";
    case ErrorKind::connection_replaced:
      return "Die TradingView-Verbindung wurde während des Abrufs getrennt oder ersetzt. Es "
             "wurde nichts gespeichert.";
    case ErrorKind::no_connection_secret:
      return "Für dieses Konto ist kein Zugriffstoken gespeichert. Verbindungen aus älteren "
             "Versionen waren keinem Konto zugeordnet und werden nicht übernommen — bitte die "
             "Verbindung neu herstellen.";
    case ErrorKind::invalid_timeframe:
      return "Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h).";
    default:
      return {};
  }
}

// The relay's four errors as the user reads them.
std::string relay_text(const TradingViewError& error) {
  // Callers ask is_relay_error first, so the default stands for relay_configuration alone.
  switch (error.kind) {
    case ErrorKind::relay_network:
      return "Netzwerkfehler: " + error.detail;
    case ErrorKind::relay_http:
      // Status 503 with detail "busy" reads "Relay-Fehler (503): busy".
      return fmt::format("Relay-Fehler ({}): {}", error.status, error.detail);
    case ErrorKind::relay_invalid_answer:
      return "Ungültige Antwort vom Relay: " + error.detail;
    default:
      return "Konfiguration unvollständig: " + error.detail;
  }
}

// Gate for relay_text. A new relay kind has to be added here and there: missing here it falls
// through to own_text, missing there it reads as an incomplete configuration.
bool is_relay_error(ErrorKind kind) {
  return kind == ErrorKind::relay_network || kind == ErrorKind::relay_http ||
         kind == ErrorKind::relay_invalid_answer || kind == ErrorKind::relay_configuration;
}

}  // namespace

TradingViewError tradingview_error(ErrorKind kind, std::string detail) {
  return {kind, std::move(detail)};
}

TradingViewError tradingview_error(const db::DbError& error) {
  return {ErrorKind::database, error.message};
}

TradingViewError tradingview_error(const platform::CredentialStoreError& error) {
  // The values are matched to the struct's members by position: kind, detail, status, account,
  // settings, credential. A member inserted before credential_cause shifts them, so these
  // factories must change with the struct.
  return {ErrorKind::credentials, {}, 0, std::nullopt, std::nullopt, error};
}

TradingViewError tradingview_error(account::AccountError error) {
  return {ErrorKind::account, {}, 0, std::move(error)};
}

TradingViewError tradingview_error(settings::SettingsError error) {
  return {ErrorKind::settings, {}, 0, std::nullopt, std::move(error)};
}

std::string describe(const TradingViewError& error) {
  // A cause brings its own domain's description. Past these three checks just the detail and the
  // kind are left to tell from.
  if (error.account_cause) {
    return "tradingview: " + account::describe(*error.account_cause);
  }
  if (error.settings_cause) {
    return "tradingview: " + settings::describe(*error.settings_cause);
  }
  if (error.credential_cause) {
    return "tradingview: " + platform::describe(*error.credential_cause);
  }
  if (error.kind == ErrorKind::database) {
    return "tradingview: database: " + error.detail;
  }
  if (is_relay_error(error.kind)) {
    return "tradingview relay: " + relay_text(error);
  }
  return "tradingview: " + std::string(own_text(error.kind));
}

std::string user_text(const TradingViewError& error) {
  return is_relay_error(error.kind) ? relay_text(error) : std::string(own_text(error.kind));
}

}  // namespace mirevast::tradingview
