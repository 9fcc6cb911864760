#pragma once
// The duplicate test of a kind: the comparison fields of every record the cloud listed before
// the kind's first write. A local row is a duplicate when one listed record has the same values
// in all of them; texts compare byte for byte, without trimming or case folding. The list is
// not extended during the step, so two equal local rows of one run are both sent.

#include <set>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace mirevast::local_migration {

class ListedRecords {
 public:
  // `members`: the comparison fields as the listing's records name them.
  ListedRecords(const std::vector<Json>& records, std::vector<std::string> members);

  // `values`: the local row's fields, in the order of `members`.
  bool holds(const std::vector<Json>& values) const { return keys_.contains(values); }

 private:
  std::set<std::vector<Json>> keys_;
};

}  // namespace mirevast::local_migration
