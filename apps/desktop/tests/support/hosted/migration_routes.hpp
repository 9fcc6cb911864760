#pragma once
// The hosted side of moving local data into a cloud account: the tables the move writes to
// (memories, communication_profiles, payouts with the other money tables, networking_leads,
// commerce_customer_subscriptions, commerce_shop_connections), the database functions that
// create a row of the caller's organisation and answer it (the payout functions of
// payout_functions.hpp, "create_networking_lead", "create_commerce_customer_subscription",
// "upsert_commerce_shop_connection") and the memory service (memory_service.hpp). A function
// called with other arguments than its own is not found (404, "PGRST202"), one named with an
// organisation the caller is no member of is refused (403), and a row the database refuses
// (a lead the organisation already holds) answers 409.

namespace mirevast::testing {

class HostedBackend;

// Also creates the money tables (money_tables.hpp) and serves the memory service: a test calls
// one or the other.
void serve_migration_targets(HostedBackend& backend);

}  // namespace mirevast::testing
