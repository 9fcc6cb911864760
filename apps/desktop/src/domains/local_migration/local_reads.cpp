/*
 * Reads the local rows of each kind through the stores' own queries, with the local scope and, for
 * the business tables, the local organisation fixed here. Each function hands its query to
 * on_connection, which borrows the connection, runs the query and converts either failure into a
 * LocalMigrationError. Callers therefore see one error type and hold no connection once a read
 * returns.
 */
#include "domains/local_migration/local_reads.hpp"

#include <algorithm>

#include "domains/account/account_scope.hpp"

namespace mirevast::local_migration {

namespace {

using account::kLocalScope;

// Runs one store read on a borrowed connection.
template <typename Read>
auto on_connection(db::Pool& pool, Read read)
    -> MigrationResult<typename std::invoke_result_t<Read, sqlite3*>::value_type> {
  // The connection lives until this function returns, so `read` has to hand back rows that own
  // their data. No connection is held during the hosted calls that follow a read.
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(local_migration_error(connection.error()));
  }
  auto rows = read(connection->get());
  if (!rows) {
    // A failed acquire and a failed query both end here as converted errors; local_migration_error
    // takes its overload from the error's type.
    return std::unexpected(local_migration_error(rows.error()));
  }
  return std::move(*rows);
}

}  // namespace

MigrationResult<std::vector<memory::MemoryRecord>> local_confirmed_memories(db::Pool& pool) {
  auto rows = on_connection(
      pool, [](sqlite3* db) { return memory::list_memories(db, kLocalScope, std::nullopt); });
  if (rows) {
    // The store is asked for each status, and the filter runs on the result, keeping the order of
    // the rest: confirmed, pending, confirmed leaves two rows. A failed read skips this and is
    // returned as it is.
    std::erase_if(*rows, [](const memory::MemoryRecord& row) {
      return row.validation_status != "confirmed";
    });
  }
  return rows;
}

MigrationResult<memory::CommunicationProfile> local_communication_profile(db::Pool& pool) {
  return on_connection(
      pool, [](sqlite3* db) { return memory::load_communication_profile(db, kLocalScope); });
}

MigrationResult<std::optional<shopify::ShopifyConnection>> local_shop_connection(db::Pool& pool) {
  return on_connection(pool, [](sqlite3* db) {
    return shopify::load_shopify_connection(db, kLocalOrganization, kLocalScope);
  });
}

MigrationResult<std::vector<commerce::SubscriptionRecord>> local_subscriptions(db::Pool& pool) {
  return on_connection(pool, [](sqlite3* db) {
    return commerce::load_subscriptions(db, kLocalOrganization, kLocalScope);
  });
}

MigrationResult<std::vector<payouts::PayoutRecord>> local_payouts(db::Pool& pool) {
  return on_connection(
      pool, [](sqlite3* db) { return payouts::load_payouts(db, kLocalOrganization, kLocalScope); });
}

MigrationResult<std::vector<networking::LeadRecord>> local_leads(db::Pool& pool) {
  return on_connection(pool, [](sqlite3* db) {
    return networking::load_leads(db, kLocalOrganization, kLocalScope, std::nullopt);
  });
}

}  // namespace mirevast::local_migration
