// The local organisation row: read, renamed, and missing.

#include "domains/account/local_organization.hpp"

#include <gtest/gtest.h>

#include "support/test_database.hpp"

namespace mirevast::account {
namespace {

using testing::TestDatabase;

// Reads and renames the organisation row through a raw handle, with a new database from the
// migrated template in every test, so a rename or deletion in one can't reach another. The row
// with id 1 comes from the template itself, and no test inserts it.
TEST(Organization, FreshDatabaseHasTheLocalBusiness) {
  TestDatabase db(testing::migrated_template());

  auto organization = account::get_organization(db.handle());

  ASSERT_TRUE(organization);
  EXPECT_EQ(organization->id, 1);
  EXPECT_EQ(organization->name, "My Business");
  EXPECT_EQ(organization->timezone, "UTC");
  EXPECT_FALSE(organization->created_at.empty());
  // Comparing the dumped text pins the key order and the camel-case "createdAt", not just the
  // values.
  EXPECT_EQ(account::organization_json(*organization).dump(),
            R"({"id":1,"name":"My Business","timezone":"UTC","createdAt":")" +
                organization->created_at + R"("})");
}

TEST(Organization, RenameAnswersTheRowReadBack) {
  TestDatabase db(testing::migrated_template());

  auto renamed = account::rename_organization(db.handle(), "Bäckerei Krume");

  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->id, 1);
  EXPECT_EQ(renamed->name, "Bäckerei Krume");
  // A second, separate read shows that the new name was stored and not merely echoed.
  EXPECT_EQ(account::get_organization(db.handle())->name, "Bäckerei Krume");
}

TEST(Organization, MissingRowIsRowNotFound) {
  TestDatabase db(testing::migrated_template());
  // Removing the row by hand takes every business row with it; that is why nothing else may.
  db.exec("PRAGMA foreign_keys = OFF; DELETE FROM organizations;");

  auto organization = account::get_organization(db.handle());

  ASSERT_FALSE(organization);
  EXPECT_EQ(organization.error().kind, db::DbErrorKind::row_not_found);
  // An update that matches no row is an error here too, not a silent success.
  EXPECT_EQ(account::rename_organization(db.handle(), "Neu").error().kind,
            db::DbErrorKind::row_not_found);
}

}  // namespace
}  // namespace mirevast::account
