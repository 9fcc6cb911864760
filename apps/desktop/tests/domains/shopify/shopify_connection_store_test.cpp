// The local store connection over an encrypted live database: the newest of one organisation
// and account scope, or none.

#include "domains/shopify/shopify_connection_store.hpp"

#include <gtest/gtest.h>

#include "support/live_database.hpp"

namespace mirevast::shopify {
namespace {

// Runs the loader three times over one live database: before any connection row exists, for an
// organisation holding several, and for an organisation whose single row has another scope. An
// absent connection is a successful result holding an empty optional, so each step asserts the
// outer result before it looks inside.
TEST(ShopifyConnectionStore, LoadsTheNewestOfOneOrganisationAndAccountScope) {
  testing::LiveDatabase live;
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  auto none = load_shopify_connection(connection->get(), 1, "local");
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_FALSE(none->has_value());

  live.exec(R"sql(
    INSERT INTO organizations (id, name) VALUES (2, 'Andere');
    INSERT INTO shopify_connections (id, organization_id, account_scope, shop_domain, client_id,
                                     scope, shop_name)
      VALUES (1, 1, 'local', 'alt.myshopify.com', 'c-1', 'read_orders', 'Alt'),
             (2, 1, 'local', 'neu.myshopify.com', 'c-2', 'read_orders,read_products', NULL),
             (3, 1, 'unattributed', 'fremd.myshopify.com', 'c-3', 'read_orders', NULL),
             (4, 2, 'local', 'andere.myshopify.com', 'c-4', 'read_orders', NULL);
  )sql");
  auto newest = load_shopify_connection(connection->get(), 1, "local");
  ASSERT_TRUE(newest);
  ASSERT_TRUE(newest->has_value());
  // Row 3 has a higher id but another scope, and row 4 another organisation, so losing either
  // filter could bring one of them here instead of row 2.
  EXPECT_EQ((*newest)->id, 2);
  EXPECT_EQ((*newest)->shop_domain, "neu.myshopify.com");
  EXPECT_EQ((*newest)->client_id, "c-2");
  EXPECT_EQ((*newest)->scope, "read_orders,read_products");
  EXPECT_EQ((*newest)->shop_name, std::nullopt);
  EXPECT_EQ((*newest)->account_scope, "local");

  // Organisation 2 has only a 'local' row and the one 'unattributed' row belongs to organisation
  // 1, so a filter on one column alone would find something.
  auto unattributed_only = load_shopify_connection(connection->get(), 2, "unattributed");
  ASSERT_TRUE(unattributed_only);
  EXPECT_FALSE(unattributed_only->has_value());
}

}  // namespace
}  // namespace mirevast::shopify
