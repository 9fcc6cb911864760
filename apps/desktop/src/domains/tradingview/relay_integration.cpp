/*
 * Connects, rotates and disconnects the account's integration, keeping three places in step: the
 * relay, the credential store and the connection row in the database. Each operation resolves the
 * account's scope first and uses it for both row and secret. Connecting writes the secret before
 * the row and undoes its work through `NewIntegration` when a later step fails. Because the
 * account may change while a request runs, connecting and rotating resolve the scope again before
 * they hand out a secret.
 */
#include "domains/tradingview/relay_integration.hpp"

#include <optional>

#include "base/try.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/tradingview/connection_secret.hpp"
#include "domains/tradingview/relay_client.hpp"
#include "domains/tradingview/relay_settings.hpp"
#include "domains/tradingview/relay_url.hpp"
#include "domains/tradingview/tradingview_access.hpp"
#include "domains/tradingview/tradingview_store.hpp"
#include "logging/logging.hpp"

namespace mirevast::tradingview {

namespace {

constexpr std::string_view kTarget = "mirevast::tradingview";

TradingViewError configuration(std::string_view missing) {
  return tradingview_error(ErrorKind::relay_configuration, std::string(missing));
}

// An empty optional means that no key is stored, an error that the store could not be read.
// Connecting and rotating report the two differently, while disconnecting treats both as a reason
// not to ask the relay.
TvResult<std::optional<platform::SecretText>> admin_key(platform::SecretStore& store) {
  return from_result(settings::load_provider_api_key(store, kAdminKeyName));
}

// What connecting leaves behind when it fails after the relay made the integration: the new
// secret (unless it replaced the previous row's own) and the integration itself. Their removal
// is best effort.
class NewIntegration {
 public:
  // Keeps references to `state` and `key`, so both must outlive this object; in `connect_relay`
  // the key is a local declared earlier. There is no clean-up in a destructor: a failing path has
  // to call `roll_back` itself.
  NewIntegration(runtime::AppState& state, std::string base_url, const platform::SecretText& key,
                 std::string scope, ProvisionedIntegration issued)
      : state_(state),
        base_url_(std::move(base_url)),
        key_(key),
        scope_(std::move(scope)),
        issued_(std::move(issued)) {}

  const ProvisionedIntegration& issued() const { return issued_; }
  void secret_stored(bool stored) { secret_stored_ = stored; }

  // Returns `cause` unchanged, so the user reads why connecting failed and not what went wrong
  // while cleaning up. A credential store that cannot be opened does not stop the request to the
  // relay.
  TradingViewError roll_back(TradingViewError cause) {
    if (secret_stored_) {
      if (auto store = secrets_of(state_)) {
        (void)delete_connection_secret(**store, scope_, issued_.integration_id);
      }
    }
    if (auto removed = delete_integration(base_url_, key_, issued_.integration_id); !removed) {
      logging::warn(kTarget, "the new integration could not be removed from the relay",
                    {{"error", describe(removed.error())}});
    }
    return cause;
  }

