#include "domains/app_control/programs/program_resolution.hpp"

#include <algorithm>

#include "domains/app_control/programs/catalog.hpp"

namespace mirevast::app_control {

namespace {

std::vector<std::string> expanded(const std::vector<std::string_view>& templates) {
  std::vector<std::string> paths;
  for (const std::string_view path_template : templates) {
    if (auto path = expand_path_template(path_template)) {
      paths.push_back(std::move(*path));
    }
  }
  return paths;
}

// The file names of the candidates, each once.
std::vector<std::string> executable_names(const CatalogEntry& entry) {
  std::vector<std::string> names;
  for (const std::string_view candidate : entry.candidates) {
    std::string name(candidate.substr(candidate.rfind('/') + 1));
    if (std::ranges::find(names, name) == names.end()) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

platform::ProgramQuery query_of(const CatalogEntry& entry) {
  return {.candidates = expanded(entry.candidates),
          .install_folders = expanded(entry.install_folders),
          .executable_names = executable_names(entry),
          .display_name = std::string(entry.display_name),
          .handles_type = std::string(entry.handles_type),
          .may_be_terminal = entry.is_shell};
}

}  // namespace

std::vector<std::optional<std::string>> resolve_catalog(platform::ProgramLookup* lookup) {
  if (lookup == nullptr) {
    return std::vector<std::optional<std::string>>(catalog().size());
  }
  std::vector<platform::ProgramQuery> queries;
  for (const CatalogEntry& entry : catalog()) {
    queries.push_back(query_of(entry));
  }
  auto found = lookup->find_programs(queries);
  found.resize(catalog().size());
  return found;
}

}  // namespace mirevast::app_control
