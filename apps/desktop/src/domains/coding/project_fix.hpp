#pragma once
// One safe fix carried out on request: the project is read and checked afresh, the finding the
// front end names (by file and message) is looked up, and its repair replaces that one file.
// Nothing is written when the finding is gone or has no safe repair.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.hpp"
#include "domains/coding/coding_error.hpp"
#include "domains/coding/project_folders.hpp"
#include "domains/coding/site_check.hpp"

namespace mirevast::coding {

struct FixResult {
  std::string applied;  // the repair's description
  std::string file;
  std::vector<FindingView> remaining;  // checked again after the write
};

Json fix_result_json(const FixResult& result);

std::expected<FixResult, CodingError> fix_finding(const ProjectPlace& place, std::string_view file,
                                                  std::string_view message);

}  // namespace mirevast::coding
