#pragma once
// Where an account's coding projects lie: the scope of the request, the account's projects
// folder (created on every call, so even a listing makes it) and the folder of one project.
// Nothing is stored anywhere else: the file system is the only record of a project.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "domains/coding/coding_error.hpp"
#include "domains/coding/path_guard.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::coding {

// The account scope of the request, trimmed; no account and rows without owner are refused.
std::expected<std::string, CodingError> coding_scope(runtime::AppState& state);

// <data>/projekte/<account folder>, existing on return.
std::expected<std::filesystem::path, CodingError> coding_projects_root(
    const runtime::AppState& state, std::string_view scope);

struct ProjectPlace {
  std::filesystem::path root;  // the account's projects folder
  std::string name;            // trimmed
  std::filesystem::path folder() const { return root / name; }
};

// The name's check, the scope and the projects folder, in that order: the first failure wins.
std::expected<ProjectPlace, CodingError> locate_project(runtime::AppState& state,
                                                        std::string_view name);

// A relative path as the user gave it and as the guard made it.
struct ProjectPath {
  std::string given;
  std::string relative;
};

std::expected<ProjectPath, CodingError> guard_project_path(std::string_view path);

CodingError path_refusal(const ProjectPathError& error);
// A failed operation below the project: a link that leads out is the guard's refusal, naming
// the path as given; any other error is the file error of `kind`.
CodingError beneath_failure(CodingError::Kind kind, std::error_code code, const ProjectPath& path);

}  // namespace mirevast::coding
