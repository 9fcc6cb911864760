// Which rows of the account-state table block an account: any text status other than exactly
// "active", whatever the other rows say; nothing else in a row blocks.

#include "domains/cloud_account/account_state.hpp"

#include <gtest/gtest.h>

namespace mirevast::cloud_account {
namespace {

TEST(AccountStateRows, OneTextOtherThanActiveBlocks) {
  struct Case {
    const char* rows;
    bool blocked;
  };
  const Case cases[] = {
      {R"([])", false},
      {R"([{"status":"active"}])", false},
      {R"([{"status":"active"},{"status":"suspended"}])", true},
      {R"([{"status":"Active"}])", true},
      {R"([{"status":"active "}])", true},
      {R"([{"status":""}])", true},
      {R"([{"status":null},{"status":7},{"status":["blocked"]},{"state":"blocked"}])", false},
      {R"(["blocked",null,3,[{"status":"blocked"}]])", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows_block_account(Json::parse(c.rows)), c.blocked) << c.rows;
  }
}

}  // namespace
}  // namespace mirevast::cloud_account