 private:
  runtime::AppState& state_;
  std::string base_url_;
  const platform::SecretText& key_;
  std::string scope_;
  ProvisionedIntegration issued_;
  bool secret_stored_ = false;
};

// Steps 10 of connecting: the secret first, then the row, read back; the rest only logs.
TvResult<void> record_connection(runtime::AppState& state, NewIntegration& made,
                                 std::string_view base_url, std::string_view scope) {
  const ProvisionedIntegration& issued = made.issued();
  // Failing exits below go through `fail`, which has already rolled back when it returns. The
  // caller must not roll back a second time.
  auto fail = [&](TradingViewError cause) { return std::unexpected(made.roll_back(cause)); };
  // Has to be read before the upsert, which may replace the row; afterwards the id of the old
  // secret would be unknown.
  auto previous = with_database(state, [&](sqlite3* db) { return find_connection(db, scope); });
  if (!previous) {
    return fail(previous.error());
  }
  auto store = secrets_of(state);
  if (!store) {
    return fail(store.error());
  }
  // Storing comes before the row, so that a row never names an integration whose secret was not
  // kept. If it fails, `secret_stored` has not been called yet and the rollback only contacts the
  // relay.
  if (auto kept = store_connection_secret(**store, scope, issued.integration_id,
                                          platform::SecretText(issued.secret));
      !kept) {
    return fail(kept.error());
  }
  // A previous row of the same id held this very entry: it is the row's secret now.
  const bool replaced_own = *previous && (*previous)->integration_id == issued.integration_id;
  // If the previous row has id "a" and the relay issues "b", the new entry is marked for removal
  // on rollback. If it issues "a" again, the entry is left alone, because the existing row depends
  // on it.
  made.secret_stored(!replaced_own);
  auto upserted = with_database(state, [&](sqlite3* db) {
    return upsert_connection(db, base_url, issued.integration_id, scope);
  });
  if (!upserted) {
    return fail(upserted.error());
  }
  // A successful upsert is not taken as proof that the row is this account's. If reading back
  // finds no row or a different id, the result is `other_account_connected` and the new
  // integration is undone.
  auto recorded = with_database(state, [&](sqlite3* db) { return find_connection(db, scope); });
  if (!recorded) {
    return fail(recorded.error());
  }
  if (!*recorded || (*recorded)->integration_id != issued.integration_id) {
    return fail(tradingview_error(ErrorKind::other_account_connected));
  }
  // The old secret goes only after the new row is confirmed, so that a failure before this point
  // leaves the previous connection with its secret. From here on the connection stands, and errors
  // are logged instead of returned.
  if (*previous && !replaced_own) {
    if (auto gone = delete_connection_secret(**store, scope, (*previous)->integration_id); !gone) {
      logging::warn(kTarget, "the previous integration's secret stayed in the credential store",
                    {{"error", describe(gone.error())}});
    }
  }
  if (auto noted = with_database(state,
                                 [&](sqlite3* db) {
                                   return db::put_setting(db, kIntegrationSetting,
                                                          issued.integration_id);
                                 });
      !noted) {
    logging::warn(kTarget, "the integration id setting was not updated",
                  {{"error", describe(noted.error())}});
  }
  return {};
}

// Compares the scope resolved now with the one an operation began with. A request to the relay
// takes time, and the user may have changed accounts meanwhile.
TvResult<void> same_account(runtime::AppState& state, std::string_view scope) {
  MIREVAST_TRY(const std::string now, account_scope(state));
  if (now != scope) {
    return std::unexpected(tradingview_error(ErrorKind::account_switched));
  }
  return {};
}

// The settings' relay URL when it still names the connection's relay.
TvResult<bool> on_settings_relay(runtime::AppState& state, const TradingViewConnection& row) {
  MIREVAST_TRY(const auto relay, load_relay_settings(state));
  return relay.relay_base_url == row.relay_base_url;
}

}  // namespace

// The order keeps failures cheap: local settings first, then the health request without a secret,
// then the database, and only then the request that creates something at the relay. Up to that
// request there is nothing to undo.
TvResult<IssuedIntegration> connect_relay(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto relay, load_relay_settings(state));
  const std::string& base_url = relay.relay_base_url;
  if (base_url.empty()) {
    return std::unexpected(
        configuration("Keine Relay-URL hinterlegt. Bitte zuerst unter Einstellungen → TradingView "
                      "konfigurieren."));
  }
  MIREVAST_TRY(check_relay_url(base_url));
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  MIREVAST_TRY(const auto key, admin_key(*store));
  if (!key) {
    return std::unexpected(
        configuration("Kein Relay-Admin-Key hinterlegt. Bitte zuerst in den Einstellungen "
                      "eintragen."));
  }
  if (!check_relay_health(base_url)) {
    return std::unexpected(tradingview_error(ErrorKind::relay_unreachable));
  }
  // Asked before provisioning, so that a device already connected for another account does not get
  // an integration made for nothing. `record_connection` still checks the row afterwards, as this
  // answer can be outdated by then.
  MIREVAST_TRY(const bool taken, with_database(state, [&](sqlite3* db) {
                 return other_account_holds_connection(db, scope);
               }));
  if (taken) {
    return std::unexpected(tradingview_error(ErrorKind::other_account_connected));
  }
  MIREVAST_TRY(auto issued, provision_integration(base_url, *key));
  // A scope that cannot be resolved now leaves the integration at the relay, unreferenced.
  MIREVAST_TRY(const std::string again, account_scope(state));
  NewIntegration made(state, base_url, *key, scope, std::move(issued));
  // Nothing is stored yet at this point, so the rollback removes only the integration at the
  // relay.
  if (again != scope) {
    return std::unexpected(made.roll_back(tradingview_error(ErrorKind::account_switched)));
  }
  // An error from here has already been rolled back by `record_connection` and is simply passed
  // on.
  MIREVAST_TRY(record_connection(state, made, base_url, scope));
  const ProvisionedIntegration& done = made.issued();
  return IssuedIntegration{done.integration_id, webhook_url(base_url, done.integration_id),
                           done.secret};
}

