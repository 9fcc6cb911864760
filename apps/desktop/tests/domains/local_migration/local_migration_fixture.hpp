#pragma once
// A profile against the loopback backend with the hosted tables and functions a move writes
// to: the organisations o1 and o2, Olga a member of o1 and Nina of none. Local rows are
// written straight into the encrypted database; the local tables can be read back whole to
// show that a move left them as they were.

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/hosted/migration_routes.hpp"
#include "support/hosted_profile.hpp"

namespace mirevast::local_migration {

inline constexpr const char* kOlga = "olga@example.test";
inline constexpr const char* kNina = "nina@example.test";

// Local data of every kind: two confirmed memories and a pending one, a profile, two shop
// connections, two customer subscriptions, three local payouts (a draft with an invoice among
// them) and one unattributed, two leads.
inline constexpr const char* kLocalRows =
    "INSERT INTO memories (type, content, source, validation_status, account_scope, "
    "created_at) VALUES ('fact', 'Kunde zahlt spät', 'chat', 'confirmed', 'local', "
    "'2026-01-01 10:00:00'), ('preference', 'Kurze Antworten', 'chat', 'confirmed', 'local', "
    "'2026-01-02 10:00:00'), ('fact', 'offen', 'chat', 'pending', 'local', '2026-01-03');"
    "INSERT INTO communication_profile (account_scope, tone, confidence, source) VALUES "
    "('local', 'warm', 0.3, 'inferred');"
    "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, client_id, "
    "scope) VALUES (1, 'local', 'alt.example', 'c1', 'read');"
    "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, client_id, "
    "scope, shop_name) VALUES (1, 'local', 'neu.example', 'c2', 'read_orders', 'Neu');"
    "INSERT INTO subscriptions (organization_id, scope, customer_name, plan_name, "
    "amount_cents, started_at) VALUES (1, 'local', 'Kim', 'Pro', 900, '2026-01-01'), "
    "(1, 'local', 'Lea', 'Basis', 400, '2026-01-02');"
    "INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, currency, "
    "customer_reference, description, status, invoice_id) VALUES "
    "(1, 'local', '2026-03-01', 12000, 'EUR', 'K-7', 'Beratung', 'draft', 5),"
    "(1, 'local', '2026-02-01', 5000, 'EUR', NULL, 'Workshop', 'confirmed', NULL),"
    "(1, 'local', '2026-01-01', 700, 'EUR', NULL, 'Kleinkram', 'confirmed', NULL),"
    "(1, 'unattributed', '2026-01-05', 1, 'EUR', NULL, 'fremd', 'confirmed', NULL);"
    "INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name, "
    "ai_score, status) VALUES (1, 'local', 'linkedin', 'u1', 'Uwe', 40, 'converted'), "
    "(1, 'local', 'x', 'u2', 'Udo', 80, 'new');";

class LocalMigrationTest : public testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.add_organization("o1", "Erste GmbH");
    backend.add_organization("o2", "Zweite KG");
    backend.add_membership(backend.add_user({.email = kOlga, .password = "passwort-olga"}), "o1",
                           "owner");
    backend.add_user({.email = kNina, .password = "passwort-nina"});
    testing::serve_migration_targets(backend);
    live.exec("INSERT INTO organizations (id, name) VALUES (2, 'Andere GmbH')");
  }

  // Every row of the six local tables as text, in rowid order.
  std::string local_tables() {
    std::string all;
    for (const char* table : {"memories", "communication_profile", "shopify_connections",
                              "subscriptions", "payouts", "leads"}) {
      all += table;
      all += ':';
      auto connection = live.pool().acquire();
      sqlite3_stmt* statement = nullptr;
      const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
      EXPECT_EQ(sqlite3_prepare_v2(connection->get(), sql.c_str(), -1, &statement, nullptr),
                SQLITE_OK);
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
          const auto* text = sqlite3_column_text(statement, column);
          all += text ? reinterpret_cast<const char*>(text) : "<null>";
          all += '|';
        }
        all += '\n';
      }
      sqlite3_finalize(statement);
    }
    return all;
  }

  // The requests that reached a path, in order.
  std::vector<testing::LoggedRequest> requests_to(std::string_view method, std::string_view path) {
    std::vector<testing::LoggedRequest> found;
    for (const auto& request : backend.requests()) {
      if (request.method == method && request.path() == path) {
        found.push_back(request);
      }
    }
    return found;
  }
};

}  // namespace mirevast::local_migration
