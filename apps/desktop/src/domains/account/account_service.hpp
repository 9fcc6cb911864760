#pragma once
// The account domain's own state for the run: every part's tables, which the export, the
// deletion of an account and the count of rows without owner walk. Made once by the composition
// root from app/all_tables; reached as state.service<account::AccountService>().

#include <utility>
#include <vector>

#include "db/table_ownership.hpp"

namespace mirevast::account {

struct AccountService {
  explicit AccountService(std::vector<db::TableDeclaration> declared)
      : tables(std::move(declared)) {}

  const std::vector<db::TableDeclaration> tables;
};

}  // namespace mirevast::account
