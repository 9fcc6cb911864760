#pragma once
// A new project generated from a site requirement: the requirement is checked before anything is
// written, the folder is created, the two generated files are written through the guard, and the
// new project is checked so the front end shows the result like any other check.

#include <expected>
#include <vector>

#include "domains/coding/coding_error.hpp"
#include "domains/coding/project_folders.hpp"
#include "domains/coding/site_check.hpp"
#include "domains/coding/site_generator.hpp"

namespace mirevast::coding {

std::expected<std::vector<FindingView>, CodingError> create_generated_project(
    runtime::AppState& state, std::string_view name, const SiteRequirement& requirement);

}  // namespace mirevast::coding