TvResult<IssuedIntegration> rotate_relay_secret(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  MIREVAST_TRY(const auto key, admin_key(*store));
  if (!key) {
    return std::unexpected(tradingview_error(ErrorKind::no_admin_key));
  }
  MIREVAST_TRY(const auto row,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  if (!row) {
    return std::unexpected(tradingview_error(ErrorKind::no_integration));
  }
  // The admin key is sent to the address in the row. Requiring it to equal the settings' address
  // keeps the key from going to a relay the user has since replaced.
  MIREVAST_TRY(const bool same_relay, on_settings_relay(state, *row));
  if (!same_relay) {
    return std::unexpected(tradingview_error(ErrorKind::relay_url_changed));
  }
  MIREVAST_TRY(const auto issued,
               rotate_integration_secret(row->relay_base_url, *key, row->integration_id));
  // The secret is stored under the row's id, so an answer naming another integration must not
  // reach the store.
  if (issued.integration_id != row->integration_id) {
    return std::unexpected(tradingview_error(ErrorKind::relay_invalid_answer,
                                             "Das Relay nannte eine andere Integration."));
  }
  // Kept before anything else can fail: the relay no longer takes the old one.
  MIREVAST_TRY(store_connection_secret(*store, scope, row->integration_id,
                                       platform::SecretText(issued.secret)));
  // If the account changed meanwhile, the new secret stays stored for the old scope, but the
  // caller gets an error instead of seeing it.
  MIREVAST_TRY(same_account(state, scope));
  return IssuedIntegration{issued.integration_id,
                           webhook_url(row->relay_base_url, issued.integration_id), issued.secret};
}

TvResult<void> disconnect_relay(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto row,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  if (!row) {
    return {};
  }
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  // These two results are deliberately not unwrapped with `MIREVAST_TRY`: an unreadable key or
  // unreadable settings only skip the request to the relay, and the local removal goes on.
  const auto key = admin_key(*store);
  const auto same_relay = on_settings_relay(state, *row);
  // For each result the first test asks whether loading worked, the second whether there is a key
  // or whether the addresses match. All four must hold.
  if (key && *key && same_relay && *same_relay) {
    if (auto removed = delete_integration(row->relay_base_url, **key, row->integration_id);
        !removed) {
      logging::warn(kTarget, "the integration could not be removed from the relay",
                    {{"error", describe(removed.error())}});
    }
  }
  // Read again, because the request above takes time and the row may by now name another
  // integration. The secret to delete is the one belonging to the row as it is now.
  MIREVAST_TRY(const auto current,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  if (current) {
    // The secret goes before the row. If deleting it fails, the row with its id remains, and
    // disconnecting can be tried again.
    MIREVAST_TRY(delete_connection_secret(*store, scope, current->integration_id));
  }
  return with_database(state, [&](sqlite3* db) { return delete_connection(db, scope); });
}

}  // namespace mirevast::tradingview
