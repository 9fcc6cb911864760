// Account folder names: "lokal" for the local scope, a hash of the scope for every other.

#include "domains/account/account_folder.hpp"

#include <gtest/gtest.h>

namespace mirevast::account {
namespace {

TEST(AccountFolder, NamesEveryScope) {
  struct Case {
    std::string_view scope;
    std::string_view name;
  };
  for (const Case& c : {Case{"local", "lokal"}, Case{"Local", "konto-e9b1fec72ffd8f48"},
                        Case{"", "konto-cbf29ce484222325"}, Case{"abc", "konto-e71fa2190541574b"},
                        Case{"cloud:42", "konto-8e5a1fc21a56da2e"}}) {
    EXPECT_EQ(account::account_folder_name(c.scope), c.name) << c.scope;
  }
  EXPECT_EQ(account::account_export_prefix("local"), "mirevast-export-lokal-");
  EXPECT_EQ(account::account_projects_dir("/d", "cloud:42"),
            std::filesystem::path("/d/projekte/konto-8e5a1fc21a56da2e"));
}

}  // namespace
}  // namespace mirevast::account
